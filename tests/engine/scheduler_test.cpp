// Timers keyed by (node, key) on the director's clock.
#include "engine_fixture.h"

namespace enginetest {
namespace {

class Timers : public NodeOnScene {};

// Re-scheduling a pending key keeps its start and takes the new delay.
TEST_F(Timers, ReschedulingKeepsThePendingStart) {
    struct Case {
        float first, again;  // delays (s); the second request comes 0.5 s after the first
        long firesAt;        // frames after the first request
    } cases[] = {
        {1.0f, 0.8f, 48},  // first request + new delay
        {1.0f, 0.3f, 31},  // that moment has passed: the next tick
        {0.6f, 2.0f, 120}, // a longer delay pushes it out, still from the first request
    };
    for (const Case& c : cases) {
        std::vector<long> fired;
        const long f0 = frame();
        node->scheduleOnce("k", c.first, [&] { fired.push_back(frame() - f0); });
        step(30);
        ASSERT_TRUE(fired.empty()) << c.first;
        node->scheduleOnce("k", c.again, [&] { fired.push_back(frame() - f0); });
        step(150);
        EXPECT_EQ(fired, std::vector<long>{c.firesAt}) << "first " << c.first << " s, again " << c.again << " s";
        EXPECT_FALSE(node->isScheduled("k"));
    }
}

TEST_F(Timers, RepeatingFiresEveryIntervalFirstOneIntervalIn) {
    std::vector<long> fired;
    const long f0 = frame();
    node->schedule("tick", 0.25f, [&] { fired.push_back(frame() - f0); });
    step(61);
    EXPECT_EQ(fired, (std::vector<long>{15, 30, 45, 60}));
    // Re-scheduling a repeating timer changes its interval, counting from its last firing.
    node->schedule("tick", 0.5f, [&] { fired.push_back(frame() - f0); });
    step(30);
    EXPECT_EQ(fired.back(), 90);
}

TEST_F(Timers, DueTimersFireInTheOrderFirstScheduled) {
    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    std::string order;
    node->scheduleOnce("a", 0.5f, [&] { order += 'a'; });
    other->scheduleOnce("b", 0.2f, [&] { order += 'b'; });
    node->scheduleOnce("c", 0.2f, [&] { order += 'c'; });
    node->scheduleOnce("a", 0.2f, [&] { order += 'a'; });  // re-scheduled, keeps its place
    step(12);
    EXPECT_EQ(order, "abc");
}

TEST_F(Timers, CancelOneAndAllAndFromACallback) {
    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    int a = 0, b = 0, c = 0, d = 0;
    node->scheduleOnce("a", 0.1f, [&] { ++a; });
    node->schedule("b", 0.1f, [&] { ++b; });
    node->scheduleOnce("c", 0.3f, [&] { ++c; });
    other->schedule("d", 0.1f, [&] { ++d; });
    node->unschedule("a");
    EXPECT_FALSE(node->isScheduled("a"));
    EXPECT_TRUE(node->isScheduled("b"));
    step(12);  // b fired twice
    node->unscheduleAll();
    EXPECT_FALSE(node->isScheduled("b"));
    EXPECT_FALSE(node->isScheduled("c"));
    step(30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 7) << "another node's timers are untouched";

    // A callback cancelling a timer that is due in the same frame stops it.
    int e = 0;
    other->unscheduleAll();
    other->scheduleOnce("x", 0.1f, [&] { node->unschedule("y"); });
    node->scheduleOnce("y", 0.1f, [&] { ++e; });
    step(10);
    EXPECT_EQ(e, 0);
}

TEST_F(Timers, NothingTicksWhilePausedAndRemovalCancels) {
    int fired = 0;
    node->scheduleOnce("p", 0.5f, [&] { ++fired; });
    node->runAction(eng::MoveBy::create(0.5f, eng::Vec2(30, 0)));
    step(15);
    eng::Director::get().pause();
    step(120);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(node->getPositionX(), 15, 0.1);
    eng::Director::get().resume();
    step(14);
    EXPECT_EQ(fired, 0);
    step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(node->getPositionX(), 30);

    eng::RefPtr<eng::Node> kept(node);  // keep it alive to prove removal alone cancels
    node->scheduleOnce("q", 0.1f, [&] { ++fired; });
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("q"));
    step(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(Timers, ATimerCanRescheduleItsOwnKey) {
    std::vector<long> fired;
    const long f0 = frame();
    std::function<void()> again = [&] {
        fired.push_back(frame() - f0);
        if (fired.size() < 3) node->scheduleOnce("self", 0.1f, again);
    };
    node->scheduleOnce("self", 0.1f, again);
    step(30);
    EXPECT_EQ(fired, (std::vector<long>{6, 12, 18}));
}

}  // namespace
}  // namespace enginetest
