// Phase 1 built headless on a hand-stepped 60 Hz clock, with the real generated images
// (their sizes decide where drags land) and one finger in design points.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"
#include "engine/sdl_platform.h"
#include "level_1.h"

class Phase1Fixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    void SetUp() override {
        eng::Director& d = eng::Director::get();
        d.reset();
        eng::drainReleasePool();
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        resetGlobalState();
        eng::Audio::get().reset();
        storePath = ::testing::TempDir() + "phase1_store";
        std::remove(storePath.c_str());
        eng::Store::get().open(storePath);
        eng::Store::get().clear();
        eng::TextureCache::get().setAssetDirectory(MIVOLUNE_ASSET_DIR);
        eng::TextureCache::get().setDecoder(&eng::sdl::decodeImage);
        eng::seedRandom(1);
        eng::clearLog();
        eng::clearBridgeTrace();
    }
    void TearDown() override {
        eng::Director::get().reset();
        eng::drainReleasePool();
        resetGlobalState();
    }

    // Runs the scene and steps one frame; returns its phase-1 layer (null for others).
    level_1* start(eng::Scene* scene) {
        eng::Director::get().runWithScene(scene);
        step();
        return layer<level_1>();
    }
    level_1* startPhase1() { return start(level_1::scene()); }

    void step() { eng::Director::get().mainLoop(kFrame); }
    void runFor(float seconds) {
        const int frames = int(std::ceil(seconds / kFrame - 1e-3f));
        for (int i = 0; i < frames; ++i) step();
    }

    static eng::TouchSet touchAt(eng::Vec2 design) {
        eng::Touch t;
        t.id = 0;
        t.view = eng::Director::get().convertToView(design);
        return {t};
    }
    void press(eng::Vec2 p) {
        eng::Director::get().queueTouchesBegan(touchAt(p));
        step();
    }
    void move(eng::Vec2 p) {
        eng::Director::get().queueTouchesMoved(touchAt(p));
        step();
    }
    void release(eng::Vec2 p) {
        eng::Director::get().queueTouchesEnded(touchAt(p));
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
    // Down at `from`, `moves` moves along the line to `to` (one a frame), no release.
    void dragTo(eng::Vec2 from, eng::Vec2 to, int moves = 8) {
        press(from);
        for (int i = 1; i <= moves; ++i) move(from + (to - from) * (float(i) / moves));
    }

    template <class T>
    static T* layer() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        if (!s) return nullptr;
        for (eng::Node* child : s->getChildren())
            if (T* l = dynamic_cast<T*>(child)) return l;
        return nullptr;
    }
    static std::string runningName() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        if (!s || s->getChildren().empty()) return "";
        return s->getChildren().front()->getName();
    }

    // Where a node's box centre lies on screen (the design point a finger must touch).
    static eng::Vec2 screenCentre(const eng::Node* n) {
        const eng::Rect r = n->getBoundingBox();
        const eng::Vec2 c(r.midX(), r.midY());
        return n->getParent() ? n->getParent()->convertToWorldSpace(c) : c;
    }

    static int effectCount(const std::string& file, bool loop = false) {
        int n = 0;
        for (const eng::AudioEvent& e : eng::Audio::get().trace())
            n += e.op == "effect" && e.file == file && e.loop == loop;
        return n;
    }
    static int logCount(const std::string& line) {
        int n = 0;
        for (const std::string& l : eng::logLines()) n += l == line;
        return n;
    }
    static std::vector<eng::Node*> childrenNamed(const eng::Node* parent, const std::string& name) {
        std::vector<eng::Node*> out;
        for (eng::Node* c : parent->getChildren())
            if (c->getName() == name) out.push_back(c);
        return out;
    }
    static void expectAt(const eng::Node* n, float x, float y, const char* what) {
        EXPECT_NEAR(n->getPositionX(), x, 0.01f) << what;
        EXPECT_NEAR(n->getPositionY(), y, 0.01f) << what;
    }

    std::string storePath;
};
