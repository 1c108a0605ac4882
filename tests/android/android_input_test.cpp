// Android's touches and keys, as the Java side forwards them, reach the game as the
// engine's touches: one pointer a set, in design points through the surface's stretch;
// what no activity should send is refused and changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "android_input.h"
#include "engine/engine.h"

namespace {

constexpr int kW = 384, kH = 512;  // the surface: half the design size each way
// The same numbers as the Action enum in android_input.cpp, which is local to that file and cannot
// be used here.
enum { DOWN = 0, UP = 1, MOVE = 2, CANCEL = 3, POINTER_DOWN = 5, POINTER_UP = 6 };
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every set the layer is given: its phase, then each touch as id@x,y in design points.
class Recorder : public eng::Layer {
public:
    static Recorder* create() {
        auto* l = new Recorder();
        l->init();
        l->setTouchEnabled(true);
        l->setBackKeyEnabled(true);
        l->autorelease();
        return l;
    }
    std::vector<std::string> seen;
    int backKeys = 0;
    void onTouchesBegan(const eng::TouchSet& t) override { note("began", t); }
    void onTouchesMoved(const eng::TouchSet& t) override { note("moved", t); }
    void onTouchesEnded(const eng::TouchSet& t) override { note("ended", t); }
    void onTouchesCancelled(const eng::TouchSet& t) override { note("cancelled", t); }
    void onBackKey() override { ++backKeys; }

private:
    // Writes a whole set as one string, so a comparison checks the phase, the grouping and the
    // order of the touches together. A down of pointer 0 at pixel (100, 50) reads "began
    // 0@200,924". Coordinates are rounded to whole points, so small float errors in the stretch do
    // not matter.
    void note(const char* phase, const eng::TouchSet& set) {
        std::string s = phase;
        for (const eng::Touch& t : set) {
            eng::Vec2 p = eng::Director::get().convertToGL(t.getLocationInView());
            s += " " + std::to_string(t.id) + "@" + std::to_string(int(std::lround(p.x))) + "," +
                 std::to_string(int(std::lround(p.y)));
        }
        seen.push_back(s);
    }
};

class AndroidInput : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director& d = eng::Director::get();
        // The director is shared by all tests in the program, so each one starts by resetting it.
        d.reset();
        d.setFrameSize(eng::Size(kW, kH));
        // ExactFit stretches each axis by its own factor; here both are 2, from 768 / 384 and 1024
        // / 512.
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        // This sink prints nothing. The tests read the lines from eng::logLines() instead, through
        // logged().
        eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
        eng::clearLog();
        eng::Scene* scene = eng::Scene::create();
        layer = Recorder::create();
        scene->addChild(layer);
        d.runWithScene(scene);
        frame();
    }
    void TearDown() override {
        // The map of pointers that are down belongs to the input code and outlives the director's
        // reset. Without this call, a pointer left down by one test would still be down in the
        // next.
        mivolune_cancel_touches();
        eng::Director::get().reset();
        eng::setLogSink(nullptr);
    }
    // Input is only queued when it comes in; the layer hears of it when a frame runs. A test must
    // therefore call this before it looks at what the layer was given.
    static void frame() { eng::Director::get().mainLoop(1.0f / 60); }
    // Each event on a frame of its own, as the activity's would come, from no touch down.
    std::vector<std::string> send(const std::vector<std::vector<float>>& events) {
        // Ends whatever an earlier call left down. The frame then delivers those cancels, and only
        // after that is `seen` cleared; in another order they would show up among this call's
        // results.
        mivolune_cancel_touches();
        frame();
        layer->seen.clear();
        for (const auto& e : events) {
            // An event is {action, pointer id, x, y}, all floats; the small whole numbers used for
            // the first two convert back to int exactly.
            mivolune_touch(int(e[0]), int(e[1]), e[2], e[3]);
            frame();
        }
        return layer->seen;
    }
    static int logged(const std::string& text) {
        int n = 0;
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        for (const std::string& l : eng::logLines()) n += l.find(text) != std::string::npos;
        return n;
    }
    Recorder* layer = nullptr;
};

// Surface pixels (origin top-left, y down) are design points (origin bottom-left, y up)
// through the stretch: pixel (x, y) is design (2x, 1024 - 2y).
TEST_F(AndroidInput, GesturesBecomeTheEnginesTouchesInDesignPoints) {
    // In the edge case, the move to (-40, 600) is clamped to (0, 512), which is design (0, 0), and
    // the up at (500, -3) to (384, 0), which is design (768, 1024). In the cancel case, the last
    // move leaves no entry in `seen`, because pointer 0 was ended by a cancel that named pointer
    // 1.
    const struct {
        const char* what;
        std::vector<std::vector<float>> events;
        std::vector<std::string> seen;
    } cases[] = {
        {"one finger", {{DOWN, 0, 100, 50}, {MOVE, 0, 150.5f, 60}, {UP, 0, 200, 500}},
         {"began 0@200,924", "moved 0@301,904", "ended 0@400,24"}},
        {"a second finger comes and goes",
         {{DOWN, 0, 10, 10}, {POINTER_DOWN, 3, 300, 400}, {MOVE, 3, 310, 400}, {POINTER_UP, 3, 320, 400}, {UP, 0, 10, 10}},
         {"began 0@20,1004", "began 3@600,224", "moved 3@620,224", "ended 3@640,224", "ended 0@20,1004"}},
        {"a new gesture cancels the pointers the last one left down",
         {{DOWN, 0, 10, 10}, {POINTER_DOWN, 2, 20, 20}, {DOWN, 0, 30, 30}},
         {"began 0@20,1004", "began 2@40,984", "cancelled 0@20,1004 2@40,984", "began 0@60,964"}},
        {"a cancel ends every pointer, the one it names first",
         {{DOWN, 0, 10, 10}, {POINTER_DOWN, 1, 20, 20}, {CANCEL, 1, 25, 25}, {MOVE, 0, 30, 30}},
         {"began 0@20,1004", "began 1@40,984", "cancelled 1@50,974 0@20,1004"}},
        {"a finger sliding off the surface stays at its edge",
         {{DOWN, 0, 100, 100}, {MOVE, 0, -40, 600}, {UP, 0, 500, -3}},
         {"began 0@200,824", "moved 0@0,0", "ended 0@768,1024"}},
        {"an up that is not finite ends where the touch last was",
         {{DOWN, 0, 100, 100}, {MOVE, 0, 110, 100}, {UP, 0, kNaN, 5}},
         {"began 0@200,824", "moved 0@220,824", "ended 0@220,824"}},
    };
    // Whole lists are compared, so a set too many fails as surely as a missing or wrong one.
    for (const auto& c : cases) EXPECT_EQ(send(c.events), c.seen) << c.what;
}

// Each case runs with no pointer down, which is why a move or an up of pointer 5 has nothing to
// act on. The raw action 0x105 is 261, pointer down (5) with index 1 in the higher bits, and
// matches no masked action.
TEST_F(AndroidInput, WhatNoActivitySendsIsRefusedAndLogged) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::vector<float> event;
        const char* log;
    } cases[] = {
        {{4, 0, 10, 10}, "unknown action 4"},               // ACTION_OUTSIDE
        {{7, 0, 10, 10}, "unknown action 7"},               // ACTION_HOVER_MOVE
        {{0x105, 0, 10, 10}, "unknown action 261"},         // getAction() with the pointer index
        {{-1, 0, 10, 10}, "unknown action -1"},
        {{DOWN, -1, 10, 10}, "pointer id -1 is not 0..31"},
        {{DOWN, 32, 10, 10}, "pointer id 32 is not 0..31"},
        {{DOWN, 0, kNaN, 10}, "a down at a point that is not finite"},
        {{POINTER_DOWN, 1, 10, -inf}, "a down at a point that is not finite"},
        {{MOVE, 5, 10, 10}, "a move of pointer 5, which is not down"},
        {{UP, 5, 10, 10}, "an up of pointer 5, which is not down"},
        {{POINTER_UP, 5, 10, 10}, "an up of pointer 5, which is not down"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of 1 below belongs to this event alone.
        eng::clearLog();
        EXPECT_FALSE(mivolune_touch(int(c.event[0]), int(c.event[1]), c.event[2], c.event[3])) << c.log;
        // Gives a touch that was queued in spite of the refusal the chance to reach the layer,
        // where the check after the loop would find it.
        frame();
        EXPECT_EQ(logged(c.log), 1) << c.log;
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(layer->seen.empty()) << layer->seen.front();

    // Refusals in the middle of a gesture leave it as it was.
    EXPECT_EQ(send({{DOWN, 0, 10, 10}, {MOVE, 0, inf, 10}, {POINTER_DOWN, 0, 50, 50}, {MOVE, 0, 12, 10}, {UP, 0, 12, 10}}),
              (std::vector<std::string>{"began 0@20,1004", "moved 0@24,1004", "ended 0@24,1004"}));
    // From the send above: its second event, the infinite move, and its third, another down of
    // pointer 0, were both refused. The touch then went on from (10, 10) to (12, 10), design (24,
    // 1004).
    EXPECT_EQ(logged("pointer 0 is already down"), 1);

    eng::clearLog();
    // Finite but far away, so accepted: (1e30, -1e30) is clamped to the top right corner, (384,
    // 0), which is design (768, 1024).
    EXPECT_EQ(send({{DOWN, 0, 1e30f, -1e30f}, {UP, 0, 1e30f, -1e30f}}),
              (std::vector<std::string>{"began 0@768,1024", "ended 0@768,1024"}));
    // One line for the down and one for the up, as each point is checked on its own.
    EXPECT_EQ(logged("far outside the 384 x 512 surface"), 2);
}

TEST_F(AndroidInput, OnlyTheBackKeyIsTheGames) {
    // -4 and 1 << 30 are there to show that the key code is compared whole, with no sign or high
    // bits dropped.
    for (int key : {0, 3, 24, 25, 82, -4, 1 << 30}) EXPECT_FALSE(mivolune_key_down(key)) << key;
    frame();
    EXPECT_EQ(layer->backKeys, 0);
    EXPECT_TRUE(mivolune_key_down(4));
    // The key is queued like a touch, so the count rises only once a frame has run.
    frame();
    EXPECT_EQ(layer->backKeys, 1);
}

// Between two frames a pointer's moves reach the game as at most four, the last of them
// where the finger last was; every down, up and cancel comes through, in order, and the
// count starts again each frame and each new touch. (Two million moves before one frame
// once made that frame take 28 s.)
TEST_F(AndroidInput, AFloodOfMovesIsMergedPerPointerPerFrame) {
    mivolune_cancel_touches();
    frame();
    layer->seen.clear();
    ASSERT_TRUE(mivolune_touch(DOWN, 0, 10, 10));
    ASSERT_TRUE(mivolune_touch(POINTER_DOWN, 1, 300, 10));
    for (int i = 1; i <= 100000; ++i) {
        mivolune_touch(MOVE, 0, 10 + float(i % 300), 20);
        mivolune_touch(MOVE, 1, 300, 10 + float(i % 400));
    }
    mivolune_touch(POINTER_UP, 1, 300, 100);
    mivolune_touch(MOVE, 0, 50, 50);  // after another pointer's up: still over this frame's four
    mivolune_touch(UP, 0, 60, 60);
    mivolune_touch(DOWN, 0, 10, 10);  // a new touch in the same frame counts afresh
    for (int i = 1; i <= 6; ++i) mivolune_touch(MOVE, 0, 10 + float(i), 10);
    frame();
    EXPECT_EQ(layer->seen, (std::vector<std::string>{
                               "began 0@20,1004", "began 1@600,1004",
                               "moved 0@22,984", "moved 1@600,1002", "moved 0@24,984", "moved 1@600,1000",
                               "moved 0@26,984", "moved 1@600,998",
                               "moved 0@100,924", "moved 1@600,1004",  // the last of each: 0 after the up of 1
                               "ended 1@600,824", "ended 0@120,904",
                               "began 0@20,1004", "moved 0@22,1004", "moved 0@24,1004", "moved 0@26,1004",
                               "moved 0@32,1004"}));
    layer->seen.clear();
    for (int i = 1; i <= 3; ++i) mivolune_touch(MOVE, 0, 100 + float(i), 10);
    frame();
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"moved 0@202,1004", "moved 0@204,1004", "moved 0@206,1004"}))
        << "a new frame, a new four";
    mivolune_touch(UP, 0, 0, 0);
    frame();
}

// Leaving the foreground ends the touches in progress: their ups never come.
TEST_F(AndroidInput, TouchesInProgressAreCancelledWhenTheAppLeaves) {
    // send cancels at its start and not at its end, so both pointers are still down when it
    // returns.
    send({{DOWN, 0, 10, 10}, {POINTER_DOWN, 4, 20, 20}});
    layer->seen.clear();
    mivolune_cancel_touches();
    frame();
    // One set holds both touches, in id order since no pointer was named to go first.
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"cancelled 0@20,1004 4@40,984"}));
    // The cancel emptied the map, so an up that comes late is refused and cannot end the touch a
    // second time.
    EXPECT_FALSE(mivolune_touch(UP, 0, 10, 10)) << "that touch is over";
}

}  // namespace
