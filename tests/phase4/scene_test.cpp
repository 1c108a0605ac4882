// Phase 4 as created: the crying baby on its bed with the sore eyes, the nose spots and
// the tears on its face, the tray with all five tools ready, hidden partners and hands,
// the panel and the corner menu; the tall-phone layout; the way in from the phase
// selection screen and the ways out.
#include <string>

#include "level_screen.h"
#include "phase4/phase4_fixture.h"

using namespace eng;

namespace {

class Scene4 : public Phase4Fixture, public ::testing::WithParamInterface<int> {};

// The crying and the entry voice ignore the effects switch.
TEST_P(Scene4, CreationShowsTheCryingBabyOnItsBedWithEveryToolReady) {
    issound_on = GetParam();
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->baby, nullptr);
    EXPECT_EQ(runningLayerName(), "level_4");
    EXPECT_TRUE(bridgeHas("mainScreenFalse"));
    EXPECT_TRUE(bridgeHas("sendScreen", "Mivolune_level_4"));
    EXPECT_TRUE(bridgeHas("hideMore"));
    EXPECT_EQ(Audio::get().backgroundMusicFile(), "MAIN SCREEN.mp3");
    EXPECT_EQ(l->ambient_emitter, nullptr);
    EXPECT_EQ(countLog("Sound Flag: 1"), 0);

    // Drawing order on the layer: bed, baby, tray, then the tools.
    const auto& kids = l->getChildren();
    auto index = [&](const Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    EXPECT_LT(index(l->background), index(l->bed));
    EXPECT_LT(index(l->bed), index(l->baby));
    EXPECT_LT(index(l->baby), index(l->tray));
    EXPECT_LT(index(l->tray), index(l->dropper_tray));
    expectAt(l->bed, 442, 554, "bed");
    expectAt(l->baby, 10, -55, "baby");
    expectAt(l->tray, 385, 145, "tray");

    // The face carries the sore eyes, the spots, the tears and the hidden crying; the
    // band-aid waits on the body.
    Node* face = l->baby->face_layer;
    for (ParticleSystem* e : l->crying_emitters) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getParent(), face);
        EXPECT_EQ(e->getLocalZOrder(), 90);
        EXPECT_EQ(e->getScale(), 0);
        EXPECT_EQ(e->file(), "cryingpara1.plist");
    }
    for (ParticleSystem* e : l->wash_emitters) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getParent(), face);
        EXPECT_EQ(e->getLocalZOrder(), 12);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->file(), "wash (12).plist");
    }
    expectAt(l->crying_emitters[1], 490, 650, "right crying");
    expectAt(l->wash_emitters[0], 285, 620, "left tears");
    for (Sprite* s : {l->eye_overlay_L, l->eye_overlay_R, l->nose_spot1, l->nose_spot2, l->drops})
        EXPECT_EQ(s->getParent(), face) << s->getName();
    expectAt(l->eye_overlay_R, 483, 677, "right sore eye");
    expectAt(l->nose_spot1, 374, 596, "nose spot 1");
    EXPECT_EQ(l->nose_spot2->getOpacity(), 255);
    EXPECT_EQ(l->drops->getScale(), 0);
    EXPECT_EQ(l->bandaid_applied->getParent(), l->baby->body_layer);
    EXPECT_EQ(l->bandaid_applied->getLocalZOrder(), 200);
    EXPECT_FALSE(l->bandaid_applied->isVisible());

    // Trays ready at 255; their partners idle at 245, hidden at the same place.
    const std::pair<Sprite*, Sprite*> tools[] = {{l->dropper_tray, l->dropper_use},
                                                 {l->tissue_tray, l->tissue_use},
                                                 {l->powder_tray, l->powder_bottle},
                                                 {l->thermo_tray, l->thermo_use},
                                                 {l->bandaid_tray, l->bandaid_use}};
    for (const auto& [tray, use] : tools) {
        EXPECT_EQ(tray->getOpacity(), 255) << tray->getName();
        EXPECT_TRUE(tray->isVisible()) << tray->getName();
        EXPECT_EQ(use->getOpacity(), 245) << use->getName();
        EXPECT_FALSE(use->isVisible()) << use->getName();
        EXPECT_EQ(use->getScale(), 0) << use->getName();
        EXPECT_EQ(use->getPosition(), tray->getPosition()) << use->getName();
    }
    expectAt(l->dropper_tray, 77, 163, "dropper");
    EXPECT_FLOAT_EQ(l->powder_tray->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(l->thermo_tray->getScaleY(), 1.1f);
    EXPECT_EQ(l->drop_bottle->getScale(), 0);
    expectAt(l->drop_bottle, 288, 713, "drop bottle");
    expectAt(l->bottle_bulb, 26, 70, "bulb on the bottle");
    EXPECT_EQ(l->bottle_bulb->getParent(), l->drop_bottle);
    EXPECT_EQ(l->thermo_digits->getParent(), l->thermo_display);
    expectAt(l->thermo_digits, 100, 50, "digits on the display");

    // Six hands at scale 0, bobbing 0.7 s each way.
    for (Sprite* h : {l->hand1, l->hand2, l->hand3, l->hand4, l->hand5, l->hand6}) {
        EXPECT_EQ(h->getScale(), 0) << h->getName();
        EXPECT_EQ(h->getNumberOfRunningActions(), 1) << h->getName();
    }
    EXPECT_NEAR(l->hand6->getPositionX(), 518, 1) << "one frame from its start";
    runFor(0.7f);
    EXPECT_NEAR(l->hand6->getPositionX(), 498, 0.5f);
    EXPECT_NEAR(l->hand6->getPositionY(), 266, 0.5f);

    // Panel and corner menu with phase 4's values; no tick.
    expectAt(l->popup_button, 75, 422, "pop-up button");
    EXPECT_EQ(l->popup_button->getLocalZOrder(), 0);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(l->tickShown(n)) << n;
    expectAt(l->sound_off_button, 75, 850, "sound-off");
    EXPECT_FALSE(l->sound_off_button->isVisible());
    expectAt(l->share_badge, 75456448, 7545640, "share badge far away");
    EXPECT_EQ(l->corner_state, 1);
}

TEST_P(Scene4, TheCryingAndTheVoiceHalfASecondInAndTheBabySadAtOnce) {
    issound_on = GetParam();
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    runFor(0.2f);
    EXPECT_EQ(countLog("Breathing...."), 1) << "breathing 0.1 s in";
    EXPECT_EQ(countLog("sad..."), 0);
    runFor(0.15f);
    EXPECT_EQ(countLog("sad..."), 1) << "sad 0.3 s in";
    EXPECT_EQ(countEffect("1.Baby Cry_1.mp3", true), 0);
    runFor(0.2f);
    EXPECT_EQ(countEffect("1.Baby Cry_1.mp3", true), 1);
    EXPECT_EQ(countEffect("the baby needs basic treatment.mp3"), 1);
    EXPECT_LT(lastEffect("1.Baby Cry_1.mp3"), lastEffect("the baby needs basic treatment.mp3"));
}

INSTANTIATE_TEST_SUITE_P(EffectsSwitch, Scene4, ::testing::Values(1, 0));

class Scene4Plain : public Phase4Fixture {};

// Things marked -I5 sit 44 lower in a layer raised by 44; +I5 hands end up 88 higher.
TEST_F(Scene4Plain, TallPhoneLayout) {
    isIphone5 = 1;
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(I5_Height, 44);
    EXPECT_FLOAT_EQ(l->getPositionY(), 44);
    expectAt(l->background, 384, 512 + 44, "background");
    expectAt(l->tray, 385, 145 - 44, "tray");
    expectAt(l->bandaid_tray, 675, 160 - 44, "band-aid tray");
    // The hands have bobbed one frame from their starts.
    EXPECT_NEAR(l->hand1->getPositionY(), 517 + 44, 1);
    EXPECT_NEAR(l->hand4->getPositionY(), 290, 1) << "no mark";
    expectAt(l->baby, 10, -10, "baby");
    EXPECT_FLOAT_EQ(l->baby->getScale(), 3);
    expectAt(l->drop_bottle, 280, 840, "drop bottle");
    expectAt(l->thermo_display, 382, 927, "display");
    expectAt(l->thermo_digits, 240, 100, "digits");
    EXPECT_FLOAT_EQ(l->thermo_digits->getScale(), 2.3f);
    EXPECT_FLOAT_EQ(l->popup_button->getScale(), 0.8f);
    expectAt(l->home_button, 75, 950 + 44, "home");

    // A touch where the dropper is drawn is tested 88 lower in the layer, still on its box.
    press(Vec2(77, 163));
    EXPECT_EQ(l->dropper_state, 1);
}

TEST_F(Scene4Plain, TheThirdButtonOpensItAtOnce) {
    Store::get().setInt("Completlevel", 2);
    start(level_screen::scene());
    level_screen* screen = runningLayer<level_screen>();
    ASSERT_NE(screen, nullptr);
    press(centreOf(screen->phase3));
    step();
    EXPECT_FALSE(Director::get().isInTransition());
    ASSERT_NE(runningLayer<level_4>(), nullptr);
}

TEST_F(Scene4Plain, HomeFadesBackKeySwitchesAtOnceAndBothStopTheCrying) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "home button");
        resetWorld();
        level_4* l = startPhase4();
        ASSERT_NE(l, nullptr);
        runFor(0.6f);
        ASSERT_EQ(countEffect("1.Baby Cry_1.mp3", true), 1);
        const int cry = lastEffect("1.Baby Cry_1.mp3");
        if (key)
            back();
        else
            press(centreOf(l->home_button));
        EXPECT_GT(lastOp("stop_all_effects"), cry);
        if (!key) {
            // The click, then all effects stopped once more just before the change.
            EXPECT_GT(lastOp("stop_all_effects"), lastEffect("OTHER BUTTON.mp3"));
        } else {
            EXPECT_GE(lastEffect("other button.mp3"), 0);
        }
        step();
        EXPECT_EQ(Director::get().isInTransition(), !key) << "home fades 0.8 s";
        runFor(0.9f);
        EXPECT_NE(runningLayer<level_screen>(), nullptr);
    }
}

TEST_F(Scene4Plain, PanelOpensFromItsButtonAndClosesInHalfASecond) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    tap(centreOf(l->popup_button));
    EXPECT_TRUE(l->panel_open);
    EXPECT_EQ(countEffect("10.Card Board Pop up.mp3"), 1);
    runFor(0.6f);
    expectAt(l->tool_list_menu, 384, 512, "panel open");
    l->view();
    EXPECT_FALSE(l->panel_open);
    runFor(0.45f);
    EXPECT_GT(l->tool_list_menu->getScale(), 0) << "still closing";
    runFor(0.1f);
    EXPECT_EQ(l->tool_list_menu->getScale(), 0);
    expectAt(l->tool_list_menu, 50, -60, "panel closed");
}

}  // namespace
