/*
 * Runs a care phase in which the baby gets eye drops, a nose wipe, powder, a temperature reading
 * and a band-aid. Tables describe the phase, its sprites, hint hands and tools; the CarePhase
 * frame works through them on each touch and calls the hooks here for what a row cannot express. A
 * hook usually shows or hides pieces and starts a timed routine, which finishes the tool, frees
 * the trays and runs the completion check; the band-aid does this on arrival, with no timer. The
 * dropper is the special case: reaching the eye swaps it for a bottle with its own touch steps,
 * driven by drop_stage, bottle_at_right_eye and bottle_parked. Sprites must exist before the hands
 * and tool table that refer to them.
 */
#include "level_4.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "baby_character.h"

using namespace eng;

namespace {

using L = level_4;
#define F(f) CARE_FIELD(level_4, f)

// Opacities that show a tool's condition. Tray pictures are made at 255 and go to 150 once spent;
// the pieces for the hand are made at 245 and return to it when let go.
constexpr int kReady = 255;
constexpr int kHeld = 254;
constexpr int kIdle = 245;
constexpr int kDimmed = 150;

// Shared by the tray sprites and the progress panel's thumbnails, so both show the same picture.
// The dropper's also serves as the piece in hand, while the other tools have a separate picture
// for that.
constexpr const char* kDropperImage = "phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png";
constexpr const char* kTissueImage = "phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png";
constexpr const char* kPowderImage = "phase_4_Selected_Fruit_Final_9_0002_Powder.png";
constexpr const char* kThermoImage = "phase_4_Selected_Fruit_Final_9_0001_Themometer.png";
constexpr const char* kBandaidImage = "phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png";

// The tools' frame animations, decoded with the scene rather than on the touch that plays one.
const std::vector<std::string> kBulbFrames = {"phase_4_Push.png", "phase_4_Normal.png"};

// Builds a fresh action for each squeeze, as both drops run one on the same bulb. The pushed
// picture comes first and the normal one last, so the list ends on the picture the bulb was made
// with.
Action* bulbSqueeze() { return CarePhase::frames(kBulbFrames, 0.5f); }

// Both the constructor and frame() call this, so what is asked for ahead and what the scene is
// built from come from one definition. A setting changed here reaches both.
CarePhaseDef phase4() {
    CarePhaseDef d;
    d.class_name = "level_4";
    d.screen_name = "Mivolune_level_4";
    d.baby = true;
    d.puppet_place = {Place(10, -55).onTall(10, -10), 3, 0, {},
                      {{&Puppet::Character_Breathing, 0.1f}, {&Puppet::SadExpression, 0.3f}}};
    d.restart_music = true;
    d.entervocal_needs_level1start = false;
    d.entervocal_voice = nullptr;  // entervocal() plays the crying and the voice line itself
    d.ambient_field = nullptr;     // the crying emitters hang on the baby instead
    d.completion_check_at_creation = false;
    d.bg_tall = "phase_4_Iphone.png";
    d.bg_tablet = "phase_4_Ipad.png";
    d.bg_tall_adds_i5 = true;
    d.gaze_tall = 120;
    d.gaze_other = 230;
    d.ended_logs_before_adjust = true;
    d.lock_covers_popup = true;
    d.hands_shown_by = HandShow::Both;
    d.hint_move_time = 0.7f;
    // The powder makes a cloud on every move while it touches its spot.
    d.drop_spent_bursts = true;
    d.sound_off_x = 75;
    d.share_at = {75456448, 7545640};
    d.log_sound_flag = false;
    d.popup_at = {75, 422, 0};
    d.popup_scale_tall = 0.8f;
    d.popup_z = 0;
    d.panel_bg_callback = true;
    // The tray pictures at design scale 0.8 (a stretch of (0.8, 0.8) in the design space).
    const char* thumbs[5] = {kDropperImage, kTissueImage, kPowderImage, kThermoImage, kBandaidImage};
    // Read in step with thumbs, in tray order: index 0 is the dropper, which the touch code calls
    // tool(1). The gaps are uneven (150, 120, 130, 150), so the heights are listed rather than
    // computed.
    const float thumbY[5] = {250, 100, -20, -150, -300};
    for (int i = 0; i < 5; ++i) d.thumbs[i] = {thumbs[i], {-100, thumbY[i], 0}, 0.8f, 0.8f};
    d.tick_i5 = 0;
    d.close_at = {250, 380, 0};
    d.tool_list_open_tall_i5 = kBelow;
    d.view_duration = 0.5f;
    d.view_i5 = kAbove;
    d.ticks_from_globals = false;
    d.home_transition = CarePhaseDef::HomeFadeDownTallElseFade;
    d.home_stops_twice = true;
    d.home_resets_tool_globals = false;
    d.back_fade = 0;
    d.completlevel_from = -1;  // phase 4 stores nothing
    return d;
}

// --- on the baby's face: the eye overlays and the two spots on the nose ---
const std::vector<SpriteRow<L>>& faceSprites() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The nose spots are given opacity 255 explicitly because tissueRubbed counts down from
    // it to exactly 0.
    static const std::vector<SpriteRow<L>> rows = {
        {F(eye_overlay_L), "phase_4_L.png", {287, 677}},
        {F(eye_overlay_R), "phase_4_R.png", {483, 677}},
        {F(nose_spot1), "s1.png", {374, 596}, scaled(1), kNoZ, 255},
        {F(nose_spot2), "s1.png", {394, 596}, scaled(1), kNoZ, 255},
    };
    return rows;
}

// --- tools(), in creation order, with the parent each hangs on; these are also the rest poses ---
constexpr int kAsMade = kOpacityAsMade;

const std::vector<SpriteRow<L>>& toolSprites() {
    // A parent's row must come before its children's: drop_bottle before its medicine and bulb,
    // thermo_display before its digits. Children use raw positions inside the parent and vanish
    // with it at scale 0. The drops hang on the face and the applied band-aid on the body, so they
    // follow the baby's movement.
    static const std::vector<SpriteRow<L>> rows = {
        {F(dropper_tray), kDropperImage, {77, 163, kBelow}, scaled(0.7f), 0, kReady},
        {F(dropper_use), kDropperImage, {77, 163, kBelow}, kHidden, 0, kIdle},
        {F(drop_bottle), "phase_4_Glass.png", Place(288, 713).onTall(280, 840), kScale0, 0},
        {F(bottle_medicine), "phase_4_Medicine.png", Place::rawAt(26, 60), rawScaled(1), kNoZ, kAsMade,
         &L::drop_bottle},
        {F(bottle_bulb), "phase_4_Normal.png", Place::rawAt(26, 70), rawScaled(1), kNoZ, kAsMade, &L::drop_bottle},
        {F(drops), "phase_4_Drops.png", {283, 746}, kScale0, 0, kAsMade, kOnFace},
        {F(tissue_tray), kTissueImage, {221, 157, kBelow}, scaled(0.8f), 0, kReady},
        {F(tissue_use), "phase_4_Tissue.png", {221, 157, kBelow}, kHidden, 0, kIdle},
        {F(powder_tray), kPowderImage, {367, 157, kBelow}, stretched(0.7f, 1), 0, kReady},
        {F(powder_bottle), "phase_4_Powder_Bottle.png", {367, 157, kBelow}, kHidden, 0, kIdle},
        {F(thermo_tray), kThermoImage, {516, 155, kBelow}, stretched(0.85f, 1.1f), 0, kReady},
        {F(thermo_laser), "phase_2_Laser.png", Place(405, 706).onTall(380, 830), kScale0, 0},
        {F(thermo_indicator), "phase_2_Indicator.png", Place(398, 720).onTall(398, 820), kScale0, 0},
        {F(thermo_display), "phase_2_Display.png", Place(382, 867).onTall(382, 927), kScale0, 0},
        {F(thermo_digits), "t0.png", Place::rawAt(100, 50).onTall(240, 100), rawScaled(1).onTall(scaled(2.3f)),
         kNoZ, kAsMade, &L::thermo_display},
        {F(thermo_use), "phase_4_Thermometert.png", {516, 155, kBelow}, kHidden, 0, kIdle},
        {F(bandaid_tray), kBandaidImage, {675, 160, kBelow}, scaled(0.8f), 0, kReady},
        {F(bandaid_use), "phase_4_Band_Aid.png", {675, 160, kBelow}, kHidden, 0, kIdle},
        {F(bandaid_applied), "phase_3_Band_Aid.png", {388, 376}, kInvisible, 200, kAsMade, kOnBody},
    };
    return rows;
}

// --- the six hint hands, at scale 0 until their tool shows them ---
const std::vector<HandRow<L>>& hands() {
    // Each hand has a start and an end point, the end 20 to the left and 30 higher (20 for hand6).
    // Hand numbers are not tool numbers: the dropper uses hand1 and, for the right eye, hand2, so
    // from the tissue on the hand is one ahead, as with hand3 for tool 2.
    static const std::vector<HandRow<L>> rows = {
        {F(hand1), {437, 517, kAbove}, {417, 547, kAbove}, 0, kScale0},
        {F(hand2), {630, 517, kAbove}, {610, 547, kAbove}, 0, kScale0},
        {F(hand3), {523, 472, kAbove}, {503, 502, kAbove}, 0, kScale0},
        {F(hand4), {531, 290}, {511, 320}, 0, kScale0},
        {F(hand5), {519, 629, kAbove}, {499, 659, kAbove}, 0, kScale0},
        {F(hand6), {518, 246}, {498, 266}, 0, kScale0},
    };
    return rows;
}

// --- timed routines ---
const Timed<L> kEyedrop1finish{"eyedrop1finish", 0.5f, &L::eyedrop1finish};
const Timed<L> kStoptoo1{"stoptoo1", 0.5f, &L::stoptoo1};
const Timed<L> kTissueSoundOff{"tissuesoundoff", 0.5f, &L::tissuesoundoff};
const Timed<L> kStoptool2{"stoptool2", 1.0f, &L::stoptool2};
const Timed<L> kStoptool3{"stoptool3", 2.0f, &L::stoptool3};
const Timed<L> kStoptool4{"stoptool4", 5.0f, &L::stoptool4};
// Queued together with kStoptool4 when the thermometer arrives, so it fires 2.4 seconds before the
// tool is finished.
const Timed<L> kThermoSoundOff{"stoptheremometersound", 2.6f, &L::stoptheremometersound};

// --- the five tools, in tray order; `locked` is the tray refresh's rule ---
bool secondDropGiven(const L& l) { return l.drop_stage == 2; }
// Turns true in tissueRubbed, a second before stoptool2 refreshes the trays, so the tissue is
// already locked by then. The powder and thermometer rows have no such rule and are not held back
// after use.
bool noseClean(const L& l) { return l.tissue_finished == 1; }
bool bandaidOn(const L& l) { return l.bandaid_finished == 1; }

// A row ties a tray picture to its piece in hand, its targets, state fields and hooks. The touch
// code reaches rows as tool(1) to tool(5), and showTick and finish use the same numbering, so rows
// cannot be reordered without changing those calls.
const std::vector<CareTool>& toolTable() {
    static const std::vector<CareTool> rows = {
        CareTool(&L::dropper_tray)
            .holding({&L::dropper_use})
            .aimedAt({288, 702})
            .alsoAimedAt({493, 702}, &L::drop_bottle)  // the right eye, for the second drop
            .hintedBy(&L::hand1)
            .lockedWhile(secondDropGiven)
            .reactsOnceLater(&Puppet::SadExpression, &L::once_dropper)
            .heldLook(scaled(0.7f))
            .heldAs(&L::dropper_state, &L::dropper_done)
            .beforePickUp(&L::dropperHoldsVoice)
            .onPickUp(&L::dropperPickedUp)
            .noHandWhileDragged()  // shown from the pick-up on
            .lookWhileHeld(scaled(0.7f))
            .arrivesWith({288, 735}, "put the eye drops.mp3")  // the left eye
            .parksAt({77, 163, kAbove})
            .onArrival(&L::dropperArrived)
            .finishesWithStarsAt({391, 689})
            .finishReactionLater(&Puppet::HappyExpression)
            .finishBounces()
            // Not where they were made: 27 points higher.
            .putsTrayBackAt({77, 190, kBelow})
            .putsHeldBackAt({77, 190, kBelow})
            .putBackLeaves(100)
            .onLetGo(&L::dropperLetGo),
        CareTool(&L::tissue_tray)
            .holding({&L::tissue_use})
            .aimedAt({394, 553})
            .hintedBy(&L::hand3)
            .lockedWhile(noseClean)
            .trayStaysShown()
            .reactsOnceLater(&Puppet::BlinkingEyeExpression, &L::once_drops)
            .heldLook(scaled(1.35f))
            .heldAs(&L::tissue_state, &L::tissue_done)
            .noHandWhileDragged()
            .lookWhileHeld(scaled(1.35f))
            .onDrag(&L::tissueRubbed)
            .finishesWithStarsAt({393, 376})
            .finishReactionLater(&Puppet::HappyExpression)
            .finishBounces()
            .onLetGo(&L::tissueLetGo),
        CareTool(&L::powder_tray)
            .holding({&L::powder_bottle})
            .aimedAt({394, 360, 0.1f, 0.2f})
            .hintedBy(&L::hand4)
            .says("apply some emptyseptic powder.mp3", 1.0f)
            .reactsOnceLater(&Puppet::NackExpression_L, &L::once_powder)
            .heldLook(stretched(1, 1.1f))
            .heldAs(&L::powder_state, &L::powder_done)
            .lookWhileHeld(scaled(0.8f))
            .onDrag(&L::powderPuffed)
            .finishesWithStarsAt({399, 347})
            .onLetGo(&L::powderLetGo),
        CareTool(&L::thermo_tray)
            .holding({&L::thermo_use})
            .aimedAt({397, 720})
            .hintedBy(&L::hand5)
            .says("check the temprature.mp3", 1.0f)
            .heldLook(scaled(0.8f))
            .heldAs(&L::thermo_state, &L::thermo_done)
            .onPickUp(&L::thermoPickedUp)
            .lookWhileHeld(scaled(0.8f))
            .onDrag(&L::purgeTextures)
            .arrivesWith({392, 709}, "6.Temperature Machine On.mp3")  // the forehead
            .parksAt(Place(489, 659).onTall(473, 797))
            .thenRuns(kStoptool4)
            .thenRuns(kThermoSoundOff)
            .onArrival(&L::thermoArrived)
            .finishesWithStarsAt({391, 733})
            .finishReactionLater(&Puppet::Ease_Happy)
            .finishBounces()
            .onLetGo(&L::thermoLetGo),
        CareTool(&L::bandaid_tray)
            .holding({&L::bandaid_use})
            .aimedAt({398, 319})
            .hintedBy(&L::hand6)
            .lockedWhile(bandaidOn)
            .says("put on the banded.mp3", 1.0f)
            .reactsOnceLater(&Puppet::BlinkingEyeExpression, &L::once_bandaid)
            .heldLook(scaled(0.8f))
            .marksTrayWhenHeld()
            .heldAs(&L::bandaid_state, &L::bandaid_done)
            .heldAtZ(21)
            .lookWhileHeld(scaled(0.8f))
            .onDrag(&L::bandaidDragged)
            .arrivesWith({395, 325}, "9.Band-aid on Navel.mp3")  // the navel
            .parksAt({3.97e10f, 319})  // far outside the window: bandaid_applied shows instead
            .onArrival(&L::bandaidFinish)
            // Let go on the tray, also once it is on: the tray sprite back at rest, the one in
            // hand hidden where it is (and shown again, far away, once the band-aid is on).
            .letGoAlsoAfterArrival()
            .putBackLeavesHeldHidden()
            .onLetGo(&L::bandaidLetGo),
    };
    return rows;
}

}  // namespace

Scene* level_4::scene() { return sceneWith<level_4>(); }

// The nothrow form gives null instead of throwing when memory runs out, so initOrRelease can be
// handed a null pointer.
level_4* level_4::create() { return initOrRelease(new (std::nothrow) level_4()); }

navigation::Ahead level_4::frame() { return builtByEvery(phase4()); }

level_4::level_4() : CarePhase(phase4()) {}

// --- creation ---

void level_4::entervocal() {
    // The crying loops under the spoken line. It is ended by the stopAllEffects call in stoptoo1,
    // once the second eye drop is in.
    Audio::get().playEffect("1.Baby Cry_1.mp3", true);
    Audio::get().playEffect("the baby needs basic treatment.mp3");
}

void level_4::buildScene() {
    for (const auto* frames : {&kBulbFrames, &kReadoutDigits})
        decodeAhead(*frames);
    // The tools' sounds, decoded now rather than on the touch that first plays one.
    Audio::get().preloadEffects({"Select Button.mp3", "put the eye drops.mp3", "eye drop.mp3",
                                 "the baby needs basic treatment.mp3", "put on the banded.mp3", "powder.mp3",
                                 "check the temprature.mp3", "apply some emptyseptic powder.mp3", "TISSUE.mp3",
                                 "9.Band-aid on Navel.mp3", "6.Temperature Machine On.mp3",
                                 "5.Temerature Reading In progress.mp3", "6.Temperature Reading finish.mp3",
                                 "4.Cleaning Nose.mp3", "1.Baby Cry_1.mp3"});
    // Lets bottleMoved speak its line and start its reaction once per built scene.
    drop_voice_played = false;
    // Without a baby there is no face to hang the emitters on and they are not created, which is
    // why stoptoo1 and stoptool2 test each one before using it.
    Node* face = baby ? baby->face_layer : nullptr;
    if (face) {
        const Vec2 cryAt[2] = {at(290, 650), at(490, 650)};
        for (int i = 0; i < 2; ++i) {
            crying_emitters[i] = ParticleSystem::create("cryingpara1.plist");
            crying_emitters[i]->setName("crying_emitters");
            crying_emitters[i]->setPosition(cryAt[i]);
            crying_emitters[i]->setScale(0);
            face->addChild(crying_emitters[i], 90);
        }
    }
    bed = makeSprite("bed", "phase_4_Bed.png", {442, 554}, scaled(1), 0);
    placePuppet();
    if (face) {
        // The face is passed as the parent because these rows name none; the rows in toolSprites
        // carry their own.
        makeSprites(faceSprites(), face);
        // Left at their own scale, unlike the crying emitters, so they show from the start until
        // stoptoo1 hides them after the second drop.
        const Vec2 washAt[2] = {at(285, 620), at(504, 620)};
        for (int i = 0; i < 2; ++i) {
            wash_emitters[i] = ParticleSystem::create("wash (12).plist");
            wash_emitters[i]->setName("wash_emitters");
            wash_emitters[i]->setPosition(washAt[i]);
            face->addChild(wash_emitters[i], 12);
        }
    }
    // Shares z 0 with the tray pictures of the tools, so it has to be added before tools() for
    // them to be drawn on top of it.
    tray = makeSprite("tray", "phase_4_Tray.png", {385, 145, kBelow}, scaled(1), 0);
    // Has to come before makeHands and makeTools: the tool rows point at the sprites made here and
    // at the hands made next.
    tools();

    makeHands(hands());
    makeTools(toolTable());
    buildProgressPanel();
    buildCornerMenu();
}

void level_4::tools() {
    makeSprites(toolSprites());
}

// --- shared steps ---

void level_4::gazeStop() {
    // The flag is up while a drop is being given, from dropperArrived to eyedrop1finish and from
    // bottleMoved to stoptoo1. During that time the head and eyes are left as they are.
    if (Expression_stop_flag || !baby) return;
    baby->fun_faceRotateStop();
    baby->fun_eyeRotateStop();
}

// Adds the baby's reaction to the common step, a tenth of a second after it, so the base call must
// stay.
void level_4::completionStep(float shareScale) {
    CarePhase::completionStep(shareScale);
    schedulePuppet(&Puppet::NackExpression_R, 0.1f);
}

// --- touch: the frame has run its tests; touch_point is adjusted ---

// The drop bottle after the dropper, in each step it has.
void level_4::toolsTouchBegan() {
    // One touch is offered to the dropper, then the bottle, then tools 2 to 5, and each step
    // decides for itself whether it is meant.
    pickUpStep(tool(1));
    bottleBegan();
    for (int n = 2; n <= 5; ++n) pickUpStep(tool(n));
}

void level_4::toolsMovedBeforeLog() {
    // Holds from the end of the first drop until bottleMoved parks the bottle at the right eye. In
    // between, the bottle follows the finger, raised to z 100 so that it passes over the tools at
    // z 0.
    if (drop_stage == 1 && !bottle_parked) {
        drop_bottle->setLocalZOrder(100);
        drop_bottle->setPosition(touch_point);
    }
    // The value 2 stays after the second drop, so every later move dims both dropper pictures
    // again, whatever another tool's step did to them.
    if (bottle_at_right_eye == 2) {
        log("queenkgmtmhty");
        dropper_tray->setOpacity(kDimmed);
        dropper_use->setOpacity(kDimmed);
    }
}

void level_4::toolsTouchMoved() {
    // The dropper's step goes first because its arrival brings out the bottle that bottleMoved
    // then tests.
    dragStep(tool(1));
    bottleMoved();
    for (int n = 2; n <= 5; ++n) dragStep(tool(n));
}

// Let go on the tray: the panel button back at the ready opacity and the tool idling.
void level_4::readyAgain(const CareTool& t) {
    // Common part of the let-go hooks of tools 2 to 5. dropperLetGo does not use it, so a dropper
    // dimmed after its second drop is not brightened by it.
    popup_button->setOpacity(kReady);
    t.inUse()->setOpacity(kIdle);
}

// What no sprite holds goes, on every such move.
void level_4::purgeTextures() { TextureCache::get().purge(); }

// --- tool 1, eye dropper and drop bottle ---

// No line of its own, but it holds the others'.
void level_4::dropperHoldsVoice() {
    if (issound_on == 1 && tap_ready) holdVoice(0.8f);
}

// Copies the tray picture's present position instead of a fixed one, because a put-back leaves the
// tray at y 190, not at the 163 it was made at.
void level_4::dropperPickedUp() { dropper_use->setPosition(dropper_tray->getPosition()); }

void level_4::bottleBegan() {
    // The bottle is tapped, dragged, then tapped again. At stage 0 a tap gives the left eye its
    // drop, and eyedrop1finish moves on to stage 1. The bottle can then be dragged until
    // bottleMoved parks it and sets bottle_at_right_eye to 1. The next tap gives the right eye its
    // drop and sets stage 2, after which neither branch matches.
    if (!inside(drop_bottle, touch_point)) return;
    if (drop_stage == 0) {
        log("gniorsnghionb");
        reactOnceLater(once_drops, &Puppet::SadExpression);
        playGated("eye drop.mp3");
        drops->setVisible(true);
        drops->setScale(1.0f);  // raw, at its place by the left eye
        bottle_bulb->runAction(bulbSqueeze());
        // The stage changes only when this fires, half a second later, so until then another tap
        // still counts as the first drop.
        after(kEyedrop1finish);
    } else if (drop_stage == 1) {
        reactOnceLater(once_drops, &Puppet::SadExpression);
        showTick(1);
        // A value of 0 here means the bottle is still on its way: such a tap gets the reaction and
        // the tick, but no drop.
        if (bottle_at_right_eye != 1) return;
        // The second drop: no touch until stoptoo1.
        setTouchEnabled(false);
        // Both are set before the timer starts: the 2 here keeps the dropper dimmed on moves, and
        // drop_stage 2 is what secondDropGiven reads when stoptoo1 frees the trays.
        bottle_at_right_eye = 2;
        drop_stage = 2;
        bottle_parked = true;
        playGated("eye drop.mp3");
        bottle_bulb->runAction(bulbSqueeze());
        // The same drops sprite serves both eyes. eyedrop1finish left it at scale 0 by the left
        // eye, so it is moved 205 points to the right (283 to 488) and shown again.
        drops->setPosition(at(488, 745));
        show(drops);
        after(kStoptoo1);
    }
}

void level_4::dropperArrived() {
    // Drops reactions still waiting on the baby, so none starts in the middle of the eye drops;
    // the flag below then makes gazeStop return early.
    if (baby) baby->unscheduleAll();
    Expression_stop_flag = true;
    hideHand(hand2);
    show(drop_bottle);  // at its place by the left eye
    dropper_use->setScale(0);
}

void level_4::bottleMoved() {
    // Whatever the stage; a bottle at scale 0 has an empty box and meets nothing.
    if (!onExtraTarget(tool(1), 0)) return;
    // With the sound off the whole block is skipped, so the sad face and the raised flag are tied
    // to the voice line and come at most once per scene.
    if (issound_on == 1 && !drop_voice_played) {
        schedulePuppet(&Puppet::SadExpression, 0.1f);
        drop_voice_played = true;
        Expression_stop_flag = true;
        Audio::get().playEffect("put the eye drops.mp3");
    }
    log("ngiudsngv///......");
    hideHand(hand1);
    // Arms the next tap on the bottle for the second drop, while bottle_parked stops
    // toolsMovedBeforeLog from carrying the bottle along with the finger. Moves that still find
    // the bottle here write the same values again.
    bottle_at_right_eye = 1;
    drop_stage = 1;
    bottle_parked = true;
    design::setScale(drop_bottle, 1);
    drop_bottle->setPosition(tall() ? at(550, 830) : at(499, 710));
    dropper_done = true;
    dropper_use->setPosition(at(77, 163));
    dropper_use->setScale(0);
    hideHand(hand2);
}

void level_4::dropperLetGo() {
    popup_button->setOpacity(kReady);
    hideHand(hand2);
}

// Ends the left eye's drop: the gaze is free again, the left overlay and the drops vanish, and
// hand2 points on. Setting stage 1 is what lets the bottle follow the finger and makes its next
// tap take the second branch.
void level_4::eyedrop1finish() {
    Expression_stop_flag = false;
    eye_overlay_L->setScale(0);
    drops->setScale(0);
    showHand(hand2);  // on to the right eye
    drop_stage = 1;
}

void level_4::stoptoo1() {
    Expression_stop_flag = false;
    // Stops everything that is sounding, including the crying started in entervocal, so it must
    // come before any new sound this routine leads to.
    Audio::get().stopAllEffects();
    for (ParticleSystem* e : wash_emitters)
        if (e) hide(e);
    finish(tool(1));
    // Undoes the block set in bottleBegan at the second drop. Without it the scene would take no
    // more touches.
    setTouchEnabled(true);
    for (Sprite* s : {eye_overlay_R, drop_bottle, drops}) s->setScale(0);
    show(dropper_tray);
    dropper_tray->setOpacity(kDimmed);
    schedulePuppet(&Puppet::LeftEyeExpression, 0.1f);
    // The dropper itself stays locked, since drop_stage is already 2 and its row's rule holds.
    unlockAll();
    completionCheck();
}

// --- tool 2, tissue ---

void level_4::tissueRubbed() {
    if (onTarget(tool(2))) {  // the nose, on every move while there
        if (!tissue_voice_played) {
            tissue_voice_played = true;
            playGated("TISSUE.mp3");
        }
        // 15 rubs take the spots from 255 to 0.
        nose_spot1->setOpacity(nose_spot1->getOpacity() - 17);
        nose_spot2->setOpacity(nose_spot2->getOpacity() - 17);
        // Tests for exactly 0, which works because 17 goes into 255 fifteen times. With a step of
        // 20, twelve rubs would leave 15 and the next would go past 0.
        if (nose_spot1->getOpacity() == 0 && nose_spot2->getOpacity() == 0) {
            tissue_finished = 1;
            // Opacity alone is not enough: rubbing can go on during the second before stoptool2
            // and keeps subtracting, and scale 0 keeps the spots out of sight whatever value
            // results.
            nose_spot1->setScale(0);
            nose_spot2->setScale(0);
            after(kStoptool2);
        }
        // A timer already pending keeps its start, so the wiping sound comes at most every half
        // second, not on every move. The sound setting is tested here because tissuesoundoff plays
        // without asking.
        if (issound_on == 1) after(kTissueSoundOff);
        showTick(2);
        hideHand(hand3);
    }
}

// The baby is pleased at each let-go, whether or not the nose is clean yet.
void level_4::tissueLetGo(const CareTool& t) {
    readyAgain(t);
    schedulePuppet(&Puppet::HappyExpression, 0.1f);
}

void level_4::tissuesoundoff() {
    log("hello...");
    Audio::get().playEffect("4.Cleaning Nose.mp3");
}

// Runs one second after the last spot has gone and also stops the crying emitters. The two toRest
// calls come after unlockAll, so the tissue ends in the poses listed in toolSprites.
void level_4::stoptool2() {
    log("tool 2 completed.....");
    for (ParticleSystem* e : crying_emitters)
        if (e) e->setScale(0);
    finish(tool(2));
    tissue_state = 1000;
    unlockAll();
    toRest(tissue_tray);
    toRest(tissue_use);
    tissue_done = false;
    completionCheck();
}

// --- tool 3, powder ---

// Held on its spot, it puffs on every move until the finger lifts or stoptool3 runs.
void level_4::powderPuffed() {
    if (onTarget(tool(3))) {
        // Each move overwrites powder_emitter, so the field names only the newest cloud. The cloud
        // sits 30 left of and 40 below the finger: a touch at (400, 400) puffs at (370, 360).
        powder_emitter = burst("babyPowder.plist", "powder_emitter", touch_point - Vec2(30, 40), 1000);
        playGated("powder.mp3");
        hideHand(hand4);
        after(kStoptool3);  // pending from the first contact: its start stays
        showTick(3);
        powder_applied = 1;
    }
}

// powder_applied is set at the first contact, so putting the bottle back without having reached
// the spot does not reopen the popup.
void level_4::powderLetGo(const CareTool& t) {
    readyAgain(t);
    if (powder_applied == 1) reopenPopup();
}

// Comes two seconds after the first contact, even if the finger is still down. Resetting
// powder_done and powder_state ends the hold, and with it the puffs, before the bottle is hidden
// and moved back to its tray place.
void level_4::stoptool3() {
    finish(tool(3));
    powder_done = false;
    powder_state = 100;
    log("powder end...");
    unlockAll();
    toRest(powder_tray);
    powder_bottle->setScale(0);
    powder_bottle->setPosition(at(367, 157));
    hideHand(hand4);
    completionCheck();
}

// --- tool 4, thermometer ---

void level_4::thermoPickedUp() {
    // The indicator shown here lasts until thermoArrived replaces it with the laser and the
    // display, or until thermoLetGo hides it when the tool is put back early.
    once_thermo = 1;  // no reaction of its own
    show(thermo_indicator);
}

// It stays on the forehead until stoptool4.
void level_4::thermoArrived() {
    // The row has queued stoptool4 for five seconds after the arrival, so what is started and
    // shown here has that long to be seen.
    playGated("5.Temerature Reading In progress.mp3", true);
    showTick(4);
    hide(thermo_indicator);
    show(thermo_laser);
    // The digits are a child of thermo_display, which is still at scale 0, so they come into view
    // only with the show call below.
    thermo_digits->runAction(frames(kReadoutDigits, 0.3f));
    show(thermo_display);
}

void level_4::thermoLetGo(const CareTool& t) {
    readyAgain(t);
    hide(thermo_indicator);
}

// Clears away the reading and frees the trays. No flag records the thermometer as used up, so its
// tray goes back to its rest pose instead of being dimmed.
void level_4::stoptool4() {
    finish(tool(4));
    unlockAll();
    thermo_use->setOpacity(kIdle);
    toRest(thermo_tray);
    for (Sprite* s : {thermo_display, thermo_indicator, thermo_laser}) s->setScale(0);
    // Hidden before it is moved, so the jump from the forehead back down to the tray is not seen.
    hide(thermo_use);
    thermo_use->setPosition(tall() ? at(501, 31) : at(401, 211));
    thermo_done = false;
    completionCheck();
}

// --- tool 5, band-aid ---

// Unlike the other tools, the band-aid leaves the trays ready.
void level_4::bandaidDragged() {
    popup_button->setOpacity(kDimmed);
    unlockAll();
    // One below the 21 that the row gives the band-aid in hand, so the band-aid passes over the
    // hint and not under it.
    hand6->setLocalZOrder(20);
}

void level_4::bandaidFinish() {
    // Set first because bandaidOn reads it: the tray has to count as locked by the time the popup
    // reopens and completion is checked.
    bandaid_finished = 1;
    show(bandaid_tray, 0.8f);
    bandaid_tray->setOpacity(kDimmed);
    // Shown at the parking place far off screen, so nothing appears; what the player sees on the
    // navel is bandaid_applied.
    show(bandaid_use, 0.8f);
    show(bandaid_applied);
    showTick(5);
    reopenPopup();
    completionCheck(0);  // the share badge comes in at scale 0: unseen
}

// Called for an early put-back and also for the release after the band-aid is on; bandaid_finished
// tells the two apart.
void level_4::bandaidLetGo(const CareTool& t) {
    readyAgain(t);
    if (bandaid_finished == 1) show(bandaid_use);
    bandaid_done = false;
}
