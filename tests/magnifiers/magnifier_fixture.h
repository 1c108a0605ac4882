// Headless magnifier scenes on a hand-stepped clock, with one-finger drags in design points.
#pragma once
#include <string>
#include <vector>

#include "menus/menu_fixture.h"

class MagnifierFixture : public MenuFixture {
protected:
    void move(eng::Vec2 p) {
        eng::Director::get().queueTouchesMoved(at(p));
        step();
    }
    // Down at the first point, one move a frame through every point, up at the last.
    void drag(const std::vector<eng::Vec2>& path) {
        press(path.front());
        for (const eng::Vec2& p : path) move(p);
        release(path.back());
    }

    // The audio trace's operations on one file, in order ("effect", ...).
    static int countEffect(const std::string& file, bool loop) {
        int n = 0;
        for (const eng::AudioEvent& e : eng::Audio::get().trace())
            n += e.op == "effect" && e.file == file && e.loop == loop;
        return n;
    }
    // Index in the trace of the last event with this op (-1: none).
    static int lastOp(const std::string& op) {
        const auto& t = eng::Audio::get().trace();
        for (int i = int(t.size()) - 1; i >= 0; --i)
            if (t[i].op == op) return i;
        return -1;
    }
    static int lastEffect(const std::string& file) {
        const auto& t = eng::Audio::get().trace();
        for (int i = int(t.size()) - 1; i >= 0; --i)
            if (t[i].op == "effect" && t[i].file == file) return i;
        return -1;
    }

    static std::string runningLayerName() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        if (!s || s->getChildren().empty()) return "";
        return s->getChildren().front()->getName();
    }

    static bool bridgeHas(const std::string& call, const std::string& arg = "") {
        for (const eng::BridgeCall& c : eng::bridgeTrace())
            if (c.call == call && (arg.empty() || c.arg == arg)) return true;
        return false;
    }
};
