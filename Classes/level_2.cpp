#include "level_2.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "Navigation.h"
#include "mom_character.h"

using namespace eng;

namespace {

using L = level_2;
#define F(f) CARE_FIELD(level_2, f)

constexpr int kReady = 250, kLocked = 150, kInHand = 254, kIdle = 245;
constexpr int kMonitorFramesTag = 0xEC6;

// --- the room behind the tools, after the mother (the chair comes before her) ---
const std::vector<SpriteRow<L>>& room() {
    static const std::vector<SpriteRow<L>> rows = {
        {F(bottle_stand), "phase_2_Bottle_Stand.png", Place(800, 453).onTall(880, 456), scaled(1), 0},
        {F(glucose_bottle), "nb1.png", Place(618, 470).onTall(688, 470), scaled(1), 0},
        {F(tray), "phase_2_Tray.png", {385, 145, kBelow}, scaled(1), 0},
    };
    return rows;
}

// --- hint hands: start A, bobbing to B and back; all hidden at creation ---
const std::vector<HandRow<L>>& hands() {
    static const std::vector<HandRow<L>> rows = {
        {F(bp_hand), Place(615, 347).onTall(785, 347), Place(605, 365).onTall(705, 365), 0, kScale0},
        // Placed and set bobbing when the cuff reaches the arm.
        {F(bulb_hand), {}, {}, 50, kInvisible, false},
        {F(ecg_hand), {477, 347}, {467, 365}, 0, kScale0},
        {F(temp_hand), Place(481, 703).onTall(510, 803), Place(471, 720).onTall(500, 820), 0, kScale0},
        {F(needle_hand), {654, 308}, {644, 318}, 0, kScale0},
        {F(mask_hand), {491, 584}, {471, 594}, 0, kScale0},
    };
    return rows;
}

// --- tools(), in creation order; the ready sprites' places and sizes are also the ones
// every put-back and finish returns them to ---
const std::vector<SpriteRow<L>>& toolSprites() {
    static const std::vector<SpriteRow<L>> rows = {
        {F(bp_machine), "phase_2_Blood_Pressure_Check_Machine.png", {75, 161, kBelow}, scaled(0.7f), 15, kReady},
        {F(cuff_arm), "phase_2_Body.png", {164, 200, kBelow}, kHidden, 15, kIdle},
        {F(pump_bulb), "phase_2_Selected_Fruit_Final_9_0001_Vector-Smart-Object.png",
         Place::rawAt(270, 90).onTall(650, 175), rawScaled(1), 0, kOpacityAsMade, &L::cuff_arm},
        {F(cuff_arrow), "phase_2_Arrow.png", Place::rawAt(35, 110).onTall(60, 250), rawScaled(1), 15,
         kOpacityAsMade, &L::cuff_arm},
        {F(ecg_machine), "phase_2_ECG_Machine.png", {222, 143, kBelow}, scaled(0.8f), 15, kReady},
        // On the tall phone the wire is left at the layer's origin.
        {F(ecg_wire), "phase_2_Wire.png", Place(260, 180).onTall(0, 0), kHidden, 15, kReady},
        {F(ecg_monitor), "phase_2_M1.png", {836, 444}, kScale0, 0},  // right of the window
        {F(thermometer), "phase_2_Thermometert.png", {348, 162, kBelow}, scaled(0.6f), 15, kReady},
        {F(temp_laser), "phase_2_Laser.png", Place(398, 820).onTall(390, 886), kScale0, 0},
        {F(thermometer_in_use), "phase_2_Thermometert.png", {375, 201, kBelow}, kHidden, 15, kIdle},
        {F(temp_indicator), "phase_2_Indicator.png", Place(380, 820).onTall(420, 900), kScale0, 15},
        {F(temp_display), "phase_2_Display.png", Place(392, 931).onTall(452, 960), kScale0, 0},
        {F(temp_digits), "t0.png", Place::rawAt(110, 50).onTall(240, 100), rawScaled(1).onTall(scaled(2.3f)), 0,
         kOpacityAsMade, &L::temp_display},
        {F(needle_panel), "phase_2_Needle_panel.png", {494, 140, kBelow}, stretched(0.9f, 1.1f), 15, kReady},
        {F(needle_in_use), "phase_2_Needle_use.png", {503, 135, kBelow}, kHidden, 0, kIdle},
        {F(needle_tip), "niddle.png", {603, -125}, kHidden, 0, kIdle},  // below the window
        {F(mask_panel), "phase_2_Mask_panel.png", {668, 161, kBelow}, scaled(0.8f), 15, kReady},
        {F(mask_in_use), "phase_2_Mask_use.png", {700, 205}, kHidden, 15, kIdle},
    };
    return rows;
}

// --- timed routines ---
const Timed<L> kStopTool1{"stoptool1", 2.0f, &L::stoptool1};
const Timed<L> kStopTool2{"stoptool2", 3.0f, &L::stoptool2};
const Timed<L> kStopThermometerSound{"stoptheremometersound", 2.4f, &L::stoptheremometersound};
const Timed<L> kStopTool3{"stoptool3", 5.0f, &L::stoptool3};
const Timed<L> kStopInjectionSound{"stopinjectionsound", 4.5f, &L::stopinjectionsound};
const Timed<L> kStopTool4{"stoptool4", 5.3f, &L::stoptool4};
const Timed<L> kMaskSound{"masksound", 0.8f, &L::masksound};
const Timed<L> kStopTool5{"stoptool5", 3.0f, &L::stoptool5};
const Timed<L> kLevel3{"level3", 5.0f, &L::level3};

// --- the five tools, in tray order ---
bool dripDone(const L& l) { return l.drip_done; }

const std::vector<CareTool>& toolTable() {
    static const std::vector<CareTool> rows = {
        CareTool(&L::bp_machine)
            .holding({&L::cuff_arm})
            .aimedAt({442, 435})
            .hintedBy(&L::bp_hand)
            .says("check the blood pressure.mp3")
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::tool1_reacted)
            .heldLook(scaled(1))  // still at its rest place
            .heldAs(&L::tool1_pick, &L::tool1_placed)
            .arrivesWith({559, 394})
            .parksAt(Place(520, 399).onTall(560, 430))
            .onArrival(&L::cuffArrived)
            .onLetGo(&L::idleAgain),
        CareTool(&L::ecg_machine)
            .holding({&L::ecg_wire})
            .aimedAt({361, 428})
            .hintedBy(&L::ecg_hand)
            .heldLook(scaled(1).onTall(scaled(0.8f)))
            .marksTrayWhenHeld()
            .pickedUpAt(Offset(-200, 0).onTall(-100, 0))
            .heldAs(&L::tool2_pick, &L::tool2_placed)
            .grippedAt(Offset(-200, 0).onTall(-100, 0))
            .within(Range::maxX(479, 179))
            .onDrag(&L::ecgDragged)
            .arrivesSoundFirst("2.ECG Window Slide In.mp3", {366, 422})  // a cancelled wire has no size and cannot hit
            .parksAt(Place(166, 373).onTall(166, 303))
            .thenRuns(kStopTool2)
            .onArrival(&L::ecgArrived)
            .putsHeldBackAt({260, 180})  // also on the tall phone, where it was made at the origin
            .onLetGo(&L::idleAgain),
        CareTool(&L::thermometer)
            .holding({&L::thermometer_in_use})
            .aimedAt({370, 823})
            .hintedBy(&L::temp_hand)
            .says("check the temprature.mp3")
            .reactsOnce(&Puppet::HurtExpression, &L::tool3_reacted)
            .heldLook(scaled(1))  // still at its rest place
            .marksTrayWhenHeld()
            .heldAs(&L::tool3_pick, &L::tool3_placed)
            .beforePickUp(&L::purgeBeforeVoice)
            .onDrag(&L::thermometerDragged)
            .arrivesSoundFirst("4.Temperature Machine On.mp3", {384, 819})
            .parksAt(Place(474, 765).onTall(490, 820))
            .thenRuns(kStopThermometerSound)
            .thenRuns(kStopTool3)
            .onArrival(&L::thermometerArrived)
            .finishesWithStarsAt({367, 444})
            .finishReaction(&Puppet::HappyExpression)
            .finishTicks()
            .finishBounces()
            .onLetGo(&L::thermometerLetGo),
        // The tube is tested, unseen, under the finger; the needle tip is shown below it and
        // cancels the drag once it has risen to y 250 (tall phone: 160).
        CareTool(&L::needle_panel)
            .holding({&L::needle_in_use})
            .aimedAt({600, 291})
            .hintedBy(&L::needle_hand)
            .lockedWhile(dripDone)
            .reactsOnce(&Puppet::SadExpression, &L::tool4_reacted)
            .heldAs(&L::tool4_pick, &L::tool4_placed)
            .onPickUp(&L::needlePickedUp)
            .lookWhileHeld(kInvisible)
            .showing(&L::needle_tip, Offset(150, -220).onTall(60, -80))
            .within(Range::maxY(250, 160))
            .dragsWith(&L::needleDragged)
            .arrivesSoundFirst("7.Niddle Puncture.mp3", {581, 311})  // the needle goes in
            .parksAt(Place(580, 331).onTall(730, 191))
            .thenRuns(kStopTool4)
            .thenRuns(kStopInjectionSound)
            .onArrival(&L::needleArrived)
            .finishesWithStarsAt({600, 345}, 2)
            .finishReaction(&Puppet::HappyExpression)
            .finishTicks()
            .finishBounces()
            .onLetGo(&L::needleToTray),
        CareTool(&L::mask_panel)
            .holding({&L::mask_in_use})
            .aimedAt({358, 730})
            .hintedBy(&L::mask_hand)
            .says("oh time for oxygen.mp3", 1.3f)
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::tool5_reacted)
            .heldLook(scaled(1))
            .marksTrayWhenHeld()
            .pickedUpAt(Offset(550, -100).onTall(210, -10))
            .heldAs(&L::tool5_pick, &L::tool5_placed)
            .grippedAt(Offset(550, -100).onTall(240, -40))
            .arrivesWith({372, 611}, "9.Mask On face.mp3")
            .parksAt(Place(938, 550).onTall(1008, 630))
            .thenRuns(kStopTool5)
            .thenRuns(kMaskSound)
            .finishesWithStarsAt({383, 393})
            .finishReaction(&Puppet::HappyExpression)
            .finishTicks()
            .finishBounces()
            .onLetGo(&L::idleAgain),
    };
    return rows;
}


CarePhaseDef phase2() {
    CarePhaseDef d;
    d.class_name = "level_2";
    d.screen_name = "Mivolune_level_2";
    d.puppet_place.place = Place(10, -35).onTall(50, -55);
    d.puppet_place.tall_scale = 2.8f;
    d.puppet_place.z = 0;
    d.restart_music = true;
    d.entervocal_needs_level1start = false;
    d.entervocal_voice = "oh i want to see the doctor.mp3";
    d.ambient_field = "ambient_emitter";
    d.completion_check_at_creation = false;
    d.bg_tall = "phase_2_Iphone.png";
    d.bg_tablet = "phase_2_Ipad.png";
    d.bg_tall_adds_i5 = true;
    d.bg_tablet_zeroes_i5 = false;
    d.ready_opacity = kReady;
    d.locked_opacity = kLocked;
    d.lock_covers_popup = true;
    d.hands_shown_by = HandShow::Scale;
    d.hint_move_time = 0.7f;
    d.share_at = {7251365, 754540};
    d.log_sound_flag = false;
    d.popup_at = {75, 422};
    d.popup_z = 0;
    d.panel_bg_callback = true;
    d.thumbs[0] = {"phase_2_Blood_Pressure_Check_Machine.png", {-100, 250}, 0.8f, 0.8f};
    d.thumbs[1] = {"phase_2_ECG_Machine.png", {-100, 100}, 0.8f, 0.8f};
    d.thumbs[2] = {"phase_2_Thermometer.png", {-100, -30}, 0.8f, 0.8f};
    d.thumbs[3] = {"phase_2_Needle_panel.png", {-100, -150}, 1, 1};
    d.thumbs[4] = {"phase_2_Mask_panel.png", {-90, -300}, 0.8f, 0.8f};
    d.tick_i5 = 0;
    d.close_at = {250, 380};
    d.tool_list_open_tall_i5 = kBelow;
    d.view_duration = 0.5f;
    d.view_i5 = kAbove;
    d.ticks_from_globals = false;
    d.home_gated = false;
    d.home_transition = CarePhaseDef::HomeNone;
    d.home_resets_tool_globals = false;
    d.back_fade = 0;
    d.has_level_complete = false;
    d.completlevel_from = -1;
    d.drop_spent_bursts = true;
    return d;
}

// The tools' frame animations, decoded with the scene rather than on the touch that plays one.
const std::vector<std::string> kBulbFrames = {"phase_2_Selected_Fruit_Final_9_0000_Vector-Smart-Object-copy.png",
                                              "phase_2_Selected_Fruit_Final_9_0001_Vector-Smart-Object.png"};
const std::vector<std::string> kMonitorFrames = {"phase_2_M3.png", "phase_2_M4.png", "phase_2_M2.png",
                                                 "phase_2_M1.png"};
const std::vector<std::string> kBottleFrames = {"phase_2_b1.png", "phase_2_b2.png", "phase_2_b3.png",
                                                "phase_2_b4.png", "phase_2_b5.png", "phase_2_b6.png"};

}  // namespace

Scene* level_2::scene() { return sceneWith<level_2>(); }

level_2* level_2::create() { return initOrRelease(new (std::nothrow) level_2()); }

level_2::level_2() : CarePhase(phase2()) {}

// --- creation: the frame has run the opening steps ---

void level_2::buildScene() {
    for (const auto* frames : {&kBulbFrames, &kMonitorFrames, &kBottleFrames, &kReadoutDigits})
        decodeAhead(*frames);
    // The tools' sounds, decoded now rather than on the touch that first plays one.
    Audio::get().preloadEffects({"Select Button.mp3", "oh time for oxygen.mp3", "oh i want to see the doctor.mp3",
                                 "heart beat machine.mp3", "check the temprature.mp3", "check the blood pressure.mp3",
                                 "9.Mask On face.mp3", "8.Glucos Bottle Draining_2.mp3", "8.Glucos Bottle Draining.mp3",
                                 "7.Niddle Puncture.mp3", "5.Temerature Reading In progress.mp3",
                                 "6.Temperature Reading finish.mp3", "4.Temperature Machine On.mp3",
                                 "2.ECG Window Slide In.mp3", "11.Clock.mp3", "10.Oxygen Breath.mp3",
                                 "1.Blood Pressure Pump.mp3"});
    chair = makeSprite("chair", "phase_2_Chair.png", Place(300, 525, kBelow).onTall(340, 525, kBelow), scaled(1), 0);
    placePuppet();
    makeSprites(room());
    makeHands(hands());
    tools();
    makeTools(toolTable());
    buildProgressPanel();
    buildCornerMenu();
    makeCompletionOverlay();
}

void level_2::tools() { makeSprites(toolSprites()); }

void level_2::makeCompletionOverlay() {
    dim_backdrop = MenuItem::create("Background_Black_I_Pad_Size.png", MenuCallback());
    dim_backdrop->setName("dim_backdrop");
    dim_backdrop->setOpacity(150);
    dim_backdrop->setScale(0);
    dim_menu = Menu::create();  // at the window centre
    dim_menu->setName("dim_menu");
    dim_menu->addChild(dim_backdrop);
    addChild(dim_menu, 1000);
    result_board = makeSprite("result_board", "phase_2_Selected_Fruit_Final_9_0002_Layer-2.png", {384, 512}, kScale0,
                              1001);
    result_rays = makeSprite("result_rays", "phase_2_Selected_Fruit_Final_9_0000_02.png", {386, 507}, kScale0, 1002);
}

// --- which tools are in hand ---

// Picked up and not yet put back or finished (a placed tool waiting for its routine
// counts). The needle's tip keeps 254 after its use, so its pick number tells instead.
bool level_2::inHand(int n) const {
    if (n == 4) return tool4_pick == 4;
    const CareTool& t = tool(n);
    return t.number != 0 && t.inUse()->getOpacity() == kInHand;
}

bool level_2::anotherInHand(int n) const {
    for (int other = 1; other <= 5; ++other)
        if (other != n && inHand(other)) return true;
    return false;
}

void level_2::popupBounceFromDesignScale() {
    const float d = design::scale(1);
    popupBounce(1.5f * d, d, d, d, 1.5f * d);
}

// --- touch: the frame has run its tests; touch_point is adjusted ---

// The bulb's squeeze after the cuff's pick-up.
void level_2::toolsTouchBegan() {
    pickUpStep(tool(1));
    bulbBegan();
    for (int n = 2; n <= 5; ++n) pickUpStep(tool(n));
}

// The thermometer aimed, before its drag.
void level_2::toolsTouchMoved() {
    dragStep(tool(1));
    dragStep(tool(2));
    thermometerAimed();
    for (int n = 3; n <= 5; ++n) dragStep(tool(n));
}

// Let go on the tray: the panel button opens again and the tool idles.
void level_2::idleAgain(const CareTool& t) {
    popup_button->setOpacity(def.popup_open_opacity);
    t.inUse()->setOpacity(kIdle);
}

// --- tool 1, blood pressure: the cuff onto the arm, then a squeeze of the bulb ---

bool level_2::bulbTouched() const {
    const Rect bulb = pump_bulb->getBoundingBox();  // in cuff_arm's space
    // The tall phone tests the layer point as it stands, shifted by the bulb's offset.
    if (tall()) return bulb.containsPoint(Vec2(touch_point.x - 20, touch_point.y - 70));
    const std::optional<Vec2> p = cuff_arm->convertToNodeSpace(convertToWorldSpace(touch_point));
    return p && bulb.containsPoint(*p);
}

// The cuff need not be on the arm: a squeeze at its rest place measures too.
void level_2::bulbBegan() {
    if (bp_machine->getOpacity() != kReady || !bulbTouched() || bulb_pressed) return;
    bulb_pressed = true;
    reactOnce(tool2_reacted, &Puppet::SadExpression);
    bulb_hand->setVisible(false);
    playGated("1.Blood Pressure Pump.mp3", true);
    pump_bulb->runAction(frames(kBulbFrames, tall() ? 0.5f : 0.3f, 3));
    after(kStopTool1);
}

void level_2::cuffArrived() {
    bulb_hand->setVisible(true);
    if (tall()) {
        bulb_hand->setPosition(at(790, 400));
    } else {
        bulb_hand->setPosition(at(730, 359, kBelow));
        bob(bulb_hand, at(730, 359, kBelow), at(720, 369, kBelow), 0.5f);
    }
}

void level_2::stoptool1() {
    Audio::get().stopAllEffects();
    if (mom) mom->HappyExpression();
    bulb_pressed = false;
    // A squeeze at the rest place leaves the tray open, so another tool may be in hand by
    // now: then that tool's own steps decide when the tray and the corner menu come back.
    const bool otherInHand = anotherInHand(1);
    if (!otherInHand) cornerRestoreStep();
    playGated("particle 2.mp3");
    starBurst(at(554, 398), 100);
    if (mom) mom->HappyExpression();
    showTick(1);
    if (!otherInHand) popup_button->setOpacity(def.popup_open_opacity);
    popupBounceFromDesignScale();
    if (!otherInHand) unlockAll();
    cuff_arm->setOpacity(kIdle);
    toRest(bp_machine);
    toRest(cuff_arm);
    tool1_placed = false;
    completionCheck();
}

// --- tool 2, ECG: the wire's electrode onto the chest, the monitor slides in ---

// Dragged too far right: back to the tray at once.
void level_2::ecgDragged() {
    const CareTool& t = tool(2);
    if (touch_point.x < t.range.x()) return;
    if (tall()) log("hmmmmmmm.......");
    putBackToTray(t);
    idleAgain(t);
}

void level_2::ecgArrived() {
    design::setScale(ecg_monitor, 1);
    ecg_monitor->runAction(MoveTo::create(1.4f, at(700, 444)));
    // Each use starts the frames afresh instead of adding a second forever-animation.
    ecg_monitor->stopActionByTag(kMonitorFramesTag);
    Action* beat = RepeatForever::create(frames(kMonitorFrames, 1.5f));
    beat->setTag(kMonitorFramesTag);
    ecg_monitor->runAction(beat);
    playGated("heart beat machine.mp3", true);
}

void level_2::stoptool2() {
    if (mom) mom->HappyExpression();
    cornerRestoreStep();
    if (mom) mom->HappyExpression();
    if (issound_on == 1) Audio::get().pauseAllEffects();  // silences the looping heartbeat
    playGated("particle 2.mp3");
    starBurst(at(361, 398), 100);
    showTick(2);
    popup_button->setOpacity(def.popup_open_opacity);
    popupBounceFromDesignScale();
    unlockAll();
    ecg_wire->setOpacity(kIdle);
    toRest(ecg_machine);
    hide(ecg_wire);
    ecg_wire->setPosition(at(260, 180));
    tool2_placed = false;
    // Out of the window to the right; its frames keep running.
    ecg_monitor->runAction(MoveTo::create(1.0f, at(890, 444)));
    completionCheck();
}

// --- tool 3, thermometer: aimed at the forehead, the reading counts up ---

// What no sprite holds goes before the voice line, when one will play.
void level_2::purgeBeforeVoice() {
    if (issound_on == 1 && tap_ready) TextureCache::get().purge();
}

// On every move while it is in hand, also once the reading runs.
void level_2::thermometerAimed() {
    if (thermometer_in_use->getOpacity() == kInHand) popup_button->setOpacity(kLocked);
}

void level_2::thermometerDragged() {
    TextureCache::get().purge();
    design::setScale(temp_indicator, 1);
}

void level_2::thermometerArrived() {
    temp_indicator->setScale(0);
    design::setScale(temp_laser, 1);
    playGated("5.Temerature Reading In progress.mp3", true);
    temp_digits->runAction(frames(kReadoutDigits, 0.3f));  // stays on tFinal.png
    design::setScale(temp_display, 1);
}

void level_2::thermometerLetGo(const CareTool& t) {
    idleAgain(t);
    temp_indicator->setScale(0);
}

void level_2::stoptool3() {
    finish(tool(3));
    if (mom) mom->HappyExpression();  // and once more
    unlockAll();
    hideHand(temp_hand);
    thermometer_in_use->setOpacity(kIdle);
    toRest(thermometer);
    for (Sprite* s : {temp_display, temp_indicator, temp_laser}) s->setScale(0);
    toRest(thermometer_in_use);
    tool3_placed = false;
    completionCheck();  // the effects play on: no stop here
}

// --- tool 4, drip needle: once per scene ---

void level_2::needlePickedUp() {
    showHand(needle_hand);
    needle_tip->setOpacity(kInHand);
    hide(needle_panel);
    show(needle_tip);  // still below the window
}

// The panel back on the tray, the tube off, the tip below the window.
void level_2::needleToTray() {
    cornerRestoreStep();
    popup_button->setOpacity(def.popup_open_opacity);
    needle_panel->setOpacity(kReady);
    hideHand(needle_hand);
    needle_in_use->setOpacity(kIdle);
    toRest(needle_panel);
    hide(needle_in_use);
    needle_tip->setScale(0);
    needle_tip->setPosition(at(603, -125));
    needle_in_use->setPosition(at(503, 188));
    tool4_placed = false;
    tool4_pick = 100;
}

void level_2::needleDragged() {
    const CareTool& t = tool(4);
    lockOthers(t);
    needle_tip->setLocalZOrder(20);
    raiseOthers(t);
    showHand(needle_hand);
    show(needle_tip);

    // Tested on where the tip is before it moves.
    if (needle_tip->getPositionY() < t.range.y()) {
        needle_tip->setPosition(touch_point + t.shown_grip.resolve());
        followFinger(t);  // the tube, unseen, under the finger
    } else {
        // The other tools stay locked until a tool finishes.
        needleToTray();
    }
}

void level_2::needleArrived() {
    needle_tip->setPosition(at(595, -101));
    needle_tip->setScale(0);
    show(needle_in_use);
    drip_done = true;
    glucose_bottle->runAction(frames(kBottleFrames, 1.0f));  // stays on phase_2_b6.png
    playGated("8.Glucos Bottle Draining_2.mp3", true);
}

void level_2::stopinjectionsound() {
    if (issound_on != 1) return;
    Audio::get().stopAllEffects();
    Audio::get().playEffect("8.Glucos Bottle Draining.mp3");
}

void level_2::stoptool4() {
    finish(tool(4));
    if (mom) mom->HappyExpression();
    unlockAll();  // the needle stays locked: the drip has run
    toRest(needle_panel);
    hideHand(needle_hand);
    needle_in_use->setOpacity(kIdle);
    hide(needle_in_use);
    needle_in_use->setPosition(at(503, 188));
    tool4_placed = false;
    tool4_pick = 100;
    completionCheck();
}

// --- tool 5, oxygen mask ---

void level_2::masksound() { Audio::get().playEffect("10.Oxygen Breath.mp3"); }  // whatever issound_on says

void level_2::stoptool5() {
    finish(tool(5));
    if (mom) mom->HappyExpression();
    unlockAll();
    mask_in_use->setOpacity(kIdle);
    toRest(mask_panel);
    toRest(mask_in_use);
    tool5_placed = false;
    completionCheck();
}

// --- completion and the hand-over to phase 3 ---

void level_2::completionStep(float) {
    // Two routines pending when the fifth tick shows both end in this check: one
    // countdown is enough (a second would add another clock loop and double the rays).
    if (timer_emitter) return;
    playGated("particle 2.mp3");
    complete_emitter = ParticleSystem::create("screen_Complete.plist");
    complete_emitter->setName("complete_emitter");
    addChild(complete_emitter);
    design::setStretch(dim_backdrop, 1, tall() ? 1.2f : 1);  // the darkening covers the window
    design::setScale(result_rays, 1);
    result_rays->runAction(RepeatForever::create(RotateBy::create(5.0f, 360)));
    design::setScale(result_board, 1);
    timer_emitter = ParticleSystem::create("timer_particle.plist");
    timer_emitter->setName("timer_emitter");
    timer_emitter->setPosition(at(384, 512));
    addChild(timer_emitter, 50000);
    after(kLevel3);
    decodeAhead(navigation::level3Ahead());  // phase 3 comes with no fade
    playGated("11.Clock.mp3", true);
    setTouchEnabled(false);
}

void level_2::level3() {
    Audio::get().stopAllEffects();
    Director::get().replaceScene(navigation::level3());  // at once; phase 3 starts fresh
}
