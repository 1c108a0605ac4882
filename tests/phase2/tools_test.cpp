// Phase 2's five tools: pick-up, drag, target, put-back, cancels, the timed finishing
// routines and what each leaves locked or open.
#include <algorithm>
#include <cmath>
#include <string>

#include "DesignSpace.h"
#include "mom_character.h"
#include "phase2/phase2_fixture.h"

using namespace eng;

namespace {

// Plays the five care tools of phase 2 with scripted touches on a hand-stepped clock and checks
// what each step leaves behind. A tool goes from pick-up through drag to its target, where a timed
// routine takes over, shows its tick and opens the tray again; a cancel or a put-back ends the
// path early. The checks read this state from opacities, scales, positions, flags and the recorded
// audio trace. Flags, trace and clock are shared, so a test clears the trace before counting
// sounds, and its run times add up from the last touch that started a routine.
class Tools : public Phase2Fixture {
protected:
    int stopAlls() const {
        int n = 0;
        for (const AudioEvent& e : Audio::get().trace()) n += e.op == "stop_all_effects";
        return n;
    }
};

// Tray opacities in tool order: cuff, ECG, thermometer, needle, mask. 250 is a tool that can be
// taken and 150 a locked one, so {250, 250, 250, 150, 250} means that only the needle is locked.
const std::vector<int> kAllReady = {250, 250, 250, 250, 250};

// Follows one complete use of the cuff, then begins a second one to show that the finish also
// cleared the one-squeeze limit.
TEST_F(Tools, CuffOntoTheArmThenOneSqueezeMeasuresAndTicksAfterTwoSeconds) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    runFor(1.0f);  // past the entry voice's debounce
    // Drops the sounds of the scene's entry, so that the counts below hold only what this test's
    // touches cause.
    Audio::get().clearTrace();

    down(onTray(l->bp_machine));
    EXPECT_EQ(countEffect("check the blood pressure.mp3"), 1);
    // Opacity doubles as the state of a piece: 254 while it is in the hand, 245 once it is put
    // away. That is why these odd values are checked along with visibility.
    EXPECT_EQ(opacity(l->cuff_arm), 254);
    EXPECT_TRUE(l->cuff_arm->isVisible());
    expectAt(l->cuff_arm, 164, 200, "the cuff shows at its rest place");
    EXPECT_EQ(opacity(l->bp_machine), 250) << "the tray sprite keeps 250, hidden";
    EXPECT_FALSE(l->bp_machine->isVisible());
    // Its hint hand shows; it bobs between (615, 347) and (605, 365), 0.7 s each way.
    EXPECT_FLOAT_EQ(l->bp_hand->getScale(), 1);
    // Both start far larger than a real distance, so the first step replaces them and they end as
    // the closest approach to each end of the bob.
    float nearA = 1e9f, nearB = 1e9f;
    for (int f = 0; f < 84; ++f) {  // one 1.4 s round
        step();
        const Vec2 p = l->bp_hand->getPosition();
        nearA = std::min(nearA, std::hypot(p.x - 615, p.y - 347));
        nearB = std::min(nearB, std::hypot(p.x - 605, p.y - 365));
    }
    // The ends lie about 20.6 apart and 0.7 s is 42 steps, which is about 0.49 a step at even
    // speed. A limit of 0.5 therefore accepts a step that lands just short of the end, but not a
    // bob that turns early.
    EXPECT_LT(nearA, 0.5f);
    EXPECT_LT(nearB, 0.5f);

    // A point short of the arm: the cuff must follow the finger without being placed, which
    // separates dragging from reaching the target.
    to({250, 300});
    EXPECT_FALSE(l->tool1_placed);
    expectAt(l->cuff_arm, 250, 300, "the cuff under the finger");
    to({kCuffX, kCuffY});
    ASSERT_TRUE(l->tool1_placed);
    expectAt(l->cuff_arm, 520, 399, "the cuff on the arm");
    // Reaching the arm locks the other four tools and dims the panel button; both stay so until
    // the measurement ends.
    EXPECT_EQ(tray(l), std::vector<int>({250, 150, 150, 150, 150}));
    EXPECT_EQ(opacity(l->popup_button), 150);
    EXPECT_TRUE(l->bulb_hand->isVisible());
    EXPECT_EQ(l->bp_hand->getScale(), 0);
    ASSERT_NE(l->heart_emitter, nullptr);
    expectAt(l->heart_emitter, 559, 394, "heart burst");
    up({kCuffX, kCuffY});
    EXPECT_TRUE(l->tool1_placed) << "let go on the arm, the cuff stays";

    // Taken now because the bulb moves along with the cuff. It can be used again at the end of the
    // test, as the second placing brings the cuff to the same spot on the arm.
    const Vec2 bulb = bulbPoint(l);
    touch(bulb);
    EXPECT_TRUE(l->bulb_pressed);
    EXPECT_FALSE(l->bulb_hand->isVisible());
    EXPECT_EQ(countEffect("1.Blood Pressure Pump.mp3", true), 1);
    runFor(1.0f);
    touch(bulb);  // one squeeze per measurement
    EXPECT_EQ(countEffect("1.Blood Pressure Pump.mp3", true), 1);

    // 1.0 s and 0.9 s make 1.9 s since the first squeeze, and the next 0.1 s completes the 2.0 s.
    // The ignored second touch must therefore not restart the wait either.
    runFor(0.9f);
    EXPECT_FALSE(l->tickShown(1)) << "not before 2.0 s";
    runFor(0.1f);
    EXPECT_TRUE(l->tickShown(1));
    EXPECT_FALSE(l->bulb_pressed);
    EXPECT_EQ(tray(l), kAllReady);
    EXPECT_EQ(opacity(l->popup_button), 255);
    EXPECT_EQ(opacity(l->cuff_arm), 245);
    EXPECT_FALSE(l->cuff_arm->isVisible());
    expectAt(l->cuff_arm, 164, 200, "the cuff back at rest");
    EXPECT_TRUE(l->bp_machine->isVisible());
    EXPECT_FLOAT_EQ(l->bp_machine->getScale(), 0.7f);
    ASSERT_NE(l->star_emitter, nullptr);
    expectAt(l->star_emitter, 554, 398, "star burst");
    EXPECT_EQ(l->star_emitter->getLocalZOrder(), 100);

    // The next measurement may squeeze again.
    placeCuff(l);
    up({kCuffX, kCuffY});
    touch(bulb);
    EXPECT_EQ(countEffect("1.Blood Pressure Pump.mp3", true), 2);
}

// The bulb answers as soon as the cuff is out, placed or not. Locks come with the drag, so a tap
// and a squeeze without a drag measure while the whole tray stays open.
TEST_F(Tools, SqueezeAtTheRestPlaceMeasuresToo) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    // Picked up on the tray's left edge, outside the cuff shown at rest, so letting go
    // there leaves it out.
    const Vec2 edge(l->bp_machine->getBoundingBox().minX() + 4, 161);
    // Guards the setup: if the point lay inside the resting cuff, letting go there would put the
    // cuff back and the squeeze below would prove nothing.
    ASSERT_FALSE(l->cuff_arm->getBoundingBox().containsPoint(edge));
    touch(edge);
    ASSERT_EQ(opacity(l->cuff_arm), 254);
    expectAt(l->cuff_arm, 164, 200, "still at rest");
    EXPECT_FALSE(l->tool1_placed);

    touch(bulbPoint(l));
    EXPECT_TRUE(l->bulb_pressed);
    EXPECT_EQ(tray(l), kAllReady) << "no drag: nothing is locked";
    runFor(2.0f);
    EXPECT_TRUE(l->tickShown(1));
    EXPECT_FALSE(l->cuff_arm->isVisible());
}

// The tall phone tests the touch, shifted by (-20, -70), against the bulb's box in the
// cuff's own points as they stand: the bulb answers there even with the cuff on the tray.
TEST_F(Tools, TallPhoneSqueezesWhereTheBulbsOwnPointsSay) {
    // Set before the scene is started, so that the whole scene is created for the tall phone.
    isIphone5 = 1;
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    const Rect bulb = l->pump_bulb->getBoundingBox();
    // Adding (20, 70) cancels the shift of (-20, -70) applied to the touch, so the tested point
    // falls exactly on the middle of the bulb's box.
    const Vec2 p(bulb.midX() + 20, bulb.midY() + 70);
    // Makes sure that the squeeze below happens with no cuff in the hand, which is the point of
    // this test.
    ASSERT_FALSE(l->cuff_arm->isVisible());
    touch(p);
    ASSERT_TRUE(l->bulb_pressed);
    EXPECT_EQ(countEffect("1.Blood Pressure Pump.mp3", true), 1);
    runFor(1.5f);
    EXPECT_EQ(l->pump_bulb->getFile(), "phase_2_Selected_Fruit_Final_9_0001_Vector-Smart-Object.png")
        << "0.5 s a frame on the tall phone: the fourth frame at 1.5 s";
    // 1.5 s and 0.5 s make 2.0 s: the slower frames do not delay the finish, which comes as late
    // as on the default layout.
    runFor(0.5f);
    EXPECT_TRUE(l->tickShown(1));
}

// A squeeze at the rest place leaves the tray open; a tool taken meanwhile keeps the tray
// locked even when the measurement finishes first.
TEST_F(Tools, AMeasurementEndingWhileAnotherToolIsInHandLeavesThatToolsLocks) {
    // Two timed routines overlap here: the cuff's 2.0 s begin at the squeeze, the ECG's 3.0 s
    // about half a second later. The first to finish must not open the tray under the second.
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    touch(Vec2(l->bp_machine->getBoundingBox().minX() + 4, 161));
    // At rest the bulb hangs over the thermometer: the same tap takes it up and, let go
    // over it, puts it back.
    touch(bulbPoint(l));
    ASSERT_TRUE(l->bulb_pressed);
    EXPECT_EQ(opacity(l->thermometer_in_use), 245);
    runFor(0.5f);
    // The cuff, still in hand, follows this drag too.
    down(onTray(l->ecg_machine));
    to({kEcgX, kEcgY});
    ASSERT_TRUE(l->tool2_placed);
    EXPECT_EQ(tray(l), std::vector<int>({150, 150, 150, 150, 150}));
    EXPECT_EQ(opacity(l->popup_button), 150);

    // 0.5 s and 1.5 s bring the cuff to its 2.0 s, while the ECG is only halfway through its 3.0
    // s. The tick for the cuff must appear, but the locks now belong to the ECG.
    runFor(1.5f);  // stoptool1, with the ECG's routine still to come
    ASSERT_TRUE(l->tickShown(1));
    EXPECT_EQ(tray(l), std::vector<int>({150, 150, 150, 150, 150})) << "nothing opens while the ECG records";
    EXPECT_EQ(opacity(l->popup_button), 150);
    // The low opacity alone would not prove a lock, so a real tap checks that the thermometer
    // refuses to be picked up.
    touch(onTray(l->thermometer));
    EXPECT_EQ(opacity(l->thermometer_in_use), 245) << "nothing else comes into the hand";

    // A further 1.5 s completes the ECG's 3.0 s, and only this finish may open the tray and the
    // panel button.
    runFor(1.5f);  // stoptool2 opens the tray
    ASSERT_TRUE(l->tickShown(2));
    EXPECT_EQ(tray(l), kAllReady);
    EXPECT_EQ(opacity(l->popup_button), 255);
}

TEST_F(Tools, PuttingTheCuffOnAgainKeepsOneBobOnTheBulbHand) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    // Repeated uses are needed to show a leak: a bob added on each placing without stopping the
    // old one would give two running actions on the second use and three on the third.
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE("use " + std::to_string(use));
        placeCuff(l);
        up({kCuffX, kCuffY});
        ASSERT_TRUE(l->tool1_placed);
        EXPECT_EQ(l->bulb_hand->getNumberOfRunningActions(), 1);
        // Between (730, 359) and (720, 369), 0.5 s each way, first towards (720, 369).
        float minX = 1e9f, maxX = -1e9f;
        // 60 steps are one second, a full round of 0.5 s each way, so both ends of the bob are
        // passed.
        for (int f = 0; f < 60; ++f) {
            step();
            minX = std::min(minX, l->bulb_hand->getPositionX());
            maxX = std::max(maxX, l->bulb_hand->getPositionX());
            // Both ends add up to 1089 (730 + 359 and 720 + 369), so each point on the straight
            // line between them does too. A sum that drifts means the hand has left its path.
            EXPECT_NEAR(l->bulb_hand->getPositionX() + l->bulb_hand->getPositionY(), 730 + 359, 0.05f);
        }
        EXPECT_NEAR(minX, 720, 0.2f);
        // The hand covers 10 in 30 steps, about 0.33 a step at even speed. The first sample comes
        // after a step has already moved it off 730, hence the wider tolerance at this end.
        EXPECT_NEAR(maxX, 730, 0.4f);
        touch(bulbPoint(l));
        // Just past the 2.0 s finish, so the cuff is back on the tray before the next round picks
        // it up.
        runFor(2.1f);
    }
}

TEST_F(Tools, EcgSlidesTheMonitorInRecordsThreeSecondsAndSendsItOut) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    Audio::get().clearTrace();
    down(onTray(l->ecg_machine));
    EXPECT_EQ(countEffect("Select Button.mp3"), 1);
    EXPECT_EQ(effects().size(), 1u) << "no voice line for the ECG: " << join(effects());
    EXPECT_EQ(opacity(l->ecg_wire), 254);
    EXPECT_EQ(opacity(l->ecg_machine), 254);
    // The wire hangs 200 to the left of the finger, so the finger's target point is not the spot
    // where the electrode ends up.
    expectAt(l->ecg_wire, onTray(l->ecg_machine).x - 200, onTray(l->ecg_machine).y, "200 left of the finger");
    to({kEcgX, kEcgY});
    ASSERT_TRUE(l->tool2_placed);
    expectAt(l->ecg_wire, 166, 373, "electrode on the chest");
    EXPECT_EQ(countEffect("heart beat machine.mp3", true), 1);
    EXPECT_EQ(countEffect("2.ECG Window Slide In.mp3"), 1);
    // The run times add up from the electrode's arrival: 1.45 s is just past the 1.4 s slide,
    // another 1.5 s makes 2.95 s with no tick yet, and 0.05 s more reaches the finish at 3.0 s.
    runFor(1.45f);
    expectAt(l->ecg_monitor, 700, 444, "slid in over 1.4 s");
    const std::string frameBefore = l->ecg_monitor->getFile();
    runFor(1.5f);
    EXPECT_NE(l->ecg_monitor->getFile(), frameBefore) << "its frames run, 1.5 s each";
    EXPECT_FALSE(l->tickShown(2));
    runFor(0.05f);
    ASSERT_TRUE(l->tickShown(2)) << "stoptool2 3.0 s after the electrode arrived";
    // The lookup gives an index into the audio trace and -1 when there is no such entry, so 0 or
    // more means the pause did happen.
    EXPECT_GE(lastOp("pause_all_effects"), 0) << "the heartbeat is paused";
    EXPECT_EQ(opacity(l->ecg_wire), 245);
    EXPECT_FALSE(l->ecg_wire->isVisible());
    EXPECT_EQ(tray(l), kAllReady);
    runFor(1.05f);
    expectAt(l->ecg_monitor, 890, 444, "out of the window");
    // The slide is over by now, so the one action left is the endless frame animation. This is the
    // baseline for the count after the second recording.
    EXPECT_EQ(l->ecg_monitor->getNumberOfRunningActions(), 1) << "its frames keep running";

    // A second recording restarts the frames rather than adding another forever-animation.
    up({kEcgX, kEcgY});
    placeEcg(l);
    ASSERT_TRUE(l->tool2_placed);
    // Longer than the 1.4 s slide, so that the slide no longer counts as a running action and a
    // second frame animation would show as 2.
    runFor(1.5f);
    EXPECT_EQ(l->ecg_monitor->getNumberOfRunningActions(), 1);
}

// Drags the wire to the last allowed x and then one further. On the default layout the wire is 200
// left of the finger, so a touch at 478 holds it at 278 and still follows, while 479 puts it at
// 279 and cancels.
TEST_F(Tools, EcgWireDraggedTooFarRightGoesBackAndUnlocksAll) {
    struct Case {
        int tall;
        float okX, cancelX;
        bool dripDone;
    };
    const Case cases[] = {{0, 478, 479, false}, {0, 478, 479, true}, {1, 178, 179, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tall ? "tall phone" : "default") + (c.dripDone ? ", drip done" : ""));
        level_2* l = startPhase2Afresh(c.tall);
        ASSERT_NE(l, nullptr);
        // Sets the flag directly instead of playing the drip. A cancel opens the tray, but a
        // needle already used must stay at 150.
        l->drip_done = c.dripDone;
        const Vec2 from = onTray(l->ecg_machine);
        down(from);
        to({c.okX, 250});
        EXPECT_TRUE(l->ecg_wire->isVisible()) << "x " << c.okX << " still follows";
        EXPECT_EQ(opacity(l->mask_panel), 150);
        to({c.cancelX, 250});
        EXPECT_FALSE(l->ecg_wire->isVisible());
        EXPECT_EQ(opacity(l->ecg_wire), 245);
        expectAt(l->ecg_wire, 260, 180, "back off screen");
        EXPECT_TRUE(l->ecg_machine->isVisible());
        EXPECT_EQ(tray(l), std::vector<int>({250, 250, 250, c.dripDone ? 150 : 250, 250}));
        EXPECT_EQ(opacity(l->popup_button), 255);
        // The flag serves as the expected count: the message is logged once on the tall phone and
        // not at all on the default layout.
        EXPECT_EQ(countLog("hmmmmmmm......."), c.tall);
        // The finger is still down and back in the allowed range. The wire must not come back with
        // it: only a new touch on the tray may pick it up.
        to({c.okX - 100, 250});
        EXPECT_FALSE(l->ecg_wire->isVisible()) << "the hand is empty after a cancel";
        up({c.okX - 100, 250});
        // Picked up afresh it works as new.
        placeEcg(l);
        EXPECT_EQ(l->tool2_placed, !c.tall) << "the tall phone's wire may not come this far right";
    }
}

TEST_F(Tools, ThermometerPurgesTheCacheWhileAimedAndReadsForFiveSeconds) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    runFor(1.0f);
    // The purge lets go of what no screen holds; the scene keeps every image it showed.
    leaveUnheldImage("phase_1_Tray.png");
    // Taken after the unheld image was put in the cache, so that decode is already part of the
    // number.
    const int decodes = TextureCache::get().loadCount();
    down(onTray(l->thermometer));
    EXPECT_FALSE(TextureCache::get().contains("phase_1_Tray.png")) << "purged with the voice line";
    EXPECT_TRUE(TextureCache::get().contains("phase_2_Thermometert.png")) << "the scene's own image stays";
    EXPECT_EQ(countEffect("check the temprature.mp3"), 1);
    expectAt(l->thermometer_in_use, 375, 201, "shown at its rest place");

    leaveUnheldImage("phase_1_Tray.png");
    to({420, 500});
    EXPECT_FALSE(TextureCache::get().contains("phase_1_Tray.png")) << "every drag step purges";
    // The one extra decode is the unheld image put back for the drag check. A higher count would
    // mean that a purge had thrown out an image the scene still uses.
    EXPECT_EQ(TextureCache::get().loadCount(), decodes + 1) << "nothing of the scene's decoded again";
    EXPECT_FLOAT_EQ(l->temp_indicator->getScale(), 1);
    EXPECT_EQ(tray(l), std::vector<int>({150, 150, 254, 150, 150}));
    to({kThermoX, kThermoY});
    ASSERT_TRUE(l->tool3_placed);
    expectAt(l->thermometer_in_use, 474, 765, "aimed at the forehead");
    EXPECT_EQ(l->temp_indicator->getScale(), 0);
    EXPECT_FLOAT_EQ(l->temp_laser->getScale(), 1);
    EXPECT_FLOAT_EQ(l->temp_display->getScale(), 1);
    EXPECT_EQ(countEffect("5.Temerature Reading In progress.mp3", true), 1);

    // Moves after the reading started keep the panel shut and purge nothing more.
    l->popup_button->setOpacity(255);
    TextureCache::get().addImage("phase_2_Indicator.png");
    to({kThermoX + 5, kThermoY});
    EXPECT_EQ(opacity(l->popup_button), 150);
    EXPECT_TRUE(TextureCache::get().contains("phase_2_Indicator.png"));
    up({kThermoX + 5, kThermoY});

    // Timed from the moment of aiming: 2.3 s and 0.1 s reach the finish sound at 2.4 s, 0.4 s more
    // makes 2.8 s, just past the nine frames (9 x 0.3 = 2.7 s), and the last 2.2 s complete the
    // 5.0 s.
    runFor(2.3f);
    EXPECT_EQ(countEffect("6.Temperature Reading finish.mp3"), 0) << "not before 2.4 s";
    runFor(0.1f);
    EXPECT_EQ(countEffect("6.Temperature Reading finish.mp3"), 1);
    // The order matters: stopping all effects ends the looping reading sound, and done after the
    // finish sound it would cut that one off too.
    EXPECT_LT(lastOp("stop_all_effects"), lastEffect("6.Temperature Reading finish.mp3"));
    runFor(0.4f);
    EXPECT_EQ(l->temp_digits->getFile(), "tFinal.png") << "nine frames of 0.3 s, staying on the last";
    EXPECT_FALSE(l->tickShown(3));
    runFor(2.2f);
    ASSERT_TRUE(l->tickShown(3));
    EXPECT_EQ(l->temp_display->getScale(), 0);
    EXPECT_EQ(l->temp_laser->getScale(), 0);
    EXPECT_EQ(opacity(l->thermometer_in_use), 245);
    expectAt(l->thermometer_in_use, 375, 201, "back at rest");
    EXPECT_EQ(tray(l), kAllReady);
}

// Unlike the other tools the needle works once per visit: its own finish opens the tray for the
// other four and leaves the needle locked, and later finishes must respect that.
TEST_F(Tools, DripRunsOnceAndLocksTheNeedleForTheVisit) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    Audio::get().clearTrace();
    down(onTray(l->needle_panel));
    to({kNeedleX, kNeedleY});
    ASSERT_TRUE(l->tool4_placed);
    EXPECT_TRUE(l->drip_done);
    EXPECT_TRUE(l->needle_in_use->isVisible());
    expectAt(l->needle_in_use, 580, 331, "taped on the arm");
    EXPECT_EQ(l->needle_tip->getScale(), 0);
    EXPECT_EQ(countEffect("8.Glucos Bottle Draining_2.mp3", true), 1);
    up({kNeedleX, kNeedleY});

    // The steps add up from the placing: 4.4 and 0.1 reach the second sound at 4.5 s, 0.7 makes
    // 5.2 s with no tick yet, and 0.1 more reaches the finish at 5.3 s.
    runFor(4.4f);
    EXPECT_EQ(countEffect("8.Glucos Bottle Draining.mp3"), 0);
    runFor(0.1f);
    EXPECT_EQ(countEffect("8.Glucos Bottle Draining.mp3"), 1) << "stopinjectionsound at 4.5 s";
    runFor(0.7f);
    EXPECT_FALSE(l->tickShown(4));
    runFor(0.1f);
    ASSERT_TRUE(l->tickShown(4)) << "stoptool4 at 5.3 s";
    EXPECT_EQ(countEffect("particle 2.mp3"), 3) << "one at the needle, two at the finish";
    EXPECT_EQ(tray(l), std::vector<int>({250, 250, 250, 150, 250}));
    // 100 marks the needle as not in the hand; while it is held the value is 4.
    EXPECT_EQ(l->tool4_pick, 100);
    expectAt(l->needle_in_use, 503, 188, "the tube's place after a use");
    // An extra second after the finish, so that a bottle animation that jumped back to its full
    // picture would be caught.
    runFor(1.0f);
    EXPECT_EQ(l->glucose_bottle->getFile(), "phase_2_b6.png") << "the bottle stays drained";

    // The panel ignores touches for the rest of the scene.
    touch(onTray(l->needle_panel));
    EXPECT_EQ(l->tool4_pick, 100);
    // The tip counts as hidden if it is invisible or has scale 0, so only both together, visible
    // and scaled, would be a failure.
    EXPECT_FALSE(l->needle_tip->isVisible() && l->needle_tip->getScale() > 0);
    placeCuff(l);  // another tool's finish unlocks all but the needle
    up({kCuffX, kCuffY});
    touch(bulbPoint(l));
    runFor(2.1f);
    EXPECT_EQ(opacity(l->needle_panel), 150);
}

// The tube is tested under the finger, and its picture is small: wherever the finger
// wanders on the needle panel, the drip waits for a drag up to the arm.
TEST_F(Tools, NeedleTakesARealDragUpToTheArm) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    const eng::Rect panel = l->needle_panel->getBoundingBox();
    down(onTray(l->needle_panel));
    // Walks nine points of the panel: its corners, the middles of its sides and its centre. The
    // corners matter most, as they are the farthest the finger can go without leaving the panel.
    for (float fx : {0.f, 0.5f, 1.f}) {
        for (float fy : {0.f, 0.5f, 1.f}) {
            const eng::Vec2 p(panel.origin.x + fx * panel.size.width, panel.origin.y + fy * panel.size.height);
            to(p);
            EXPECT_FALSE(l->tool4_placed) << "a move on the panel to (" << p.x << ", " << p.y << ") set the drip";
        }
    }
    to({kNeedleX, kNeedleY});
    EXPECT_TRUE(l->tool4_placed) << "the drag up to the arm sets it";
}

TEST_F(Tools, NeedleRaisedTooHighIsCancelledAndTheOthersStayLocked) {
    struct Case {
        int tall;
        float reachY;  // touch y that brings the tip to the cancel height
    };
    for (const Case c : {Case{0, 250 + 220}, Case{1, 160 + 80}}) {
        SCOPED_TRACE(c.tall ? "tall phone" : "default");
        level_2* l = startPhase2Afresh(c.tall);
        ASSERT_NE(l, nullptr);
        down(onTray(l->needle_panel));
        // Right of the target, so the tube under the finger never meets it.
        to({720, c.reachY - 1});
        EXPECT_TRUE(l->needle_tip->getScale() > 0);
        to({720, c.reachY});  // the tip reaches the height: it still moves there
        EXPECT_EQ(l->tool4_pick, 4);
        // The finger is already 50 lower, yet this move cancels: what counts is the height the tip
        // had reached before the move, not where the finger goes now.
        to({720, c.reachY - 50});  // the next move cancels
        EXPECT_EQ(l->tool4_pick, 100);
        EXPECT_EQ(l->needle_tip->getScale(), 0);
        expectAt(l->needle_tip, 603, -125, "below the window again");
        EXPECT_TRUE(l->needle_panel->isVisible());
        // A cancel differs from a put-back here: the panel button opens, but the other four tools
        // stay locked until the needle is taken up and put back.
        EXPECT_EQ(tray(l), std::vector<int>({150, 150, 150, 250, 150})) << "only the needle is open again";
        EXPECT_EQ(opacity(l->popup_button), 255);
        EXPECT_FALSE(l->drip_done);
        up({720, c.reachY - 50});
        touch(onTray(l->thermometer));
        EXPECT_EQ(l->tool3_pick, 0) << "still locked";

        // A put-back of the needle itself opens the tray again.
        down(onTray(l->needle_panel));
        // Letting go over the needle's own tip is what makes this a put-back, the same rule that
        // the other tools follow.
        up(l->needle_tip->getPosition());
        EXPECT_EQ(tray(l), kAllReady);
    }
}

TEST_F(Tools, MaskOnTheFaceBreathesAfterAShortWait) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    runFor(1.0f);
    issound_on = 0;  // the breath ignores the switch
    Audio::get().clearTrace();
    down(onTray(l->mask_panel));
    EXPECT_TRUE(effects().empty()) << join(effects());
    expectAt(l->mask_in_use, onTray(l->mask_panel).x + 550, onTray(l->mask_panel).y - 100, "550 right, 100 below");
    to({kMaskX, kMaskY});
    ASSERT_TRUE(l->tool5_placed);
    expectAt(l->mask_in_use, 938, 550, "the mask on the face");
    // The breath is bracketed between 0.75 s and 0.85 s after the placing; the 2.2 s that follow
    // make 3.05 s, just past the finish at 3.0 s.
    runFor(0.75f);
    EXPECT_EQ(countEffect("10.Oxygen Breath.mp3"), 0);
    runFor(0.1f);
    EXPECT_EQ(countEffect("10.Oxygen Breath.mp3"), 1);
    runFor(2.2f);
    ASSERT_TRUE(l->tickShown(5)) << "stoptool5 at 3.0 s";
    expectAt(l->mask_in_use, 700, 205, "back at rest");
    EXPECT_TRUE(l->mask_panel->isVisible());
    EXPECT_EQ(tray(l), kAllReady);
}

TEST_F(Tools, LetGoOverTheHeldToolPutsItBack) {
    struct Case {
        int tool;
        const char* held;
    };
    // The needle, tool 4, is not in this list; its put-back is checked together with its cancel.
    for (const Case c : {Case{1, "cuff_arm"}, Case{2, "ecg_wire"}, Case{3, "thermometer_in_use"},
                         Case{5, "mask_in_use"}}) {
        SCOPED_TRACE(c.held);
        resetWorld();
        level_2* l = startPhase2();
        ASSERT_NE(l, nullptr);
        const CareTool& t = l->tool(c.tool);
        const Vec2 from = onTray(t.ready);
        down(from);
        // Far enough to count as a drag and lock the tray, but short of the target, so the tool is
        // still in the hand when it is let go.
        to(from + Vec2(40, 120));
        EXPECT_EQ(opacity(l->popup_button), 150);
        EXPECT_TRUE(t.inUse()->isVisible());
        up(centreOf(t.inUse()) - l->getPosition());
        EXPECT_FALSE(t.inUse()->isVisible());
        EXPECT_EQ(opacity(t.inUse()), 245);
        EXPECT_TRUE(t.ready->isVisible());
        EXPECT_EQ(tray(l), kAllReady);
        EXPECT_EQ(opacity(l->popup_button), 255);
        EXPECT_EQ(t.hand->getScale(), 0);
    }
}

// Music and effects have separate switches: the button clears SoundFlag and silences the music,
// while issound_on stays 1 and the tool sounds go on playing.
TEST_F(Tools, MusicOffLeavesToolSoundsOn) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    // The toggle as the corner menu would show it.
    design::setScale(l->sound_on_button, 0.77f);
    touch(l->sound_on_button->getPosition());
    ASSERT_EQ(SoundFlag, 0);
    EXPECT_EQ(issound_on, 1);
    EXPECT_FLOAT_EQ(Audio::get().getBackgroundMusicVolume(), 0);
    Audio::get().clearTrace();
    placeEcg(l);
    EXPECT_EQ(countEffect("heart beat machine.mp3", true), 1);
    EXPECT_EQ(countEffect("2.ECG Window Slide In.mp3"), 1);
}

TEST_F(Tools, ToolsUsedOverAndOverKeepOnlyTheirLiveBursts) {
    level_2* l = startPhase2();
    ASSERT_NE(l, nullptr);
    for (int use = 0; use < 6; ++use) {
        placeEcg(l);
        up({kEcgX, kEcgY});
        // Just past the ECG's 3.0 s, so each use has finished and opened the tray before the next
        // one starts.
        runFor(3.1f);
    }
    EXPECT_TRUE(l->tickShown(2));
    // With a heart and a star for each use, six uses would leave twelve emitters if none were
    // removed. At most the last pair may still be there.
    const size_t bursts = childrenNamed(l, "heart_emitter").size() + childrenNamed(l, "star_emitter").size();
    EXPECT_LE(bursts, 2u) << "six uses, every spent burst dropped";
}

}  // namespace
