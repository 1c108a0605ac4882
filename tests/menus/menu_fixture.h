// A headless world for screen tests: fresh globals, store, audio trace and log, a
// director stepped by hand at 60 frames a second, and one-finger input in design points.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"
#include "engine/sdl_platform.h"

class MenuFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    void SetUp() override { resetWorld(); }
    void TearDown() override {
        eng::Director::get().reset();
        eng::drainReleasePool();
    }

    void resetWorld() {
        eng::Director& d = eng::Director::get();
        d.reset();
        eng::drainReleasePool();
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        resetGlobalState();
        eng::Audio::get().reset();
        eng::Store::get().open(::testing::TempDir() + "menus_store");
        eng::Store::get().clear();
        // Real image sizes when the assets are built, so hit boxes are the game's own.
        eng::TextureCache::get().setAssetDirectory(MIVOLUNE_ASSET_DIR);
        eng::TextureCache::get().setDecoder(&eng::sdl::decodeImage);
        eng::TextureCache::get().purge();
        eng::seedRandom(1);
        eng::clearLog();
        eng::clearBridgeTrace();
    }

    void start(eng::Scene* scene) {
        eng::Director::get().runWithScene(scene);
        step();
    }
    void step() { eng::Director::get().mainLoop(kFrame); }
    void runFor(float seconds) {
        const int frames = int(std::ceil(seconds / kFrame - 1e-3f));
        for (int i = 0; i < frames; ++i) step();
    }

    static eng::TouchSet at(eng::Vec2 design) {
        eng::Touch t;
        t.id = 0;
        t.view = eng::Director::get().convertToView(design);
        return {t};
    }
    // Touch began, dispatched in one frame (a replacement it asks for lands next frame).
    void press(eng::Vec2 p) {
        eng::Director::get().queueTouchesBegan(at(p));
        step();
    }
    void release(eng::Vec2 p) {
        eng::Director::get().queueTouchesEnded(at(p));
        step();
    }
    void tap(eng::Vec2 p) {
        press(p);
        release(p);
    }
    void back() {
        eng::Director::get().queueBackKey();
        step();
    }

    // Centre of a node's bounding box in window points (the screens sit at the origin).
    static eng::Vec2 centreOf(const eng::Node* n) {
        const eng::Rect r = n->getBoundingBox();
        const eng::Vec2 local(r.midX(), r.midY());
        return n->getParent() ? n->getParent()->convertToWorldSpace(local) : local;
    }

    template <class T>
    static T* runningLayer() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        if (!s) return nullptr;
        for (eng::Node* child : s->getChildren())
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    // Files of the effects played since the trace was last cleared, in order.
    static std::vector<std::string> effects() {
        std::vector<std::string> files;
        for (const eng::AudioEvent& e : eng::Audio::get().trace())
            if (e.op == "effect") files.push_back(e.file);
        return files;
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        int n = 0;
        for (const std::string& x : v) n += x == s;
        return n;
    }
    static int countLog(const std::string& line) { return count(eng::logLines(), line); }
    static std::string join(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& s : v) out += (out.empty() ? "\"" : ", \"") + s + "\"";
        return "[" + out + "]";
    }
};
