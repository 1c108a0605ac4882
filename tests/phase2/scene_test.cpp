// Phase 2 as it is entered: the second button, the entry voice, what the room starts with,
// and the tall-phone layout.
#include "level_screen.h"
#include "mom_character.h"
#include "phase2/phase2_fixture.h"

using namespace eng;

namespace {

// Shares the fixture's world and clock unchanged; the alias gives these tests their own suite
// name.
class Scene2 : public Phase2Fixture {};

// Drives the real path from the selection screen: one press, one step for the switch, then the
// clock. The same second is checked for both displays, since only the kind of transition differs
// between them.
TEST_F(Scene2, SecondButtonFadesIntoPhaseTwoForOneSecond) {
    struct Case {
        int tall;
        const char* transition;
    };
    for (const Case c : {Case{0, "fade"}, Case{1, "fade-down"}}) {
        SCOPED_TRACE(c.transition);
        resetWorld();
        isIphone5 = c.tall;
        Store::get().setInt("Completlevel", 1);
        start(level_screen::scene());
        level_screen* screen = runningLayer<level_screen>();
        ASSERT_NE(screen, nullptr);
        // `finger` adds 88 on the tall phone, 44 for the raised layer and 44 for the lower
        // reading, and nothing on the default display. No release follows, so the press alone has
        // to start the switch.
        press(finger(onTray(screen->phase2)));  // that screen is raised 44 and reads touches 44 lower too
        step();
        ASSERT_NE(runningLayer<level_2>(), nullptr);
        EXPECT_TRUE(Director::get().isInTransition());
        // With the step above, about 0.92 s have passed here and about 1.07 s after the next run,
        // so the two checks bracket the 1.0 s mark.
        runFor(0.9f);
        EXPECT_TRUE(Director::get().isInTransition()) << "a 1.0 s " << c.transition;
        runFor(0.15f);
        EXPECT_FALSE(Director::get().isInTransition());
        EXPECT_NE(runningLayer<level_2>(), nullptr);
    }
}

// The voice must depend on time and the sound switch alone: each case changes one flag, and
// `heard` follows `sound`, not `level1start`.
TEST_F(Scene2, EntryVoiceComesHalfASecondInWhateverCameBefore) {
    const char* voice = "oh i want to see the doctor.mp3";
    struct Case {
        const char* before;
        bool level1start;
        int sound;
        int heard;
    };
    const Case cases[] = {
        {"the phase selection screen", true, 1, 1},
        {"a magnifier (level1start cleared)", false, 1, 1},
        {"any screen, effects off", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        resetWorld();
        // Both flags are set after the reset and before the scene is built, so the new layer
        // starts with them.
        level1start = c.level1start;
        issound_on = c.sound;
        startPhase2();
        runFor(0.45f);
        EXPECT_EQ(countEffect(voice), 0) << "not before 0.5 s";
        runFor(0.1f);
        EXPECT_EQ(countEffect(voice), c.heard);
    }

    // Through the second button the fade's second does not hold the voice back.
    resetWorld();
    Store::get().setInt("Completlevel", 1);
    start(level_screen::scene());
    press(onTray(runningLayer<level_screen>()->phase2));
    Audio::get().clearTrace();
    // 0.55 s is still inside the one-second fade. A voice that waited for the fade to end would
    // come near 1.5 s and count 0 here.
    runFor(0.55f);
    EXPECT_EQ(countEffect(voice), 1);
}

// Reads the layer right after its first frame, before any routine or touch can have moved
// something.
TEST_F(Scene2, StartsWithEveryToolReadyNothingTickedAndTheMachinesOutOfSight) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(tray(l), std::vector<int>({250, 250, 250, 250, 250}));
    EXPECT_EQ(opacity(l->popup_button), 255);
    for (Sprite* s : {l->cuff_arm, l->thermometer_in_use, l->needle_in_use, l->needle_tip, l->mask_in_use}) {
        EXPECT_FALSE(s->isVisible()) << s->getName();
        EXPECT_EQ(opacity(s), 245) << s->getName();
    }
    EXPECT_EQ(opacity(l->ecg_wire), 250) << "the wire drops to 245 only after its first use";
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(l->tickShown(n)) << "tick" << n;
    // These hands are hidden through their scale, which collapses the bounding box to width 0, so
    // the box is tested; `bulb_hand` below uses the visible flag instead.
    for (Sprite* h : {l->bp_hand, l->ecg_hand, l->temp_hand, l->needle_hand, l->mask_hand})
        EXPECT_TRUE(h->getBoundingBox().size.width == 0) << h->getName() << " hidden by scale 0";
    EXPECT_FALSE(l->bulb_hand->isVisible());
    // The ECG screen waits right of the window, the needle below it.
    EXPECT_GT(l->ecg_monitor->getPositionX(), 768);
    EXPECT_LT(l->needle_tip->getPositionY(), 0);
    expectAt(l->ecg_wire, 260, 180, "the wire's own rest place");
    // A braced list in a range-for needs one element type, hence the casts to the common base.
    for (Node* n : {static_cast<Node*>(l->dim_backdrop), static_cast<Node*>(l->result_board),
                    static_cast<Node*>(l->result_rays)})
        EXPECT_EQ(n->getScaleX(), 0) << n->getName();
    EXPECT_EQ(l->dim_menu->getLocalZOrder(), 1000);
    EXPECT_EQ(l->timer_emitter, nullptr);
    ASSERT_NE(l->ambient_emitter, nullptr);
    EXPECT_EQ(l->ambient_emitter->file(), "idel4.plist");

    // The mother breathes and runs her four opening moods.
    ASSERT_NE(l->mom, nullptr);
    for (const char* mood : {"LeftEyeExpression", "tiredExpression", "RightEyeExpression", "SadExpression"})
        EXPECT_TRUE(l->mom->isScheduled(mood)) << mood;

    // A second visit starts afresh: nothing of the first one's ticks survives.
    l->showTick(1);
    l->showTick(2);
    // The second layer is built while the first still runs, so their addresses must differ. The
    // swap lands on the next step; after it `l` is only compared, not dereferenced.
    Director::get().replaceScene(level_2::scene());
    step();
    level_2* again = runningLayer<level_2>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, l);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(again->tickShown(n)) << "tick" << n;
}

TEST_F(Scene2, HomeButtonAndBackKeyLeaveAtOnceWithTheirClick) {
    struct Case {
        bool home;
        int sound;
        const char* click;
    };
    // The two click names differ only in case and the comparison is exact, so a button playing the
    // other's file fails. Both must be heard with `issound_on` at 0 as well.
    const Case cases[] = {
        {true, 1, "OTHER BUTTON.mp3"}, {true, 0, "OTHER BUTTON.mp3"},  // phase 2's home click is never gated
        {false, 1, "other button.mp3"}, {false, 0, "other button.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? "home button" : "back key") + ", issound_on " + std::to_string(c.sound));
        resetWorld();
        level_2* l = startPhase2();
        ASSERT_NE(l, nullptr);
        // Set once the scene is up, so it bears on the click and not on how the layer was built.
        issound_on = c.sound;
        Audio::get().clearTrace();
        if (c.home)
            touch(l->home_button->getPosition());
        else
            back();
        // The trace was just cleared, so index 0 means the stop came first; in the other order it
        // would cut off the click.
        EXPECT_EQ(lastOp("stop_all_effects"), 0);
        EXPECT_EQ(effects(), std::vector<std::string>({c.click}));
        step();
        EXPECT_NE(runningLayer<level_screen>(), nullptr);
        EXPECT_FALSE(Director::get().isInTransition()) << "no transition in phase 2";
    }
}

// Walks the panel through locked, open and closed on both displays, because the tall phone's
// offset enters each position differently.
TEST_F(Scene2, ProgressPanelOpensFromThePopupButtonAndClosesInHalfASecond) {
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall ? "tall phone" : "default");
        level_2* l = startPhase2Afresh(tall);
        ASSERT_NE(l, nullptr);
        expectAt(l->popup_button, 75, 422, "popup_button, no I5 term");
        // Locked while a tool is dragged.
        down(onTray(l->mask_panel));
        to({500, 500});
        up({300, 700});  // away from the mask, which stays in hand
        touch(l->popup_button->getPosition());
        EXPECT_FALSE(l->panel_open) << "popup_button at 150";
        touch({700, 400});  // let go over the mask: back to the tray
        ASSERT_EQ(opacity(l->popup_button), 255);

        // The same touch that was refused above must work now, which ties the lock to the held
        // tool and not to the button's place.
        touch(l->popup_button->getPosition());
        ASSERT_TRUE(l->panel_open);
        runFor(0.55f);
        if (tall) {
            expectAt(l->panel_menu, 384, 570, "panel_menu");
            // The offset is subtracted for the open list, 670 - 44 = 626, but added for the closed
            // one below, -60 + 44 = -16.
            expectAt(l->tool_list_menu, 384, 670 - 44, "tool_list_menu, 670 -I5");
        } else {
            expectAt(l->tool_list_menu, 384, 512, "tool_list_menu");
        }
        // Called directly on the open panel, it closes it. The checks at 0.45 s and 0.55 s bracket
        // the half second.
        l->view();
        runFor(0.45f);
        EXPECT_GT(l->tool_list_menu->getScale(), 0) << "closing takes 0.5 s";
        runFor(0.1f);
        EXPECT_EQ(l->tool_list_menu->getScale(), 0);
        expectAt(l->tool_list_menu, 50, -60 + (tall ? 44 : 0), "closed at (50, -60 +I5)");
        EXPECT_FALSE(l->panel_open);
    }
}

// The display flag has to be set before the scene is built, as the layout checked here is already
// in place after the first frame.
TEST_F(Scene2, TallPhoneRaisesTheLayerAndDrawsTheMotherLarger) {
    isIphone5 = 1;
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(I5_Height, 44);
    EXPECT_FLOAT_EQ(l->getPositionY(), 44);
    expectAt(l->mom, 50, -55, "mother");
    EXPECT_FLOAT_EQ(l->mom->getScale(), 2.8f);
    expectAt(l->background, 384, 512 + 44, "tall background, raised by I5_Height");
    // The tool sits at 161 - 44 = 117 in the layer, and the layer's own 44 brings it back to 161
    // on the display. The chair's offset cancels in the same way.
    expectAt(l->bp_machine, 75, 161 - 44, "bp_machine");
    expectAt(l->chair, 340, 525 - 44, "chair");
    expectAt(l->ecg_wire, 0, 0, "the wire at the layer's origin");
    expectAt(l->temp_digits, 240, 100, "digits in the display's points");
    EXPECT_FLOAT_EQ(l->temp_digits->getScale(), 2.3f);
    EXPECT_EQ(l->background->getFile(), "phase_2_Iphone.png");
}

}  // namespace
