// Phase 1's five tools: pick-up, drag, target, release, drop-out, finishing routines and
// the hand-overs to the two magnifiers.
#include <set>
#include <string>

#include "level_screen.h"
#include "mom_character.h"
#include "phase1/phase1_fixture.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

using namespace eng;

namespace {

// Each test plays whole touch sequences against the real layer and reads its public state between
// steps. Tests that run a table of cases call restart before each one, so no case inherits the
// globals or scene of the one before.
class Tools : public Phase1Fixture {
protected:
    // Runs the fixture's own teardown and setup in the middle of a test. Layer and sprite pointers
    // taken before the call belong to the old scene and must be fetched again afterwards.
    void restart() {
        TearDown();
        SetUp();
    }
    // A replacement takes effect on the next frame, so the step is needed before runningLayer can
    // find the new scene's layer.
    void go(Scene* scene) {
        Director::get().replaceScene(scene);
        step();
    }

    // The finger point that brings the held stethoscope (drawn 280 points left of the
    // finger) over its target at (459, 470) while staying left of the drop-out at x 550.
    Vec2 stethReach(level_1* l) {
        // The sprite's right edge lies at finger.x - 280 + half, and it has to pass x 459. Solving
        // for the finger and adding 2 points of overlap gives x. An image 400 wide has half = 200,
        // so x = 541 and the edge lands on 461.
        const float half = l->stethoscope_use->getContentSize().width / 2;
        const float x = 459 + 280 - half + 2;
        EXPECT_LE(x, 550) << "phase_1_Stethoscope_use.png is " << 2 * half
                          << " points wide; at least 378 are needed to reach the chest from x <= 550";
        // EXPECT_LE reports a failure but lets the test go on, so the clamp keeps the finger from
        // crossing the drop-out line. An image that is too narrow then fails as a missed target
        // and not as a dropped tool.
        return Vec2(std::min(x, 550.f), 470);
    }
};

TEST_F(Tools, StethoscopeListensToTheHeartThenGoesBackToTheTray) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 finger = stethReach(l);

    // The second use proves that the finish leaves a tool that can be picked up again. The tray
    // position is read afresh each time because the first finish leaves the stethoscope at y 190,
    // not at its starting 180.
    for (int use = 1; use <= 2; ++use) {
        Audio::get().clearTrace();
        const Vec2 from = centreOf(l->stethoscope);
        press(from);
        EXPECT_EQ(l->steth_state, 1);
        EXPECT_TRUE(l->stethoscope_use->isVisible());
        EXPECT_EQ(countEffect("check my heart beats.mp3"), 1) << "use " << use;
        // Eight equal moves stand in for a drag, and the last one (i = 8) lands exactly on the
        // finger point. The press is kept apart from them so that the picked-up state can be
        // checked before any movement.
        for (int i = 1; i <= 8; ++i) move(from + (finger - from) * (i / 8.f));
        ASSERT_TRUE(l->steth_done) << "use " << use;
        // The use is recorded and ticked as soon as the target is reached, while the finger is
        // still down, not when the finishing routine ends.
        EXPECT_EQ(tool1used, 1);
        EXPECT_TRUE(l->tickShown(1));
        EXPECT_EQ(l->popup_button->getOpacity(), 150);
        expectAt(l->stethoscope_use, 203, 372, "stethoscope on the chest");
        EXPECT_EQ(countEffect("heart beat machine.mp3", true), 1);
        ASSERT_NE(l->heart_emitter, nullptr);
        expectAt(l->heart_emitter, 459, 470, "heart burst");
        EXPECT_EQ(l->heart_emitter->getLocalZOrder(), 1000);
        for (Sprite* s : {l->syringe, l->gel_bottle, l->probe, l->scanner}) EXPECT_EQ(s->getOpacity(), 150);
        release(finger);
        EXPECT_TRUE(l->steth_done) << "a release at the target keeps it there";

        // The finish is checked in two stages. By 2.45 s the star burst is up and the panel and
        // tray are unlocked; the stethoscope's place on the tray is checked only after another 0.8
        // s, when its move back is over.
        runFor(2.45f);  // stoptool1
        ASSERT_NE(l->star_emitter, nullptr);
        expectAt(l->star_emitter, 459, 470, "star burst");
        EXPECT_EQ(l->popup_button->getOpacity(), 255);
        EXPECT_EQ(l->probe->getOpacity(), 150) << "tray back to idle: no gel yet";
        EXPECT_EQ(l->syringe->getOpacity(), 255);
        runFor(0.8f);
        expectAt(l->stethoscope, 90, 190, "stethoscope back on the tray");
        EXPECT_TRUE(l->stethoscope->isVisible());
        EXPECT_FLOAT_EQ(l->stethoscope->getScale(), 1);
        EXPECT_FALSE(l->stethoscope_use->isVisible());
        EXPECT_FALSE(l->level_complete);
    }
}

TEST_F(Tools, ScannerAsTheLastToolCompletesThePhase) {
    // These are set before the scene is built because its creation reads them. Four committed
    // tools are not enough to complete the phase, which the assertion below confirms, so
    // completion can come only from the scanner.
    tool1 = tool2 = tool3 = tool4 = 1;
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    ASSERT_FALSE(l->level_complete);

    const Vec2 finger(419.5f, 300.5f);  // the scanner is drawn 100 right of and 200 below it
    dragTo(centreOf(l->scanner), finger);
    ASSERT_TRUE(l->scanner_done);
    EXPECT_EQ(tool5used, 1);
    EXPECT_EQ(countEffect("9.ECG Beep.mp3", true), 1);
    EXPECT_TRUE(l->ecg_monitor->isVisible());
    release(finger);
    // Completion belongs to the end of the scanner's 4 s of work, not to the moment it touches its
    // target. The two checks stand on either side of that: still incomplete at 3.5 s, complete by
    // 4.2 s.
    runFor(3.5f);
    EXPECT_FALSE(l->level_complete);
    runFor(0.7f);
    EXPECT_TRUE(l->level_complete);
    EXPECT_EQ(Store::get().getInt("Completlevel", 0), 1);
    EXPECT_EQ(l->scanner_state, 500);
    ASSERT_NE(l->star_emitter, nullptr);
    expectAt(l->star_emitter, 413, 315, "star burst");
    EXPECT_FALSE(l->ecg_monitor->isVisible()) << "the monitor's four frames are over";
}

// Records which effects were decoded ahead and which were played.
struct SoundLedger : AudioBackend {
    // Both containers belong to the test, because Audio takes ownership of the ledger itself and
    // the results must still be readable once it is gone. They have to outlive the ledger.
    std::set<std::string>* preloaded;
    std::vector<std::string>* playedCold;  // played before any preload of them
    SoundLedger(std::set<std::string>* p, std::vector<std::string>* cold) : preloaded(p), playedCold(cold) {}
    void preloadEffect(const std::string& file) override { preloaded->insert(file); }
    // The check happens at the moment of play, so a preload that arrives later does not excuse a
    // cold start. Each cold play is appended, repeats included. Returning the same id every time
    // is enough, since stopEffect ignores it.
    int playEffect(const std::string& file, bool, float) override {
        if (!preloaded->count(file)) playedCold->push_back(file);
        return 1;
    }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    // Reports success without recording anything, so music is outside what this test checks.
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
};

TEST_F(Tools, EverySoundOfThePhaseIsDecodedWhenTheSceneIsMade) {
    std::set<std::string> preloaded;
    std::vector<std::string> cold;
    // The ledger must be in place before the scene is built, because that is when the effects are
    // preloaded. Installed later, it would miss those calls and report the sounds as cold.
    Audio::get().setBackend(std::make_unique<SoundLedger>(&preloaded, &cold));
    // With these three committed, the stethoscope and the scanner alone finish the phase. The run
    // therefore reaches the completion sounds without leaving for a magnifier.
    tool2 = tool3 = tool4 = 1;
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 steth = stethReach(l);
    dragTo(centreOf(l->stethoscope), steth);
    release(steth);
    runFor(3.5f);
    const Vec2 scanner(419.5f, 300.5f);
    dragTo(centreOf(l->scanner), scanner);
    release(scanner);
    runFor(4.5f);
    EXPECT_TRUE(l->level_complete);
    tap(centreOf(l->popup_button));
    runFor(1.f);
    // Takes the ledger out while the containers it points to are still alive. The counts below do
    // not need it, as they come from Audio's own trace.
    Audio::get().setBackend(nullptr);
    // These three guard against an empty pass: had the tools never reached their targets, nothing
    // would have been played and the cold list would be empty for the wrong reason.
    EXPECT_GE(countEffect("heart beat machine.mp3", true), 1);
    EXPECT_GE(countEffect("9.ECG Beep.mp3", true), 1);
    EXPECT_GE(countEffect("particle 2.mp3"), 1);
    EXPECT_EQ(cold, std::vector<std::string>{}) << "played with no decode ahead";
}

TEST_F(Tools, ProbeOnlyAfterTheGelAndSonographyNeedsFreshGel) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->probe->getOpacity(), 150);
    tap(centreOf(l->probe));
    EXPECT_EQ(l->probe_state, 0) << "no gel yet";

    // The gel bottle follows the finger onto the belly; a tap on the tube squeezes it.
    const Vec2 belly(361.05f, 398.05f);
    dragTo(centreOf(l->gel_bottle), belly);
    ASSERT_TRUE(l->gel_done);
    release(belly);
    // Read only after the bottle is on the belly. Until then the zone is at scale 0 and has no box
    // to tap.
    const Vec2 tube = centreOf(l->tube_zone);
    tap(tube);
    EXPECT_TRUE(jeltoolused);
    EXPECT_EQ(tool3used, 1);
    EXPECT_TRUE(l->tickShown(3));
    EXPECT_TRUE(l->belly_gel->isVisible());
    // The squeeze swaps the two tools: the bottle dims because its gel is now on the belly, and
    // the probe, dimmed until now, becomes usable.
    EXPECT_EQ(l->gel_bottle->getOpacity(), 150);
    EXPECT_EQ(l->probe->getOpacity(), 255);
    tap(tube);
    EXPECT_EQ(countEffect("5.Tube Squeeze.mp3"), 1) << "a second squeeze does nothing";
    runFor(1.7f);
    ASSERT_NE(l->star_emitter, nullptr);
    expectAt(l->star_emitter, 361, 398, "gel star burst");

    // The probe is drawn 40 left of and 100 below the finger.
    // Reaching the belly replaces the scene on the next frame: stop there.
    const Vec2 from = centreOf(l->probe), finger(399.5f, 415.5f);
    press(from);
    // The full path would draw the probe at (359.5, 315.5), which is the finger less 40 and 100.
    // The loop ends at the first move that sets probe_done, so no further move is sent to a scene
    // already due for replacement.
    for (int i = 1; i <= 8 && !l->probe_done; ++i) move(from + (finger - from) * (i / 8.f));
    EXPECT_TRUE(l->probe_done);
    EXPECT_TRUE(l->tickShown(4));
    EXPECT_EQ(tool4used, 1);
    // This frame carries out the replacement, so the old layer pointer is not used from here on.
    step();
    zoom_view2* z = runningLayer<zoom_view2>();
    ASSERT_NE(z, nullptr) << "the sonography opens at once";
    // Opening the sonography spends the gel. That is why the rebuilt phase below shows a bare
    // belly, a usable bottle and a dimmed probe, although both ticks remain.
    EXPECT_FALSE(jeltoolused);

    const Vec2 backButton = centreOf(z->back_button);
    // Press and release are sent separately so that the leaving flag can be read while the view is
    // still running.
    press(backButton);
    EXPECT_TRUE(z->leaving);
    release(backButton);
    runFor(0.2f);
    level_1* after = runningLayer<level_1>();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->tickShown(3));
    EXPECT_TRUE(after->tickShown(4));
    EXPECT_FALSE(after->belly_gel->isVisible());
    EXPECT_EQ(after->gel_bottle->getOpacity(), 255);
    EXPECT_EQ(after->probe->getOpacity(), 150);
    EXPECT_FALSE(sonography_complete) << "its star burst was due on the next frame";
    ASSERT_NE(after->star_emitter, nullptr);
    expectAt(after->star_emitter, 359, 315, "sonography star burst");
}

TEST_F(Tools, TheBloodSampleDecodesItsMagnifierAheadSoTheHandOverDecodesNothing) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 arm(257.5f, 312.5f);
    dragTo(centreOf(l->syringe), arm);
    release(arm);
    tap(centreOf(l->arm_zone));
    // The magnifier opens 3 s after the tap. Sampling the load count at 2.8 s leaves time for the
    // decoding ahead, and any load after that would belong to the hand-over itself.
    runFor(2.8f);
    ASSERT_EQ(runningLayer<zoom_view1>(), nullptr);
    const int loads = TextureCache::get().loadCount();
    runFor(0.5f);
    ASSERT_NE(runningLayer<zoom_view1>(), nullptr);
    EXPECT_EQ(TextureCache::get().loadCount(), loads) << "every image the magnifier shows was decoded before it came";
}

TEST_F(Tools, TheGelDecodesTheSonographyAheadSoTheHandOverDecodesNothing) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 belly(361.05f, 398.05f);
    dragTo(centreOf(l->gel_bottle), belly);
    release(belly);
    tap(centreOf(l->tube_zone));
    ASSERT_TRUE(jeltoolused);
    // Gives the decoding started by the squeeze half a second to finish before the count is taken.
    // Loads during the probe's drag and the scene change would then show up as a difference.
    runFor(0.5f);
    const int loads = TextureCache::get().loadCount();
    const Vec2 from = centreOf(l->probe), finger(399.5f, 415.5f);
    press(from);
    for (int i = 1; i <= 8 && !l->probe_done; ++i) move(from + (finger - from) * (i / 8.f));
    step();
    ASSERT_NE(runningLayer<zoom_view2>(), nullptr);
    EXPECT_EQ(TextureCache::get().loadCount(), loads) << "every image the magnifier shows was decoded before it came";
}

TEST_F(Tools, BloodSampleHandsOverAndTheSyringeStaysDimmedForTheVisit) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 arm(257.5f, 312.5f);
    dragTo(centreOf(l->syringe), arm);
    ASSERT_TRUE(l->syringe_done);
    EXPECT_FLOAT_EQ(l->barrel->getRotation(), 120);
    expectAt(l->barrel, 163, 471, "barrel in the arm");
    EXPECT_TRUE(l->hand_plunger->isVisible());
    EXPECT_TRUE(l->mom->isScheduled("SadExpression"));
    EXPECT_EQ(countEffect("ahha injection i hate then.mp3"), 1);
    release(arm);

    tap(centreOf(l->arm_zone));
    // Touches stay off from the tap until the magnifier takes over, so nothing else can be picked
    // up while the blood is drawn.
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_EQ(l->plunger_pulled, 1);
    // The draw has two stages after the tap: the use is recorded and the blood tray appears by
    // about 1 s, and the magnifier opens at 3 s. The waits of 1.05 s and 2.0 s stop just past
    // each.
    runFor(1.05f);
    EXPECT_EQ(tool2used, 1);
    EXPECT_TRUE(l->tickShown(2));
    EXPECT_TRUE(l->blood_tray->isVisible());
    runFor(2.0f);
    zoom_view1* z = runningLayer<zoom_view1>();
    ASSERT_NE(z, nullptr) << "the blood sample opens 3 s after the tap";
    EXPECT_TRUE(injectionused);
    EXPECT_EQ(tool2, 1);

    // Calls the magnifier's exit directly instead of playing its steps, since only the return to
    // phase 1 matters here.
    z->levelchange();
    runFor(1.1f);
    level_1* back = runningLayer<level_1>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->syringe->getOpacity(), 150);
    EXPECT_TRUE(back->tickShown(2));
    Audio::get().clearTrace();
    tap(centreOf(back->syringe));
    EXPECT_EQ(back->syringe_once, 0) << "the sample is taken: no pick-up";
    EXPECT_EQ(countEffect("Select Button.mp3"), 0);
    // injection_complete stays set until the star burst consumes it. Counted from levelchange,
    // this check falls at roughly 1.6 s, before the burst, and the next at roughly 1.9 s, after
    // it.
    runFor(0.5f);
    EXPECT_TRUE(injection_complete) << "the burst waits 1.8 s after creation";
    runFor(0.3f);
    EXPECT_FALSE(injection_complete);
    ASSERT_NE(back->star_emitter, nullptr);
    expectAt(back->star_emitter, 255, 378, "blood sample star burst");

    // A tray refresh and a later return keep it dimmed; the selection screen opens it again.
    press(centreOf(back->stethoscope));
    move(Vec2(600, 300));  // drop-out: tray to idle
    EXPECT_EQ(back->syringe->getOpacity(), 150);
    release(Vec2(600, 300));
    go(zoom_view2::scene());
    tap(centreOf(runningLayer<zoom_view2>()->back_button));
    runFor(0.2f);
    ASSERT_NE(runningLayer<level_1>(), nullptr);
    EXPECT_EQ(runningLayer<level_1>()->syringe->getOpacity(), 150);
    go(level_screen::scene());
    go(level_1::scene());
    EXPECT_EQ(runningLayer<level_1>()->syringe->getOpacity(), 255);
}

TEST_F(Tools, HitZonesCountOnlyOnceArmed) {
    // An unarmed zone is at scale 0, so its box is empty: an exact tap at its position must
    // not pull the plunger with no syringe in the arm, nor squeeze a tube not on the belly.
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    tap(l->tube_zone->getPosition());
    EXPECT_FALSE(jeltoolused);
    EXPECT_EQ(tool3used, 0);
    tap(l->arm_zone->getPosition());
    EXPECT_EQ(l->plunger_pulled, 0);
    EXPECT_TRUE(l->isTouchEnabled());
    // A real pull records tool2used about 1 s after the tap. Waiting past that point would expose
    // a pull that had started without showing in plunger_pulled.
    runFor(1.1f);
    EXPECT_EQ(tool2used, 0);
}

TEST_F(Tools, DragsPastTheirLimitsGoBackToTheTray) {
    struct Case {
        const char* tool;
        // Members are named by pointer-to-member because the table is built before any layer
        // exists. Each case applies them to the layer it has just created.
        Sprite* level_1::*tray;
        Sprite* level_1::*used;
        int level_1::*state;
        Vec2 beyond;     // a finger point past the tool's limit
        int stateAfter;  // the probe stays held
        Vec2 trayAt;
        bool stillHeld;  // the next move shows it under the finger again
    };
    const Case cases[] = {
        {"stethoscope", &level_1::stethoscope, &level_1::stethoscope_use, &level_1::steth_state, {600, 300}, 100,
         {90, 180}, false},
        {"probe", &level_1::probe, &level_1::probe_use, &level_1::probe_state, {500, 500}, 4, {585, 168}, true},
        {"scanner", &level_1::scanner, &level_1::scanner_use, &level_1::scanner_state, {600, 650}, 500,
         {700, 175}, false},
    };
    for (const Case& c : cases) {
        restart();
        // Set after the restart and before the scene is built. It also explains why the gel bottle
        // alone stays at 150 below while the other four tools return to 255.
        jeltoolused = true;  // the probe needs gel
        level_1* l = startPhase1();
        ASSERT_NE(l, nullptr);
        Sprite* tray = l->*c.tray;
        Sprite* used = l->*c.used;
        const Vec2 from = centreOf(tray);
        press(from);
        // A nudge of 5 points is enough to show the tool in use without reaching anything. The
        // panel button stays at 255 because a tool locks the panel at its target, not when it is
        // picked up.
        move(from + Vec2(5, 5));
        EXPECT_TRUE(used->isVisible()) << c.tool;
        EXPECT_EQ(l->popup_button->getOpacity(), 255) << c.tool;
        move(c.beyond);
        EXPECT_TRUE(tray->isVisible()) << c.tool;
        EXPECT_GT(tray->getScale(), 0.99f) << c.tool;
        expectAt(tray, c.trayAt.x, c.trayAt.y, c.tool);
        EXPECT_FALSE(used->isVisible()) << c.tool;
        EXPECT_EQ(used->getScale(), 0) << c.tool;
        EXPECT_EQ(l->*c.state, c.stateAfter) << c.tool;
        for (Sprite* s : {l->stethoscope, l->syringe, l->probe, l->scanner})
            EXPECT_EQ(s->getOpacity(), 255) << c.tool << ": tray to idle";
        EXPECT_EQ(l->gel_bottle->getOpacity(), 150) << c.tool << ": gel on the belly";
        // Shows whether the drop-out ended the drag. The probe is still in state 4, so this move
        // brings it back under the finger; the stethoscope (100) and the scanner (500) ignore it.
        move(Vec2(650, 400));
        EXPECT_EQ(used->isVisible(), c.stillHeld) << c.tool;
        release(Vec2(650, 400));
    }
}

TEST_F(Tools, ReleaseOutsideTheHeldToolKeepsItHeld) {
    struct Case {
        const char* tool;
        Sprite* level_1::*tray;
        Sprite* level_1::*used;
        int level_1::*state;
        int held;
        bool level_1::*done;
        Vec2 via, to;  // the finger's way (inside every limit, round every target)
    };
    const Case cases[] = {
        {"stethoscope", &level_1::stethoscope, &level_1::stethoscope_use, &level_1::steth_state, 1,
         &level_1::steth_done, {200, 400}, {400, 650}},
        {"probe", &level_1::probe, &level_1::probe_use, &level_1::probe_state, 4, &level_1::probe_done,
         {620, 300}, {650, 380}},
        // The tall scanner covers its low target from most of the middle: go up first.
        {"scanner", &level_1::scanner, &level_1::scanner_use, &level_1::scanner_state, 5,
         &level_1::scanner_done, {700, 560}, {250, 560}},
    };
    for (const Case& c : cases) {
        restart();
        jeltoolused = true;
        level_1* l = startPhase1();
        ASSERT_NE(l, nullptr);
        Sprite* used = l->*c.used;
        // The drag has two legs because a straight line from the tray could carry the held sprite
        // across its target. The scanner, for instance, goes up to (700, 560) and only then left
        // to (250, 560).
        dragTo(centreOf(l->*c.tray), c.via, 4);
        for (int i = 1; i <= 6; ++i) move(c.via + (c.to - c.via) * (i / 6.f));
        ASSERT_EQ(l->*c.state, c.held) << c.tool;
        ASSERT_FALSE(l->*c.done) << c.tool << ": the way should miss its target";
        const Vec2 held = used->getPosition();
        // The release point must lie outside the held sprite's box, because a release inside it
        // would put the tool back and the test would prove nothing.
        ASSERT_FALSE(used->getBoundingBox().containsPoint(Vec2(20, 950))) << c.tool;
        release(Vec2(20, 950));  // the finger lifts far from the held sprite
        EXPECT_EQ(l->*c.state, c.held) << c.tool;
        EXPECT_TRUE(used->isVisible()) << c.tool;
        expectAt(used, held.x, held.y, c.tool);
        EXPECT_EQ(l->syringe->getOpacity(), 150) << c.tool << ": the others stay dimmed";

        // A new touch's moves drag it again, and a release on it puts it back.
        press(c.to - Vec2(30, 0));
        // The held sprite keeps a fixed offset from the finger. Touching 30 points left of the
        // last finger position must therefore move it 30 left of where it was held.
        move(c.to - Vec2(30, 0));
        EXPECT_NEAR(used->getPositionX(), held.x - 30, 0.5f) << c.tool;
        release(centreOf(used));
        EXPECT_NE(l->*c.state, c.held) << c.tool;
        EXPECT_FALSE(used->isVisible()) << c.tool;
        EXPECT_TRUE((l->*c.tray)->isVisible()) << c.tool;
        EXPECT_EQ(l->syringe->getOpacity(), 255) << c.tool;
    }
}

// The gel's put-back returns the tray bottle to its rest pose but its held bottle to a
// second place, 34 to the right of where it was made.
TEST_F(Tools, GelLetGoOffTheBellyGoesBackWithItsBottleBesideTheTrayPlace) {
    level_1* l = startPhase1();
    ASSERT_NE(l, nullptr);
    const Vec2 away(650, 600);
    dragTo(centreOf(l->gel_bottle), away);
    ASSERT_EQ(l->gel_state, 3);
    ASSERT_FALSE(l->gel_done);
    // The release is aimed at the held bottle itself, since a release away from a held tool would
    // leave it held.
    release(centreOf(l->gel_bottle_use));
    EXPECT_EQ(l->gel_state, 500);
    EXPECT_TRUE(l->gel_bottle->isVisible());
    expectAt(l->gel_bottle, 401, 180, "tray bottle at rest");
    EXPECT_FALSE(l->gel_bottle_use->isVisible());
    expectAt(l->gel_bottle_use, 435, 215, "held bottle at its second place");
    EXPECT_FALSE(l->hand_belly->isVisible());
    // The probe is left out on purpose: no gel was squeezed, so it stays dimmed even with the tray
    // idle.
    for (Sprite* s : {l->stethoscope, l->syringe, l->gel_bottle, l->scanner})
        EXPECT_EQ(s->getOpacity(), 255) << s->getName();
}

TEST_F(Tools, SyringeLetGoGoesBackToTheTrayUnlessTheBarrelItselfWasTaken) {
    struct Case {
        const char* how;
        bool grabBarrel;  // let go once off the barrel, then take the barrel itself
    };
    for (const Case c : {Case{"from the tray", false}, Case{"by the barrel", true}}) {
        restart();
        level_1* l = startPhase1();
        ASSERT_NE(l, nullptr);
        // Right along the tray first, then up: well clear of the arm.
        const Vec2 via(600, 200), up(600, 650);
        dragTo(centreOf(l->syringe), via, 4);
        for (int i = 1; i <= 4; ++i) move(via + (up - via) * (i / 4.f));
        ASSERT_EQ(l->syringe_state, 2) << c.how;
        ASSERT_FALSE(l->syringe_done) << c.how;
        EXPECT_EQ(l->stethoscope->getOpacity(), 150) << c.how;
        EXPECT_TRUE(l->hand_arm->isVisible()) << c.how;
        if (c.grabBarrel) {
            // Letting go away from the barrel keeps the syringe held, which makes it possible to
            // press the barrel itself next. That second press sets barrel_grabbed and changes what
            // the final release does.
            release(Vec2(20, 950));
            press(centreOf(l->barrel));
            EXPECT_EQ(l->barrel_grabbed, 1) << c.how;
            move(centreOf(l->barrel) - Vec2(30, 0));
        }
        // Taken before the release, because putting the syringe away moves the barrel to (260,
        // 225). In the grabbed case this same point is where the barrel must remain.
        const Vec2 letGo = l->barrel->getPosition();
        release(letGo);
        EXPECT_EQ(l->syringe_state, 100) << c.how;
        EXPECT_FALSE(l->hand_arm->isVisible()) << c.how;
        EXPECT_EQ(l->stethoscope->getOpacity(), 255) << c.how << ": tray to idle";
        // Both ways end the hold and free the tray, but only the first restores the tray syringe.
        // A barrel taken directly stays out at full size while the tray syringe remains at scale
        // 0.
        if (c.grabBarrel) {
            EXPECT_TRUE(l->barrel->isVisible()) << c.how;
            EXPECT_FLOAT_EQ(l->barrel->getScale(), 1) << c.how;
            expectAt(l->barrel, letGo.x, letGo.y, "barrel stays where it was let go");
            EXPECT_EQ(l->syringe->getScale(), 0) << c.how;
        } else {
            EXPECT_FALSE(l->barrel->isVisible()) << c.how;
            EXPECT_EQ(l->barrel->getScale(), 0) << c.how;
            expectAt(l->barrel, 260, 225, "barrel put away");
            EXPECT_TRUE(l->syringe->isVisible()) << c.how;
            EXPECT_FLOAT_EQ(l->syringe->getScale(), 1) << c.how;
            expectAt(l->syringe, 255, 180, "syringe back on the tray");
        }
        const Vec2 rest = l->barrel->getPosition();
        // A stray move after the release must not drag the barrel, whether it was put away or left
        // lying where it was let go.
        move(Vec2(500, 500));
        expectAt(l->barrel, rest.x, rest.y, "no longer dragged");
    }
}

}  // namespace
