// Phase 2's completion: the overlay, the 5 s countdown with touch off, and the hand-over
// to phase 3 by itself.
#include <algorithm>

#include "DesignSpace.h"
#include "level_screen.h"
#include "phase2/phase2_fixture.h"

using namespace eng;

namespace {

class Completion : public Phase2Fixture {};

TEST_F(Completion, FifthTickDarkensTheRoomAndHandsOverToPhaseThreeFiveSecondsLater) {
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall ? "tall phone" : "default");
        level_2* l = startPhase2Afresh(tall);
        ASSERT_NE(l, nullptr);
        if (tall) {
            // The tools' reach is laid out for the default display: tick them by hand.
            for (int n = 1; n <= 4; ++n) l->showTick(n);
            placeMask(l);
            up(l->mask_in_use->getPosition());
            runUntil([l] { return l->tickShown(5); });
        } else {
            playAllFive(l);
        }
        for (int n = 1; n <= 5; ++n) ASSERT_TRUE(l->tickShown(n)) << "tick" << n;

        const Vec2 dim = design::stretch(1, tall ? 1.2f : 1);
        EXPECT_FLOAT_EQ(l->dim_backdrop->getScaleX(), dim.x);
        EXPECT_FLOAT_EQ(l->dim_backdrop->getScaleY(), dim.y);
        EXPECT_EQ(opacity(l->dim_backdrop), 150);
        EXPECT_FLOAT_EQ(l->result_board->getScale(), 1);
        EXPECT_FLOAT_EQ(l->result_rays->getScale(), 1);
        ASSERT_NE(l->timer_emitter, nullptr);
        expectAt(l->timer_emitter, 384, 512, "timer burst");
        EXPECT_EQ(l->timer_emitter->getLocalZOrder(), 50000);
        ASSERT_NE(l->complete_emitter, nullptr);
        EXPECT_EQ(l->complete_emitter->file(), "screen_Complete.plist");
        EXPECT_EQ(countEffect("11.Clock.mp3", true), 1);
        EXPECT_FALSE(l->isTouchEnabled());

        // No touch reaches the tools meanwhile; the rays turn a full circle every 5 s.
        touch(onTray(l->ecg_machine));
        EXPECT_NE(opacity(l->ecg_wire), 254);
        const float turned = l->result_rays->getRotation();
        runFor(2.5f);
        EXPECT_NEAR(l->result_rays->getRotation() - turned, 180, 2);
        Audio::get().clearTrace();
        runFor(2.5f - 3 * kFrame);
        ASSERT_EQ(runningLayer<level_2>(), l) << "not before 5.0 s";
        step();
        EXPECT_EQ(lastOp("stop_all_effects"), 0) << "all effects stopped first";
        step();  // the replacement lands at the start of the next frame
        EXPECT_EQ(runningLayerName(), "level_3");
        EXPECT_FALSE(Director::get().isInTransition()) << "at once, no transition";
    }
}

TEST_F(Completion, TheCountdownDecodesPhaseThreeAheadSoTheHandOverDecodesNothing) {
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall ? "tall phone" : "default");
        level_2* l = startPhase2Afresh(tall);
        ASSERT_NE(l, nullptr);
        for (int n = 1; n <= 4; ++n) l->showTick(n);
        placeMask(l);
        up(l->mask_in_use->getPosition());
        runUntil([l] { return l->tickShown(5); });
        runFor(4.5f);
        const int loads = TextureCache::get().loadCount();
        runUntil([this] { return runningLayerName() == "level_3"; });
        step();
        EXPECT_EQ(TextureCache::get().loadCount(), loads) << "every image phase 3 shows was decoded in the countdown";
    }
}

TEST_F(Completion, BackKeyDuringTheCountdownStillLeadsToThePhaseSelection) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    playAllFive(l);
    ASSERT_NE(l->timer_emitter, nullptr);
    runFor(1.0f);
    back();
    step();
    ASSERT_NE(runningLayer<level_screen>(), nullptr);
    EXPECT_FALSE(Director::get().isInTransition()) << "phase 2's back key switches at once";
    runFor(5.0f);
    EXPECT_NE(runningLayer<level_screen>(), nullptr) << "the countdown went with the scene";
}

// Two routines pending when the fifth tick shows both end in the completion check.
TEST_F(Completion, ASecondRoutineEndingOnFiveTicksStartsNoSecondCountdown) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    for (int n = 2; n <= 5; ++n) l->showTick(n);
    // A squeeze at the cuff's rest place leaves the tray open; the mask goes on meanwhile.
    touch(Vec2(l->bp_machine->getBoundingBox().minX() + 4, 161));
    touch(bulbPoint(l));
    runFor(0.5f);
    down(onTray(l->mask_panel));
    to({kMaskX, kMaskY});
    ASSERT_TRUE(l->tool5_placed);
    runUntil([l] { return l->timer_emitter != nullptr; }, 2.0f);  // stoptool1: five ticks
    ASSERT_NE(l->timer_emitter, nullptr);
    ParticleSystem* first = l->timer_emitter;
    runFor(2.0f);  // stoptool5, 3.0 s after the mask went on, ends on five ticks too
    EXPECT_FALSE(l->tool5_placed) << "stoptool5 has run";
    EXPECT_EQ(l->timer_emitter, first);
    EXPECT_EQ(childrenNamed(l, "timer_emitter").size(), 1u);
    EXPECT_EQ(childrenNamed(l, "complete_emitter").size(), 1u);
    EXPECT_EQ(countEffect("11.Clock.mp3", true), 1);
    EXPECT_EQ(l->result_rays->getNumberOfRunningActions(), 1);
    runFor(3.0f - 2 * kFrame);  // 5.0 s after the first
    EXPECT_EQ(runningLayerName(), "level_2");
    runFor(3 * kFrame);  // the replacement lands the frame after it is asked for
    EXPECT_EQ(runningLayerName(), "level_3");
}

}  // namespace
