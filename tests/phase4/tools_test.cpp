// Phase 4's five tools: pick-up, drag, target, the tools' effects and timings, put-back,
// the finishing routines and the completion.
#include <string>

#include "android_input.h"
#include "level_screen.h"
#include "phase4/phase4_fixture.h"

using namespace eng;

namespace {

// Plays phase 4's five tools, which are all ready from the start and are used here in different
// orders. A tool is picked up from its tray, a held partner follows the finger, the target is
// found during the moves, and timers bring the effects and the finish; lifting early puts it back.
// Timed checks note now() at a contact and then step with until to just before and just after the
// moment due. Opacity 255 means ready, 150 dimmed or locked.
class Tools4 : public Phase4Fixture {
protected:
    // Handed to until, which steps whole frames; its 1e-6 keeps rounding in the summed frame times
    // from costing one more. At 60 Hz a wait of 0.48 ends on frame 29 (0.483 s) and one of 0.52 on
    // frame 32 (0.533 s), on either side of an event due at 0.5 s.
    static double now() { return Director::get().getTime(); }
    // Steps until `seconds` after `t0` (director time).
    void until(double t0, double seconds) {
        while (now() < t0 + seconds - 1e-6) step();
    }
    static std::vector<Sprite*> trays(level_4* l) {
        return {l->dropper_tray, l->tissue_tray, l->powder_tray, l->thermo_tray, l->bandaid_tray};
    }
};

// The scene is built with the dropper at (77, 163), but a put-back sets both its pictures to (77,
// 190). The second carry starts from the tray picture's present centre and so shows that the
// pick-up area moved along with it.
TEST_F(Tools4, DropperLetGoBeforeTheEyeGoesBack27PointsHigher) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    const Vec2 away(200, 400);
    carry(l->dropper_tray, away);
    EXPECT_EQ(l->dropper_state, 1);
    EXPECT_TRUE(l->dropper_use->isVisible());
    EXPECT_FLOAT_EQ(l->dropper_use->getScale(), 0.7f);
    expectAt(l->dropper_use, 200, 400, "dropper at the finger");
    EXPECT_FALSE(l->dropper_tray->isVisible());
    EXPECT_EQ(l->dropper_use->getLocalZOrder(), 20);
    for (Sprite* s : {l->tissue_tray, l->powder_tray, l->thermo_tray, l->bandaid_tray, l->popup_button}) {
        EXPECT_EQ(s->getOpacity(), 150) << s->getName() << " dimmed";
        if (s != l->popup_button) {
            EXPECT_EQ(s->getLocalZOrder(), 19) << s->getName();
        }
    }
    EXPECT_FLOAT_EQ(l->hand1->getScale(), 1);

    release(away);
    expectAt(l->dropper_tray, 77, 190, "tray dropper, not where it was made");
    expectAt(l->dropper_use, 77, 190, "held dropper");
    EXPECT_TRUE(l->dropper_tray->isVisible());
    EXPECT_FLOAT_EQ(l->dropper_tray->getScale(), 0.7f);
    EXPECT_FALSE(l->dropper_use->isVisible());
    EXPECT_EQ(l->dropper_use->getScale(), 0);
    EXPECT_EQ(l->dropper_state, 100);
    EXPECT_FALSE(l->hand1->isVisible());
    for (Sprite* s : trays(l)) EXPECT_EQ(s->getOpacity(), 255) << s->getName();
    EXPECT_EQ(l->popup_button->getOpacity(), 255);

    // From its new place it still reaches the eye.
    carry(l->dropper_tray, kLeftEye);
    // The finger is still down here: the eye is found during the drag and not on the touch end.
    EXPECT_TRUE(l->dropper_done);
    EXPECT_FLOAT_EQ(l->drop_bottle->getScale(), 1);
}

// Tool 1 from the tray to its end; on the way, the crying started by entervocal stops
// when the tool finishes.
TEST_F(Tools4, EyeDropsInBothEyesThenTheToolFinishesLocked) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    // The crying starts half a second into the scene, so this wait makes sure there is a cry for
    // the finished tool to stop.
    runFor(0.6f);
    const int cry = lastEffect("1.Baby Cry_1.mp3");
    ASSERT_GE(cry, 0);

    carry(l->dropper_tray, kLeftEye);
    ASSERT_TRUE(l->dropper_done);
    EXPECT_TRUE(Expression_stop_flag);
    EXPECT_EQ(countEffect("put the eye drops.mp3"), 1);
    ASSERT_NE(l->heart_emitter, nullptr);
    expectAt(l->heart_emitter, 288, 735, "heart burst");
    EXPECT_EQ(l->heart_emitter->getLocalZOrder(), 1000);
    expectAt(l->drop_bottle, 288, 713, "bottle by the left eye");
    EXPECT_FLOAT_EQ(l->drop_bottle->getScale(), 1);
    // Reaching the eye parks the dropper at the place it was built at; the 27 points belong to the
    // put-back of an unfinished try.
    expectAt(l->dropper_use, 77, 163, "dropper parked");
    EXPECT_EQ(l->dropper_use->getScale(), 0);
    EXPECT_FALSE(l->dropper_tray->isVisible());
    release(kLeftEye);

    // The first drop.
    tap(centreOf(l->drop_bottle));
    EXPECT_EQ(countLog("gniorsnghionb"), 1);
    EXPECT_EQ(countEffect("eye drop.mp3"), 1);
    EXPECT_TRUE(l->drops->isVisible());
    EXPECT_FLOAT_EQ(l->drops->getScale(), 1);
    expectAt(l->drops, 283, 746, "first drop");
    EXPECT_EQ(imageOf(l->bottle_bulb), "phase_4_Push.png");
    // A timer ends the drop. It hides the left sore eye, sets drop_stage to 1 and clears the
    // expression flag that was set when the dropper reached the eye.
    runFor(0.55f);
    EXPECT_EQ(l->drop_stage, 1);
    EXPECT_EQ(l->eye_overlay_L->getScale(), 0);
    EXPECT_EQ(l->drops->getScale(), 0);
    EXPECT_FLOAT_EQ(l->hand2->getScale(), 1);
    EXPECT_FALSE(Expression_stop_flag);
    EXPECT_EQ(imageOf(l->bottle_bulb), "phase_4_Normal.png");

    // The bottle follows the finger to the right eye and stays there. Touching it on the
    // way already shows tick 1 (kept as written: the tick marks the treatment begun).
    press(centreOf(l->drop_bottle));
    EXPECT_TRUE(l->tickShown(1));
    // bottle_at_right_eye runs from 0 on the way, to 1 on arrival, to 2 when the second drop is
    // given.
    EXPECT_EQ(l->bottle_at_right_eye, 0);
    move(Vec2(400, 700));
    expectAt(l->drop_bottle, 400, 700, "bottle at the finger");
    EXPECT_EQ(l->drop_bottle->getLocalZOrder(), 100);
    // On arrival the bottle leaves the finger at (493, 702) and snaps to (499, 710). Later moves
    // of the same touch no longer carry it.
    move(kRightEye);
    EXPECT_EQ(l->bottle_at_right_eye, 1);
    EXPECT_TRUE(l->bottle_parked);
    expectAt(l->drop_bottle, 499, 710, "bottle at the right eye");
    EXPECT_EQ(countEffect("put the eye drops.mp3"), 2);
    EXPECT_EQ(countLog("ngiudsngv///......"), 1);
    EXPECT_FALSE(l->hand2->isVisible());
    move(Vec2(600, 500));
    expectAt(l->drop_bottle, 499, 710, "parked");
    release(Vec2(600, 500));

    // The second drop: no touch until stoptoo1.
    press(centreOf(l->drop_bottle));
    const double second = now();
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_EQ(l->drop_stage, 2);
    EXPECT_EQ(l->bottle_at_right_eye, 2);
    expectAt(l->drops, 488, 745, "second drop");
    EXPECT_FLOAT_EQ(l->drops->getScale(), 1);
    EXPECT_EQ(countEffect("eye drop.mp3"), 2);
    // The tissue is a ready tool, so its staying at 0 shows that touch is off for the other tools
    // too and not just for the bottle.
    tap(centreOf(l->tissue_tray));
    EXPECT_EQ(l->tissue_state, 0) << "touch is off";
    until(second, 0.48);
    EXPECT_TRUE(l->wash_emitters[0]->isVisible()) << "not before 0.5 s";

    until(second, 0.52);  // stoptoo1
    EXPECT_TRUE(l->isTouchEnabled());
    // cry is the trace position noted at the start, so a greater one means that the stop came
    // later.
    EXPECT_GT(lastOp("stop_all_effects"), cry) << "the crying stops";
    for (ParticleSystem* e : l->wash_emitters) EXPECT_FALSE(e->isVisible());
    for (Sprite* s : {l->eye_overlay_R, l->drop_bottle, l->drops}) EXPECT_EQ(s->getScale(), 0) << s->getName();
    EXPECT_TRUE(l->dropper_tray->isVisible());
    // A finished dropper shows on the tray at scale 1, where a put-back gives it 0.7.
    EXPECT_FLOAT_EQ(l->dropper_tray->getScale(), 1);
    EXPECT_EQ(l->dropper_tray->getOpacity(), 150) << "finished: locked";
    for (Sprite* s : {l->tissue_tray, l->powder_tray, l->thermo_tray, l->bandaid_tray, l->popup_button})
        EXPECT_EQ(s->getOpacity(), 255) << s->getName();
    ASSERT_NE(l->star_emitter, nullptr);
    expectAt(l->star_emitter, 391, 689, "star burst");
    EXPECT_EQ(l->star_emitter->getLocalZOrder(), 100);
    EXPECT_FALSE(l->level_complete);
    tap(centreOf(l->dropper_tray));
    EXPECT_EQ(l->dropper_use->getScale(), 0) << "no pick-up when locked";
    EXPECT_TRUE(l->dropper_tray->isVisible());
    move(Vec2(300, 300));
    EXPECT_EQ(countLog("queenkgmtmhty"), 1);
}

// A contact takes 17 off the opacity of the spots, so 15 of them bring 255 down to 0. The count
// carries over from one use of the tissue to the next: 5 contacts in the first use here, 10 in the
// second.
TEST_F(Tools4, TissueRubsTheSpotsAwayInFifteenContactsWithItsSoundsOnce) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    runFor(0.6f);
    Audio::get().clearTrace();

    // Stops at the first contact, so first is its time and the opacity has lost a single step: 255
    // - 17 = 238.
    carryUntil(l->tissue_tray, kNose, [l] { return l->tickShown(2); });
    const double first = now();
    EXPECT_EQ(countEffect("TISSUE.mp3"), 1);
    EXPECT_EQ(l->nose_spot1->getOpacity(), 238);
    EXPECT_TRUE(l->tickShown(2)) << "at the first contact";
    EXPECT_FALSE(l->hand3->isVisible());
    EXPECT_TRUE(l->tissue_tray->isVisible()) << "the tray stays";
    EXPECT_EQ(l->tissue_tray->getOpacity(), 255);
    EXPECT_FLOAT_EQ(l->tissue_use->getScale(), 1.35f);
    for (int i = 0; i < 4; ++i) move(kNose + Vec2(float(i % 2), 0));
    EXPECT_EQ(l->nose_spot2->getOpacity(), 255 - 5 * 17);
    // The cleaning sound is due 0.5 s after the first contact, however many contacts follow it.
    until(first, 0.48);
    EXPECT_EQ(countEffect("4.Cleaning Nose.mp3"), 0);
    until(first, 0.52);
    EXPECT_EQ(countEffect("4.Cleaning Nose.mp3"), 1);
    EXPECT_EQ(countLog("hello..."), 1);
    release(kNose);
    EXPECT_FALSE(l->tissue_use->isVisible());
    EXPECT_EQ(l->tissue_use->getOpacity(), 245);
    expectAt(l->tissue_use, 221, 157, "tissue back on the tray");
    EXPECT_EQ(l->tissue_tray->getOpacity(), 255) << "not clean yet";

    // Ten more contacts in a second use: clean, and "TISSUE.mp3" stays once a scene.
    rubNose(l, 10);
    const double clean = now() - 1.0 / 60;  // the last contact, one frame before the release
    EXPECT_EQ(l->tissue_finished, 1);
    EXPECT_EQ(l->nose_spot1->getOpacity(), 0);
    EXPECT_EQ(l->nose_spot2->getScale(), 0);
    EXPECT_EQ(countEffect("TISSUE.mp3"), 1);
    EXPECT_EQ(l->tissue_tray->getOpacity(), 150) << "the put-back's refresh locks it";
    EXPECT_EQ(countLog("tool 2 completed....."), 0) << "its star burst waits a second";
    // The finish is due 1 s after the last contact, and the touch end in between must not cancel
    // it.
    until(clean, 0.98);
    EXPECT_EQ(countLog("tool 2 completed....."), 0);
    until(clean, 1.02);
    EXPECT_EQ(countLog("tool 2 completed....."), 1);
    EXPECT_EQ(l->tissue_state, 1000);
    for (ParticleSystem* e : l->crying_emitters) EXPECT_EQ(e->getScale(), 0);
    ASSERT_NE(l->star_emitter, nullptr);
    expectAt(l->star_emitter, 393, 376, "star burst");
    tap(centreOf(l->tissue_tray));
    EXPECT_FALSE(l->tissue_use->isVisible()) << "locked";
}

// On the phone a flood of moves between two frames is four for the game, as from a fast
// panel: the rub goes on counting four contacts a frame (a flood once cleaned the nose in
// one frame), and the tissue stays under the finger.
TEST_F(Tools4, AFloodOfPhoneMovesRubsFourContactsAFrame) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    runFor(0.6f);
    // Goes in through mivolune_touch instead of the fixture's moves, so the flood takes the way
    // that touches on the phone take. That function wants view coordinates, hence the conversion
    // from design points.
    auto touch = [](int action, Vec2 design) {
        const Vec2 v = Director::get().convertToView(design);
        return mivolune_touch(action, 0, v.x, v.y);
    };
    ASSERT_TRUE(touch(0, centreOf(l->tissue_tray)));  // MotionEvent.ACTION_DOWN
    step();
    ASSERT_TRUE(touch(2, kNose));  // ACTION_MOVE: the first contact
    step();
    ASSERT_EQ(l->nose_spot1->getOpacity(), 238);
    for (int frame = 1; frame <= 3; ++frame) {
        for (int i = 0; i < 20000; ++i) touch(2, kNose + Vec2(float(i % 2), 0));
        // The flood ends at a place of its own, (396, 554), so the check below can tell that the
        // last position is kept even though only four moves count.
        touch(2, kNose + Vec2(2, 1));
        step();
        // Four contacts take 68 off in a frame, which leaves 170, 102 and 34 after the three
        // floods.
        EXPECT_EQ(l->nose_spot1->getOpacity(), 238 - frame * 4 * 17) << "after flood " << frame;
        expectAt(l->tissue_use, 396, 554, "the tissue where the finger last was");
    }
    // One contact and three floods of four make 13, two short of clean. The next flood brings more
    // than enough.
    EXPECT_EQ(l->tissue_finished, 0);
    for (int i = 0; i < 20000; ++i) touch(2, kNose);
    step();
    EXPECT_EQ(l->tissue_finished, 1) << "seventeen contacts: clean";
    ASSERT_TRUE(touch(1, kNose));  // ACTION_UP
    step();
    EXPECT_FALSE(l->tissue_use->isVisible());
}

// stoptool3 runs on a timer that starts with the first contact of a use; neither further moves nor
// an early lift shift it. Powder can be used again afterwards, so its tray returns to 255 and not
// to the 150 of the finished eye drops and tissue.
TEST_F(Tools4, PowderPuffsOnEveryMoveAndFinishesTwoSecondsAfterTheFirstContact) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    runFor(0.6f);
    Audio::get().clearTrace();

    carryUntil(l->powder_tray, kBodySpot, [l] { return l->powder_applied == 1; });
    const double first = now();
    EXPECT_EQ(countChildrenNamed(l, "powder_emitter"), 1);
    ASSERT_NE(l->powder_emitter, nullptr);
    expectAt(l->powder_emitter, l->touch_point.x - 30, l->touch_point.y - 40, "cloud below the cap");
    EXPECT_EQ(l->powder_emitter->getLocalZOrder(), 1000);
    EXPECT_TRUE(l->tickShown(3));
    EXPECT_EQ(l->powder_applied, 1);
    EXPECT_FALSE(l->hand4->isVisible());
    // Starts at 1 because the contact made by carryUntil has already puffed once.
    int moves = 1;
    // A move takes a frame, so this loop also drives the clock to just short of stoptool3.
    while (now() < first + 1.95) {
        move(kBodySpot + Vec2(float(moves % 3), 0));
        ++moves;
    }
    EXPECT_EQ(l->powder_state, 3) << "still puffing";
    EXPECT_EQ(countEffect("powder.mp3"), moves) << "one puff a move";
    while (now() < first + 2.05) move(kBodySpot);
    EXPECT_EQ(l->powder_state, 100) << "stoptool3 on time";
    EXPECT_EQ(countLog("powder end..."), 1);
    ASSERT_NE(l->star_emitter, nullptr);
    expectAt(l->star_emitter, 399, 347, "star burst");
    EXPECT_EQ(l->powder_bottle->getScale(), 0);
    expectAt(l->powder_bottle, 367, 157, "bottle back");
    EXPECT_TRUE(l->powder_tray->isVisible());
    EXPECT_EQ(l->powder_tray->getOpacity(), 255) << "ready again";
    EXPECT_EQ(l->popup_button->getOpacity(), 150) << "stoptool3 leaves it";
    const int puffs = countEffect("powder.mp3");
    move(kBodySpot);
    EXPECT_EQ(countEffect("powder.mp3"), puffs) << "no puff once finished";
    release(kBodySpot);

    // Lifted before the 2 s: the put-back pulses the pop-up button, and stoptool3 still
    // comes 2.0 s after this use's first contact.
    const int before = countEffect("powder.mp3");
    // Contact is recognised by a new puff sound, counted from before this use, so that the first
    // use cannot satisfy the test.
    carryUntil(l->powder_tray, kBodySpot, [before] { return countEffect("powder.mp3") > before; });
    const double second = now();
    release(kBodySpot);
    EXPECT_FALSE(l->powder_bottle->isVisible());
    // The touch end brings the button back. In the first use the timer ran out with the finger
    // still down and left the button at 150.
    EXPECT_EQ(l->popup_button->getOpacity(), 255);
    EXPECT_EQ(l->popup_button->getNumberOfRunningActions(), 1) << "the pulse";
    until(second, 1.98);
    EXPECT_EQ(countLog("powder end..."), 1);
    until(second, 2.02);
    EXPECT_EQ(countLog("powder end..."), 2);

    // Used again and again, spent clouds leave the tree: no more than live at once.
    int made = countEffect("powder.mp3");
    for (int use = 0; use < 3; ++use) {
        powder(l);
        // At one cloud a frame, 121 leaves room for clouds that live about two seconds. If spent
        // ones stayed in the tree, three uses of some 120 moves would leave more than 300.
        EXPECT_LE(countChildrenNamed(l, "powder_emitter"), 2 * 60 + 1) << "use " << use;
    }
    made = countEffect("powder.mp3") - made;
    // Shows that far more clouds were made than the limit lets stay, so the limit was really put
    // to the test.
    EXPECT_GT(made, 3 * 100);
    runFor(2.0f);
    powder(l);
    EXPECT_LE(countChildrenNamed(l, "powder_emitter"), 2 * 60 + 1);
}

// Reaching the forehead hands the thermometer over to timers: the finish sound at 2.6 s and the
// put-back at 5 s. Until that put-back the finger has no hold on it.
TEST_F(Tools4, ThermometerLocksOnTheForeheadAndReadsOnTime) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    runFor(0.6f);
    // The purge lets go of what no screen holds; the scene keeps every image it showed.
    leaveUnheldImage("phase_1_Tray.png");
    // (450, 400) is short of the forehead, so the thermometer is still in hand and its contact can
    // be timed separately below.
    carry(l->thermo_tray, Vec2(450, 400));
    EXPECT_FALSE(TextureCache::get().contains("phase_1_Tray.png")) << "every move while held purges the cache";
    EXPECT_TRUE(TextureCache::get().contains("phase_4_Bed.png")) << "the scene's own image stays";
    EXPECT_FLOAT_EQ(l->thermo_indicator->getScale(), 1);
    EXPECT_FLOAT_EQ(l->thermo_use->getScale(), 0.8f);
    for (Sprite* s : {l->dropper_tray, l->tissue_tray, l->powder_tray, l->bandaid_tray, l->popup_button})
        EXPECT_EQ(s->getOpacity(), 150) << s->getName();

    move(kForehead);
    const double t0 = now();
    ASSERT_TRUE(l->thermo_done);
    EXPECT_TRUE(l->tickShown(4));
    EXPECT_EQ(countEffect("6.Temperature Machine On.mp3"), 1);
    EXPECT_EQ(countEffect("5.Temerature Reading In progress.mp3", true), 1);
    expectAt(l->heart_emitter, 392, 709, "heart burst");
    // It snaps to a place of its own instead of staying centred on the finger at (397, 720).
    expectAt(l->thermo_use, 489, 659, "on the forehead");
    EXPECT_FALSE(l->thermo_indicator->isVisible());
    EXPECT_FLOAT_EQ(l->thermo_laser->getScale(), 1);
    EXPECT_FLOAT_EQ(l->thermo_display->getScale(), 1);
    move(Vec2(200, 300));
    release(Vec2(200, 300));
    expectAt(l->thermo_use, 489, 659, "it stays: neither the drag nor the touch end moves it");
    EXPECT_TRUE(l->thermo_use->isVisible());

    until(t0, 2.35);
    EXPECT_EQ(imageOf(l->thermo_digits), "t8.png");
    // The waits end on frames 155 and 158, on either side of the sound due on frame 156 (2.6 s).
    until(t0, 2.58);
    EXPECT_EQ(countEffect("6.Temperature Reading finish.mp3"), 0);
    until(t0, 2.62);
    EXPECT_EQ(countEffect("6.Temperature Reading finish.mp3"), 1);
    EXPECT_GT(lastOp("stop_all_effects"), lastEffect("5.Temerature Reading In progress.mp3"));
    until(t0, 2.75);
    EXPECT_EQ(imageOf(l->thermo_digits), "tFinal.png");
    EXPECT_EQ(l->thermo_digits->getNumberOfRunningActions(), 0) << "the reading is over";
    until(t0, 4.98);
    expectAt(l->thermo_use, 489, 659, "still there");
    EXPECT_EQ(countLog("ease happy......"), 0);

    until(t0, 5.02);
    EXPECT_FALSE(l->thermo_use->isVisible());
    expectAt(l->thermo_use, 401, 211, "parked");
    EXPECT_EQ(l->thermo_use->getOpacity(), 245);
    for (Sprite* s : {l->thermo_display, l->thermo_indicator, l->thermo_laser}) EXPECT_EQ(s->getScale(), 0);
    EXPECT_TRUE(l->thermo_tray->isVisible());
    EXPECT_FLOAT_EQ(l->thermo_tray->getScaleX(), 0.85f);
    EXPECT_EQ(l->thermo_tray->getOpacity(), 255) << "ready again";
    expectAt(l->star_emitter, 391, 733, "star burst");
    EXPECT_EQ(imageOf(l->thermo_digits), "tFinal.png");
    // The expression changes a little after the put-back, so it gets another 0.15 s before the log
    // is read.
    runFor(0.15f);
    EXPECT_EQ(countLog("ease happy......"), 1);
}

// Picking up the dropper or the thermometer dims the other trays as well as the pop-up button; the
// band-aid dims the button alone.
TEST_F(Tools4, TraysStayReadyWhileTheBandaidIsDragged) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    carry(l->bandaid_tray, Vec2(500, 250));
    EXPECT_EQ(l->bandaid_state, 5);
    for (Sprite* s : {l->dropper_tray, l->tissue_tray, l->powder_tray, l->thermo_tray})
        EXPECT_EQ(s->getOpacity(), 255) << s->getName();
    EXPECT_EQ(l->popup_button->getOpacity(), 150);
    EXPECT_EQ(l->bandaid_use->getLocalZOrder(), 21);
    // The hand is drawn one step below the held band-aid, 20 against 21, so it does not cover it.
    EXPECT_EQ(l->hand6->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(l->hand6->getScale(), 1);
    release(Vec2(500, 250));
    expectAt(l->bandaid_tray, 675, 160, "band-aid tray");
    EXPECT_TRUE(l->bandaid_tray->isVisible());
    EXPECT_FALSE(l->bandaid_use->isVisible());
    expectAt(l->bandaid_use, 500, 250, "hidden where it was let go, not back at its tray place");
    EXPECT_EQ(l->popup_button->getOpacity(), 255);
}

// The band-aid finishes at once; finished last it completes the phase with the share
// badge unseen, where any other tool finished last brings it in. A new scene after that
// starts afresh.
TEST_F(Tools4, TheLastToolCompletesThePhaseAndOnlyTheBandaidKeepsTheShareBadgeUnseen) {
    struct Case {
        bool bandaid_last;
        // Scale of the share badge after completion. The badge moves to the same place in both
        // cases, so a scale of 0 is what keeps it unseen.
        float share_scale;
    };
    for (const Case c : {Case{true, 0.f}, Case{false, 0.77f}}) {
        SCOPED_TRACE(c.bandaid_last ? "band-aid last" : "thermometer last");
        resetWorld();
        Store::get().setInt("Completlevel", 2);
        level_4* l = startPhase4();
        ASSERT_NE(l, nullptr);
        eyeDrops(l);
        rubNose(l, 15);
        // The tissue finishes a second after its last contact. Waiting for that here keeps its
        // late finish from completing the phase in place of the tool meant to be last.
        runFor(1.1f);
        powder(l);
        if (c.bandaid_last) {
            thermometer(l);
        } else {
            bandaid(l);
            EXPECT_EQ(l->bandaid_finished, 1);
        }
        ASSERT_FALSE(l->level_complete);
        // The one tick still missing is that of the tool kept for last: 5 for the band-aid, 4 for
        // the thermometer.
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(l->tickShown(n), n != (c.bandaid_last ? 5 : 4)) << n;

        if (c.bandaid_last) {
            bandaid(l);
            EXPECT_EQ(l->bandaid_finished, 1);
            EXPECT_TRUE(l->bandaid_applied->isVisible());
            EXPECT_TRUE(l->bandaid_use->isVisible());
            // The held band-aid stays visible but is moved far away while the one on the body
            // appears, so its visibility alone would not show that it has left the navel.
            EXPECT_GT(l->bandaid_use->getPositionX(), 1e9f) << "far outside the window";
            EXPECT_EQ(l->bandaid_tray->getOpacity(), 150);
            EXPECT_EQ(countEffect("9.Band-aid on Navel.mp3"), 1);
        } else {
            // The helper waits 5.1 s, just past the put-back at 5 s with which this tool finishes.
            thermometer(l);
        }
        ASSERT_TRUE(l->level_complete);
        ASSERT_NE(l->complete_emitter, nullptr);
        EXPECT_EQ(Store::get().getInt("Completlevel", 0), 2) << "phase 4 stores nothing";
        runFor(0.15f);
        EXPECT_EQ(countLog("nack expression right......"), 1);
        runFor(1.0f);
        expectAt(l->home_button, 75, 850, "corner menu open");
        expectAt(l->share_badge, 75, 650, "share badge moved in");
        EXPECT_FLOAT_EQ(l->share_badge->getScale(), c.share_scale);

        // Back to the selection and in again: a fresh scene, every tool ready, no tick.
        back();
        step();
        level_screen* screen = runningLayer<level_screen>();
        ASSERT_NE(screen, nullptr);
        tap(centreOf(screen->phase3));
        step();
        // Going back ended the first scene, so from here on the checks read again and not l.
        level_4* again = runningLayer<level_4>();
        ASSERT_NE(again, nullptr);
        for (int n = 1; n <= 5; ++n) EXPECT_FALSE(again->tickShown(n)) << n;
        for (Sprite* s : trays(again)) EXPECT_EQ(s->getOpacity(), 255) << s->getName();
    }
}

// Tick 1 shows at the first touch of the bottle after the first drop (as written). A tool
// finishing meanwhile can complete the phase before the second drop; the second drop can
// still be given, and its stoptoo1 runs the completion once more, with nothing doubled.
TEST_F(Tools4, APhaseCompletedBeforeTheSecondDropStillTakesIt) {
    level_4* l = startPhase4();
    ASSERT_NE(l, nullptr);
    rubNose(l, 15);
    runFor(1.1f);
    thermometer(l);
    bandaid(l);
    carry(l->powder_tray, kBodySpot);  // stoptool3 due in 2.0 s
    release(kBodySpot);
    // The powder's timer goes on running while the eye drops begin; the first drop, the 0.6 s wait
    // and the press below fit within its 2 s.
    carry(l->dropper_tray, kLeftEye);
    release(kLeftEye);
    tap(centreOf(l->drop_bottle));
    runFor(0.6f);
    press(centreOf(l->drop_bottle));
    ASSERT_TRUE(l->tickShown(1));
    // All five ticks are shown by now, tick 3 since the powder's first contact, yet the phase is
    // not complete: that is decided when a tool finishes, not when a tick appears.
    EXPECT_FALSE(l->level_complete);
    runFor(1.3f);  // stoptool3, 2.0 s after the powder's contact
    EXPECT_EQ(countLog("powder end..."), 1);
    ASSERT_TRUE(l->level_complete);
    EXPECT_EQ(l->drop_stage, 1);

    // Continues the touch begun by the press above. Completion came with the finger on the bottle,
    // and the bottle must still follow it.
    move(kRightEye);
    release(kRightEye);
    tap(centreOf(l->drop_bottle));
    EXPECT_EQ(l->drop_stage, 2);
    runFor(0.6f);
    EXPECT_TRUE(l->isTouchEnabled());
    EXPECT_EQ(l->eye_overlay_R->getScale(), 0);
    EXPECT_EQ(countChildrenNamed(l, "complete_emitter"), 1);
    // The line is logged once for a run of the completion, so 2 shows that it ran twice, while the
    // single complete_emitter above shows that the second run left no extra one behind.
    EXPECT_EQ(countLog("nack expression right......"), 2);
}

}  // namespace
