// Phase 3 as created: the crying baby with its cord and tears on its part layers, the
// tray with clamp 1 as the only tool to use, the hidden pieces and hands, the panel and
// the corner menu; and the tall-phone layout.
#include <string>

#include "phase3/phase3_fixture.h"

using namespace eng;

namespace {

class Scene3 : public Phase3Fixture, public ::testing::WithParamInterface<int> {};

// The newborn cries from the first frame whatever the effects switch says.
TEST_P(Scene3, CreationShowsTheCryingBabyWithItsCordAndClampOneReady) {
    issound_on = GetParam();
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->baby, nullptr);
    EXPECT_EQ(runningLayerName(), "level_3");
    EXPECT_TRUE(bridgeHas("mainScreenFalse"));
    EXPECT_TRUE(bridgeHas("sendScreen", "Mivolune_level_3"));
    EXPECT_TRUE(bridgeHas("hideMore"));

    EXPECT_EQ(countEffect("aww i have delivered a baby boy.mp3"), 1) << "issound_on " << issound_on;
    EXPECT_EQ(countEffect("1.Baby Cry_1.mp3", true), 1) << "issound_on " << issound_on;
    EXPECT_EQ(Audio::get().backgroundMusicFile(), "MAIN SCREEN.mp3");
    EXPECT_EQ(l->ambient_emitter, nullptr);
    EXPECT_FLOAT_EQ(l->getPositionY(), 0);

    // Cord and band-aid ride on the body, tears on the face.
    ASSERT_NE(l->cord, nullptr);
    EXPECT_EQ(l->cord->getParent(), l->baby->body_layer);
    EXPECT_EQ(l->cord->getLocalZOrder(), 10);
    expectAt(l->cord, 360, 239, "cord in the body layer");
    EXPECT_EQ(l->bandaid_on_baby->getParent(), l->baby->body_layer);
    EXPECT_FALSE(l->bandaid_on_baby->isVisible());
    for (ParticleSystem* tears : {l->tear_emitter_left, l->tear_emitter_right}) {
        ASSERT_NE(tears, nullptr);
        EXPECT_EQ(tears->getParent(), l->baby->face_layer);
        EXPECT_EQ(tears->getLocalZOrder(), 12);
        EXPECT_EQ(tears->file(), "wash (12).plist");
        EXPECT_TRUE(tears->isVisible());
    }
    expectAt(l->tear_emitter_right, 504, 620, "right tears");
    expectAt(l->baby, 40, 40, "baby");
    EXPECT_EQ(l->baby->getLocalZOrder(), 1);
    EXPECT_EQ(countLog("sad..."), 1) << "sad at once";
    runFor(1.0f);
    EXPECT_EQ(countLog("sad..."), 2) << "and once more a second later";

    // Only clamp 1 is usable, and it pulses between design 1 and 1.1.
    EXPECT_EQ(l->clamp1->getOpacity(), 255);
    EXPECT_EQ(l->clamp1->getNumberOfRunningActions(), 1);
    runFor(0.9f);
    EXPECT_NEAR(l->clamp1->getScale(), 1.1f, 0.02f);
    for (Sprite* s : {l->clamp2, l->scissors, l->bandaid, l->towel_panel}) {
        EXPECT_EQ(s->getOpacity(), 150) << s->getName();
        EXPECT_EQ(s->getNumberOfRunningActions(), 0) << s->getName();
        EXPECT_TRUE(s->isVisible()) << s->getName();
    }
    for (Sprite* s : {l->clamp1_top, l->clamp1_bottom, l->clamp2_top, l->clamp2_bottom, l->scissors_bottom,
                      l->scissors_top, l->towel_in_use}) {
        EXPECT_FALSE(s->isVisible()) << s->getName();
        EXPECT_EQ(s->getScale(), 0) << s->getName();
        EXPECT_EQ(s->getOpacity(), 245) << s->getName();
    }
    EXPECT_EQ(l->bandaid_in_use->getScale(), 0);
    EXPECT_TRUE(l->bandaid_in_use->isVisible()) << "scale 0, but visible";
    for (Sprite* s : {l->blanket_part2, l->blanket_part5, l->blanket_part6}) EXPECT_FALSE(s->isVisible());
    for (Sprite* h : {l->clamp1_hand, l->clamp2_hand, l->scissors_hand, l->bandaid_hand}) {
        EXPECT_FALSE(h->isVisible()) << h->getName();
        EXPECT_EQ(h->getLocalZOrder(), 100) << h->getName();
    }
    for (Sprite* h : {l->blanket_hand_a, l->blanket_hand_b}) {
        EXPECT_EQ(h->getScale(), 0) << h->getName();
        EXPECT_EQ(h->getNumberOfRunningActions(), 1) << h->getName() << " bobs";
    }

    // Panel and corner menu.
    EXPECT_EQ(l->popup_button->getOpacity(), 254);
    expectAt(l->popup_button, 95, 422, "popup_button");
    for (MenuItem* t : {l->tick1, l->tick2, l->tick3, l->tick4, l->tick5}) {
        EXPECT_FALSE(t->isVisible()) << t->getName();
        EXPECT_FLOAT_EQ(t->getScale(), 1) << t->getName() << " waits at design scale 1";
    }
    EXPECT_EQ(l->corner_state, 1);
    expectAt(l->home_button, 75, 950, "home");
    EXPECT_FLOAT_EQ(l->home_button->getScale(), 0.77f);
    EXPECT_EQ(l->cord_state, 0);
}

INSTANTIATE_TEST_SUITE_P(WhateverTheEffectsSwitch, Scene3, ::testing::Values(1, 0),
                         [](const auto& info) { return "issound_on_" + std::to_string(info.param); });

TEST_F(Phase3Fixture, TallPhoneMovesOnlyTheMarkedLayoutAndNeverTheLayerOrTheTouch) {
    isIphone5 = 1;
    level_3* l = startPhase3();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(I5_Height, 44);
    EXPECT_FLOAT_EQ(l->getPositionY(), 0) << "no raise by 44";
    expectAt(l->background, 384, 512 + 44, "tall background");
    expectAt(l->home_button, 75, 950 + 88, "corner menu at +2 I5");
    expectAt(l->sound_on_button, 75, 850 + 88, "sound");
    expectAt(l->tool_list_menu, 50, -60 - 88, "tool list");
    expectAt(l->delivery_hand, 642, 504 + 44, "delivery hand");
    expectAt(l->cord, 395, 280 + 27, "cord");
    expectAt(l->blanket_part2, 291, 581 + 44 - 10, "left blanket flap");
    expectAt(l->blanket_part6, 410, 560 + 44, "front fold");
    expectAt(l->baby, 25, 100, "baby");
    EXPECT_FLOAT_EQ(l->baby->getScale(), 2.5f);
    expectAt(l->clamp1, 90, 190, "tray tools carry no mark");

    // A touch on clamp 1 where it is drawn picks it up: nothing is taken off its y.
    press(centreOf(l->clamp1));
    EXPECT_EQ(l->tool1_pick, 1);
}

// The way out: the home button (its click gated) and the back key (its click never
// gated), both through a fade to the phase selection screen.
TEST_F(Phase3Fixture, HomeAndBackFadeToThePhaseSelection) {
    struct Case {
        bool home;
        int sound;
        const char* click;
        int clicks;
        float fade;
    };
    for (const Case c : {Case{true, 1, "OTHER BUTTON.mp3", 1, 0.8f}, Case{true, 0, "OTHER BUTTON.mp3", 0, 0.8f},
                         Case{false, 0, "other button.mp3", 1, 0.5f}}) {
        TearDown();
        SetUp();
        issound_on = c.sound;
        level_3* l = startPhase3();
        ASSERT_NE(l, nullptr);
        Audio::get().clearTrace();
        if (c.home)
            tap(centreOf(l->home_button));
        else
            back();
        step();  // the replacement asked for takes effect
        const std::string what = std::string(c.home ? "home" : "back") + ", issound_on " + std::to_string(c.sound);
        EXPECT_EQ(lastStopAll(), 0) << what << ": the crying stops first";
        EXPECT_EQ(countEffect(c.click), c.clicks) << what;
        EXPECT_TRUE(Director::get().isInTransition()) << what;
        runFor(c.fade - 0.08f);
        EXPECT_TRUE(Director::get().isInTransition()) << what << " fades for " << c.fade << " s";
        runFor(0.1f);
        EXPECT_FALSE(Director::get().isInTransition()) << what;
        EXPECT_EQ(runningLayerName(), "level_screen") << what;
    }
}

}  // namespace
