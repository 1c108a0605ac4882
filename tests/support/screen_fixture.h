// A headless world for screen tests: fresh globals, store, audio trace, log and bridge
// trace, the generated images (their sizes decide hit boxes and where drags land), a
// director stepped by hand at 60 frames a second, and one finger in design points.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"
#include "engine/sdl_platform.h"

class ScreenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    void SetUp() override { resetWorld(); }
    void TearDown() override {
        eng::Director::get().reset();
        eng::drainReleasePool();
        resetGlobalState();
        std::remove(storePath.c_str());
    }

    void resetWorld() {
        eng::Director& d = eng::Director::get();
        d.reset();
        eng::drainReleasePool();
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        resetGlobalState();
        eng::Audio::get().reset();
        // One file per test and process: ctest runs tests side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "screen";
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised test names
        storePath = ::testing::TempDir() + name + "_" + std::to_string(::getpid()) + ".store";
        std::remove(storePath.c_str());
        eng::Store::get().open(storePath);
        eng::Store::get().clear();
        eng::assets::setFolder(MIVOLUNE_ASSET_DIR);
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
    // An image in the cache that no scene holds, as a screen left earlier leaves its own:
    // what the game's purges let go.
    static void leaveUnheldImage(const std::string& file) {
        eng::Scene* gone = eng::Scene::create();  // what the cache hands out now is its
        eng::TextureCache::get().addImage(file);
        eng::TextureCache::get().sceneReleased(gone);
    }
    void runFor(float seconds) {
        const int frames = int(std::ceil(seconds / kFrame - 1e-3f));
        for (int i = 0; i < frames; ++i) step();
    }

    // --- one finger; each event is dispatched in one frame (a replacement it asks for
    // lands the next frame) ---
    static eng::TouchSet at(eng::Vec2 design) {
        eng::Touch t;
        t.id = 0;
        t.view = eng::Director::get().convertToView(design);
        return {t};
    }
    void press(eng::Vec2 p) {
        eng::Director::get().queueTouchesBegan(at(p));
        step();
    }
    void move(eng::Vec2 p) {
        eng::Director::get().queueTouchesMoved(at(p));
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
    // Down at `from`, `moves` moves along the line to `to` (one a frame), no release.
    void dragTo(eng::Vec2 from, eng::Vec2 to, int moves = 8) {
        press(from);
        for (int i = 1; i <= moves; ++i) move(from + (to - from) * (float(i) / moves));
    }
    // Down at the first point, one move a frame through every point, up at the last.
    void drag(const std::vector<eng::Vec2>& path) {
        press(path.front());
        for (const eng::Vec2& p : path) move(p);
        release(path.back());
    }

    // --- what is on screen ---
    template <class T>
    static T* runningLayer() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        if (!s) return nullptr;
        for (eng::Node* child : s->getChildren())
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    static std::string runningLayerName() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        if (!s || s->getChildren().empty()) return "";
        return s->getChildren().front()->getName();
    }
    // Where a node's box centre lies on screen (the design point a finger must touch).
    static eng::Vec2 centreOf(const eng::Node* n) {
        const eng::Rect r = n->getBoundingBox();
        const eng::Vec2 local(r.midX(), r.midY());
        return n->getParent() ? n->getParent()->convertToWorldSpace(local) : local;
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

    // --- what was heard, logged and called ---
    // Files of the effects played since the trace was last cleared, in order.
    static std::vector<std::string> effects() {
        std::vector<std::string> files;
        for (const eng::AudioEvent& e : eng::Audio::get().trace())
            if (e.op == "effect") files.push_back(e.file);
        return files;
    }
    static int countEffect(const std::string& file, bool loop = false) {
        int n = 0;
        for (const eng::AudioEvent& e : eng::Audio::get().trace())
            n += e.op == "effect" && e.file == file && e.loop == loop;
        return n;
    }
    // Index in the trace of the last event with this op, or of this file's last effect (-1: none).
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
    static int count(const std::vector<std::string>& v, const std::string& s) {
        int n = 0;
        for (const std::string& x : v) n += x == s;
        return n;
    }
    static int countLog(const std::string& line) { return count(eng::logLines(), line); }
    static bool bridgeHas(const std::string& call, const std::string& arg = "") {
        for (const eng::BridgeCall& c : eng::bridgeTrace())
            if (c.call == call && (arg.empty() || c.arg == arg)) return true;
        return false;
    }
    static std::string join(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& s : v) out += (out.empty() ? "\"" : ", \"") + s + "\"";
        return "[" + out + "]";
    }

    std::string storePath;
};
