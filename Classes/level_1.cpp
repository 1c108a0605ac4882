/*
 * Lays out a care scene from tables of sprites, hint hands and tools, and supplies the tool steps
 * that the shared CarePhase frame does not. buildScene() creates the sprites before it hands over
 * toolTable(); after that, touches run through the pick-up and let-go steps, and the rows call
 * hooks here for pick-up, drag and arrival. Stethoscope and scanner end in a timed routine in this
 * scene, while syringe and probe replace the scene with a magnifier. Syringe and gel need another
 * touch after arrival, on a zone that has no size until then. Member fields start afresh on each
 * build, so lasting progress sits in globals.
 */
#include "level_1.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "Navigation.h"
#include "PuppetRig.h"
#include "mom_character.h"

using namespace eng;

namespace {

using L = level_1;
#define F(f) CARE_FIELD(level_1, f)

// Applied to popup_button while a tool is at work, and to the gel bottle and probe as the mark of
// a tool that cannot be taken. It must differ from def.ready_opacity, because the touch steps
// compare against that value.
constexpr int kDimmed = 150;

float W() { return Director::get().getWinSize().width; }
float H() { return Director::get().getWinSize().height; }
// --- the tray (tools()), in creation order; these are also the rest poses ---
const std::vector<SpriteRow<L>>& traySprites() {
    // Built on the first call and kept until the program ends, so references to the rows stay
    // valid however often the scene is rebuilt. The barrel row has to stay, since tools() hangs
    // the five syringe parts on that sprite.
    static const std::vector<SpriteRow<L>> rows = {
        {F(stethoscope), "phase_1_Stethoscop.png", {90, 180, kBelow}, scaled(1), 15},
        {F(stethoscope_use), "phase_1_Stethoscope_use.png", {164, 171, kBelow}, kHidden, 15},
        {F(syringe), "Injection.png", {255, 180, kBelow}, scaled(1), 15},
        {F(barrel), "phase_1_Glass.png", Place(260, 225, kBelow).onTall(276, 225, kBelow), kHidden, 15},
        {F(gel_bottle), "phase_1_Cream_Bottle.png", {401, 180, kBelow}, scaled(1), 2},
        {F(gel_bottle_use), "phase_1_Cream_Bottle_use.png", {401, 215, kBelow}, kHidden, 2},
        {F(probe), "phase_1_Bionuclear.png", {585, 168, kBelow}, scaled(1), 2},
        {F(probe_use), "phase_1_Bionuclear_use.png", {625, 135, kBelow}, kHidden, 2},
        {F(scanner), "phase_1_Scanner.png", {700, 175, kBelow}, stretched(1.2f, 1.2f), 15},
        {F(scanner_use), "phase_1_Scanner_use.png", {750, 150, kBelow}, kHidden, 15},
    };
    return rows;
}

// --- the displays and the blood tray, hidden until a tool shows them ---
const std::vector<SpriteRow<L>>& displays() {
    static const std::vector<SpriteRow<L>> rows = {
        {F(heart_display), "h1.png", {700, 505, kBelow}, kHidden},
        {F(blood_tray), "phase_1_Blue_Tray-copy.png", {402, 212, kBelow}, kHidden, 3},
        {F(blood_drop), "phase_1_bld_anim1.png", {410, 215, kBelow}, kHidden, 4},
        {F(ecg_monitor), "phase_1_moni_1.png", {700, 365, kBelow}, kHidden},
    };
    return rows;
}

// --- hint hands, hidden until their tool needs them ---
const std::vector<HandRow<L>>& hands() {
    static const std::vector<HandRow<L>> rows = {
        {F(hand_steth), {586, 429, kBelow}, {566, 410, kBelow}, kNoZ, kInvisible},
        {F(hand_plunger), {271, 353, kBelow}, {265, 353, kBelow}, kNoZ, kInvisible},
        {F(hand_arm), {340, 350, kBelow}, {353, 350, kBelow}, kNoZ, kInvisible},
        {F(hand_belly), {505, 249, kBelow}, {540, 249, kBelow}, 50, kInvisible},
        {F(hand_scanner), {455, 361, kBelow}, {447, 369, kBelow}, 19, kInvisible},
    };
    return rows;
}

// Made by buildScene and tools(), and named in ahead() too.
constexpr const char* kChair = "phase_1_Chair.png";
constexpr const char* kTray = "phase_1_Tray.png";
// The three gel frames are numbered backwards: the animation in gelSqueezed() runs Unspread,
// HalfSpread, Spread, which is 0002, 0001, 0000 in the file names.
constexpr const char* kGelSpread = "phase_1_Selected_Fruit_Final_9_0000_Tube_Ani_3.png";
constexpr const char* kGelUnspread = "phase_1_Selected_Fruit_Final_9_0002_Tube_ani_1.png";
constexpr const char* kGelHalfSpread = "phase_1_Selected_Fruit_Final_9_0001_Tube_ani_2.png";
constexpr const char* kSyringeParts[] = {"phase_1_Handle.png", "phase_1_Needle.png", "phase_1_number.png",
                                         "phase_1_Top.png", "phase_1_Water.png"};
// The later frames of the tools' animations.
const std::vector<std::string> kLaterFrames = {
    "h2.png", "h3.png", "h4.png", "h5.png", "h6.png", "h7.png", "phase_1_bld_anim2.png", "phase_1_bld_anim3.png",
    kGelHalfSpread, kGelSpread, "phase_1_moni_2.png", "phase_1_moni_3.png",
    "phase_1_moni_4.png"};

// --- timed routines ---
const Timed<L> kStopTool1{"stoptool1", 2.4f, &L::stoptool1};
// The syringe's chain, counted from the touch on the arm: injectionanimation() at 1.0 s starts
// both other timers, so bloodanimation() follows at 1.5 s and bloodscreen() leaves for the
// magnifier at 3.0 s. Changing this delay shifts the whole chain.
const Timed<L> kInjectionAnimation{"injectionanimation", 1.0f, &L::injectionanimation};
const Timed<L> kBloodScreen{"bloodscreen", 2.0f, &L::bloodscreen};
const Timed<L> kBloodAnimation{"bloodanimation", 0.5f, &L::bloodanimation};
const Timed<L> kTubeParticle{"tubecompletionparticle", 1.7f, &L::tubecompletionparticle};
const Timed<L> kStopTool5{"stoptool5", 4.0f, &L::stoptool5};
const Timed<L> kInjectionParticle{"injectioncompletionparticle", 1.8f, &L::injectioncompletionparticle};
const Timed<L> kSonographyParticle{"sonographycompleteparticle", 0, &L::sonographycompleteparticle};

// --- the five tools, in tray order ---
bool syringeSpent(const L&) { return injectionused; }
bool gelOnBelly(const L& l) { return l.gel_applied == 1; }   // the bottle is spent while it is there
bool noGelYet(const L& l) { return l.gel_applied != 1; }     // the probe needs gel on the belly

// A row's place is its tool number, counted from 1: the hooks ask for tool(1) to get the
// stethoscope's range and tool(4) to get the probe's. Moving a row would give the hooks another
// tool's limits, and would also upset the order in toolsTouchBegan() and the numbers passed to
// showTick(). The two-value limits hold the default display first and the tall phone second, so
// maxX(550, 230) means 550 and 230.
const std::vector<CareTool>& toolTable() {
    static const std::vector<CareTool> rows = {
        CareTool(&L::stethoscope)
            .holding({&L::stethoscope_use})
            .aimedAt({459, 470, 0.1f, 0.1f})
            .hintedBy(&L::hand_steth)
            .says("check my heart beats.mp3")
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::steth_once)
            .heldAs(&L::steth_state, &L::steth_done)
            .onPickUp(&L::stethPickedUp)
            .grippedAt(Offset(-280, 0).onTall(-100, 0))
            .within(Range::maxX(550, 230))
            .layering({&L::syringe, &L::gel_bottle, &L::scanner})
            .onDrag(&L::stethDragged)
            .arrivesSoundFirst("heart beat machine.mp3", {459, 470}, true)
            .thenRuns(kStopTool1)
            .onArrival(&L::stethArrived)
            .finishReaction(&Puppet::HappyExpression)
            .finishSilences()  // the heartbeat
            .finishesWithStarsAt({459, 470}, 1, kNoZ)
            .putBackLeaves(100)
            .onLetGo(&L::readyPanel),
        CareTool(&L::syringe)
            .holding({&L::barrel})
            .aimedAt({255, 310, 5, 5})
            .hintedBy(&L::hand_arm)
            .lockedWhile(syringeSpent)
            .reactsOnce(&Puppet::HurtExpression, &L::syringe_once)
            .keepsCornerMenu()
            .heldAs(&L::syringe_state, &L::syringe_done)
            .layering({&L::stethoscope, &L::gel_bottle, &L::scanner})
            .onDrag(&L::cornerHideStep)
            .arrivesSoundFirst("ahha injection i hate then.mp3", {253, 378})
            .parksAt(Place(163, 471).onTall(140, 350))
            .onArrival(&L::syringeArrived),
        CareTool(&L::gel_bottle)
            .holding({&L::gel_bottle_use})
            .aimedAt({361, 398, 0.1f, 0.1f})
            .hintedBy(&L::hand_belly)
            .lockedWhile(gelOnBelly)
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::gel_once)
            .heldAs(&L::gel_state, &L::gel_done)
            .onPickUp(&L::gelPickedUp)
            .layering({&L::syringe, &L::stethoscope, &L::scanner})
            .arrivesSoundFirst("apply the gel.mp3", {361, 398})
            .parksAt({395, 415, kBelow})
            .onArrival(&L::gelArrived)
            .putsHeldBackAt({435, 215, kBelow})
            .putBackLeaves(500),
        CareTool(&L::probe)
            .holding({&L::probe_use})
            .aimedAt({359, 315, 1, 1})
            .hintedBy(&L::hand_belly)
            .lockedWhile(noGelYet)
            .says("time for sonography.mp3")
            .reactsOnce(&Puppet::SkewExpression, &L::probe_once)
            .heldAs(&L::probe_state, &L::probe_done)
            .onPickUp(&L::probePickedUp)
            .grippedAt(Offset(-40, -100).onTall(0, -100))
            .within(Range::maxY(450))
            .layering({&L::syringe, &L::stethoscope, &L::scanner})
            .onDrag(&L::probeDragged)
            .arrivesWith({359, 315})
            .keepsHandOnArrival()  // the magnifier takes over
            .onArrival(&L::probeArrived)
            .putBackLeaves(500),
        CareTool(&L::scanner)
            .holding({&L::scanner_use})
            .aimedAt({519, 100, 1, 1})
            .hintedBy(&L::hand_scanner)
            .heldAs(&L::scanner_state, &L::scanner_done)
            .onPickUp(&L::scannerPickedUp)
            .layersNothing()  // its hand and itself go over the others by their own z
            .grippedAt(Offset(100, -200).onTall(30, -100))
            .within(Range::maxY(600))
            .onDrag(&L::scannerDragged)
            .arrivesSoundFirst("9.ECG Beep.mp3", {413, 426}, true)
            .thenRuns(kStopTool5)
            .onArrival(&L::scannerArrived)
            .finishesWithStarsAt({413, 315})
            .finishReaction(&Puppet::HappyExpression)
            .putBackLeaves(500),
    };
    return rows;
}

}  // namespace

Scene* level_1::scene() { return sceneWith<level_1>(); }

level_1* level_1::create() { return initOrRelease(new (std::nothrow) level_1()); }

// This phase runs on the defaults of CarePhaseDef, where level_2 overrides them field by field. A
// changed default therefore changes this scene. frame() passes the same default definition, and
// the two must agree for the list to match what is built.
level_1::level_1() : CarePhase(CarePhaseDef{}) {}

navigation::Ahead level_1::frame() { return builtByEvery(CarePhaseDef{}); }

// Gathers the frame's own files, the images made by name, the later animation frames, the images
// of both sprite tables and the mother's. A new row in traySprites() or displays() is included by
// itself, but an image that buildScene() or tools() creates by name must also be added here.
navigation::Ahead level_1::ahead() {
    navigation::Ahead a = frame();
    std::vector<std::string>& files = a.images;
    files.insert(files.end(), {kChair, kTray, kGelUnspread});
    files.insert(files.end(), std::begin(kSyringeParts), std::end(kSyringeParts));
    files.insert(files.end(), kLaterFrames.begin(), kLaterFrames.end());
    for (const auto* rows : {&traySprites(), &displays()})
        for (const SpriteRow<L>& row : *rows) files.push_back(row.image);
    const std::vector<std::string> mom = puppet_rig::momImages();
    files.insert(files.end(), mom.begin(), mom.end());
    return a;
}

// --- creation ---

void level_1::main_background() {
    CarePhase::main_background();
    log("isiphone5 = %d", isIphone5);
}

void level_1::buildScene() {
    idle_emitter = ambient_emitter;
    // gel_applied is a member and is 0 in each new scene, while jeltoolused is a global. It is
    // restored before the tools are made and unlocked, because gelOnBelly() and noGelYet() read
    // it: with 1 the bottle is locked and the probe is free.
    if (jeltoolused) gel_applied = 1;
    if (gel_applied) decodeAhead(navigation::zoomView2Ahead());  // the probe is free from the start

    // Among siblings of equal z the later one is drawn on top, so the order chair, mother, tray,
    // tools is also the order from back to front.
    chair = makeSprite("chair", kChair, {350, 525, kBelow});
    placePuppet();
    tray = makeSprite("tray", kTray, {385, 145, kBelow});
    tools();

    arm_zone = makeHitZone("arm_zone", at(165, 474, kBelow));
    arm_zone->setRotation(30);
    tube_zone = makeHitZone("tube_zone", at(396, 414, kBelow));
    makeHands(hands());
    makeSprites(displays());
    // The later frames of the tools' animations, decoded now rather than when they play.
    const TextureRefs frames = TextureCache::get().preload(kLaterFrames);
    // frames is a local, so its references are copied into the member to keep these textures held
    // after this function returns.
    decoded_ahead.insert(decoded_ahead.end(), frames.begin(), frames.end());
    Audio::get().preloadEffects({"check my heart beats.mp3", "Select Button.mp3", "heart beat machine.mp3",
                                 "3.Injection Blood Out.mp3", "ahha injection i hate then.mp3", "2.Injection Blood In.mp3",
                                 "5.Tube Squeeze.mp3", "apply the gel.mp3", "time for sonography.mp3", "9.ECG Beep.mp3"});
    // Without a mother belly_gel stays null, which is why gelSqueezed() tests it before use.
    if (mom) {
        // A child of the mother's body_layer, so it moves with her body. When the gel was applied
        // before this build, it starts on the last frame and visible, so the spreading is not
        // played again; otherwise it waits, invisible, on the first frame.
        belly_gel = makeSprite("belly_gel",
                               jeltoolused ? kGelSpread : kGelUnspread,
                               {390, 310, kBelow}, scaled(1), 100, kOpacityAsMade, mom->body_layer);
        belly_gel->setVisible(jeltoolused);
    }

    // The rows refer to sprite and hand fields, so this follows tools(), makeHands() and
    // makeSprites(), which fill them. unlockAll() comes after it because it works on the tools
    // made here.
    makeTools(toolTable());
    unlockAll();  // the idle opacities are also the ones the tray starts with
    buildProgressPanel();
    buildCornerMenu();
}

void level_1::tools() {
    // Has to run first: it creates barrel, the parent that the lambda below adds each part to.
    makeSprites(traySprites());
    // The syringe's parts sit in the barrel's own coordinates: raw points on the default
    // display, design points (some at twice the design scale) on the tall phone.
    auto part = [&](const char* name, const char* image, Vec2 at, Vec2 tallAt, float tallScale, int z) {
        Sprite* s = Sprite::create(image);
        s->setName(name);
        if (tall()) {
            s->setPosition(design::pos(tallAt));
            // A tallScale of 0 leaves the image at its own scale, as for the cap and the blood
            // fill; the other three parts pass 2.
            if (tallScale > 0) design::setScale(s, tallScale);
        } else {
            s->setPosition(at);
        }
        // Inside the barrel the cap and blood fill at z 1 lie under the needle and scale at z 2.
        // The plunger passes kNoZ and takes the default order of addChild().
        if (z == kNoZ)
            barrel->addChild(s);
        else
            barrel->addChild(s, z);
        return s;
    };
    plunger = part("plunger", kSyringeParts[0], {23, -5}, {55, -10}, 2, kNoZ);
    needle = part("needle", kSyringeParts[1], {23, 130}, {53, 270}, 2, 2);
    syringe_scale = part("syringe_scale", kSyringeParts[2], {23, 60}, {53, 120}, 2, 2);
    cap = part("cap", kSyringeParts[3], {23, 13}, {53, 38}, 0, 1);
    blood_fill = part("blood_fill", kSyringeParts[4], {23, 60}, {53, 120}, 0, 1);
    log("jemtoolused = %d ", jeltoolused ? 1 : 0);
}

void level_1::afterCreation() {
    // Both flags are globals, so a burst that became due while another scene was running is still
    // owed when this one is built. Each is tested on its own, so one entry can schedule both.
    log("injection_complete = %d", injection_complete ? 1 : 0);
    if (injection_complete) after(kInjectionParticle);
    if (sonography_complete) after(kSonographyParticle);
}

void level_1::injectioncompletionparticle() {
    log("done....");
    playGated("particle 2.mp3");
    starBurst(at(255, 378), 100);
    // Cleared when the burst plays and not when it is scheduled: if the scene is left before the
    // 1.8 s are up, the flag is still set and the next entry schedules the burst again.
    injection_complete = false;
}

void level_1::sonographycompleteparticle() {
    sonography_complete = false;
    log("done....");
    playGated("particle 2.mp3");
    starBurst(at(359, 315), 100);
}

// Only the horizontal stretches follow the window width: at W = 768 they are 1.5 and 1, at W =
// 1536 they are 3 and 2. The caller chooses the vertical values s1 and s3 and the even scale s2
// between them.
void level_1::progressWobble(float s1, float s2, float s3) { popupBounce(1.5f * W() / 768, s1, s2, W() / 768, s3); }

// --- touch: the frame has run its tests; touch_point is adjusted ---

// The syringe's parts and the gel's squeeze, each after its tool's pick-up.
void level_1::toolsTouchBegan() {
    pickUpStep(tool(1));
    pickUpStep(tool(2));
    // Runs after the syringe's pick-up, so if that has put the barrel under the finger, the same
    // touch already counts as grabbing it.
    syringePartsTouched();
    pickUpStep(tool(3));
    gelSqueezed();
    pickUpStep(tool(4));
    pickUpStep(tool(5));
}

// The syringe's let-go is its own.
void level_1::toolsTouchEnded() {
    letGoStep(tool(1));
    // Stands in for letGoStep(tool(2)), because a barrel that was grabbed must stay where it is
    // dropped and not return to the tray.
    syringeLetGo();
    for (int n = 3; n <= 5; ++n) letGoStep(tool(n));
}

void level_1::readyPanel() { popup_button->setOpacity(def.ready_opacity); }

// --- tool 1, stethoscope ---

void level_1::stethPickedUp() {
    // Taking another tool marks the syringe as put down: a held syringe carries 2, and 200 is
    // outside the held values 1 to 5. The pick-up hooks of the gel, probe and scanner do the same.
    syringe_state = 200;
    followFinger(tool(1));
}

void level_1::stethDragged() {
    const CareTool& t = tool(1);
    // Past x 550 (230 on the tall phone) the stethoscope goes back to the tray in the middle of
    // the drag, without waiting for the finger to lift.
    if (touch_point.x > t.range.x()) putBackToTray(t);
}

void level_1::stethArrived() {
    tool1used = 1;
    popup_button->setOpacity(kDimmed);
    stethoscope_use->setPosition(tall() ? Vec2(at(403, 372).x - 90, at(403, 372).y) : at(203, 372));
    show(heart_display);
    // The closing Hide takes the display away by itself; stoptool1() does nothing about it.
    heart_display->runAction(Sequence::create(
        {frames({"h1.png", "h2.png", "h3.png", "h4.png", "h5.png", "h6.png", "h7.png"}, 0.3f), Hide::create()}));
    showTick(1);
}

void level_1::stoptool1() {
    finish(tool(1));
    unlockAll();
    // The 280 matches the grip offset in the stethoscope's row and is taken off after the scaling
    // to the window. At W = 768 the sprite first goes to x 403 - 280 = 123, then slides to 164 -
    // 280 = -116 and hides, 0.7 s in all. The tall phone goes straight to its tray position.
    if (!tall()) {
        stethoscope_use->runAction(Sequence::create(
            {MoveTo::create(0.1f, Vec2(403 * W() / 768 - 280, at(0, 312).y)), DelayTime::create(0.1f),
             MoveTo::create(0.5f, Vec2(164 * W() / 768 - 280, at(0, 171).y)), Hide::create()}));
    } else {
        stethoscope_use->runAction(Sequence::create(
            {DelayTime::create(0.1f), MoveTo::create(0.5f, at(-115, 100, kBelow)), Hide::create()}));
    }
    stethoscope->runAction(Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.1f, at(90, 190, kBelow)),
                                             ScaleTo::create(0.5f, design::scale(1)), Show::create()}));
    progressWobble(design::scale(1), design::scale(1), 1.5f * H() / 1024);
    popup_button->setOpacity(def.ready_opacity);
    completionCheck();
}

// --- tool 2, syringe ---

void level_1::syringePartsTouched() {
    // The tray sprite's opacity tells whether the syringe may be used, even while that sprite is
    // hidden and the barrel stands in for it. When the syringe is locked, touches on the barrel
    // and on the arm are both ignored.
    if (syringe->getOpacity() != def.ready_opacity) return;
    if (inside(barrel, touch_point)) {
        // Nothing sets this back to 0, so from the first grab until the scene is rebuilt
        // syringeLetGo() leaves the barrel where it is dropped.
        barrel_grabbed = 1;
        syringe_state = 2;
        // A barrel parked at the arm has syringe_done set, which makes drags of it ignored;
        // clearing it lets the barrel be moved again.
        syringe_done = false;
    }
    // The zone has a size (and so can be touched) only while the needle is in the arm.
    if (inside(arm_zone, touch_point)) {
        // Stays off: the blood sample hands over to the magnifier 3 s from now.
        setTouchEnabled(false);
        // Read by syringeLetGo(): once the blood is being drawn, lifting the finger no longer
        // unlocks the other tools.
        plunger_pulled = 1;
        hand_plunger->setVisible(false);
        playGated("3.Injection Blood Out.mp3");
        // The pull lasts 1.0 s, the delay of kInjectionAnimation, so it is over when
        // injectionanimation() runs. On the default display the plunger goes from y -5 to -35 and
        // is then pushed back to -5; on the tall phone it goes from -10 to -50 and stays there.
        plunger->runAction(MoveBy::create(1.0f, tall() ? Vec2(0, -40) : Vec2(0, -30)));
        after(kInjectionAnimation);
    }
}

void level_1::syringeArrived() {
    if (mom) {
        mom_character* m = mom;
        // Has to come before schedule(), or it would drop the new SadExpression timer as well. The
        // timer sits on the mother herself and captures only her pointer, so it does not depend on
        // this scene object.
        m->unscheduleAll();
        m->schedule("SadExpression", 1.0f, [m] { m->SadExpression(); });
    }
    hand_plunger->setVisible(true);
    popup_button->setOpacity(kDimmed);
    barrel->setRotation(120);
    syringe->setScale(0);
    // Gives the zone its size, so the next touch on the arm starts the draw in
    // syringePartsTouched().
    design::setStretch(arm_zone, 0.8f, 0.3f);
    // Above blood_tray at z 3, which injectionanimation() shows under the barrel later.
    barrel->setLocalZOrder(4);
}

void level_1::syringeLetGo() {
    if (inside(syringe, touch_point)) syringe_state = 100;
    // A syringe that reached the arm and was not grabbed again still has syringe_done set and
    // stays parked there. A finger lifted away from the barrel changes nothing further either.
    if (syringe_done || !inside(barrel, touch_point)) return;
    cornerRestoreStep();
    syringe_done = false;
    syringe_state = 100;
    if (plunger_pulled == 0) unlockAll();
    hideHand(hand_arm);
    if (barrel_grabbed == 1) {
        // Once the barrel itself was taken, it stays where it was let go.
        show(barrel);
        hide(syringe);
    } else {
        putBack(tool(2));
        // Undoes the 120 degrees that syringeArrived() gave the barrel, so the next pick-up starts
        // upright and from its rest place.
        barrel->setRotation(0);
        barrel->setPosition(at(260, 225));
    }
}

void level_1::injectionanimation() {
    playGated("2.Injection Blood In.mp3");
    progressWobble(design::scale(1), design::scale(1), design::scale(1) * 1.5f);
    if (!tall()) plunger->runAction(MoveBy::create(1.0f, Vec2(0, 30)));
    // The blood tray opens at (402, 212), over the gel bottle at (401, 180); the negative z puts
    // the bottle behind it.
    gel_bottle->setLocalZOrder(-1);
    popup_button->setOpacity(def.ready_opacity);
    // A global, because the tick shown next disappears with the scene 2 s later.
    tool2used = 1;
    showTick(2);
    after(kBloodScreen);
    decodeAhead(navigation::zoomView1Ahead());  // the magnifier comes with no fade
    after(kBloodAnimation);
    barrel->runAction(MoveTo::create(0.2f, tall() ? at(257, 177) : at(277, 277)));
    show(blood_tray);
}

void level_1::bloodanimation() {
    show(blood_drop);
    blood_drop->runAction(
        frames({"phase_1_bld_anim1.png", "phase_1_bld_anim2.png", "phase_1_bld_anim3.png"}, 0.5f));
}

void level_1::bloodscreen() { Director::get().replaceScene(navigation::zoomView1()); }

// --- tool 3, gel bottle ---

void level_1::gelPickedUp() {
    syringe_state = 200;
    followFinger(tool(3));
}

void level_1::gelSqueezed() {
    // Also what refuses a second squeeze: tube_zone keeps its size afterwards, but the bottle is
    // left at 150 below and no longer passes this test.
    if (gel_bottle->getOpacity() != def.ready_opacity) return;
    // The zone has a size (and so can be touched) only once the bottle is on the belly.
    if (inside(tube_zone, touch_point)) {
        // The global outlives the scene and lets buildScene() restore the gel; gel_applied, set
        // further down, is this scene's copy, which the tool locks read.
        jeltoolused = true;
        gel_state = 100;
        tool3used = 1;
        playGated("5.Tube Squeeze.mp3");
        progressWobble(H() / 1024, design::scale(1), 1.5f * H() / 1024);
        popup_button->setOpacity(def.ready_opacity);
        showTick(3);
        probe->setOpacity(kDimmed);
        gel_done = false;
        // Must be set before unlockAll() below, which depends on the locks: from here gelOnBelly()
        // keeps the bottle locked and noGelYet() no longer holds the probe.
        gel_applied = 1;
        decodeAhead(navigation::zoomView2Ahead());  // the probe is free now; its magnifier comes with no fade
        if (belly_gel) {
            show(belly_gel);
            belly_gel->runAction(frames({kGelUnspread, kGelHalfSpread, kGelSpread}, 0.5f));
        }
        unlockAll();
        cornerRestoreStep();
        toRest(gel_bottle);
        // Follows toRest(), so the bottle is back in its tray place but ends up dimmed as spent.
        gel_bottle->setOpacity(kDimmed);
        toRest(gel_bottle_use);
        // The same place as putsHeldBackAt() in the bottle's row, and not the (401, 215) it was
        // created at, so a used bottle and a cancelled one end in the same spot.
        gel_bottle_use->setPosition(at(435, 215, kBelow));
        after(kTubeParticle);
        showTick(3);
    }
}

void level_1::gelArrived() {
    popup_button->setOpacity(kDimmed);
    log("ceallenrsg..");
    hide(gel_bottle);
    // Arrival only parks the bottle. Giving the zone its size here means that the gel comes out on
    // a further touch, handled by gelSqueezed().
    design::setStretch(tube_zone, 0.3f, 0.9f);
}

void level_1::tubecompletionparticle() {
    playGated("particle 2.mp3");
    starBurst(at(361, 398));
}

// --- tool 4, probe ---

void level_1::probePickedUp() {
    syringe_state = 200;
    hide(probe);
    show(probe_use, 0.6f);
    const Vec2 t = touch_point;
    // Set here and not through followFinger(), with offsets in raw points: on the default display
    // a touch at (585, 168) puts the probe at (545, 68). The tall phone keeps x and goes 50 down,
    // which is half the vertical grip used while dragging.
    probe_use->setPosition(tall() ? Vec2(t.x, t.y - 50) : Vec2(t.x - 40, t.y - 100));
}

void level_1::probeDragged() {
    const CareTool& t = tool(4);
    // The probe's row does not list the gel bottle among the tools it layers, so its order is set
    // here, with the hint hand one step above it.
    gel_bottle->setLocalZOrder(18);
    hand_belly->setLocalZOrder(19);

    // Back on the tray, but still held: the next move picks it up again.
    if (touch_point.y > t.range.y()) {
        cornerRestoreStep();
        unlockAll();
        hideHand(hand_belly);
        show(probe);
        hide(probe_use);
    }
}

void level_1::probeArrived() {
    popup_button->setOpacity(kDimmed);
    showTick(4);
    // Stored before the scene is replaced, since the tick shown above goes away with it. The probe
    // has no finishing routine here: the magnifier takes over at once.
    tool4used = 1;
    Director::get().replaceScene(navigation::zoomView2());
}

// --- tool 5, scanner ---

void level_1::scannerPickedUp() {
    syringe_state = 200;
    log("done.....");
    hide(scanner);
    show(scanner_use);
    const Vec2 t = touch_point;
    // On the tall phone the offset equals the grip in the row, so the scanner does not jump at the
    // first move. The default display starts it at a fixed place, wherever the tray sprite was
    // touched.
    scanner_use->setPosition(tall() ? Vec2(t.x + 30, t.y - 100) : at(757, 0));
}

void level_1::scannerDragged() {
    const CareTool& t = tool(5);
    // The row says layersNothing(), so the order is set by hand on each move: the hint hand at 20
    // and the scanner over it at 21.
    hand_scanner->setLocalZOrder(20);
    scanner_use->setLocalZOrder(21);

    if (touch_point.y > t.range.y()) {
        putBackToTray(t);
        hideHand(hand_belly);
    }
}

void level_1::scannerArrived() {
    tool5used = 1;
    popup_button->setOpacity(kDimmed);
    showTick(5);
    // At W = 768 this is x 519 - 20 = 499. The 20 is taken off after the scaling, both here and in
    // the slide back to 750 - 20 = 730.
    const Vec2 there(519 * W() / 768 - 20, at(0, 150).y);
    scanner_use->setPosition(there);
    show(ecg_monitor);
    ecg_monitor->runAction(Sequence::create(
        {frames({"phase_1_moni_1.png", "phase_1_moni_2.png", "phase_1_moni_3.png", "phase_1_moni_4.png"}, 1.0f),
         Hide::create()}));
    // Takes 0.1 + 4.0 + 0.5 = 4.6 s. stoptool5() runs 4.0 s after arrival, so the scanner is still
    // in place then and slides away just afterwards.
    scanner_use->runAction(Sequence::create({MoveTo::create(0.1f, there), DelayTime::create(4.0f),
                                             MoveTo::create(0.5f, Vec2(750 * W() / 768 - 20, there.y)),
                                             Hide::create()}));
}

void level_1::stoptool5() {
    finish(tool(5));
    // Ends the ECG beep started on arrival. It has to come before the burst sound, which it would
    // otherwise cut off too.
    stopEffectsGated();
    playGated("particle 2.mp3");
    scanner->runAction(Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.1f, at(700, 175, kBelow)),
                                         ScaleTo::create(0.5f, design::scale(1.2f)), Show::create()}));
    scanner_done = false;
    // The same value that putBackLeaves(500) gives a cancelled scanner. Together with the cleared
    // scanner_done it leaves the tool ready to be used again.
    scanner_state = 500;
    unlockAll();
    progressWobble(H() / 1024, 1.0f, 1.5f * H() / 1024);
    popup_button->setOpacity(def.ready_opacity);
    // Tools may be finished in different orders, so stoptool1() and this routine both end with the
    // check, after their tool has been counted.
    completionCheck();
}
