// Actions on a running scene stepped at 60 frames a second.
#include <cmath>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using eng::Vec2;

// Runs engine actions on a node and checks their values, timing and lifetime frame by frame. A
// test hands actions to the node, advances the clock with step(n) and compares the node's state
// with figures worked out by hand; at 60 frames a second, step(30) is half a second. Later tests
// stop actions or remove nodes from inside callbacks, while the engine is still walking them. The
// animation test at the end builds its own scene and watches the texture cache's load counter.
class Actions : public NodeOnScene {};

TEST_F(Actions, RotateToTurnsTheShorterWay) {
    // `turn` is the signed change expected and from_mod360 the angle it is counted from. The end
    // is their sum and isn't wrapped again: 350 to 10 finishes at 370, and -90 to 180 at -180.
    struct Case {
        float from, to, from_mod360, turn;
    } cases[] = {
        {0, 360, 0, 0},      // already there: no turn
        {10, 355, 10, -15},  // across 0, backwards
        {350, 10, 350, 20},  // across 0, forwards
        {370, 0, 10, -10},   // the current angle counts modulo 360
        {-90, 180, -90, -90},
        {0, 180, 0, 180},    // a half turn stays at +180
    };
    for (const Case& c : cases) {
        node->setRotation(c.from);
        node->runAction(eng::RotateTo::create(1.0f, c.to));
        step(30);
        // The turn is even in time, so 30 of 60 frames do half of it: 10 to 355 passes 2.5 and
        // ends at -5.
        EXPECT_NEAR(node->getRotation(), c.from_mod360 + c.turn / 2, 1e-3) << c.from << " -> " << c.to << " halfway";
        step(30);
        EXPECT_NEAR(node->getRotation(), c.from_mod360 + c.turn, 1e-4) << c.from << " -> " << c.to;
        // The cases share one node, so an action left running would disturb the next case.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

TEST_F(Actions, JumpHopsAParabolaAndLandsExactly) {
    node->setPosition(100, 100);
    // Two hops, 50 high, over 120 sideways. x moves evenly, so t = 0.25 gives 100 + 30; y adds 50
    // * 4 * f * (1 - f), with f the fraction of the current hop.
    node->runAction(eng::JumpBy::create(1.0f, Vec2(120, 0), 50, 2));
    step(15);  // t = 0.25: top of the first hop
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 150, 1e-3);
    step(15);  // t = 0.5: between hops, on the ground
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    step(3);   // t = 0.55: f = 0.1 into the second hop: 50 * 4 * 0.1 * 0.9
    EXPECT_NEAR(node->getPositionY(), 118, 1e-2);
    step(27);
    EXPECT_EQ(node->getPosition(), Vec2(220, 100));

    node->runAction(eng::JumpTo::create(0.5f, Vec2(300, 40), 80, 1));
    step(15);
    // Halfway through a single hop the base line is midway between start and target height, (100 +
    // 40) / 2 = 70, and the full hop of 80 lies on top: 150.
    EXPECT_NEAR(node->getPositionY(), (100 + 40) / 2.f + 80, 1e-2);
    step(15);
    EXPECT_EQ(node->getPosition(), Vec2(300, 40));
}

TEST_F(Actions, SequenceSpawnAndRepeatTiming) {
    std::vector<std::pair<char, long>> fired;
    // The letter is captured by value because the parameter is gone by the time the callback
    // fires; `fired` is captured by reference and has to outlive the actions.
    auto mark = [&](char c) { return eng::CallFunc::create([&fired, c, this] { fired.push_back({c, frame()}); }); };
    const long f0 = frame();
    node->runAction(eng::Sequence::create({mark('a'), eng::DelayTime::create(0.5f), mark('b'), mark('c'),
                                           eng::DelayTime::create(0.25f), mark('d')}));
    node->runAction(eng::Spawn::create({eng::MoveBy::create(0.5f, Vec2(60, 0)),
                                        eng::Sequence::create({eng::DelayTime::create(0.25f), mark('s')})}));
    // Each pass lasts 0.1 s, or 6 frames, so the marks come at frames 1, 6 and 12. The first is
    // due at time 0 but has to wait for the first step.
    node->runAction(eng::Repeat::create(eng::Sequence::create({mark('r'), eng::DelayTime::create(0.1f)}), 3));
    node->runAction(eng::Repeat::create(mark('i'), 3));  // an instant repeated: all on one frame
    step(60);
    // Run between frames, the action counts from the last frame: frame f0 + k is k / 60 s in.
    // Instant steps fire in order on the frame their time comes.
    std::vector<std::pair<char, long>> want = {
        {'a', f0 + 1}, {'r', f0 + 1}, {'i', f0 + 1}, {'i', f0 + 1}, {'i', f0 + 1},
        {'r', f0 + 6}, {'r', f0 + 12}, {'s', f0 + 15}, {'b', f0 + 30}, {'c', f0 + 30}, {'d', f0 + 45}};
    // Compares frame numbers only, so events of one frame keep the order they fired in, such as b
    // before c at f0 + 30.
    std::stable_sort(fired.begin(), fired.end(), [](auto& x, auto& y) { return x.second < y.second; });
    ASSERT_EQ(fired.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(fired[i].first, want[i].first) << "event " << i;
        EXPECT_EQ(fired[i].second, want[i].second) << "event " << i << " (" << want[i].first << ")";
    }
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// From a touch handler an action takes its first step the same frame; from a timer, the next.
TEST_F(Actions, FirstStepFollowsWhereTheActionWasRun) {
    struct Toucher : eng::Layer {
        std::function<void()> onBegan;
        void onTouchesBegan(const eng::TouchSet&) override { onBegan(); }
    };
    auto* layer = new Toucher();
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    long touchRun = -1, timerRun = -1, fromTouch = -1, fromTimer = -1;
    layer->onBegan = [&] {
        touchRun = frame();
        node->runAction(eng::CallFunc::create([&] { fromTouch = frame(); }));
    };
    node->scheduleOnce("later", 0.f, [&] {
        timerRun = frame();
        node->runAction(eng::CallFunc::create([&] { fromTimer = frame(); }));
    });
    eng::Director::get().queueTouchesBegan(touchAt(Vec2(10, 10)));
    // Three frames leave room for the touch, the timer and the action that follows the timer a
    // frame later.
    step(3);
    EXPECT_EQ(fromTouch, touchRun);
    EXPECT_EQ(fromTimer, timerRun + 1);
}

TEST_F(Actions, EndValuesAreExactThroughEases) {
    node->setOpacity(255);
    node->runAction(eng::FadeTo::create(0.3f, 150));
    node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(0.4f, Vec2(412.5f, 300))));
    node->runAction(eng::EaseBounceOut::create(eng::ScaleTo::create(0.35f, 0.8f, 1.2f)));
    node->runAction(eng::EaseExponentialInOut::create(eng::RotateBy::create(0.25f, 90)));
    // The durations are 18, 24, 21 and 15 frames, so after 10 all four actions are under way and
    // after 30 all have ended.
    step(10);
    EXPECT_GT(node->getOpacity(), 150);
    EXPECT_LT(node->getOpacity(), 255);
    node->setPosition(-50, -50);  // moved by hand mid-way: the move still ends at its target
    step(20);
    EXPECT_EQ(node->getOpacity(), 150);
    EXPECT_EQ(node->getPosition(), Vec2(412.5f, 300));
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.2f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);

    // From far away, start + (target - start) rounds in float: the move lands on the target.
    node->setPosition(12345678.f, -12345678.f);
    node->runAction(eng::MoveTo::create(0.2f, Vec2(75.5f, 650.25f)));
    // 0.2 s is 12 frames; the extra one allows for rounding in the summed frame times.
    step(13);
    EXPECT_EQ(node->getPosition(), Vec2(75.5f, 650.25f));
    node->setPosition(12345678.f, 12345678.f);
    node->runAction(eng::JumpTo::create(0.2f, Vec2(75.5f, 650.25f), 30, 2));
    step(13);
    EXPECT_EQ(node->getPosition(), Vec2(75.5f, 650.25f));

    // Exactly, not within rounding: 1 + (0.02 - 1) * 1 is not 0.02 in float.
    node->setScale(1);
    node->runAction(eng::ScaleTo::create(0.5f, 1.0f, 0.02f));
    step(31);
    EXPECT_EQ(node->getScaleY(), 0.02f);
}

TEST_F(Actions, EaseBackOutOvershootsOnTheWay) {
    node->setPosition(0, 0);
    node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(1.0f, Vec2(100, 0))));
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        // The peak is read once a frame and can fall just beside the true top, which the 0.5
        // tolerance allows for.
        most = std::max(most, node->getPositionX());
    }
    EXPECT_NEAR(most, 110, 0.5);  // back out peaks about 10 % past the target
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(Actions, StoppingFromACallbackStopsEverythingAtOnce) {
    node->setPosition(0, 0);
    bool after = false;
    // The stop comes while this very sequence is being stepped, so neither its next callback nor
    // its move may run, even within the same frame.
    node->runAction(eng::Sequence::create({eng::CallFunc::create([this] { node->stopAllActions(); }),
                                           eng::CallFunc::create([&] { after = true; }),
                                           eng::MoveBy::create(0.1f, Vec2(50, 0))}));
    // Started after the sequence, so a rotation of exactly 0 shows that the stop reached it before
    // its first step.
    node->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, 90)));
    step(20);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, RemovingTheTargetFromItsOwnCallbackIsSafe) {
    struct Probe : eng::Node {
        // Points to a flag in the test, which has to outlive the node because the destructor
        // writes to it.
        bool* gone;
        explicit Probe(bool* g) : gone(g) {}
        ~Probe() override { *gone = true; }
    };
    bool gone = false;
    auto* p = new Probe(&gone);
    p->autorelease();
    scene->addChild(p);
    bool ranAfter = false;
    p->runAction(eng::Sequence::create({eng::CallFunc::create([p, &gone] {
                                            // Removal drops the scene's hold on the node while its
                                            // own sequence is still running this callback. The
                                            // node must therefore live on until the walk is over,
                                            // which `gone` confirms in two places.
                                            p->removeFromParent();
                                            EXPECT_FALSE(gone) << "released during the walk";
                                        }),
                                        eng::CallFunc::create([&] { ranAfter = true; })}));
    p->scheduleOnce("t", 0.5f, [&] { ranAfter = true; });
    step();
    EXPECT_TRUE(gone) << "released when the frame ended";
    // The timer is due after 30 frames, so 40 would have shown it firing.
    step(40);
    EXPECT_FALSE(ranAfter) << "removal stops the node's actions and timers";
}

TEST_F(Actions, NodesDroppedWithoutAFrameTakeTheirActionsAlongAndStoppingStillFindsTheRest) {
    // Each loose node's action holds the only reference to a second node with an action
    // of its own: releasing the first stops the second's from inside the stop.
    node->runAction(eng::MoveBy::create(1, Vec2(10, 0)));
    eng::Action* spin = node->runAction(eng::RotateBy::create(1, 90));
    for (int i = 0; i < 300; ++i) {
        eng::RefPtr<eng::Node> inner(eng::Node::create());
        inner->runAction(eng::MoveBy::create(1, Vec2(1, 0)));
        eng::Node* outer = eng::Node::create();
        // The lambda copies the RefPtr, and the local one goes at the end of each pass. Once the
        // pool lets go too, freeing this sequence is what frees `inner`.
        outer->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::CallFunc::create([inner] {})}));
        outer->runAction(eng::FadeOut::create(1));
    }
    eng::drainReleasePool();  // every loose node goes, no frame run
    // The drain has to take 900 actions along, three for each of the 300 pairs, and leave just the
    // two on `node`.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    node->stopAction(spin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    step(30);
    EXPECT_EQ(node->getRotation(), 0) << "the stopped action stays stopped";
    // 30 frames of a one-second move by 10 give 5. A single frame is worth about 0.17, so the
    // tolerance allows one frame of lag.
    EXPECT_NEAR(node->getPositionX(), 5, 0.2) << "the other runs on";
}

TEST_F(Actions, RepeatForeverKeepsGoingAndActionsWaitOffStage) {
    node->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, 90)));
    step(60 * 10);
    // 20 passes of 90 degrees, added up without wrapping at 360. A frame is worth 3 degrees, so
    // losing even one between passes would fail.
    EXPECT_NEAR(node->getRotation(), 1800, 0.05);
    node->stopAllActions();

    // A node not under the running scene doesn't age its actions.
    eng::RefPtr<eng::Node> loose(eng::Node::create());
    loose->runAction(eng::MoveBy::create(0.5f, Vec2(10, 0)));
    // Twice the length of the move, so an action that aged off stage would have finished by now.
    step(60);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose.get());
    step(15);
    EXPECT_NEAR(loose->getPositionX(), 5, 0.2);
}

class Animations : public EngineTest {};

TEST_F(Animations, SwapsImagesThroughTheCacheAndKeepsTheLastFrame) {
    eng::Scene* scene = runScene();
    // The counter is never reset here, so loads are measured as a difference from this value.
    const int loads = eng::TextureCache::get().loadCount();
    png("a.png", 10, 10);
    png("b.png", 20, 12);
    png("c.png", 30, 14);
    eng::Sprite* s = eng::Sprite::create("a.png");
    scene->addChild(s);
    // Three images at 0.1 s, played twice, last 0.6 s or 36 frames; the 45 steps below run past
    // the end.
    s->runAction(eng::Animate::create(eng::Animation::create({"a.png", "b.png", "c.png"}, 0.1f, 2)));
    EXPECT_EQ(eng::TextureCache::get().loadCount() - loads, 3) << "the frames are decoded before they show";
    std::vector<std::string> seen;
    for (int i = 0; i < 45; ++i) {
        step();
        // Records only changes, so the frames during which one image stays up give a single entry.
        if (seen.empty() || seen.back() != s->getFile()) seen.push_back(s->getFile());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png", "b.png", "c.png"}));
    EXPECT_EQ(s->getFile(), "c.png");
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 14)) << "content size follows the shown image";
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
    EXPECT_EQ(eng::TextureCache::get().loadCount() - loads, 3) << "each file decoded once, when the animation was made";

    s->runAction(eng::Animate::create(eng::Animation::create({"b.png", "a.png"}, 0.05f, eng::Animation::kForever)));
    // One second is ten passes of 0.1 s, so an animation with a finite small loop count would have
    // ended.
    step(60);
    EXPECT_EQ(s->getNumberOfRunningActions(), 1);
}

}  // namespace
}  // namespace enginetest
