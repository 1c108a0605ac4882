#include "level_1.h"

#include "LayerFactory.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "mom_character.h"

#include "Navigation.h"

using namespace eng;

namespace {

constexpr int kReady = 255;
constexpr int kDimmed = 150;
constexpr int kBelow = -1;  // the y mark "minus I5_Height"

float W() { return Director::get().getWinSize().width; }
float H() { return Director::get().getWinSize().height; }
bool tall() { return isIphone5 == 1; }

void show(Sprite* s, float designScale = 1) {
    s->setVisible(true);
    design::setScale(s, designScale);
}

void hide(Sprite* s) {
    s->setVisible(false);
    s->setScale(0);
}

// A hit zone counts only while its tool step has given it a size.
bool armed(const Node* zone) { return zone->getScaleX() != 0 && zone->getScaleY() != 0; }

Action* frames(std::vector<std::string> files, float delay) {
    return Animate::create(Animation::create(std::move(files), delay));
}

}  // namespace

Scene* level_1::scene() { return sceneWith<level_1>(); }

level_1* level_1::create() { return initOrRelease(new (std::nothrow) level_1()); }

level_1::level_1() : CarePhase(values(1)) {}

// --- creation ---

void level_1::main_background() {
    CarePhase::main_background();
    log("isiphone5 = %d", isIphone5);
}

void level_1::buildScene() {
    idle_emitter = ambient_emitter;
    if (jeltoolused) gel_applied = 1;

    chair = addSprite("chair", "phase_1_Chair.png", at(350, 525, kBelow));
    placeMother();
    tray = addSprite("tray", "phase_1_Tray.png", at(385, 145, kBelow));
    tools();
    roomRows();
}

void level_1::placeMother() {
    if (!mom) return;
    if (tall()) {
        mom->setPosition(at(50, -95));
        design::setScale(mom, 2.6f);
    } else {
        mom->setPosition(at(38, -15));
    }
    addChild(mom);
    mom->Character_Breathing();
    mom_character* m = mom;
    m->scheduleOnce("LeftEyeExpression", 1.0f, [m] { m->LeftEyeExpression(); });
    m->scheduleOnce("tiredExpression", 2.0f, [m] { m->tiredExpression(); });
    m->scheduleOnce("RightEyeExpression", 4.0f, [m] { m->RightEyeExpression(); });
    m->scheduleOnce("SadExpression", 4.0f, [m] { m->SadExpression(); });
}

void level_1::tools() {
    stethoscope = addSprite("stethoscope", "phase_1_Stethoscop.png", at(90, 180, kBelow), 15);
    stethoscope->setOpacity(kReady);
    stethoscope_use = addSprite("stethoscope_use", "phase_1_Stethoscope_use.png", at(164, 171, kBelow), 15);
    hide(stethoscope_use);

    syringe = addSprite("syringe", "Injection.png", at(255, 180, kBelow), 15);
    syringe->setOpacity(injectionused ? kDimmed : kReady);

    barrel = Sprite::create("phase_1_Glass.png");
    barrel->setName("barrel");
    if (tall()) {
        barrel->setPosition(at(276, 225, kBelow));
        design::setScale(barrel, 0.7f);
    } else {
        barrel->setPosition(at(260, 225, kBelow));
        design::setStretch(barrel, 1, 1);
    }
    barrel->setScale(0);
    barrel->setVisible(false);
    addChild(barrel, 15);
    // The parts sit in the barrel's own coordinates: raw points on the default display,
    // design points (some at twice the design scale) on the tall phone.
    auto part = [&](const char* name, const char* image, float x, float y, float tx, float ty,
                    float tallScale, int z) {
        Sprite* s = Sprite::create(image);
        s->setName(name);
        if (tall()) {
            s->setPosition(design::pos(tx, ty));
            if (tallScale > 0) design::setScale(s, tallScale);
        } else {
            s->setPosition(x, y);
        }
        if (z < 0)
            barrel->addChild(s);
        else
            barrel->addChild(s, z);
        return s;
    };
    plunger = part("plunger", "phase_1_Handle.png", 23, -5, 55, -10, 2, -1);
    needle = part("needle", "phase_1_Needle.png", 23, 130, 53, 270, 2, 2);
    syringe_scale = part("syringe_scale", "phase_1_number.png", 23, 60, 53, 120, 2, 2);
    cap = part("cap", "phase_1_Top.png", 23, 13, 53, 38, 0, 1);
    blood_fill = part("blood_fill", "phase_1_Water.png", 23, 60, 53, 120, 0, 1);

    gel_bottle = addSprite("gel_bottle", "phase_1_Cream_Bottle.png", at(401, 180, kBelow), 2);
    gel_bottle->setOpacity(jeltoolused ? kDimmed : kReady);
    gel_bottle_use = addSprite("gel_bottle_use", "phase_1_Cream_Bottle_use.png", at(401, 215, kBelow), 2);
    hide(gel_bottle_use);

    log("jemtoolused = %d ", jeltoolused ? 1 : 0);
    probe = addSprite("probe", "phase_1_Bionuclear.png", at(585, 168, kBelow), 2);
    probe->setOpacity(jeltoolused ? kReady : kDimmed);
    probe_use = addSprite("probe_use", "phase_1_Bionuclear_use.png", at(625, 135, kBelow), 2);
    hide(probe_use);

    scanner = addSprite("scanner", "phase_1_Scanner.png", at(700, 175, kBelow), 15);
    design::setStretch(scanner, 1.2f, 1.2f);
    scanner->setOpacity(kReady);
    scanner_use = addSprite("scanner_use", "phase_1_Scanner_use.png", at(750, 150, kBelow), 15);
    hide(scanner_use);
}

void level_1::roomRows() {
    arm_zone = makeHitZone("arm_zone", at(165, 474, kBelow));
    design::setScale(arm_zone, 0.2f);
    arm_zone->setScale(0);
    arm_zone->setRotation(30);
    tube_zone = makeHitZone("tube_zone", at(396, 414, kBelow));
    tube_zone->setScale(0, 0);

    hand_steth = makeHintHand("hand_steth", at(586, 429, kBelow), at(566, 410, kBelow));
    hand_plunger = makeHintHand("hand_plunger", at(271, 353, kBelow), at(265, 353, kBelow));
    hand_arm = makeHintHand("hand_arm", at(340, 350, kBelow), at(353, 350, kBelow));
    hand_belly = makeHintHand("hand_belly", at(505, 249, kBelow), at(540, 249, kBelow), 50);
    hand_scanner = makeHintHand("hand_scanner", at(455, 361, kBelow), at(447, 369, kBelow), 19);
    for (Sprite* hand : {hand_steth, hand_plunger, hand_arm, hand_belly, hand_scanner}) hand->setVisible(false);

    heart_display = addSprite("heart_display", "h1.png", at(700, 505, kBelow));
    hide(heart_display);
    blood_tray = addSprite("blood_tray", "phase_1_Blue_Tray-copy.png", at(402, 212, kBelow), 3);
    hide(blood_tray);
    blood_drop = addSprite("blood_drop", "phase_1_bld_anim1.png", at(410, 215, kBelow), 4);
    hide(blood_drop);
    ecg_monitor = addSprite("ecg_monitor", "phase_1_moni_1.png", at(700, 365, kBelow));
    hide(ecg_monitor);

    if (mom && mom->body_layer) {
        belly_gel = addSprite("belly_gel",
                              jeltoolused ? "phase_1_Selected_Fruit_Final_9_0000_Tube_Ani_3.png"
                                          : "phase_1_Selected_Fruit_Final_9_0002_Tube_ani_1.png",
                              at(390, 310, kBelow), 100, mom->body_layer);
        belly_gel->setVisible(jeltoolused);
    }
}

void level_1::afterCreation() {
    log("injection_complete = %d", injection_complete ? 1 : 0);
    if (injection_complete)
        scheduleOnce("injectioncompletionparticle", 1.8f, [this] { injectioncompletionparticle(); });
    if (sonography_complete)
        scheduleOnce("sonographycompleteparticle", 0, [this] { sonographycompleteparticle(); });
}

void level_1::injectioncompletionparticle() {
    log("done....");
    playGated("particle 2.mp3");
    starBurst(at(255, 378), 100);
    injection_complete = false;
}

void level_1::sonographycompleteparticle() {
    sonography_complete = false;
    log("done....");
    playGated("particle 2.mp3");
    starBurst(at(359, 315), 100);
}

// --- shared tool steps ---

void level_1::dimOthers(Sprite* keep) {
    for (Sprite* s : {stethoscope, syringe, gel_bottle, probe, scanner})
        if (s != keep) s->setOpacity(kDimmed);
}

void level_1::trayToIdle() {
    stethoscope->setOpacity(kReady);
    syringe->setOpacity(injectionused ? kDimmed : kReady);
    // The probe needs gel on the belly; the bottle is spent while the gel is there.
    gel_bottle->setOpacity(gel_applied == 1 ? kDimmed : kReady);
    probe->setOpacity(gel_applied == 1 ? kReady : kDimmed);
    scanner->setOpacity(kReady);
}

void level_1::progressWobble(float s1, float s2, float s3) {
    popupScaleSequence(1.5f * W() / 768, s1, s2, W() / 768, s3);
}

// --- touch: the frame has run its tests; touch_point is adjusted ---

void level_1::toolsTouchBegan() {
    stethBegan();
    syringeBegan();
    gelBegan();
    probeBegan();
    scannerBegan();
}

void level_1::toolsTouchMoved() {
    stethMoved();
    syringeMoved();
    gelMoved();
    probeMoved();
    scannerMoved();
}

void level_1::toolsTouchEnded() {
    stethEnded();
    syringeEnded();
    gelEnded();
    probeEnded();
    scannerEnded();
}

// --- tool 1, stethoscope ---

namespace {
Vec2 stethAt(Vec2 t) { return tall() ? Vec2(t.x - 100, t.y) : Vec2(t.x - 280 * W() / 768, t.y); }
}  // namespace

void level_1::stethBegan() {
    if (stethoscope->getOpacity() != kReady || !inside(stethoscope, touch_point)) return;
    voiceLine("check my heart beats.mp3");
    if (steth_once == 0) {
        steth_once = 1;
        if (mom) mom->BlinkingEyeExpression();
    }
    syringe_state = 200;
    cornerHideStep();
    playGated("Select Button.mp3");
    steth_state = 1;
    steth_done = false;
    hide(stethoscope);
    show(stethoscope_use);
    stethoscope_use->setPosition(stethAt(touch_point));
}

void level_1::stethMoved() {
    if (steth_state != 1 || steth_done) return;
    const Vec2 t = touch_point;
    dimOthers(stethoscope);
    stethoscope_use->setLocalZOrder(20);
    for (Sprite* s : {syringe, gel_bottle, scanner}) s->setLocalZOrder(19);
    hand_steth->setVisible(true);

    hide(stethoscope);
    show(stethoscope_use);
    stethoscope_use->setPosition(stethAt(t));

    const bool out = tall() ? t.x > 230 : t.x > 550 * H() / 1024;
    if (out) {
        cornerRestoreStep();
        trayToIdle();
        show(stethoscope);
        stethoscope->setPosition(at(90, 180, kBelow));
        hide(stethoscope_use);
        stethoscope_use->setPosition(at(164, 171, kBelow));
        steth_state = 100;
        hand_steth->setVisible(false);
    }

    if (stethoscope_use->getBoundingBox().intersectsRect(targetRect(459, 470, 0.1f, 0.1f))) {
        tool1used = 1;
        popup_button->setOpacity(kDimmed);
        hand_steth->setVisible(false);
        stethoscope_use->setPosition(tall() ? Vec2(at(403, 372).x - 90, at(403, 372).y) : at(203, 372));
        steth_done = true;
        playGated("heart beat machine.mp3", true);
        show(heart_display);
        heartBurst(at(459, 470));
        heart_display->runAction(Sequence::create(
            {frames({"h1.png", "h2.png", "h3.png", "h4.png", "h5.png", "h6.png", "h7.png"}, 0.3f),
             Hide::create()}));
        showTick(1);
        scheduleOnce("stoptool1", 2.4f, [this] { stoptool1(); });
    }
}

void level_1::stethEnded() {
    if (steth_done || !inside(stethoscope_use, touch_point)) return;
    cornerRestoreStep();
    popup_button->setOpacity(kReady);
    trayToIdle();
    hand_steth->setVisible(false);
    show(stethoscope);
    hide(stethoscope_use);
    stethoscope->setPosition(at(90, 180, kBelow));
    stethoscope_use->setPosition(at(164, 171, kBelow));
    steth_done = false;
    steth_state = 100;
}

void level_1::stoptool1() {
    if (mom) mom->HappyExpression();
    cornerRestoreStep();
    stopEffectsGated();
    playGated("particle 2.mp3");
    starBurst(at(459, 470));
    trayToIdle();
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
    popup_button->setOpacity(kReady);
    completionCheck();
}

// --- tool 2, syringe ---

void level_1::syringeBegan() {
    if (syringe->getOpacity() != kReady) return;
    if (inside(syringe, touch_point)) {
        if (syringe_once == 0) {
            syringe_once = 1;
            if (mom) mom->HurtExpression();
        }
        playGated("Select Button.mp3");
        syringe_state = 2;
        syringe_done = false;
    }
    if (inside(barrel, touch_point)) {
        barrel_grabbed = 1;
        syringe_state = 2;
        syringe_done = false;
    }
    if (armed(arm_zone) && inside(arm_zone, touch_point)) {
        // Stays off: the blood sample hands over to the magnifier 3 s from now.
        setTouchEnabled(false);
        plunger_pulled = 1;
        hand_plunger->setVisible(false);
        playGated("3.Injection Blood Out.mp3");
        plunger->runAction(MoveBy::create(1.0f, tall() ? Vec2(0, -40) : Vec2(0, -30)));
        scheduleOnce("injectionanimation", 1.0f, [this] { injectionanimation(); });
    }
}

void level_1::syringeMoved() {
    if (syringe_state != 2 || syringe_done) return;
    cornerHideStep();
    dimOthers(syringe);
    hand_arm->setVisible(true);
    barrel->setLocalZOrder(20);
    for (Sprite* s : {stethoscope, gel_bottle, scanner}) s->setLocalZOrder(19);

    barrel->setPosition(touch_point);
    hide(syringe);
    show(barrel);

    if (barrel->getBoundingBox().intersectsRect(targetRect(255, 310, 5, 5))) {
        if (mom) {
            mom_character* m = mom;
            m->unscheduleAll();
            m->schedule("SadExpression", 1.0f, [m] { m->SadExpression(); });
        }
        hand_plunger->setVisible(true);
        playGated("ahha injection i hate then.mp3");
        heartBurst(at(253, 378));
        popup_button->setOpacity(kDimmed);
        barrel->setPosition(tall() ? at(140, 350) : at(163, 471));
        barrel->setRotation(120);
        syringe->setScale(0);
        hand_arm->setVisible(false);
        syringe_done = true;
        design::setStretch(arm_zone, 0.8f, 0.3f);
        barrel->setLocalZOrder(4);
    }
}

void level_1::syringeEnded() {
    if (inside(syringe, touch_point)) syringe_state = 100;
    if (syringe_done || !inside(barrel, touch_point)) return;
    cornerRestoreStep();
    syringe_done = false;
    syringe_state = 100;
    if (plunger_pulled == 0) trayToIdle();
    hand_arm->setVisible(false);
    if (barrel_grabbed == 1) {
        // Once the barrel itself was taken, it stays where it was let go.
        show(barrel);
        hide(syringe);
    } else {
        hide(barrel);
        show(syringe);
        barrel->setRotation(0);
        syringe->setPosition(at(255, 180, kBelow));
        barrel->setPosition(at(260, 225));
    }
}

void level_1::injectionanimation() {
    playGated("2.Injection Blood In.mp3");
    progressWobble(design::scale(1), design::scale(1), design::scale(1) * 1.5f);
    if (!tall()) plunger->runAction(MoveBy::create(1.0f, Vec2(0, 30)));
    gel_bottle->setLocalZOrder(-1);
    popup_button->setOpacity(kReady);
    tool2used = 1;
    showTick(2);
    scheduleOnce("bloodscreen", 2.0f, [this] { bloodscreen(); });
    scheduleOnce("bloodanimation", 0.5f, [this] { bloodanimation(); });
    barrel->runAction(MoveTo::create(0.2f, tall() ? at(257, 177) : at(277, 277)));
    show(blood_tray);
}

void level_1::bloodanimation() {
    show(blood_drop);
    blood_drop->runAction(
        frames({"phase_1_bld_anim1.png", "phase_1_bld_anim2.png", "phase_1_bld_anim3.png"}, 0.5f));
}

void level_1::bloodscreen() {
    Director::get().replaceScene(navigation::zoomView1());
}

// --- tool 3, gel bottle ---

void level_1::gelBegan() {
    if (gel_bottle->getOpacity() != kReady) return;
    if (inside(gel_bottle, touch_point)) {
        if (gel_once == 0) {
            gel_once = 1;
            if (mom) mom->BlinkingEyeExpression();
        }
        syringe_state = 200;
        cornerHideStep();
        playGated("Select Button.mp3");
        gel_done = false;
        gel_state = 3;
        hide(gel_bottle);
        show(gel_bottle_use);
        gel_bottle_use->setPosition(touch_point);
    }
    if (armed(tube_zone) && inside(tube_zone, touch_point)) {
        jeltoolused = true;
        gel_state = 100;
        tool3used = 1;
        playGated("5.Tube Squeeze.mp3");
        progressWobble(H() / 1024, design::scale(1), 1.5f * H() / 1024);
        popup_button->setOpacity(kReady);
        showTick(3);
        probe->setOpacity(kDimmed);
        gel_done = false;
        gel_applied = 1;
        if (belly_gel) {
            show(belly_gel);
            belly_gel->runAction(frames({"phase_1_Selected_Fruit_Final_9_0002_Tube_ani_1.png",
                                         "phase_1_Selected_Fruit_Final_9_0001_Tube_ani_2.png",
                                         "phase_1_Selected_Fruit_Final_9_0000_Tube_Ani_3.png"},
                                        0.5f));
        }
        trayToIdle();
        cornerRestoreStep();
        show(gel_bottle);
        gel_bottle->setOpacity(kDimmed);
        gel_bottle->setPosition(at(401, 180, kBelow));
        hide(gel_bottle_use);
        gel_bottle_use->setPosition(at(435, 215, kBelow));
        scheduleOnce("tubecompletionparticle", 1.7f, [this] { tubecompletionparticle(); });
        showTick(3);
    }
}

void level_1::gelMoved() {
    if (gel_state != 3 || gel_done) return;
    for (Sprite* s : {syringe, stethoscope, scanner}) s->setLocalZOrder(19);
    gel_bottle_use->setLocalZOrder(20);
    dimOthers(gel_bottle);
    hand_belly->setVisible(true);

    gel_bottle_use->setPosition(touch_point);
    hide(gel_bottle);
    show(gel_bottle_use);

    if (gel_bottle_use->getBoundingBox().intersectsRect(targetRect(361, 398, 0.1f, 0.1f))) {
        playGated("apply the gel.mp3");
        heartBurst(at(361, 398));
        popup_button->setOpacity(kDimmed);
        log("ceallenrsg..");
        gel_done = true;
        gel_bottle_use->setPosition(at(395, 415, kBelow));
        hide(gel_bottle);
        hand_belly->setVisible(false);
        design::setStretch(tube_zone, 0.3f, 0.9f);
    }
}

void level_1::gelEnded() {
    if (gel_done || !inside(gel_bottle_use, touch_point)) return;
    cornerRestoreStep();
    trayToIdle();
    hand_belly->setVisible(false);
    gel_done = false;
    gel_state = 500;
    show(gel_bottle);
    hide(gel_bottle_use);
    gel_bottle->setPosition(at(401, 180, kBelow));
    gel_bottle_use->setPosition(at(435, 215, kBelow));
}

void level_1::tubecompletionparticle() {
    playGated("particle 2.mp3");
    starBurst(at(361, 398));
}

// --- tool 4, probe ---

void level_1::probeBegan() {
    if (probe->getOpacity() != kReady || !inside(probe, touch_point)) return;
    voiceLine("time for sonography.mp3");
    if (probe_once == 0) {
        probe_once = 1;
        if (mom) mom->SkewExpression();
    }
    syringe_state = 200;
    cornerHideStep();
    playGated("Select Button.mp3");
    probe_done = false;
    probe_state = 4;
    hide(probe);
    show(probe_use, 0.6f);
    const Vec2 t = touch_point;
    probe_use->setPosition(tall() ? Vec2(t.x, t.y - 50) : Vec2(t.x - 40, t.y - 100));
}

void level_1::probeMoved() {
    if (probe_state != 4 || probe_done) return;
    const Vec2 t = touch_point;
    dimOthers(probe);
    for (Sprite* s : {syringe, stethoscope, scanner}) s->setLocalZOrder(19);
    gel_bottle->setLocalZOrder(18);
    probe_use->setLocalZOrder(20);
    hand_belly->setLocalZOrder(19);
    hand_belly->setVisible(true);

    hide(probe);
    show(probe_use);
    probe_use->setPosition(tall() ? Vec2(t.x, t.y - 100) : Vec2(t.x - 40 * W() / 768, t.y - 100));

    // Back on the tray, but still held: the next move picks it up again.
    if (t.y > 450 * H() / 1024) {
        cornerRestoreStep();
        trayToIdle();
        hand_belly->setVisible(false);
        show(probe);
        hide(probe_use);
    }

    if (probe_use->getBoundingBox().intersectsRect(targetRect(359, 315, 1, 1))) {
        heartBurst(at(359, 315));
        popup_button->setOpacity(kDimmed);
        showTick(4);
        tool4used = 1;
        Director::get().replaceScene(navigation::zoomView2());
        probe_done = true;
    }
}

void level_1::probeEnded() {
    if (probe_done || !inside(probe_use, touch_point)) return;
    cornerRestoreStep();
    trayToIdle();
    hand_belly->setVisible(false);
    show(probe);
    hide(probe_use);
    probe_state = 500;
    probe->setPosition(at(585, 168, kBelow));
    probe_use->setPosition(at(625, 135, kBelow));
}

// --- tool 5, scanner ---

void level_1::scannerBegan() {
    if (scanner->getOpacity() != kReady || !inside(scanner, touch_point)) return;
    syringe_state = 200;
    cornerHideStep();
    playGated("Select Button.mp3");
    log("done.....");
    scanner_done = false;
    scanner_state = 5;
    hide(scanner);
    show(scanner_use);
    const Vec2 t = touch_point;
    scanner_use->setPosition(tall() ? Vec2(t.x + 30, t.y - 100) : at(757, 0));
}

void level_1::scannerBackToTray() {
    scanner->setVisible(true);
    design::setStretch(scanner, 1.2f, 1.2f);
    hide(scanner_use);
    scanner->setPosition(at(700, 175, kBelow));
    scanner_use->setPosition(at(750, 150, kBelow));
}

void level_1::scannerMoved() {
    if (scanner_state != 5 || scanner_done) return;
    const Vec2 t = touch_point;
    dimOthers(scanner);
    hand_scanner->setLocalZOrder(20);
    hand_scanner->setVisible(true);

    hide(scanner);
    scanner_use->setLocalZOrder(21);
    show(scanner_use);
    scanner_use->setPosition(tall() ? Vec2(t.x + 30, t.y - 100)
                                    : Vec2(t.x + 100 * W() / 768, t.y - 200 * H() / 1024));

    if (t.y > 600 * H() / 1024) {
        hand_scanner->setVisible(false);
        cornerRestoreStep();
        trayToIdle();
        hand_belly->setVisible(false);
        scanner_done = false;
        scanner_state = 500;
        scannerBackToTray();
    }

    if (scanner_use->getBoundingBox().intersectsRect(targetRect(519, 100, 1, 1))) {
        playGated("9.ECG Beep.mp3", true);
        heartBurst(at(413, 426));
        tool5used = 1;
        popup_button->setOpacity(kDimmed);
        hand_scanner->setVisible(false);
        showTick(5);
        const Vec2 there(519 * W() / 768 - 20, at(0, 150).y);
        scanner_use->setPosition(there);
        show(ecg_monitor);
        ecg_monitor->runAction(Sequence::create(
            {frames({"phase_1_moni_1.png", "phase_1_moni_2.png", "phase_1_moni_3.png", "phase_1_moni_4.png"}, 1.0f),
             Hide::create()}));
        scanner_use->runAction(Sequence::create({MoveTo::create(0.1f, there), DelayTime::create(4.0f),
                                                 MoveTo::create(0.5f, Vec2(750 * W() / 768 - 20, there.y)),
                                                 Hide::create()}));
        scanner_done = true;
        scheduleOnce("stoptool5", 4.0f, [this] { stoptool5(); });
    }
}

void level_1::scannerEnded() {
    if (scanner_done || !inside(scanner_use, touch_point)) return;
    cornerRestoreStep();
    trayToIdle();
    hand_scanner->setVisible(false);
    scanner_done = false;
    scanner_state = 500;
    scannerBackToTray();
}

void level_1::stoptool5() {
    if (mom) mom->HappyExpression();
    cornerRestoreStep();
    playGated("particle 2.mp3");
    starBurst(at(413, 315), 100);
    stopEffectsGated();
    playGated("particle 2.mp3");
    scanner->runAction(Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.1f, at(700, 175, kBelow)),
                                         ScaleTo::create(0.5f, design::scale(1.2f)), Show::create()}));
    scanner_done = false;
    scanner_state = 500;
    trayToIdle();
    progressWobble(H() / 1024, 1.0f, 1.5f * H() / 1024);
    popup_button->setOpacity(kReady);
    completionCheck();
}
