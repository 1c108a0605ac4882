// Phase 3 played: the tools in their only order, the put-backs that run on every touch
// end, the cut, the band-aid that stops the crying, the towel, the two blanket taps and
// the completion; the panel lock, the tall-phone band-aid and the hints.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "phase3/phase3_fixture.h"

using namespace eng;

namespace {

// Plays phase 3 through the fixture's drags and taps and checks the fields of level_3 afterwards.
// A test starts the scene, brings it to the step of interest with playUntil, then drives that step
// with play or by hand, so the state it checks was reached through the earlier steps. Opacity
// tells how a tray tool stands throughout: 255 when it can be picked up, 150 when it is locked or
// used.
class Tools : public Phase3Fixture {
protected:
    // Gives the next pass of a loop a fresh world inside one test. Callers fetch a new level_3
    // with startPhase3 afterwards and drop the old pointer, which belongs to the scene of the pass
    // before.
    void restart() {
        TearDown();
        SetUp();
    }

    // Touches every tool but the next one (and the blanket hands): none may be taken.
    void expectOnlyNextTool(level_3* l, Step next) {
        // A pick field becomes its tool's own number on a pick-up (4 in tool4_pick for the
        // band-aid) and 100 on a put-back. The snapshot must come before the taps, as must the
        // cord state and the sound count.
        const int picks[5] = {l->tool1_pick, l->tool2_pick, l->tool3_pick, l->tool4_pick, l->tool5_pick};
        const int cord = l->cord_state;
        const size_t heard = effects().size();
        std::vector<Sprite*> trays = {l->clamp1, l->clamp2, l->scissors, l->bandaid, l->towel_panel};
        // Turns the step into an index into trays and relies on the order of the Step values:
        // Scissors and Cut both give 2, and the towel and the blanket steps give 4.
        const int nextTool = next == Clamp1 ? 0 : next == Clamp2 ? 1 : next <= Cut ? 2 : next == Bandaid ? 3 : 4;
        // The next tool is left out because a tap would pick it up. At Cut the scissors are
        // already on the cord, so there is no tool to spare and all five trays are tapped.
        for (int i = 0; i < 5; ++i)
            if (i != nextTool || next == Cut || next > Towel) tap(trays[size_t(i)]->getPosition());
        tap(Vec2(214, 406));  // where the first blanket hand waits
        tap(Vec2(697, 461));
        const int now[5] = {l->tool1_pick, l->tool2_pick, l->tool3_pick, l->tool4_pick, l->tool5_pick};
        // Compares taken with not taken, not the raw values: a field going from 0 to 100 passes,
        // while tool2_pick becoming 2 fails.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(now[i] == i + 1, picks[i] == i + 1) << "tool " << i + 1 << " taken";
        EXPECT_EQ(l->cord_state, cord);
        EXPECT_EQ(effects().size(), heard) << "new sounds: " << join(effects());
    }
};

// The state fields count the progress. cord_state is 0 until the cut, 1 after it, 2 with the
// band-aid on and 3 with the towel; after that corner_state stands at 1 and then 2 for the two
// blanket taps.
TEST_F(Tools, TheDeliveryInItsOnlyOrderEndsInTheCompletionAndTheSceneStays) {
    // 1 is the stored value that the completion raises, here to 2. The next test covers an absent
    // value, 0 and 2, which stay as they are.
    Store::get().setInt("Completlevel", 1);
    Store::get().flush();
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);

    expectOnlyNextTool(l, Clamp1);
    play(l, Clamp1);
    EXPECT_TRUE(l->clamp1_placed && l->clamp1_done && l->clamp2_unlocked);
    EXPECT_TRUE(l->tickShown(1));
    expectAt(l->clamp1_bottom, 325, 405, "clamp 1 on the cord");
    expectAt(l->clamp1_top, 325, 405, "its top piece with it");
    EXPECT_EQ(l->clamp2->getOpacity(), 255);
    EXPECT_EQ(l->clamp2->getNumberOfRunningActions(), 1) << "clamp 2 pulses";
    ASSERT_NE(l->heart_emitter, nullptr);
    expectAt(l->heart_emitter, 411, 376, "clamp 1 hearts");
    EXPECT_EQ(l->heart_emitter->getLocalZOrder(), 1000);
    EXPECT_EQ(countEffect("13.Baby Navel Pick .mp3"), 1);
    EXPECT_EQ(countEffect("put on the clips and cut the amblical code.mp3"), 1);

    expectOnlyNextTool(l, Clamp2);
    play(l, Clamp2);
    EXPECT_TRUE(l->clamp2_placed && l->scissors_unlocked);
    EXPECT_TRUE(l->tickShown(2));
    expectAt(l->clamp2_bottom, 495, 265, "clamp 2 on the cord");
    EXPECT_EQ(l->scissors->getOpacity(), 255);
    EXPECT_EQ(l->scissors->getLocalZOrder(), 50);
    expectAt(l->heart_emitter, 421, 280, "clamp 2 hearts");

    expectOnlyNextTool(l, Scissors);
    play(l, Scissors);
    EXPECT_TRUE(l->scissors_placed && l->cut_unlocked);
    EXPECT_TRUE(l->tickShown(3));
    expectAt(l->scissors_bottom, 355, 318, "scissors on the cord");
    EXPECT_EQ(countEffect("14.Navel Cut.mp3"), 1);
    EXPECT_EQ(l->cord_state, 0) << "placing is not cutting";

    expectOnlyNextTool(l, Cut);
    play(l, Cut);
    EXPECT_EQ(l->cord_state, 1);
    EXPECT_TRUE(l->cut_done && l->bandaid_unlocked);
    EXPECT_EQ(countEffect("scossor sin 4.mp3"), 1);
    // Used pieces leave the screen by being parked at (20000, 20000). The end of this test looks
    // there again to show that later drags did not bring them back.
    for (Sprite* s : {l->clamp1_top, l->clamp1_bottom, l->clamp2_top, l->clamp2_bottom, l->scissors_bottom,
                      l->scissors_top})
        expectAt(s, 20000, 20000, "piece out of sight");
    for (Sprite* s : {l->clamp1, l->clamp2, l->scissors}) {
        EXPECT_TRUE(s->isVisible() && s->getScale() == 1) << s->getName() << " back on the tray";
        EXPECT_EQ(s->getOpacity(), 150) << s->getName();
    }
    EXPECT_EQ(l->bandaid->getOpacity(), 255);
    // Lets the cord's fall come to its end; read straight after the tap, its position could still
    // be on the way.
    runFor(0.8f);
    expectAt(l->cord, 597, -2000, "the cord fell away");

    expectOnlyNextTool(l, Bandaid);
    play(l, Bandaid);
    EXPECT_EQ(l->cord_state, 2);
    EXPECT_TRUE(l->bandaid_done && l->bandaid_placed && l->towel_unlocked);
    EXPECT_TRUE(l->tickShown(4));
    // Both calls give positions in the audio trace, so greater means later: the stop came after
    // the crying was last started.
    EXPECT_GT(lastStopAll(), lastEffect("1.Baby Cry_1.mp3")) << "the crying stops";
    EXPECT_FALSE(l->tear_emitter_left->isVisible());
    EXPECT_FALSE(l->tear_emitter_right->isVisible());
    EXPECT_TRUE(l->bandaid_on_baby->isVisible());
    // A lower bound instead of an exact place, because floats near 1e13 are about a million apart
    // (2 to the power 20).
    EXPECT_GT(l->bandaid_in_use->getPositionY(), 1e13f) << "the held one is gone far above";
    EXPECT_EQ(l->bandaid->getOpacity(), 150);
    EXPECT_EQ(l->towel_panel->getOpacity(), 255);
    EXPECT_EQ(countEffect("15.Band-aid on Navel.mp3"), 1);

    expectOnlyNextTool(l, Towel);
    play(l, Towel);
    EXPECT_EQ(l->cord_state, 3);
    EXPECT_EQ(countLog("towel clicked....."), 1);
    EXPECT_TRUE(l->tickShown(5));
    expectAt(l->towel_in_use, 428, 530, "the towel covers the baby");
    EXPECT_FLOAT_EQ(l->towel_in_use->getScale(), 1);
    EXPECT_EQ(l->popup_button->getOpacity(), 150);
    EXPECT_FLOAT_EQ(l->blanket_hand_a->getScale(), 1);
    EXPECT_EQ(countEffect("16.Baby In Towel magical.mp3"), 1);
    // The fifth tick is already shown at this point, so ticks alone cannot mean completion:
    // corner_state also has to reach 2, which takes both blanket taps.
    EXPECT_FALSE(l->allTicksShown() && l->corner_state == 2) << "the blanket is still to come";

    play(l, Blanket1);
    EXPECT_TRUE(l->blanket_part2->isVisible() && l->blanket_part5->isVisible());
    EXPECT_FALSE(l->towel_in_use->isVisible());
    EXPECT_EQ(l->blanket_hand_a->getScale(), 0);
    EXPECT_FLOAT_EQ(l->blanket_hand_b->getScale(), 1);
    EXPECT_EQ(l->corner_state, 1);

    // Drops the sounds of the earlier steps, so the count below belongs to the second blanket tap
    // alone.
    Audio::get().clearTrace();
    play(l, Blanket2);
    EXPECT_TRUE(l->blanket_part6->isVisible());
    EXPECT_TRUE(Expression_stop_flag);
    EXPECT_EQ(l->popup_button->getOpacity(), 254);
    ASSERT_NE(l->complete_emitter, nullptr);
    EXPECT_EQ(l->complete_emitter->file(), "screen_Complete.plist");
    EXPECT_EQ(countEffect("particle 2.mp3"), 1);
    EXPECT_EQ(l->corner_state, 2);
    EXPECT_FALSE(l->settings_busy) << "no 0.9 s hold in this phase";
    Store::get().open(storePath);  // flushed: a fresh read sees it
    EXPECT_EQ(Store::get().getInt("Completlevel", 0), 2);

    // The corner menu opens with the home button pulsing; the share badge follows.
    runFor(1.0f);
    expectAt(l->home_button, 75, 850, "home");
    expectAt(l->share_badge, 75, 650, "share");
    // Both start outside the pulse's range, so the first frame replaces them. The tolerance of
    // 0.02 is there because a sampled frame need not fall exactly on a turning point.
    float lo = 9, hi = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        lo = std::min(lo, l->home_button->getScale());
        hi = std::max(hi, l->home_button->getScale());
    }
    EXPECT_NEAR(lo, 0.77f, 0.02f);
    EXPECT_NEAR(hi, 0.87f, 0.02f);

    // Nothing is pickable now, and the scene stays.
    Audio::get().clearTrace();
    // Compared in full this time, unlike in the helper: once the phase is complete no pick field
    // may change at all, not even from one untaken value to another.
    const std::vector<int> picks = {l->tool1_pick, l->tool2_pick, l->tool3_pick, l->tool4_pick, l->tool5_pick};
    for (Sprite* s : {l->clamp1, l->clamp2, l->scissors, l->bandaid, l->towel_panel}) {
        dragTo(s->getPosition(), Vec2(428, 415));
        release(Vec2(428, 415));
        EXPECT_TRUE(s->isVisible()) << s->getName() << " stays on the tray";
    }
    tap(Vec2(697, 461));
    EXPECT_TRUE(effects().empty()) << join(effects());
    EXPECT_EQ(picks, (std::vector<int>{l->tool1_pick, l->tool2_pick, l->tool3_pick, l->tool4_pick, l->tool5_pick}));
    for (Sprite* s : {l->clamp1_bottom, l->clamp2_bottom, l->scissors_top}) expectAt(s, 20000, 20000, "unmoved");
    expectAt(l->home_button, 75, 850, "the corner menu stays open");
    runFor(3);
    EXPECT_EQ(runningLayer<level_3>(), l);
}

TEST_F(Tools, CompletlevelRisesOnlyFromOne) {
    struct Case {
        int stored;  // -1: absent
        int expected;
    };
    // Reading back with a default of -1 keeps a missing key apart from a stored 0.
    for (const Case c : {Case{-1, -1}, Case{0, 0}, Case{2, 2}}) {
        restart();
        if (c.stored >= 0) {
            Store::get().setInt("Completlevel", c.stored);
            Store::get().flush();
        }
        level_3* l = startPhase3();
        ASSERT_NE(l, nullptr);
        // playUntil stops short of the step it names, so the second blanket tap is still to be
        // played.
        playUntil(l, Blanket2);
        play(l, Blanket2);
        // Without a completed phase an unchanged stored value would prove nothing.
        ASSERT_EQ(l->corner_state, 2) << "completed, stored " << c.stored;
        Store::get().open(storePath);
        EXPECT_EQ(Store::get().getInt("Completlevel", -1), c.expected) << "stored before: " << c.stored;
    }
}

// The put-back has to undo the whole pick-up: pick field, tray picture, held pieces, hint and
// pulse. Clamp 2 is then tried with a full drag to its right place, since an opacity of 150 alone
// would not show that it is locked.
TEST_F(Tools, ClampOneLetGoAwayFromTheCordGoesBackPulsingAndClampTwoStaysLocked) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    const Vec2 away(150, 600);  // up past the cord's left, never over the clamp point
    dragTo(centreOf(l->clamp1), away);
    EXPECT_TRUE(l->clamp1_bottom->isVisible());
    expectAt(l->clamp1_bottom, 150, 600, "clamp 1 under the finger");
    EXPECT_FALSE(l->clamp1->isVisible());
    // Either one is right, depending on how far the drag has run the clock: the hint is still
    // waiting or its hand is already out.
    EXPECT_TRUE(l->clamp1_hand->isVisible() || l->isScheduled("pl1_hint"));
    release(away);

    EXPECT_EQ(l->tool1_pick, 100);
    EXPECT_FALSE(l->clamp1_placed || l->clamp1_done || l->clamp2_unlocked);
    EXPECT_TRUE(l->clamp1->isVisible());
    expectAt(l->clamp1, 90, 190, "clamp 1 back on the tray");
    EXPECT_EQ(l->clamp1->getOpacity(), 255);
    EXPECT_EQ(l->clamp1->getNumberOfRunningActions(), 1) << "pulsing again";
    for (Sprite* s : {l->clamp1_top, l->clamp1_bottom}) {
        EXPECT_FALSE(s->isVisible()) << s->getName();
        expectAt(s, 75, 200, "piece back at its tray place");
    }
    EXPECT_FALSE(l->tickShown(1));
    EXPECT_FALSE(l->isScheduled("pl1_hint"));
    EXPECT_FALSE(l->clamp1_hand->isVisible());

    EXPECT_EQ(l->clamp2->getOpacity(), 150);
    useTool(l->clamp2, onto(495, 265));
    EXPECT_NE(l->tool2_pick, 2);
    EXPECT_FALSE(l->clamp2_bottom->isVisible());
    EXPECT_FALSE(l->tickShown(2));
}

TEST_F(Tools, TheCutNeedsATapInsideBothScissorPieces) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    playUntil(l, Cut);
    const Rect top = l->scissors_top->getBoundingBox(), bottom = l->scissors_bottom->getBoundingBox();
    // A point on one piece only: the blade tip that reaches further.
    const bool topWider = top.size.width > bottom.size.width;
    const Rect& wide = topWider ? top : bottom;
    const Rect& narrow = topWider ? bottom : top;
    // The point is built at the left edge, so the wider box must also begin further left; equal
    // left edges would leave no strip to tap.
    ASSERT_LT(wide.minX(), narrow.minX()) << "the two pieces cover the same box: no tap lies on one alone";
    // Halfway between the two left edges: with edges at 300 and 320 this is x = 310, inside the
    // wide box and left of the narrow one.
    const Vec2 oneOnly((wide.minX() + narrow.minX()) / 2, wide.midY());
    ASSERT_FALSE(narrow.containsPoint(oneOnly));

    tap(oneOnly);
    EXPECT_EQ(l->cord_state, 0) << "a tap on one piece alone does not cut";
    EXPECT_EQ(countEffect("scossor sin 4.mp3"), 0);
    tap(Vec2(narrow.midX(), narrow.midY()));
    EXPECT_EQ(l->cord_state, 1);
}

// The parameter is the value given to issound_on, 1 or 0.
class Crying : public Tools, public ::testing::WithParamInterface<int> {};

TEST_P(Crying, TheBabyCriesFromTheStartUntilTheBandaidWhateverTheEffectsSwitch) {
    // Set before the scene is built, because the crying is already expected right after creation.
    issound_on = GetParam();
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(countEffect("1.Baby Cry_1.mp3", true), 1);
    playUntil(l, Bandaid);
    // -1 means the trace holds no stop, so none of the steps before the band-aid silenced the
    // baby.
    EXPECT_EQ(lastStopAll(), -1) << "nothing stopped the crying before the band-aid";
    EXPECT_TRUE(l->tear_emitter_left->isVisible() && l->tear_emitter_right->isVisible());

    play(l, Bandaid);
    EXPECT_GT(lastStopAll(), lastEffect("1.Baby Cry_1.mp3"));
    EXPECT_FALSE(l->tear_emitter_left->isVisible() || l->tear_emitter_right->isVisible());
    // The expected count is the switch itself: one sound with effects on, none with them off. The
    // crying ignores the switch, this sound obeys it.
    EXPECT_EQ(countEffect("15.Band-aid on Navel.mp3"), issound_on);
}

INSTANTIATE_TEST_SUITE_P(Phase3, Crying, ::testing::Values(1, 0),
                         [](const auto& info) { return "issound_on_" + std::to_string(info.param); });

TEST_F(Tools, ThePanelStaysShutFromTheTowelToTheSecondBlanketTap) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    const Vec2 popup = centreOf(l->popup_button);
    // Asks by tapping the real button and leaves the panel shut whatever the answer, so the tools
    // played between two calls are not covered by an open panel.
    auto opensNow = [&] {
        tap(popup);
        // Kept before the close item is tapped, since closing turns panel_open false again.
        const bool opened = l->panel_open;
        if (opened) {
            runFor(0.6f);
            const Node* close = l->tool_list_menu->getChildByName("panel_close");
            tap(centreOf(close));
            runFor(0.6f);
            EXPECT_FALSE(l->panel_open) << "the close item shuts it";
        }
        return opened;
    };
    EXPECT_TRUE(opensNow()) << "at creation";
    playUntil(l, Towel);
    EXPECT_TRUE(opensNow()) << "just before the towel";
    play(l, Towel);
    EXPECT_FALSE(opensNow()) << "after the towel";
    play(l, Blanket1);
    EXPECT_FALSE(opensNow()) << "after the first blanket tap";
    play(l, Blanket2);
    EXPECT_TRUE(opensNow()) << "once the blanket is closed";
}

TEST_F(Tools, TheBandaidOnTheNavelIsTheBodysOwnExceptOnTheTallPhone) {
    for (int tallPhone : {0, 1}) {
        restart();
        // Set after restart and before the scene is built, so that it holds for the whole pass.
        isIphone5 = tallPhone;
        level_3* l = startPhase3();
        ASSERT_NE(l, nullptr);
        playUntil(l, Towel);
        ASSERT_TRUE(l->bandaid_placed) << "tall phone " << tallPhone;
        if (tallPhone) {
            EXPECT_FALSE(l->bandaid_on_baby->isVisible());
            EXPECT_TRUE(l->bandaid_in_use->isVisible());
            expectAt(l->bandaid_in_use, 410, 465, "the held band-aid stays as the one on the navel");
            continue;
        }
        EXPECT_TRUE(l->bandaid_on_baby->isVisible());
        // It breathes with the body: its place on screen moves while the baby breathes.
        const Vec2 a = centreOf(l->bandaid_on_baby);
        // The two samples must not lie a whole breathing cycle apart, or they would agree although
        // the body moves. Keep that in mind when changing the wait or the breathing.
        runFor(2.0f);
        const Vec2 b = centreOf(l->bandaid_on_baby);
        EXPECT_GT(std::abs(b.y - a.y), 0.5f) << "from " << a.y << " to " << b.y;
        EXPECT_NEAR(a.x, 428, 6);
        EXPECT_NEAR(a.y, 416, 6) << "on the navel";
    }
}

TEST_F(Tools, HintsRepeatWhileAToolIsHeldAndATouchEndDropsThemWithThePendingBounce) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    dragTo(centreOf(l->clamp1), Vec2(200, 300));
    EXPECT_TRUE(l->isScheduled("pl1_hint"));
    runFor(0.25f);
    EXPECT_TRUE(l->clamp1_hand->isVisible());
    // A new hint move joins those still running, so only the growth of the count matters and not
    // its value.
    const int running = l->clamp1_hand->getNumberOfRunningActions();
    runFor(0.2f);
    EXPECT_GT(l->clamp1_hand->getNumberOfRunningActions(), running) << "every 0.2 s one more hint move";
    EXPECT_GE(l->clamp1_hand->getPositionX(), 505 - 0.01f);
    EXPECT_LE(l->clamp1_hand->getPositionX(), 525 + 0.01f);
    release(Vec2(200, 300));
    EXPECT_FALSE(l->isScheduled("pl1_hint"));
    EXPECT_FALSE(l->clamp1_hand->isVisible());

    // Clamp 2 placed schedules the bounce 0.2 s ahead: held on the cord it plays...
    play(l, Clamp1);
    const Vec2 onCord = onto(495, 265);
    // dragTo leaves the finger down. A touch end here would drop stoptool1 before the bounce could
    // be seen.
    dragTo(centreOf(l->clamp2), onCord);
    ASSERT_TRUE(l->clamp2_placed);
    EXPECT_TRUE(l->isScheduled("stoptool1"));
    runFor(0.25f);
    // The bounce scales the two axes differently, so unequal scales mean that it is running; the
    // loop at the end uses the same sign to show that it is not.
    EXPECT_NE(l->popup_button->getScaleX(), l->popup_button->getScaleY()) << "mid-bounce";
    release(onCord);
    runFor(0.5f);
    EXPECT_FLOAT_EQ(l->popup_button->getScale(), 1);

    // ...but a touch end before it comes drops it.
    dragTo(centreOf(l->scissors), onto(355, 318), 4);
    ASSERT_TRUE(l->scissors_placed);
    release(onto(355, 318));
    EXPECT_FALSE(l->isScheduled("stoptool1"));
    // Thirty frames are 0.5 s at 60 Hz, well past the 0.2 s after which the bounce would have
    // come.
    for (int i = 0; i < 30; ++i) {
        step();
        ASSERT_EQ(l->popup_button->getScaleX(), l->popup_button->getScaleY()) << "no bounce";
    }
}

// A pulse started again replaces the running one: as written every touch end added
// another endless pulse to the next tool.
TEST_F(Tools, TenThousandTouchEndsLeaveTheNextToolWithOnePulse) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    // The member pointer lets the table name a sprite before its scene exists; it is applied to
    // the level_3 of the current pass.
    struct Stage {
        Step before;
        Sprite* level_3::*next;
    };
    for (const Stage s : {Stage{Clamp1, &level_3::clamp1}, Stage{Clamp2, &level_3::clamp2},
                          Stage{Towel, &level_3::towel_panel}}) {
        playUntil(l, s.before);
        Sprite* next = l->*s.next;
        const Vec2 empty(700, 950);
        for (int i = 0; i < 10000; ++i) {
            // A touch end with no touch before it, delivered by the step that follows. One a frame
            // gives the pulse 10000 chances to pile up.
            Director::get().queueTouchesEnded(at(empty));
            step();
        }
        EXPECT_EQ(next->getNumberOfRunningActions(), 1) << next->getName();
        float hi = 0;
        // A single action could also be one that no longer moves the sprite, so two seconds of
        // frames are searched for the peak of 1.1.
        for (int i = 0; i < 120; ++i) {
            step();
            hi = std::max(hi, next->getScale());
        }
        EXPECT_NEAR(hi, 1.1f, 0.02f) << next->getName() << " still pulses";
        restart();
        l = startPhase3();
    }
}

// Let go off the navel, the band-aid goes back to the tray and the piece in hand is hidden
// at its tray place; nothing unlocks and it can be used again.
TEST_F(Tools, TheBandaidLetGoOffTheNavelGoesBackHiddenAndUnlocksNothing) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    playUntil(l, Bandaid);
    const Vec2 away(700, 300);
    dragTo(centreOf(l->bandaid), away);
    // Without a real pick-up the put-back checks below would pass on an untouched tray.
    ASSERT_EQ(l->tool4_pick, 4);
    ASSERT_TRUE(l->bandaid_in_use->isVisible());
    release(away);
    EXPECT_EQ(l->tool4_pick, 100);
    EXPECT_FALSE(l->bandaid_placed);
    EXPECT_TRUE(l->bandaid->isVisible());
    expectAt(l->bandaid, 540, 180, "band-aid back on the tray");
    EXPECT_FALSE(l->bandaid_in_use->isVisible());
    expectAt(l->bandaid_in_use, 540, 180, "piece at its tray place");
    EXPECT_FALSE(l->towel_unlocked);
    EXPECT_FALSE(l->tickShown(4));

    // Goes on in the same scene, so the failed try must have left the band-aid usable.
    useTool(l->bandaid, onto(428, 415));
    EXPECT_TRUE(l->bandaid_done);
    EXPECT_TRUE(l->tickShown(4));
}

// The voice debounce ends even when a touch end cancels its release.
TEST_F(Tools, AQuickBandaidReleaseLeavesItsVoiceLineForTheNextPickUp) {
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    playUntil(l, Bandaid);
    const char* voice = "put on a banded.mp3";
    const Vec2 tray = centreOf(l->bandaid);
    tap(tray);  // up one frame after the pick-up: well within the 0.3 s hold
    EXPECT_EQ(countEffect(voice), 1);
    // tap_ready is false while the voice line is held back. The next tap comes too early and must
    // not repeat the line.
    EXPECT_FALSE(l->tap_ready);
    tap(tray);
    EXPECT_EQ(countEffect(voice), 1) << "still held";
    runFor(0.3f);
    EXPECT_TRUE(l->tap_ready) << "released when it was due";
    tap(tray);
    EXPECT_EQ(countEffect(voice), 2);
}

}  // namespace
