// The frame's shared tool steps as phase 1 uses them: the voice-line debounce, a
// reaction that plays only on a tool's first pick-up, and a put-back after a finish.
#include "phase1/phase1_fixture.h"

using namespace eng;

namespace {

class SharedSteps : public Phase1Fixture {
protected:
    // Picks the stethoscope up from the tray and lets it go over itself: a put-back.
    void pickUpAndPutBack(level_1* l) {
        const Vec2 p = centreOf(l->stethoscope);
        press(p);
        release(centreOf(l->stethoscope_use));
    }
};

TEST_F(SharedSteps, AVoiceLinePlaysAgainOnlyAfterItsDebounce) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const char* voice = "check my heart beats.mp3";

    pickUpAndPutBack(l);
    EXPECT_EQ(countEffect(voice), 1);
    EXPECT_FALSE(l->tap_ready) << "held for 0.8 s after the line starts";
    runFor(0.5f);
    pickUpAndPutBack(l);
    EXPECT_EQ(countEffect(voice), 1) << "a second pick-up 0.55 s later is silent";
    runFor(0.3f);
    EXPECT_TRUE(l->tap_ready) << "tapsound releases the debounce 0.8 s after the first line";
    pickUpAndPutBack(l);
    EXPECT_EQ(countEffect(voice), 2);

    // With the effects switch off the line never plays and the debounce is never taken.
    runFor(1.0f);
    issound_on = 0;
    pickUpAndPutBack(l);
    EXPECT_EQ(countEffect(voice), 2);
    EXPECT_TRUE(l->tap_ready);
}

TEST_F(SharedSteps, TheMothersReactionPlaysOnlyOnTheFirstPickUp) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(countLog("blinking..."), 0);
    pickUpAndPutBack(l);
    EXPECT_EQ(countLog("blinking..."), 1) << "the first pick-up blinks";
    for (int i = 0; i < 3; ++i) {
        runFor(1.0f);
        pickUpAndPutBack(l);
    }
    EXPECT_EQ(countLog("blinking..."), 1) << "later pick-ups do not";
}

TEST_F(SharedSteps, APutBackAfterAFinishReturnsTheTrayToolToItsRestPose) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    // Onto the heart and through stoptool1, which leaves the tray stethoscope 10 points up.
    const Vec2 finger(459 + 280 - l->stethoscope_use->getContentSize().width / 2 + 2, 470);
    dragTo(centreOf(l->stethoscope), finger);
    ASSERT_TRUE(l->steth_done);
    release(finger);
    runFor(3.5f);
    expectAt(l->stethoscope, 90, 190, "after the finish");

    pickUpAndPutBack(l);
    EXPECT_EQ(l->steth_state, 100);
    expectAt(l->stethoscope, 90, 180, "tray stethoscope back at its rest place");
    EXPECT_TRUE(l->stethoscope->isVisible());
    EXPECT_FLOAT_EQ(l->stethoscope->getScaleX(), 1);
    EXPECT_FLOAT_EQ(l->stethoscope->getScaleY(), 1);
    expectAt(l->stethoscope_use, 164, 171, "the one in use back at its rest place");
    EXPECT_FALSE(l->stethoscope_use->isVisible());
    EXPECT_FLOAT_EQ(l->stethoscope_use->getScaleX(), 0);
    EXPECT_FALSE(l->hand_steth->isVisible());
}

}  // namespace

namespace {

TEST_F(SharedSteps, ACompletionThatRunsAgainKeepsOneStarFieldAndOnePulse) {
    tool1 = tool2 = tool3 = tool4 = tool5 = 1;
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->level_complete) << "completed during creation";
    const Vec2 finger(459 + 280 - l->stethoscope_use->getContentSize().width / 2 + 2, 470);
    for (int use = 1; use <= 3; ++use) {
        dragTo(centreOf(l->stethoscope), finger);
        ASSERT_TRUE(l->steth_done) << "use " << use;
        release(finger);
        runFor(3.5f);  // stoptool1 runs the completion step again
        EXPECT_EQ(countEffect("particle 2.mp3"), 1 + 3 * use) << "the step itself runs each time";
    }
    EXPECT_EQ(childrenNamed(l, "complete_emitter").size(), 1u);
    runFor(1.0f);  // the corner menu's moves are over; only the pulse runs on
    EXPECT_EQ(l->home_button->getNumberOfRunningActions(), 1);
    const float a = l->home_button->getScaleX();
    runFor(0.25f);
    EXPECT_NE(l->home_button->getScaleX(), a) << "the home button still pulses";
}

}  // namespace
