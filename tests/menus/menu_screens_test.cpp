// Title screen and phase selection screen, built headless and driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "AppShell.h"
#include "level_screen.h"
#include "main_screen.h"
#include "mom_character.h"
#include "menus/menu_fixture.h"

using namespace eng;

namespace {

// --- title screen ---

class MainScreenTest : public MenuFixture {
protected:
    // Globals such as SoundFlag, isIphone5 and I5_Height must be set before this call, because the
    // layout and the first volume depend on them. The result is checked against null where a test
    // could otherwise go on without a title screen.
    main_screen* open() {
        start(main_screen::scene());
        return runningLayer<main_screen>();
    }
};

TEST_F(MainScreenTest, TouchesDoNothingForTheFirstTwoSeconds) {
    main_screen* screen = open();
    ASSERT_NE(screen, nullptr);
    const Vec2 toggle = centreOf(screen->Sound_btn);

    // 1.9 s falls just inside the two-second guard, so the tap must leave SoundFlag at 1 and write
    // no "called began" line.
    runFor(1.9f);
    tap(toggle);
    EXPECT_EQ(SoundFlag, 1);
    EXPECT_EQ(countLog("called began"), 0);
    EXPECT_TRUE(effects().size() == 1 && effects()[0] == "mivolune hall.mp3")
        << "only the intro voice may play, got " << join(effects());

    // Together with the first wait this makes at least 2.1 s, just past the guard, so the same tap
    // at the same point now switches the sound off.
    runFor(0.2f);
    tap(toggle);
    EXPECT_EQ(SoundFlag, 0);
    EXPECT_EQ(countLog("called began"), 1);
}

TEST_F(MainScreenTest, TitleVoiceIsLockedForOneAndAHalfSeconds) {
    main_screen* screen = open();
    runFor(3.0f);  // intro over: the title rests at the top
    const Vec2 title = centreOf(screen->title);
    const auto voices = [&] { return count(effects(), "mivolune hall.mp3"); };
    ASSERT_EQ(voices(), 1) << "the intro speaks the title once";

    // The intro has already spoken once, so an accepted tap brings the count to 2 and raises
    // titlevocalflag, which blocks further title taps until it drops.
    tap(title);
    EXPECT_EQ(voices(), 2);
    EXPECT_TRUE(screen->titlevocalflag);
    EXPECT_EQ(countLog("title tapped"), 1);

    // While locked, title taps are ignored but the toggle still answers.
    runFor(0.5f);
    // Two taps in the locked period: the one on the title must change neither count, while the one
    // on the toggle must still turn SoundFlag to 0. This shows that the lock covers the title
    // alone and not touch handling as a whole.
    tap(title);
    tap(centreOf(screen->Sound_btn));
    EXPECT_EQ(voices(), 2);
    EXPECT_EQ(countLog("title tapped"), 1);
    EXPECT_EQ(SoundFlag, 0);

    runFor(1.0f);  // 1.5 s and a few frames after the first tap
    EXPECT_FALSE(screen->titlevocalflag);
    // A count of exactly 1 also shows that the ignored tap did not schedule an unlock of its own.
    EXPECT_EQ(countLog("titlevocalflag=false;"), 1);
    tap(title);
    EXPECT_EQ(voices(), 3);
    EXPECT_EQ(countLog("title tapped"), 2);
}

TEST_F(MainScreenTest, SoundToggleMutesOnlyTheMusic) {
    Audio::get().playBackgroundMusic("MAIN SCREEN.mp3", true);  // as the splash leaves it
    main_screen* screen = open();
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.3f);
    runFor(3.0f);
    const Vec2 toggle = centreOf(screen->Sound_btn);

    tap(toggle);
    EXPECT_EQ(SoundFlag, 0);
    EXPECT_EQ(screen->Sound_btn->getFile(), "soundof.png");
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(Audio::get().getEffectsVolume(), 1.f);
    // A volume of 0 alone would not tell muting from stopping, so the whole trace is searched for
    // a stop or a pause, and the track must still be the current one afterwards.
    for (const AudioEvent& e : Audio::get().trace())
        EXPECT_TRUE(e.op != "stop_music" && e.op != "pause_music") << "muted, not stopped: " << e.op;
    EXPECT_EQ(Audio::get().backgroundMusicFile(), "MAIN SCREEN.mp3");
    EXPECT_EQ(count(effects(), "OTHER BUTTON.mp3"), 1);

    // Effects still play while the music is muted.
    tap(centreOf(screen->title));
    // One voice comes from the intro and one from this tap, which makes 2.
    EXPECT_EQ(count(effects(), "mivolune hall.mp3"), 2);

    tap(toggle);
    EXPECT_EQ(SoundFlag, 1);
    EXPECT_EQ(screen->Sound_btn->getFile(), "soundon.png");
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Audio::get().getEffectsVolume(), 1.f);
    EXPECT_EQ(count(effects(), "OTHER BUTTON.mp3"), 1) << "switching on makes no click";
}

TEST_F(MainScreenTest, ComesBackMutedWhenTheMusicWasSwitchedOff) {
    // Set before the screen is built, so the button picture and the music volume have to follow
    // the flag without any touch. Effects stay at full volume, as they do when the toggle is used.
    SoundFlag = 0;
    main_screen* screen = open();
    EXPECT_EQ(screen->Sound_btn->getFile(), "soundof.png");
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(Audio::get().getEffectsVolume(), 1.f);
}

TEST_F(MainScreenTest, BackKeyAsksTheActivityAndKeepsTheScreen) {
    main_screen* screen = open();
    runFor(2.5f);
    // Drops whatever opening the screen sent over the bridge, so the exact comparison at the end
    // sees only what the back key caused.
    clearBridgeTrace();
    back();
    runFor(0.5f);
    EXPECT_EQ(runningLayer<main_screen>(), screen);
    EXPECT_FALSE(Director::get().isInTransition());
    EXPECT_EQ(countLog("Back Key Click in else main screen"), 1);
    std::vector<std::string> calls;
    for (const BridgeCall& c : bridgeTrace()) calls.push_back(c.call);
    EXPECT_EQ(calls, std::vector<std::string>{"getInstance"});
}

TEST_F(MainScreenTest, PlayBagOpensPhaseSelectionAtOnce) {
    main_screen* screen = open();
    // The bag has to be at rest before it is tapped, since the tap point is taken from its current
    // centre. The three checks that follow pin that resting place and an upright rotation.
    runFor(5.5f);  // slid in and done swinging
    EXPECT_FLOAT_EQ(screen->play_bag->getPositionX(), 427.f);
    EXPECT_FLOAT_EQ(screen->play_bag->getPositionY(), 307.f);
    EXPECT_FLOAT_EQ(screen->play_bag->getRotation(), 0.f);

    tap(centreOf(screen->play_bag));
    EXPECT_EQ(count(effects(), "OTHER BUTTON.mp3"), 1);
    // No time is run between the tap and this check, so the new screen must be in place as soon as
    // the tap has been handled, and with no transition under way.
    EXPECT_NE(runningLayer<level_screen>(), nullptr);
    EXPECT_FALSE(Director::get().isInTransition());
}

TEST_F(MainScreenTest, MotherLooksAtTheFinger) {
    main_screen* screen = open();
    ASSERT_NE(screen->mom, nullptr);
    runFor(2.5f);
    const Vec2 restFace = screen->mom->rest_face_layer;
    press(Vec2(700, 600));
    // The face layer leans a little toward the point, in the puppet's own space.
    const Vec2 p = screen->touch_point;
    // The lean is 0.5 percent of the way from the rest position to the touch. With a rest x of 100
    // and a touch x of 700, the face would move to 100 + 600 * 0.005 = 103.
    const Vec2 lean = restFace + (p - restFace) * 0.005f;
    EXPECT_NEAR(screen->mom->face_layer->getPositionX(), lean.x, 1e-3);
    EXPECT_NEAR(screen->mom->face_layer->getPositionY(), lean.y, 1e-3);
    release(Vec2(700, 600));
}

TEST_F(MainScreenTest, TallPhoneBringsTheMotherInAndStopsTheBagHigher) {
    isIphone5 = 1;
    // Deliberately not zero, so that the check after opening proves the title screen itself clears
    // the offset.
    I5_Height = 44;
    main_screen* screen = open();
    EXPECT_EQ(I5_Height, 0) << "the title screen lays out with no offset";
    EXPECT_FLOAT_EQ(screen->mom->getPositionX(), 1000.f);
    EXPECT_FLOAT_EQ(screen->mom->getScale(), 1.4f);
    runFor(0.9f);
    EXPECT_FLOAT_EQ(screen->mom->getPositionX(), 1000.f) << "she waits 1.0 s";
    // 0.9 s and 1.3 s make 2.2 s since opening. That covers her 1.0 s wait and leaves 1.2 s for
    // the slide, after which she and the bag must both be at their final places.
    runFor(1.3f);
    EXPECT_FLOAT_EQ(screen->mom->getPositionX(), 18.f);
    EXPECT_FLOAT_EQ(screen->mom->getPositionY(), -195.f);
    EXPECT_FLOAT_EQ(screen->play_bag->getPositionX(), 350.f);
    EXPECT_FLOAT_EQ(screen->play_bag->getPositionY(), 140.f);
}

// --- phase selection ---

class LevelScreenTest : public MenuFixture {
protected:
    // The screen takes its locks from "Completlevel" while it is being built, so the store and the
    // globals must be prepared before this call.
    level_screen* open() {
        start(level_screen::scene());
        return runningLayer<level_screen>();
    }
};

// One stored progress value and what the screen makes of it. An empty completlevel means the key
// is not in the store at all, which must act like 0. phase2 and phase3 are button opacities: 255
// for an open phase, 150 for a locked one.
struct LockCase {
    std::optional<int> completlevel;
    const char* log;  // nullptr: no case line
    int phase2, phase3;
};

// Value 1 opens the second button and value 2 opens the second and third. Value 3 matches no case,
// so it logs nothing and leaves both locked instead of counting as further progress. The first
// button is open in every row.
TEST_F(LevelScreenTest, LockStatesFollowCompletlevel) {
    const LockCase cases[] = {
        {std::nullopt, "case 0", 150, 150},
        {0, "case 0", 150, 150},
        {1, "case 1", 255, 150},
        {2, "case 2", 255, 255},
        {3, nullptr, 150, 150},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.completlevel ? "Completlevel " + std::to_string(*c.completlevel) : "Completlevel absent");
        // Rows share one test, and the log counts below are per row, so each row needs a fresh
        // start.
        resetWorld();
        if (c.completlevel) Store::get().setInt("Completlevel", *c.completlevel);
        // All three flags start opposite to the values expected below, so the checks can pass only
        // if the screen writes them itself.
        level1start = false;
        jeltoolused = true;
        injectionused = true;

        level_screen* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->phase1->getOpacity(), 255);
        EXPECT_EQ(screen->phase2->getOpacity(), c.phase2);
        EXPECT_EQ(screen->phase3->getOpacity(), c.phase3);
        int caseLines = 0;
        // Counts each line that begins with "case ", not just the expected one, so a second or
        // wrong case line fails the row too.
        for (const std::string& line : logLines()) caseLines += line.rfind("case ", 0) == 0;
        EXPECT_EQ(caseLines, c.log ? 1 : 0);
        if (c.log) {
            EXPECT_EQ(countLog(c.log), 1);
        }
        EXPECT_TRUE(level1start);
        EXPECT_FALSE(jeltoolused);
        EXPECT_FALSE(injectionused);
    }
}

// One press on a phase button. sounds lists the exact effects in order, and an empty list means
// the press must be silent.
struct PressCase {
    std::optional<int> completlevel;
    int button;  // 1..3
    int sound;   // issound_on
    std::vector<std::string> sounds;
};

// Pictures that must be in the cache once the screen has settled, and pictures that must not be,
// either because their phase is still locked or because they belong to the other screen shape.
// tall is copied to isIphone5.
struct AheadCase {
    int completlevel, tall;
    std::vector<const char*> held, notAsked;
};

// Phases 1 and 4 open with no fade: the backgrounds and the progress panel they build come
// decoded, and held by this screen through purges, once it has waited a moment.
TEST_F(LevelScreenTest, DecodesTheFrameOfEachOpenPhaseThatComesWithNoFade) {
    TextureCache& cache = TextureCache::get();
    const AheadCase cases[] = {
        {0, 0, {"phase_1_ipad.png", "phase_3_phase_3_bg.png", "pop-up-button.png"}, {"phase_4_Ipad.png"}},
        {2, 0, {"phase_1_ipad.png", "phase_4_Ipad.png", "phase_3_phase_3_bg.png"}, {"phase_1_Iphone.png"}},
        {2, 1, {"phase_1_Iphone.png", "phase_4_Iphone.png"}, {"phase_1_ipad.png", "phase_4_Ipad.png"}},
    };
    for (const AheadCase& c : cases) {
        SCOPED_TRACE("Completlevel " + std::to_string(c.completlevel) + (c.tall ? ", tall phone" : ""));
        resetWorld();
        Store::get().setInt("Completlevel", c.completlevel);
        isIphone5 = c.tall;
        cache.setUnusedBudget(0);  // only what a live scene holds stays
        ASSERT_NE(open(), nullptr);
        runFor(0.5f);
        // Purging and then releasing with a budget of 0 clears out textures that nothing holds. A
        // file still found afterwards is therefore one the open screen keeps, not a leftover from
        // an earlier row.
        cache.purge();
        cache.releaseUnused();
        for (const char* f : c.held) EXPECT_TRUE(cache.contains(f)) << f;
        for (const char* f : c.notAsked) EXPECT_FALSE(cache.contains(f)) << f;
    }
    // The cache is shared by the whole process, so the normal budget is put back for the tests
    // that follow.
    cache.setUnusedBudget(TextureCache::kUnusedBudget);
}

TEST_F(LevelScreenTest, PhaseButtonsPlayTheirSoundsOnlyWhenOpen) {
    const PressCase cases[] = {
        {std::nullopt, 2, 1, {}},
        {std::nullopt, 3, 1, {}},
        {1, 2, 1, {"particle 1.mp3"}},
        {1, 3, 1, {}},
        {3, 2, 1, {}},
        {2, 1, 1, {"particle 1.mp3"}},
        {2, 2, 1, {"particle 1.mp3"}},
        {2, 3, 1, {"particle 1.mp3", "Select Button.mp3"}},
        {2, 1, 0, {}},
        {2, 3, 0, {"particle 1.mp3"}},  // the third button's sparkle ignores the switch
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE("Completlevel " + (c.completlevel ? std::to_string(*c.completlevel) : "absent") +
                     ", button " + std::to_string(c.button) + ", issound_on " + std::to_string(c.sound));
        resetWorld();
        if (c.completlevel) Store::get().setInt("Completlevel", *c.completlevel);
        issound_on = c.sound;
        level_screen* screen = open();
        Sprite* buttons[] = {screen->phase1, screen->phase2, screen->phase3};
        // Opening the screen may leave events in the trace, so it is emptied to leave only the
        // sounds of the press.
        Audio::get().clearTrace();

        press(centreOf(buttons[c.button - 1]));
        EXPECT_EQ(effects(), c.sounds);
        // A burst goes with every open button, and only with an open one.
        const bool open = buttons[c.button - 1]->getOpacity() == 255;
        // The burst follows the lock and not the sound switch. With "Completlevel" 2, button 1 and
        // issound_on 0, no effect plays but the particle must still exist.
        EXPECT_EQ(screen->select_particle != nullptr, open);
    }
}

struct BackCase {
    bool key;  // the back key, else the back button
    int sound;
    std::vector<std::string> ops;  // audio trace: effect ops with their file
    bool fades;
};

// The title screen is built when it is asked for, so its own voice follows the click.

TEST_F(LevelScreenTest, BackKeyFadesAndBackButtonSwitchesAtOnce) {
    // The back button obeys issound_on and loses its click at 0, while the back key first stops
    // all effects and then clicks either way. The two paths name the click file in different
    // letter case, and the comparison is exact, so the spelling also shows which path ran.
    const BackCase cases[] = {
        {false, 1, {"effect OTHER BUTTON.mp3", "effect mivolune hall.mp3"}, false},
        {false, 0, {"effect mivolune hall.mp3"}, false},
        {true, 1, {"stop_all_effects", "effect other button.mp3", "effect mivolune hall.mp3"}, true},
        {true, 0, {"stop_all_effects", "effect other button.mp3", "effect mivolune hall.mp3"}, true},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(std::string(c.key ? "back key" : "back button") + ", issound_on " + std::to_string(c.sound));
        resetWorld();
        issound_on = c.sound;
        level_screen* screen = open();
        runFor(0.2f);
        Audio::get().clearTrace();

        if (c.key) {
            back();
        } else {
            press(centreOf(screen->back_btn));
        }
        // Music and volume events are left out, so only the order of effects counts. An event
        // without a file is listed by its bare name, as "stop_all_effects" is.
        std::vector<std::string> ops;
        for (const AudioEvent& e : Audio::get().trace())
            if (e.op == "effect" || e.op == "stop_all_effects")
                ops.push_back(e.file.empty() ? e.op : e.op + " " + e.file);
        EXPECT_EQ(ops, c.ops);

        runFor(1.f / 60);  // the replacement lands at the start of the next frame
        EXPECT_NE(runningLayer<main_screen>(), nullptr);
        EXPECT_EQ(Director::get().isInTransition(), c.fades);
        // One frame plus 0.4 s is about 0.42 s, still inside a 0.5 s fade. The next 0.2 s brings
        // it to about 0.62 s, when the fade must be over.
        runFor(0.4f);
        EXPECT_EQ(Director::get().isInTransition(), c.fades) << "a 0.5 s fade";
        runFor(0.2f);
        EXPECT_FALSE(Director::get().isInTransition());
        EXPECT_NE(runningLayer<main_screen>(), nullptr);
    }
}

TEST_F(LevelScreenTest, RandomHopsAnyButtonAndReturnsItToRest) {
    // A fixed seed makes the choice of buttons the same on each run, so the 30 s below either
    // always show all three hopping or never do.
    seedRandom(7);
    level_screen* screen = open();  // "Completlevel" absent: two buttons locked
    Sprite* buttons[] = {screen->phase1, screen->phase2, screen->phase3};
    const Vec2 rest[] = {{248, 679}, {539, 492}, {287, 260}};
    bool hopped[3] = {false, false, false};
    for (int frame = 0; frame < 60 * 30; ++frame) {
        runFor(1.f / 60);
        // A hop is brief, so the buttons are sampled after each of the 1800 frames, and one
        // sighting is enough to mark a button for good.
        for (int b = 0; b < 3; ++b) hopped[b] |= buttons[b]->getNumberOfRunningActions() > 0;
    }
    EXPECT_TRUE(hopped[0] && hopped[1] && hopped[2])
        << "hopped: " << hopped[0] << hopped[1] << hopped[2];

    // No new hop may start from here on, otherwise a button could be in mid-air when the rest
    // positions are compared.
    screen->unschedule("random");
    runFor(5.f);  // longer than one 4.5 s hop and wobble
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE("button " + std::to_string(b + 1));
        EXPECT_NEAR(buttons[b]->getPositionX(), rest[b].x, 1e-3);
        EXPECT_NEAR(buttons[b]->getPositionY(), rest[b].y, 1e-3);
        EXPECT_NEAR(buttons[b]->getRotation(), 0.f, 1e-3);
    }
    EXPECT_EQ(buttons[1]->getOpacity(), 150) << "hopping does not unlock";
}

TEST_F(LevelScreenTest, TallPhoneRaisesTheLayerAndTestsTouchesLower) {
    isIphone5 = 1;
    level_screen* screen = open();
    EXPECT_FLOAT_EQ(screen->getPositionY(), 44.f);
    press(Vec2(100, 500));  // window point
    EXPECT_FLOAT_EQ(screen->touch_point.x, 100.f);
    // The window's y of 500 becomes 412. One 44 matches the height the layer was raised by, and
    // the second lowers the tested point by the same amount again, while x is unchanged.
    EXPECT_FLOAT_EQ(screen->touch_point.y, 500.f - 44.f - 44.f);
}

}  // namespace
