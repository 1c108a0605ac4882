// The care-phase frame as phase 1 uses it: entry voice, completion, corner menu, progress
// panel, home button, back key, sound toggle and the tall-phone layout.
#include <algorithm>
#include <cstdio>

#include "LayerFactory.h"
#include "level_screen.h"
#include "mom_character.h"
#include "phase1/phase1_fixture.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

using namespace eng;

namespace {

class Frame : public Phase1Fixture {
protected:
    void restart() {
        TearDown();
        SetUp();
    }
    // Leaves the sonography view by its back button, onto a new phase-1 scene.
    level_1* returnFromSonography() {
        zoom_view2* z = runningLayer<zoom_view2>();
        EXPECT_NE(z, nullptr);
        if (!z) return nullptr;
        tap(centreOf(z->back_button));
        runFor(0.2f);
        return runningLayer<level_1>();
    }
};

TEST_F(Frame, EntryVoiceOnlyFromThePhaseSelectionScreen) {
    const char* voice = "i need some check up.mp3";

    start(level_screen::scene());
    tap(centreOf(runningLayer<level_screen>()->phase1));
    step();
    ASSERT_EQ(runningLayerName(), "level_1");
    Audio::get().clearTrace();
    runFor(0.45f);
    EXPECT_EQ(countEffect(voice), 0) << "not before 0.5 s";
    runFor(0.1f);
    EXPECT_EQ(countEffect(voice), 1);

    // The magnifiers clear level1start: coming back is silent.
    Director::get().replaceScene(zoom_view2::scene());
    step();
    ASSERT_NE(returnFromSonography(), nullptr);
    Audio::get().clearTrace();
    runFor(1.0f);
    EXPECT_EQ(countEffect(voice), 0);
}

TEST_F(Frame, ReturnWithAllFiveCommittedCompletesDuringCreation) {
    struct Case {
        int stored;  // -1: absent
        int expected;
    };
    for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 2}}) {
        restart();
        if (c.stored >= 0) {
            Store::get().setInt("Completlevel", c.stored);
            Store::get().flush();
        }
        tool1used = tool2used = tool3used = tool4used = tool5used = 1;
        start(zoom_view2::scene());
        level_1* l = returnFromSonography();
        ASSERT_NE(l, nullptr);

        EXPECT_TRUE(l->allTicksShown());
        EXPECT_TRUE(l->level_complete);
        ASSERT_NE(l->complete_emitter, nullptr);
        EXPECT_EQ(l->complete_emitter->file(), "screen_Complete.plist");
        // Flushed: a fresh read of the file sees it.
        Store::get().open(storePath);
        EXPECT_EQ(Store::get().getInt("Completlevel", 0), c.expected) << "stored before: " << c.stored;
        if (c.stored == 2) continue;

        // The corner menu opens: home at once, the share badge 0.6 s later, and home pulses.
        EXPECT_EQ(l->corner_state, 2);
        EXPECT_EQ(l->share_badge->getScale(), 0) << "the badge waits 0.6 s";
        runFor(0.2f);
        expectAt(l->home_button, 75, 850, "home_button");
        EXPECT_GT(l->home_button->getNumberOfRunningActions(), 0) << "pulsing";
        runFor(0.8f);
        // It comes in from 75 million points away, where floats are 8 points apart, and
        // still lands exactly.
        EXPECT_EQ(l->share_badge->getPositionX(), 75);
        EXPECT_EQ(l->share_badge->getPositionY(), 650);
        EXPECT_NEAR(l->share_badge->getScale(), 0.77f, 1e-4f);
        float lo = 10, hi = 0;
        for (int i = 0; i < 60; ++i) {
            step();
            lo = std::min(lo, l->home_button->getScale());
            hi = std::max(hi, l->home_button->getScale());
        }
        EXPECT_NEAR(lo, 0.77f, 0.01f);
        EXPECT_NEAR(hi, 0.87f, 0.01f);

        // Once complete, picking a tool up no longer hides the corner menu.
        press(centreOf(l->stethoscope));
        EXPECT_EQ(l->steth_state, 1);
        EXPECT_GT(l->home_button->getScale(), 0.7f);
        EXPECT_GT(l->share_badge->getScale(), 0.7f);
    }
}

TEST_F(Frame, HomeButtonClearsTheToolGlobalsTheBackKeyKeepsThem) {
    struct Case {
        const char* name;
        bool home;
    };
    for (const Case c : {Case{"home button", true}, Case{"back key", false}}) {
        restart();
        tool1 = tool1used = 1;
        tool3used = 1;
        level_1* l = startPhase1();
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->tickShown(1));
        Audio::get().clearTrace();
        if (c.home)
            tap(centreOf(l->home_button));
        else
            back();
        EXPECT_EQ(countEffect(c.home ? "OTHER BUTTON.mp3" : "other button.mp3"), 1) << c.name;
        runFor(0.7f);  // the back key fades for 0.5 s
        EXPECT_EQ(runningLayerName(), "level_screen") << c.name;

        const int kept = c.home ? 0 : 1;
        EXPECT_EQ(tool1, kept) << c.name;
        EXPECT_EQ(tool1used, kept) << c.name;
        EXPECT_EQ(tool3used, kept) << c.name;
        EXPECT_EQ(tool2 + tool2used + tool3 + tool4 + tool4used + tool5 + tool5used, 0) << c.name;

        // Phase 1 again: the committed tick is back only after the back key.
        tap(centreOf(runningLayer<level_screen>()->phase1));
        step();
        level_1* again = runningLayer<level_1>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->tickShown(1), !c.home) << c.name;
        EXPECT_FALSE(again->tickShown(3)) << "tool3used alone is not committed";
    }
}

TEST_F(Frame, PanelOpensOnlyWhileNoToolWorksAndTakesTheTouchesOnIt) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 popup = centreOf(l->popup_button);

    // The scanner at its target locks the panel for its 4 s.
    dragTo(centreOf(l->scanner), Vec2(419.5f, 300.5f));
    ASSERT_TRUE(l->scanner_done) << "the scanner should reach its target";
    release(Vec2(419.5f, 300.5f));
    EXPECT_EQ(l->popup_button->getOpacity(), 150);
    tap(popup);
    EXPECT_FALSE(l->panel_open);
    runFor(4.1f);
    EXPECT_EQ(l->popup_button->getOpacity(), 255) << "stoptool5 unlocks it";
    runFor(0.5f);

    Audio::get().clearTrace();
    tap(popup);
    EXPECT_TRUE(l->panel_open);
    EXPECT_EQ(countEffect("10.Card Board Pop up.mp3"), 1);
    runFor(0.6f);
    EXPECT_FLOAT_EQ(l->tool_list_menu->getScale(), 1);
    expectAt(l->tool_list_menu, 384, 512, "tool_list_menu");
    tap(popup);
    EXPECT_EQ(countEffect("10.Card Board Pop up.mp3"), 1) << "a second touch while open does nothing";

    // A touch on a panel item goes to the menu, not to the scene.
    const int began = countLog("called began");
    tap(centreOf(l->tick1->getParent()->getChildren().front()));  // first thumbnail
    EXPECT_EQ(countLog("called began"), began);

    MenuItem* close = nullptr;
    for (Node* n : l->tool_list_menu->getChildren())
        if (n->getName() == "panel_close") close = static_cast<MenuItem*>(n);
    ASSERT_NE(close, nullptr);
    tap(centreOf(close));
    EXPECT_FALSE(l->panel_open);
    EXPECT_EQ(countEffect("OTHER BUTTON.mp3"), 1);
    runFor(0.4f);
    EXPECT_EQ(l->tool_list_menu->getScale(), 0);
    expectAt(l->panel_menu, 50, -60, "panel_menu");
}

TEST_F(Frame, ScaleZeroCornerSpritesTakeNoTouchEvenExactlyAtTheirPosition) {
    // settings_button and sound_on_button stay at scale 0 while the corner menu is closed:
    // their boxes are empty, so a tap on the very point they sit at reaches neither.
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->settings_button->getPosition(), Vec2(75, 950));
    ASSERT_EQ(l->sound_on_button->getPosition(), Vec2(75, 850));

    Audio::get().clearTrace();
    tap(Vec2(75, 850));
    EXPECT_EQ(SoundFlag, 1) << "the music must stay on";
    EXPECT_EQ(l->sound_on_button->getFile(), "soundon.png");
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.3f);
    EXPECT_EQ(countLog("VORAND SOUND OFF"), 0);

    // The home button (scale 0.77) shares the settings sprite's point: it alone answers.
    // Its scene change waits for the next frame, so the layer is still there to look at.
    press(Vec2(75, 950));
    EXPECT_EQ(l->corner_state, 1) << "the settings touch opened the corner menu";
    EXPECT_FALSE(l->settings_busy);
    EXPECT_TRUE(l->isTouchEnabled());
    EXPECT_EQ(countEffect("OTHER BUTTON.mp3"), 1) << "the home button's click, and no settings click";
    release(Vec2(75, 950));
    runFor(0.2f);
    EXPECT_EQ(runningLayerName(), "level_screen");
}

TEST_F(Frame, SoundToggleSwitchesMusicOnly) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->sound_on_button->getFile(), "soundon.png");
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.3f);

    // The game never shows the toggle; given a size, it answers on its box.
    l->sound_on_button->setScale(0.77f);
    const Vec2 toggle = centreOf(l->sound_on_button);
    tap(toggle);
    EXPECT_EQ(SoundFlag, 0);
    EXPECT_EQ(l->sound_on_button->getFile(), "soundof.png");
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0);
    tap(toggle);
    EXPECT_EQ(SoundFlag, 1);
    const AudioEvent* music = nullptr;
    for (const AudioEvent& e : Audio::get().trace())
        if (e.op == "music") music = &e;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->file, "MAIN SCREEN.mp3");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(issound_on, 1) << "effects are not the toggle's business";
    EXPECT_EQ(countLog("VORAND SOUND OFF"), 1);
    EXPECT_EQ(countLog("VORAND SOUND ON"), 1);
}

TEST_F(Frame, TallPhoneLayout) {
    isIphone5 = 1;
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(I5_Height, 44);
    EXPECT_FLOAT_EQ(l->getPositionY(), 44) << "the layer is raised";
    EXPECT_EQ(l->background->getFile(), "phase_1_Iphone.png");
    expectAt(l->background, 384, 512, "background");
    EXPECT_FLOAT_EQ(l->background->getScaleX(), 1);
    expectAt(l->mom, 50, -95, "mom");
    EXPECT_FLOAT_EQ(l->mom->getScale(), 2.6f);
    expectAt(l->stethoscope, 90, 136, "stethoscope, -I5");
    expectAt(l->home_button, 75, 994, "home_button, +I5");
    // The barrel's parts take the design column, some at twice the design scale.
    expectAt(l->plunger, 55, -10, "plunger");
    EXPECT_FLOAT_EQ(l->plunger->getScale(), 2);
    expectAt(l->needle, 53, 270, "needle");
    EXPECT_FLOAT_EQ(l->needle->getScale(), 2);
    expectAt(l->cap, 53, 38, "cap");
    EXPECT_FLOAT_EQ(l->cap->getScale(), 1);

    // Touches are tested 44 points below the raised layer's own coordinates.
    press(Vec2(300, 600));
    EXPECT_NEAR(l->touch_point.x, 300, 1e-3f);
    EXPECT_NEAR(l->touch_point.y, 512, 1e-3f);
    release(Vec2(300, 600));

    // So popup_button (at 306 in the layer, 350 on screen) opens from 44 points higher.
    tap(Vec2(95, 394));
    ASSERT_TRUE(l->panel_open);
    runFor(0.6f);
    EXPECT_FLOAT_EQ(l->panel_menu->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(l->panel_menu->getScaleY(), 2.5f);
    expectAt(l->panel_menu, 384, 570, "panel_menu");
    expectAt(l->tool_list_menu, 384, 670, "tool_list_menu");
}

// Every touch handler logs its point as printf's "%3.0f" would, without printf: rounding
// (ties to even), padding to three columns, signs and long numbers the same.
TEST(TouchLine, ReadsAsPrintfWritesIt) {
    const float values[] = {0.f, 0.5f, 1.5f, 2.5f, 7.49f, -0.4f, -0.5f, -3.f, 99.5f, 100.5f, 412.f, 1023.7f,
                            -999.6f, 123456.f, 3.4e38f};
    std::vector<std::string> want, got;
    eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
    for (float x : values) {
        const float y = -x / 3;
        char line[160];
        std::snprintf(line, sizeof line, "posx->%3.0f,posy->%3.0f", double(x), double(y));
        want.push_back(line);
        logTouchPoint(eng::Vec2(x, y));
        got.push_back(eng::logLines().back());
    }
    eng::setLogSink(nullptr);
    EXPECT_EQ(got, want);
}

}  // namespace
