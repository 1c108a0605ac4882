#include "level_3.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "PuppetRig.h"
#include "baby_character.h"

using namespace eng;

namespace {

using L = level_3;
#define F(f) CARE_FIELD(level_3, f)

// What a tool's opacity shows.
constexpr int kNext = 255;       // the tool to use now, pulsing
constexpr int kInHand = 254;     // also: popup_button while the panel may open
constexpr int kIdlePiece = 245;  // an in-use piece on the tray
constexpr int kNotNow = 150;     // not yet, or no longer

constexpr float kPulseHigh = 1.1f;  // the design scale a pulsing tool grows to

// Hidden at creation like the row's look, whichever it is.
constexpr Look unseen(Look l) {
    l.at.visible = false;
    l.tall.visible = false;
    return l;
}

// --- tools(), in creation order, with the parent each hangs on; these are also the rest
// poses of the put-backs ---
const std::vector<SpriteRow<L>>& traySprites() {
    static const std::vector<SpriteRow<L>> rows = {
        {F(clamp1), "phase_3_Plincer_1.png", {90, 190}, scaled(1), 2, kNext},
        {F(clamp1_top), "phase_3_pl1_Top.png", {75, 200}, kHidden, 2, kIdlePiece},
        {F(clamp1_bottom), "phase_3_plucker_Bottom.png", {75, 200}, kHidden, 2, kIdlePiece},
        {F(clamp2), "phase_3_Plincer_2.png", {250, 190}, scaled(1), 2, kNotNow},
        {F(clamp2_top), "phase_3_pl_Top.png", {250, 190}, kHidden, 2, kIdlePiece},
        {F(clamp2_bottom), "phase_3_plucker2_Bottom.png", {250, 190}, kHidden, 2, kIdlePiece},
        {F(scissors), "phase_3_Scissor.png", {420, 190}, scaled(1), 2, kNotNow},
        {F(scissors_bottom), "phase_3_ct_Bottom.png", {420, 190}, kHidden, 2, kIdlePiece},
        {F(scissors_top), "phase_3_ct_Top.png", {420, 190}, kHidden, 2, kIdlePiece},
        {F(bandaid), "phase_3_phase_3_Bain_Aid.png", {540, 180}, scaled(1), 3, kNotNow},
        {F(bandaid_in_use), "phase_3_Band_Aid.png", {540, 180}, kScale0, 100, kIdlePiece},
        // On the baby's body, so it moves with it.
        {F(bandaid_on_baby), "phase_3_Band_Aid.png", {388, 376}, kInvisible, 200, kOpacityAsMade, kOnBody},
        {F(towel_panel), "phase_3_panel_Towel.png", {685, 180}, scaled(1), 2, kNotNow},
        {F(towel_in_use), "phase_3_use_Towel.png", {685, 380}, kHidden, kNoZ, kIdlePiece},
        // On the tall phone the left flap also sits 10 points lower (raw), set after making.
        {F(blanket_part2), "Blancat_Use_Part_2.png", {291, 581, kAbove},
         unseen(stretched(1, 1).onTall(stretched(1.3f, 1.2f))), 1},
        {F(blanket_part5), "Blancat_Use_Part_5.png", Place(439, 576, kAbove).onTall(419, 576, kAbove),
         unseen(stretched(1, 1).onTall(stretched(1, 1.1f))), kNoZ},
        {F(blanket_part6), "b6.png", Place(420, 580, kAbove).onTall(410, 560, kAbove),
         unseen(stretched(1, 1).onTall(stretched(1.1f, 1.1f))), 1},
    };
    return rows;
}

// --- hint hands. A tool's hand starts at its hint's second point (a) and the hint moves
// it to b, then back to a; the blanket hands bob between a and b by themselves ---
const std::vector<HandRow<L>>& toolHands() {
    static const std::vector<HandRow<L>> rows = {
        {F(clamp1_hand), {525, 350}, {505, 350}, 100, kInvisible, false},
        {F(clamp2_hand), {528, 207}, {545, 207}, 100, kInvisible, false},
        {F(scissors_hand), {513, 263}, {533, 263}, 100, kInvisible, false},
        {F(bandaid_hand), {570, 335}, {580, 335}, 100, kInvisible, false},
    };
    return rows;
}

const std::vector<HandRow<L>>& blanketHands() {
    static const std::vector<HandRow<L>> rows = {
        {F(blanket_hand_a), {214, 406}, {210, 410}, 5, kScale0},
        {F(blanket_hand_b), {697, 461}, {687, 471}, 5, kScale0},
    };
    return rows;
}

// --- timed routines ---
const Timed<L> kStopTool1{"stoptool1", 0.2f, &L::stoptool1};
// Repeating, every `delay` seconds, until the callbacks are cancelled.
const Timed<L> kHints[4] = {
    {"pl1_hint", 0.2f, &L::pl1_hint},
    {"pl2_hint", 0.2f, &L::pl2_hint},
    {"ct_hint", 0.2f, &L::ct_hint},
    {"band_hint", 0.2f, &L::band_hint},
};

// --- when a tool may be picked up, and when one let go off its target pulses again ---
bool uncut(const L& l) { return l.cord_state == 0; }
bool clamp2Ready(const L& l) { return l.clamp2_unlocked && uncut(l); }
bool scissorsReady(const L& l) { return l.scissors_unlocked && uncut(l); }
bool bandaidReady(const L& l) { return l.bandaid_unlocked && l.cord_state == 1; }
bool towelReady(const L& l) { return l.towel_unlocked && l.cord_state == 2; }
bool always(const L&) { return true; }
bool clamp1Done(const L& l) { return l.clamp1_done; }
bool clamp2Done(const L& l) { return l.clamp2_done; }

// --- the five tools, in tray order. held.front() meets the target while dragged (the
// scissors' bottom blade is the one a touch end tests); the towel is never dragged ---
const std::vector<CareTool>& toolTable() {
    // No hands of the frame's (the hints are their own callbacks), no grip (held at the
    // finger), the other tools' tray sprites layered under the one in hand; the flags lock
    // the other tools, so a drag dims none.
    static const std::vector<CareTool> rows = {
        CareTool(&L::clamp1)
            .holding({&L::clamp1_bottom, &L::clamp1_top})
            .aimedAt({325, 405, 1, 1})
            .pulsesTo(kPulseHigh)
            .pickableWhile(uncut)
            .heldAs(&L::tool1_pick, &L::clamp1_placed)
            .onPickUp(&L::pieceTaken)
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::tool1_reacted)
            .picksUpWith("13.Baby Navel Pick .mp3")
            .heldLook(scaled(1))  // still at their tray place
            .marksTrayWhenHeld()
            .leavesOthersOpen()
            .arrivesWith({411, 376}, "put on the clips and cut the amblical code.mp3")
            .cancelsOnArrival()
            .hidesOnArrival(&L::clamp1_hand)
            .parksOnTarget()
            .onArrival(&L::clamp1Arrived)
            .staysPlaced(&L::clamp2_unlocked, always)
            .putBackLeaves(100)
            .onLetGo(&L::clamp1LetGo),
        CareTool(&L::clamp2)
            .holding({&L::clamp2_bottom, &L::clamp2_top})
            .aimedAt({495, 265, 1, 1})
            .pulsesTo(kPulseHigh)
            .pickableWhile(clamp2Ready)
            .heldAs(&L::tool2_pick, &L::clamp2_placed)
            .onPickUp(&L::pieceTaken)
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::tool2_reacted)
            .picksUpWith("13.Baby Navel Pick .mp3")
            .heldLook(scaled(1))
            .marksTrayWhenHeld()
            .leavesOthersOpen()
            .arrivesWith({421, 280})
            .cancelsOnArrival()
            .hidesOnArrival(&L::clamp2_hand)
            .parksOnTarget()
            .thenRuns(kStopTool1)
            .onArrival(&L::clamp2Arrived)
            .staysPlaced(&L::scissors_unlocked, clamp1Done)
            .putBackLeaves(100),
        CareTool(&L::scissors)
            .holding({&L::scissors_top, &L::scissors_bottom})
            .aimedAt({355, 318, 1, 1})
            .pulsesTo(kPulseHigh)
            .pickableWhile(scissorsReady)
            .heldAs(&L::tool3_pick, &L::scissors_placed)
            .onPickUp(&L::pieceTaken)
            .heldLook(scaled(1))
            .marksTrayWhenHeld()
            .leavesOthersOpen()
            .arrivesWith({421, 332}, "14.Navel Cut.mp3")
            .hidesOnArrival(&L::scissors_hand)  // its hint shows it again until the touch ends
            .parksOnTarget()
            .thenRuns(kStopTool1)
            .staysPlaced(&L::cut_unlocked, clamp2Done)
            .letGoTestedBy(&L::scissors_bottom)  // the bottom blade, not the top one dragged
            .putBackLeaves(100),
        CareTool(&L::bandaid)
            .holding({&L::bandaid_in_use})
            .aimedAt({428, 415, 1, 1})
            .restsOn({428, 415, 0.5f, 0.5f})  // let go on the navel, it stays
            .pulsesTo(kPulseHigh)
            .pickableWhile(bandaidReady)
            .heldAs(&L::tool4_pick, &L::bandaid_placed)
            .onPickUp(&L::bandaidTaken)
            .says("put on a banded.mp3", 0.3f)
            .reactsOnce(&Puppet::BlinkingEyeExpression, &L::tool4_reacted)
            .heldLook(scaled(1))
            .marksTrayWhenHeld()
            .onDrag(&L::bandaidDragged)
            .leavesOthersOpen()
            .silencesOnArrival()  // the crying stops
            .arrivesWith({429, 414}, "15.Band-aid on Navel.mp3")
            .cancelsOnArrival()
            .hidesOnArrival(&L::bandaid_hand)
            .thenRuns(kStopTool1)
            .onArrival(&L::bandaidOnNavel)
            .finishTicks()  // on the navel
            .hiddenAfterPutBack()
            .putBackLeaves(100)
            .onLetGo(&L::bandaidLetGo),
        // Laid on at once, never dragged: tested where it lies.
        CareTool(&L::towel_panel)
            .holding({&L::towel_in_use})
            .aimedAt({428, 384, 1, 1})
            .pulsesTo(kPulseHigh)
            .pickableWhile(towelReady)
            .beforePickUp(&L::towelClicked)
            .reactsOnce(&Puppet::HappyExpression, &L::tool5_reacted)
            .onPickUp(&L::towelLaidOn),
    };
    return rows;
}

// Made by buildScene, and named in ahead() too.
constexpr const char* kChair = "phase_3_Chair.png";
constexpr const char* kDeliveryHand = "phase_3_Hand.png";
constexpr const char* kCord = "phase_3_Full.png";
constexpr const char* kTray = "phase_3_Tray.png";
constexpr const char* kTears = "wash (12).plist";
constexpr const char* kDelivered = "aww i have delivered a baby boy.mp3";
constexpr const char* kCry = "1.Baby Cry_1.mp3";
const std::vector<std::string> kToolSounds = {
    "Select Button.mp3", "13.Baby Navel Pick .mp3", "scossor sin 4.mp3", "put on the clips and cut the amblical code.mp3",
    "14.Navel Cut.mp3", "put on a banded.mp3", "15.Band-aid on Navel.mp3", "cover the baby with the blenket.mp3",
    "16.Baby In Towel magical.mp3"};

CarePhaseDef phase3() {
    CarePhaseDef d;
    d.class_name = "level_3";
    d.screen_name = "Mivolune_level_3";
    d.baby = true;
    d.puppet_place = {Place(40, 40).onTall(25, 100), 2.5f, 1,
                      {&Puppet::Character_Breathing, &Puppet::SadExpression},
                      {{&Puppet::SadExpression, 1.0f}}};
    d.restart_music = true;
    d.entervocal_delay = 0.2f;
    d.entervocal_needs_level1start = false;
    d.entervocal_voice = nullptr;  // the creation itself plays the voices
    d.ambient_field = nullptr;
    d.raise_on_tall = false;
    d.completion_check_at_creation = false;
    d.bg_tall = "phase_3_Iphone.png";
    d.bg_tablet = "phase_3_Ipad.png";
    d.bg_tall_adds_i5 = true;
    d.gaze_tall = 120;
    d.gaze_other = 230;
    d.hands_shown_by = HandShow::Both;
    d.corner_i5 = kAbove2;
    d.settings_created_last = true;
    d.sound_off_x = 7500000;
    d.share_at = {751245, 7505464};
    d.log_sound_flag = false;
    d.popup_at = {95, 422};
    d.popup_z = 0;
    d.popup_open_opacity = kInHand;
    d.panel_bg_callback = true;
    d.thumbs[0] = {"phase_3_Selected_Fruit_Final_9_0004_Plincer_1.png", {-100, 250}, 1, 1};
    d.thumbs[1] = {"phase_3_Selected_Fruit_Final_9_0003_Plincer_2.png", {-100, 100}, 1, 1};
    d.thumbs[2] = {"phase_3_Selected_Fruit_Final_9_0002_Scissor.png", {-100, -20}, 1, 1};
    d.thumbs[3] = {"phase_3_Selected_Fruit_Final_9_0001_Bain_aid.png", {-100, -150}, 1, 1};
    d.thumbs[4] = {"phase_3_Selected_Fruit_Final_9_0000_Towel.png", {-100, -300}, 1, 1};
    d.tick_i5 = 0;
    d.close_at = {250, 380};
    d.tool_list_i5 = -2;
    d.panel_open_tall_i5 = 1;
    d.panel_sound_first = true;
    d.view_duration = 0.5f;
    d.view_i5 = 1;
    d.ticks_from_globals = false;
    d.ticks_by_visibility = true;
    d.home_transition = CarePhaseDef::HomeFadeDownTallElseFade;
    d.home_resets_tool_globals = false;
    d.has_level_complete = false;
    d.completlevel_from = 1;
    d.completlevel_to = 2;
    d.completion_holds_settings = false;
    d.settingdelay_name = "settingdelay1";
    return d;
}

}  // namespace

Scene* level_3::scene() { return sceneWith<level_3>(); }

level_3* level_3::create() { return initOrRelease(new (std::nothrow) level_3()); }

level_3::level_3() : CarePhase(phase3()) {}

navigation::Ahead level_3::ahead() {
    const CarePhaseDef d = phase3();
    navigation::Ahead a;
    a.images = {tall() ? d.bg_tall : d.bg_tablet, kChair, kDeliveryHand, kCord, kTray};
    for (const PanelThumb& t : d.thumbs) a.images.push_back(t.image);
    for (const SpriteRow<L>& row : traySprites()) a.images.push_back(row.image);
    const std::vector<std::string> baby = puppet_rig::babyImages();
    a.images.insert(a.images.end(), baby.begin(), baby.end());
    a.emitters = {kTears};
    a.sounds = kToolSounds;
    a.sounds.insert(a.sounds.begin(), {kDelivered, kCry});
    return a;
}

// --- creation (the frame has run the opening: puppet, bridge calls, music, background) ---

void level_3::buildScene() {
    // The newborn's first sounds play whatever issound_on says.
    Audio::get().playEffect(kDelivered);
    Audio::get().playEffect(kCry, true);
    // The tools' sounds, decoded now rather than on the touch that first plays one.
    Audio::get().preloadEffects(kToolSounds);

    chair = makeSprite("chair", kChair, {350, 525});
    delivery_hand = makeSprite("delivery_hand", kDeliveryHand, {642, 504, kAbove});
    placePuppet();
    addTears();
    makeHands(blanketHands());
    makeProgressPanel();

    if (baby) {
        cord = makeSprite("cord", kCord, Place(360, 239).onTall(395, 280), scaled(1), 10,
                          kOpacityAsMade, baby->body_layer);
        if (tall()) cord->setPositionY(cord->getPositionY() + 27);
    }
    tray = makeSprite("tray", kTray, {385, 145}, scaled(1), 2);
    makeHands(toolHands());
    addProgressPanel();
    tools();
    buildCornerMenu();
}

// The newborn's tears, on its face.
void level_3::addTears() {
    if (!baby) return;
    auto tears = [&](const char* name, float x) {
        ParticleSystem* e = ParticleSystem::create(kTears);
        e->setName(name);
        e->setPosition(at(x, 620));
        baby->face_layer->addChild(e, 12);
        return e;
    };
    tear_emitter_left = tears("tear_emitter_left", 285);
    tear_emitter_right = tears("tear_emitter_right", 504);
}

void level_3::tools() {
    makeSprites(traySprites());
    if (tall()) blanket_part2->setPositionY(blanket_part2->getPositionY() - 10);
    makeTools(toolTable());
    pulse(tool(1));
}

// --- shared phase-3 steps ---

void level_3::hint(int n) {
    const HandRow<L>& row = toolHands()[size_t(n - 1)];
    Sprite* hand = this->*row.field;
    showHand(hand);
    const float t = def.hint_move_time;
    hand->runAction(Sequence::create({MoveTo::create(t, row.b.resolve()), MoveTo::create(t, row.a.resolve())}));
}

void level_3::repeatHint(int n) {
    const Timed<L>& h = kHints[n - 1];
    schedule(h.name, h.delay, [this, run = h.run] { (this->*run)(); });
}

void level_3::pl1_hint() { hint(1); }
void level_3::pl2_hint() { hint(2); }
void level_3::ct_hint() { hint(3); }
void level_3::band_hint() { hint(4); }

void level_3::stoptool1() { popupBounce(); }

// --- touch began: the frame has run its tests; each block tests on its own ---

// The cut after the scissors' pick-up, the blanket taps after the towel.
void level_3::toolsTouchBegan() {
    for (int n = 1; n <= 3; ++n) pickUpStep(tool(n));
    if (cut_unlocked && inside(scissors_bottom, touch_point) && inside(scissors_top, touch_point)) cut();
    pickUpStep(tool(4));
    pickUpStep(tool(5));
    // A hand at scale 0 is empty and takes no touch.
    if (inside(blanket_hand_a, touch_point)) blanketFirstTap();
    if (inside(blanket_hand_b, touch_point)) blanketSecondTap();
}

void level_3::pieceTaken(const CareTool& t) {
    t.ready->stopAllActions();  // its pulses
    repeatHint(t.number);
}

void level_3::cut() {
    playGated("scossor sin 4.mp3");
    reactOnce(tool3_reacted, &Puppet::HappyExpression);
    cord_state = 1;
    if (cord) cord->runAction(MoveTo::create(1.0f, design::pos(597, -2000)));  // falls out of the window
    for (Sprite* s : {clamp1_top, clamp1_bottom, clamp2_top, clamp2_bottom, scissors_bottom, scissors_top})
        s->setPosition(at(20000, 20000));
    for (Sprite* s : {clamp1, clamp2, scissors}) {
        show(s);
        s->setOpacity(kNotNow);
    }
    bandaid->setOpacity(kNext);
    pulse(tool(4));
    cut_done = true;
    cornerRestoreStep();
}

void level_3::bandaidTaken() {
    if (baby) baby->BlinkingEyeExpression();  // on every pick-up
    repeatHint(4);
}

void level_3::towelClicked() {
    cord_state = 3;
    log("towel clicked.....");
    towel_panel->stopAllActions();
}

void level_3::towelLaidOn() {
    tool5_pick = 5;
    towel_taken = false;
    towel_panel->setOpacity(kInHand);
    towel_in_use->setOpacity(kInHand);
    show(towel_panel);
    towel_in_use->setVisible(true);
    repeatHint(4);  // cancelled again below

    towel_panel->setOpacity(kNotNow);
    heartBurst(at(431, 459));
    popup_button->setOpacity(kNotNow);  // the panel stays shut until the blanket is closed

    playGated("cover the baby with the blenket.mp3");
    design::setScale(blanket_hand_a, 1);
    cancelCallbacks();
    hideHand(bandaid_hand);

    // Laid on at once: the towel is never dragged.
    playGated("16.Baby In Towel magical.mp3");
    towel_in_use->setPosition(at(428, 384));
    design::setScale(towel_in_use, 0.2f);
    towel_taken = true;
}

void level_3::blanketFirstTap() {
    bandaid_in_use->setVisible(false);
    towel_in_use->setVisible(false);
    blanket_part5->setVisible(true);
    blanket_part2->setVisible(true);
    blanket_hand_a->setScale(0);
    design::setScale(blanket_hand_b, 1);
    cord_state = 3;
}

void level_3::blanketSecondTap() {
    if (baby) baby->unscheduleAll();
    Expression_stop_flag = true;  // the baby's random expressions stop for good

    bandaid_in_use->setVisible(false);
    blanket_part6->setVisible(true);
    hide(blanket_hand_b);
    blanket_hand_b->setPosition(1000000, 10000000);  // raw

    popup_button->setOpacity(kInHand);
    after(kStopTool1);
    completionCheck();
}

// --- touch moved: the other tools are locked by the flags, so nothing is dimmed ---

void level_3::clamp1Arrived() {
    clamp2->setOpacity(kNext);
    clamp1_done = true;
    pulse(tool(2));
}

void level_3::clamp2Arrived() {
    pulse(tool(3));
    scissors->setOpacity(kNext);
    scissors->setLocalZOrder(50);
    clamp2_done = true;
}

void level_3::bandaidDragged() { bandaid_dragged = true; }

void level_3::bandaidOnNavel() {
    for (ParticleSystem* tears : {tear_emitter_left, tear_emitter_right})
        if (tears) tears->setVisible(false);

    bandaid_done = true;
    bandaid->stopAllActions();
    finish(tool(4));
    towel_unlocked = true;

    if (tall()) {
        bandaid_in_use->setPosition(at(410, 465));  // stays as the band-aid on the navel
    } else {
        // The one on the body_layer takes its place and breathes with the baby.
        bandaid_in_use->setPositionY(at(0, 4.15e13f).y);
        if (bandaid_on_baby) bandaid_on_baby->setVisible(true);
    }

    show(bandaid);
    bandaid->setOpacity(kNotNow);
    cord_state = 2;
    towel_panel->setOpacity(kNext);
    pulse(tool(5));
}

// --- touch ended: every branch runs on every touch end whose condition holds, also for
// touches that never touched its tool ---

void level_3::toolsTouchEnded() {
    if (!settings_busy) cancelCallbacks();
    for (Sprite* h : {clamp1_hand, clamp2_hand, scissors_hand, bandaid_hand}) h->setVisible(false);
    for (int n = 1; n <= 3; ++n) letGoStep(tool(n));
    if (cut_done) bandaid_unlocked = true;
    letGoStep(tool(4));
    towelEnded();
}

// Back on the tray before it was ever placed: it is the tool to use now, the others not.
void level_3::clamp1LetGo() {
    for (Sprite* s : {clamp2, scissors, bandaid, towel_panel}) s->setOpacity(kNotNow);
    if (!clamp1_done && !settings_busy) cornerRestoreStep();
    clamp1->setOpacity(kNext);
}

void level_3::bandaidLetGo() {
    if (bandaid_dragged) cornerRestoreStep();
}

void level_3::towelEnded() {
    const CareTool& t = tool(5);
    if (onTarget(t)) {
        tool5_pick = 100;
        towel_in_use->setPosition(at(428, 530));  // now it covers the baby
        design::setScale(towel_in_use, 1);
        showTick(5);
        return;
    }
    if (towel_taken) return;
    tool5_pick = 100;
    if (bandaid_done) pulse(tool(5));
    show(towel_panel);
    hide(towel_in_use);
    towel_panel->setPosition(at(685, 180));
    towel_in_use->setPosition(at(685, 180));
}

// --- completion: the scene stays, the corner menu opens with the home button pulsing ---

void level_3::completionStep(float shareScale) {
    settings_button->setScale(0);
    CarePhase::completionStep(shareScale);
}
