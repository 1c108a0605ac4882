#include "CarePhase.h"

#include "AppShell.h"
#include "LayerFactory.h"
#include "DesignSpace.h"
#include "GoogleAnalytics.h"
#include "baby_character.h"
#include "demoClass.h"
#include "Navigation.h"
#include "mom_character.h"

using namespace eng;

namespace {

constexpr const char* kTick = "Right-butten (2).png";
constexpr const char* kStoreProgress = "Completlevel";

// The far-away corner-menu x and y values keep those sprites outside the window until an
// animation moves them in.
const CarePhaseValues kPhases[4] = {
    {
        1, "level_1", "Mivolune_level_1", false,
        // creation
        false, 0.5f, true, "i need some check up.mp3", "idle_emitter", true, true,
        // background
        "phase_1_Iphone.png", "phase_1_ipad.png", false, true,
        // touch
        110, 240, 255,
        // corner menu
        1, false, 75000000, Vec2(7545445, 75454544), true,
        // progress panel
        {95, 350, -1}, 1, 1, 1, 255, false,
        {{"phase_1_Stethoscop.png", {-100, 250, -1}, 0.6f, 0.6f},
         {"Injection.png", {-100, 120, -1}, 0.6f, 0.6f},
         {"phase_1_Cream_Bottle.png", {-120, -20, -1}, 0.6f, 0.6f},
         {"phase_1_Bionuclear.png", {-100, -160, -1}, 0.6f, 0.6f},
         {"phase_1_Scanner.png", {-100, -300, -1}, 0.6f, 0.6f}},
        -1, {250, 400, -1}, 0, 0, 0, false, 0.3f, 0, true, false,
        // home button and back key
        true, CarePhaseValues::HomeFadeDownTallElseNone, false, true, 0.5f,
        // completion
        true, 0, 1,
        0.5f, "settingdelay",
    },
    {
        2, "level_2", "Mivolune_level_2", false,
        true, 0.5f, false, "oh i want to see the doctor.mp3", "ambient_emitter", true, false,
        "phase_2_Iphone.png", "phase_2_Ipad.png", true, false,
        110, 240, 250,
        1, false, 75000000, Vec2(7251365, 754540), false,
        {75, 422, 0}, 1, 1, 0, 255, true,
        {{"phase_2_Blood_Pressure_Check_Machine.png", {-100, 250, 0}, 0.8f, 0.8f},
         {"phase_2_ECG_Machine.png", {-100, 100, 0}, 0.8f, 0.8f},
         {"phase_2_Thermometer.png", {-100, -30, 0}, 0.8f, 0.8f},
         {"phase_2_Needle_panel.png", {-100, -150, 0}, 1, 1},
         {"phase_2_Mask_panel.png", {-90, -300, 0}, 0.8f, 0.8f}},
        0, {250, 380, 0}, 0, 0, -1, false, 0.5f, 1, false, false,
        false, CarePhaseValues::HomeNone, false, false, 0,
        false, -1, -1,
        0.7f, "settingdelay",
    },
    {
        3, "level_3", "Mivolune_level_3", true,
        true, 0.2f, false, nullptr, nullptr, false, false,
        "phase_3_Iphone.png", "phase_3_Ipad.png", true, true,
        120, 230, -1,
        2, true, 7500000, Vec2(751245, 7505464), false,
        {95, 422, 0}, 1, 1, 0, 254, true,
        {{"phase_3_Selected_Fruit_Final_9_0004_Plincer_1.png", {-100, 250, 0}, 1, 1},
         {"phase_3_Selected_Fruit_Final_9_0003_Plincer_2.png", {-100, 100, 0}, 1, 1},
         {"phase_3_Selected_Fruit_Final_9_0002_Scissor.png", {-100, -20, 0}, 1, 1},
         {"phase_3_Selected_Fruit_Final_9_0001_Bain_aid.png", {-100, -150, 0}, 1, 1},
         {"phase_3_Selected_Fruit_Final_9_0000_Towel.png", {-100, -300, 0}, 1, 1}},
        0, {250, 380, 0}, -2, 1, 0, true, 0.5f, 1, false, true,
        true, CarePhaseValues::HomeFadeDownTallElseFade, false, false, 0.5f,
        false, 1, 2,
        0.5f, "settingdelay1",
    },
    {
        4, "level_4", "Mivolune_level_4", true,
        true, 0.5f, false, nullptr, nullptr, true, false,
        "phase_4_Iphone.png", "phase_4_Ipad.png", true, true,
        120, 230, 255,
        1, false, 75, Vec2(75456448, 7545640), false,
        {75, 422, 0}, 1, 0.8f, 0, 255, true,
        {{"phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png", {-100, 250, 0}, 0.8f, 0.8f},
         {"phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png", {-100, 100, 0}, 0.8f, 0.8f},
         {"phase_4_Selected_Fruit_Final_9_0002_Powder.png", {-100, -20, 0}, 0.8f, 0.8f},
         {"phase_4_Selected_Fruit_Final_9_0001_Themometer.png", {-100, -150, 0}, 0.8f, 0.8f},
         {"phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png", {-100, -300, 0}, 0.8f, 0.8f}},
        0, {250, 380, 0}, 0, 0, -1, false, 0.5f, 1, false, false,
        true, CarePhaseValues::HomeFadeDownTallElseFade, true, false, 0,
        true, -1, -1,
        0.7f, "settingdelay",
    },
};

const float kTickY[5] = {260, 120, -10, -150, -290};

void addWithZ(Node* parent, Node* child, int z) {
    if (z < 0)
        parent->addChild(child);
    else
        parent->addChild(child, z);
}

}  // namespace

const CarePhaseValues& CarePhase::values(int phase) {
    if (phase < 1 || phase > 4) phase = 1;
    return kPhases[phase - 1];
}

// --- layout and sound ---

Vec2 CarePhase::at(float x, float y, int i5) {
    Vec2 p = design::pos(x, y);
    p.y += float(i5 * I5_Height);
    return p;
}

Rect CarePhase::targetRect(float x, float y, float w, float h) {
    const Vec2 o = design::pos(x, y);
    const Vec2 s = design::stretch(w, h);
    return Rect(o.x, o.y, s.x, s.y);
}

bool CarePhase::inside(const Node* node, Vec2 p) {
    return node && node->getBoundingBox().containsPoint(p);
}

void CarePhase::playGated(const char* file, bool loop) {
    if (issound_on == 1) Audio::get().playEffect(file, loop);
}

void CarePhase::stopEffectsGated() {
    if (issound_on == 1) Audio::get().stopAllEffects();
}

Sprite* CarePhase::addSprite(const char* name, const char* image, Vec2 pos, int z, Node* parent) {
    Sprite* s = Sprite::create(image);
    s->setName(name);
    s->setPosition(pos);
    design::setScale(s, 1);
    addWithZ(parent ? parent : this, s, z);
    return s;
}

// --- creation skeleton ---

bool CarePhase::init() {
    if (!Layer::init()) return false;
    setName(cfg.class_name);

    createPuppet();
    setBackKeyEnabled(true);
    reportScreen();

    win_size = Director::get().getWinSize();
    setTouchEnabled(true);
    if (cfg.restart_music && SoundFlag == 1) {
        Audio::get().stopBackgroundMusic();
        Audio::get().playBackgroundMusic("MAIN SCREEN.mp3", true);
    }
    main_background();
    raiseOnTallPhone();
    demoClass::KelPromotion_HideMoreButton();
    addAmbientEmitter();
    scheduleEntervocal();

    buildScene();
    buildProgressPanel();
    buildCornerMenu();
    if (cfg.completion_check_at_creation) completionCheck();
    afterCreation();
    return true;
}

void CarePhase::createPuppet() {
    // Added to the layer later, by the phase's scene content.
    if (cfg.baby) {
        baby = baby_character::create();
        if (baby) baby->setName("baby");
    } else {
        mom = mom_character::create();
        if (mom) mom->setName("mom");
    }
}

void CarePhase::reportScreen() {
    demoClass::KelPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen(cfg.screen_name);
}

void CarePhase::main_background() {
    if (isIphone5 == 1) {
        I5_Height = 44;
        background = Sprite::create(cfg.bg_tall);
        // Raw window centre, natural size.
        background->setPosition(win_size.width / 2,
                                win_size.height / 2 + (cfg.bg_tall_adds_i5 ? I5_Height : 0));
    } else {
        if (cfg.bg_tablet_zeroes_i5) I5_Height = 0;
        background = Sprite::create(cfg.bg_tablet);
        design::setStretch(background, 1, 1);
        background->setPosition(win_size.width / 2, win_size.height / 2);
    }
    background->setName("background");
    addChild(background);
}

void CarePhase::raiseOnTallPhone() {
    if (isIphone5 == 1 && cfg.raise_on_tall) setPositionY(getPositionY() + 44);
}

void CarePhase::addAmbientEmitter() {
    if (!cfg.ambient_field) return;
    // Stays where its description puts it.
    ambient_emitter = ParticleSystem::create("idel4.plist");
    ambient_emitter->setName(cfg.ambient_field);
    addChild(ambient_emitter);
}

void CarePhase::scheduleEntervocal() {
    if (cfg.entervocal_needs_level1start && !level1start) return;
    scheduleOnce("entervocal", cfg.entervocal_delay, [this] { entervocal(); });
}

void CarePhase::entervocal() {
    if (cfg.entervocal_voice) playGated(cfg.entervocal_voice);
}

// --- progress panel ---

void CarePhase::buildProgressPanel() {
    popup_button = Sprite::create("pop-up-button.png");
    popup_button->setName("popup_button");
    design::setScale(popup_button, isIphone5 == 1 ? cfg.popup_scale_tall : cfg.popup_scale);
    popup_button->setPosition(at(cfg.popup_at));
    popup_button->setOpacity(cfg.popup_open_opacity);
    addChild(popup_button, cfg.popup_z);

    MenuItem* bg = MenuItem::create("phase_3_phase_3_bg.png",
                                    cfg.panel_bg_callback ? MenuCallback([this](MenuItem*) { pop_view(); })
                                                          : MenuCallback());
    bg->setName("panel_bg");
    design::setStretch(bg, 1, 1);
    panel_menu = Menu::create();
    panel_menu->setName("panel_menu");
    panel_menu->addChild(bg);
    panel_menu->setPosition(at(50, -60));
    panel_menu->setAnchorPoint(Vec2(0, 0.5f));
    panel_menu->setScale(0);
    addChild(panel_menu, 55);

    tool_list_menu = Menu::create();
    tool_list_menu->setName("tool_list_menu");
    for (const PanelThumb& t : cfg.thumbs) {
        MenuItem* item = MenuItem::create(t.image, MenuCallback());
        design::setStretch(item, t.sx, t.sy);
        item->setPosition(at(t.at));
        tool_list_menu->addChild(item);
    }
    MenuItem** ticks[5] = {&tick1, &tick2, &tick3, &tick4, &tick5};
    const int committed[5] = {tool1, tool2, tool3, tool4, tool5};
    for (int i = 0; i < 5; ++i) {
        MenuItem* t = MenuItem::create(kTick, MenuCallback());
        t->setName("tick" + std::to_string(i + 1));
        t->setPosition(at(105, kTickY[i], cfg.tick_i5));
        if (cfg.ticks_by_visibility) {
            design::setScale(t, 1);
            t->setVisible(false);
        } else if (cfg.ticks_from_globals && committed[i] == 1) {
            design::setScale(t, 1);
        } else {
            t->setScale(0);
        }
        tool_list_menu->addChild(t);
        *ticks[i] = t;
    }
    MenuItem* close = MenuItem::create("phase_3_Close.png", [this](MenuItem*) { view(); });
    close->setName("panel_close");
    design::setStretch(close, 1, 1);
    close->setPosition(at(cfg.close_at));
    tool_list_menu->addChild(close);
    tool_list_menu->setPosition(at(50, -60, cfg.tool_list_i5));
    tool_list_menu->setAnchorPoint(Vec2(0, 0.5f));
    tool_list_menu->setScale(0);
    addChild(tool_list_menu, 55);
}

void CarePhase::openProgressPanel() {
    panel_open = true;
    const char* sound = "10.Card Board Pop up.mp3";
    if (cfg.panel_sound_first) playGated(sound);
    Menu* menus[2] = {panel_menu, tool_list_menu};
    for (int i = 0; i < 2; ++i) {
        Action* scale;
        Action* move;
        if (isIphone5 == 1) {
            const Vec2 st = design::stretch(3.0f, 2.5f);
            scale = ScaleTo::create(0.3f, st.x, st.y);
            move = i == 0 ? MoveTo::create(0.3f, at(384, 570, cfg.panel_open_tall_i5))
                          : MoveTo::create(0.3f, at(384, 670, cfg.tool_list_open_tall_i5));
        } else {
            scale = ScaleTo::create(0.3f, 1.0f);
            move = MoveTo::create(0.3f, at(384, 512));
        }
        menus[i]->runAction(Spawn::create({scale, move, RotateBy::create(0.5f, 360)}));
    }
    if (!cfg.panel_sound_first) playGated(sound);
}

void CarePhase::view() {
    if (!panel_open) return;
    panel_open = false;
    playGated("OTHER BUTTON.mp3");
    const float d = cfg.view_duration;
    for (Menu* m : {panel_menu, tool_list_menu})
        m->runAction(Spawn::create({ScaleTo::create(d, 0), MoveTo::create(d, at(50, -60, cfg.view_i5))}));
}

void CarePhase::pop_view() {}

MenuItem* CarePhase::tick(int n) const {
    switch (n) {
        case 1: return tick1;
        case 2: return tick2;
        case 3: return tick3;
        case 4: return tick4;
        case 5: return tick5;
        default: return nullptr;
    }
}

bool CarePhase::tickShown(int n) const {
    const MenuItem* t = tick(n);
    if (!t) return false;
    if (cfg.ticks_by_visibility) return t->isVisible();
    const float d = design::scale(1);
    return t->getScaleX() == d && t->getScaleY() == d;
}

void CarePhase::showTick(int n) {
    MenuItem* t = tick(n);
    if (!t) return;
    if (cfg.ticks_by_visibility)
        t->setVisible(true);
    else
        design::setScale(t, 1);
}

bool CarePhase::allTicksShown() const {
    for (int n = 1; n <= 5; ++n)
        if (!tickShown(n)) return false;
    return true;
}

// --- corner menu ---

void CarePhase::buildCornerMenu() {
    const int k = cfg.corner_i5;
    auto settings = [&] {
        settings_button = addSprite("settings_button", "setting.png", at(75, 950, k));
        settings_button->setScale(0);
    };
    if (!cfg.settings_created_last) settings();
    home_button = addSprite("home_button", "menu.png", at(75, 950, k));
    home_button->setScale(0.77f);  // raw
    sound_off_button = addSprite("sound_off_button", "soundof.png", at(cfg.sound_off_x, 850, k));
    sound_off_button->setScale(0);
    sound_off_button->setVisible(false);
    sound_on_button = addSprite("sound_on_button", "soundon.png", at(75, 850, k));
    sound_on_button->setScale(0);
    share_badge = addSprite("share_badge", "share.png", at(cfg.share_at.x, cfg.share_at.y, k));
    share_badge->setScale(0);
    if (cfg.settings_created_last) settings();

    if (cfg.log_sound_flag) log("Sound Flag: %d", SoundFlag);
    corner_state = 1;
    if (SoundFlag == 1) {
        sound_on_button->setTexture("soundon.png");
        Audio::get().setBackgroundMusicVolume(0.3f);
    } else {
        sound_on_button->setTexture("soundof.png");
        Audio::get().setBackgroundMusicVolume(0);
    }
    Audio::get().setEffectsVolume(1.0f);
}

void CarePhase::cornerMenuOpen(bool pulseHome, float shareScale) {
    const int k = cfg.corner_i5;
    settings_busy = true;
    scheduleOnce(cfg.settingdelay_name, 0.9f, [this] { settingdelay(); });
    corner_state = 2;
    home_button->runAction(Spawn::create(
        {ScaleTo::create(0.3f, design::scale(0.77f)), MoveTo::create(0.3f, at(75, 850, k))}));
    if (pulseHome)
        home_button->runAction(RepeatForever::create(Sequence::create(
            {ScaleTo::create(0.5f, design::scale(0.87f)), ScaleTo::create(0.5f, design::scale(0.77f))})));
    share_badge->runAction(Sequence::create(
        {DelayTime::create(0.6f), Spawn::create({ScaleTo::create(0.3f, design::scale(shareScale)),
                                                  MoveTo::create(0.3f, at(75, 650, k))})}));
    auto soundMove = [&](float scale) {
        return Sequence::create(
            {DelayTime::create(0.3f),
             Spawn::create({ScaleTo::create(0.3f, scale), MoveTo::create(0.3f, at(75, 750, k))})});
    };
    sound_on_button->runAction(soundMove(0));
    sound_off_button->runAction(soundMove(onvisible == 1 ? 0 : design::scale(0.77f)));
}

void CarePhase::cornerMenuClose() {
    const int k = cfg.corner_i5;
    corner_state = 1;
    if (level_complete) home_button->stopAllActions();
    settings_busy = true;
    scheduleOnce(cfg.settingdelay_name, 0.9f, [this] { settingdelay(); });
    home_button->runAction(Sequence::create(
        {DelayTime::create(0.6f),
         Spawn::create({ScaleTo::create(0.3f, 0), MoveTo::create(0.3f, at(75, 950, k))})}));
    for (Sprite* s : {sound_on_button, sound_off_button})
        s->runAction(Sequence::create(
            {DelayTime::create(0.3f),
             Spawn::create({ScaleTo::create(0.3f, 0), MoveTo::create(0.3f, at(75, 850, k))})}));
    share_badge->runAction(
        Spawn::create({ScaleTo::create(0.3f, 0), MoveTo::create(0.3f, at(75, 750, k))}));
}

void CarePhase::cornerHideStep() {
    if (!hideRestoreActive()) return;
    settings_button->setScale(0);
    if (corner_state != 1) {
        home_button->setScale(0);
        sound_on_button->setScale(0);
        sound_off_button->setScale(0);
        share_badge->setScale(0);
    }
}

void CarePhase::cornerRestoreStep() {
    if (!hideRestoreActive()) return;
    settings_button->setScale(0);
    if (corner_state != 1) {
        design::setScale(home_button, 0.77f);
        if (onvisible == 1)
            sound_on_button->setScale(0);
        else
            sound_off_button->setScale(0);
        design::setScale(share_badge, 0.77f);
    }
}

void CarePhase::settingtouchenable() { setTouchEnabled(true); }
void CarePhase::settingdelay() { settings_busy = false; }
void CarePhase::tapsound() { tap_ready = true; }

// --- touch skeleton ---

bool CarePhase::takeTouch(const TouchSet& touches) {
    const std::optional<Vec2> local = firstTouchIn(*this, touches);
    if (!local) return false;
    touch_point = *local;
    return true;
}

void CarePhase::gazeStart() {
    const float threshold = isIphone5 == 1 ? cfg.gaze_tall : cfg.gaze_other;
    if (touch_point.y <= threshold) return;
    if (mom) {
        mom->fun_eyeRotateInit();
        mom->fun_faceRotateStart(touch_point);
    } else if (baby) {
        baby->fun_eyeRotateInit();
        baby->fun_faceRotateStart(touch_point);
    }
}

void CarePhase::gazeStop() {
    if (mom) {
        mom->fun_eyeRotateStop();
        mom->fun_faceRotateStop();
    } else if (baby) {
        baby->fun_eyeRotateStop();
        baby->fun_faceRotateStop();
    }
}

void CarePhase::onTouchesBegan(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    gazeStart();
    if (isIphone5 == 1 && cfg.raise_on_tall) touch_point.y -= 44;
    log("called began");
    log("posx->%3.0f,posy->%3.0f", touch_point.x, touch_point.y);

    // Each test is independent: one touch may satisfy several.
    if (inside(popup_button, touch_point) && popup_button->getOpacity() == cfg.popup_open_opacity &&
        !panel_open)
        openProgressPanel();
    if (inside(settings_button, touch_point) && !settings_busy) settingsTouch();
    soundToggle();
    if (inside(home_button, touch_point)) homeButton();
    toolsTouchBegan();
}

void CarePhase::onTouchesMoved(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    gazeStart();
    if (isIphone5 == 1 && cfg.raise_on_tall) touch_point.y -= 44;
    log("called Moved");
    log("posx->%3.0f,posy->%3.0f", touch_point.x, touch_point.y);
    toolsTouchMoved();
}

void CarePhase::onTouchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Ended");
    gazeStop();
    if (isIphone5 == 1 && cfg.raise_on_tall) touch_point.y -= 44;
    log("posx->%3.0f,posy->%3.0f", touch_point.x, touch_point.y);
    toolsTouchEnded();
}

void CarePhase::settingsTouch() {
    setTouchEnabled(false);
    scheduleOnce("settingtouchenable", 0.9f, [this] { settingtouchenable(); });
    playGated("OTHER BUTTON.mp3");
    if (corner_state == 1)
        cornerMenuOpen();
    else if (corner_state == 2)
        cornerMenuClose();
}

void CarePhase::soundToggle() {
    log("VORAND SOUND:%d", SoundFlag);
    if (!inside(sound_on_button, touch_point)) return;
    Audio& audio = Audio::get();
    if (SoundFlag == 1) {
        log("VORAND SOUND OFF");
        SoundFlag = 0;
        sound_on_button->setTexture("soundof.png");
        audio.setBackgroundMusicVolume(0);
    } else {
        onvisible = 1;
        log("VORAND SOUND ON");
        SoundFlag = 1;
        audio.playEffect("OTHER BUTTON.mp3");  // the toggle's own click is never gated
        sound_on_button->setTexture("soundon.png");
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("MAIN SCREEN.mp3", true);
        audio.setBackgroundMusicVolume(0.5f);
    }
    audio.setEffectsVolume(1.0f);
}

void CarePhase::homeButton() {
    if (cfg.home_resets_tool_globals) {
        tool1used = tool1 = 0;
        tool2used = tool2 = 0;
        tool3used = tool3 = 0;
        tool4used = tool4 = 0;
        tool5used = tool5 = 0;
    }
    Audio::get().stopAllEffects();
    if (cfg.home_gated)
        playGated("OTHER BUTTON.mp3");
    else
        Audio::get().playEffect("OTHER BUTTON.mp3");
    if (cfg.home_stops_twice) Audio::get().stopAllEffects();

    Transition t = Transition::None;
    float d = 0;
    if (isIphone5 == 1 && cfg.home_transition != CarePhaseValues::HomeNone) {
        t = Transition::FadeDown;
        d = 0.8f;
    } else if (cfg.home_transition == CarePhaseValues::HomeFadeDownTallElseFade) {
        t = Transition::Fade;
        d = 0.8f;
    }
    // Deferred to the next frame: the rest of this touch still runs on this scene.
    Director::get().replaceScene(navigation::levelScreen(), t, d);
}

void CarePhase::onBackKey() {
    Audio::get().stopAllEffects();
    Audio::get().playEffect("other button.mp3");
    if (cfg.back_fade > 0)
        Director::get().replaceScene(navigation::levelScreen(), Transition::Fade, cfg.back_fade);
    else
        Director::get().replaceScene(navigation::levelScreen());
}

void CarePhase::voiceLine(const char* file, float hold) {
    if (issound_on != 1 || !tap_ready) return;
    Audio::get().playEffect(file);
    tap_ready = false;
    scheduleOnce("tapsound", hold, [this] { tapsound(); });
}

// --- completion ---

void CarePhase::completionCheck() {
    if (allTicksShown()) completionStep();
}

void CarePhase::completionStep() {
    playGated("particle 2.mp3");
    complete_emitter = ParticleSystem::create("screen_Complete.plist");
    complete_emitter->setName("complete_emitter");
    addChild(complete_emitter);
    level_complete = true;
    if (cfg.completlevel_from >= 0) {
        Store& store = Store::get();
        if (store.getInt(kStoreProgress, 0) == cfg.completlevel_from) {
            store.setInt(kStoreProgress, cfg.completlevel_to);
            store.flush();
        }
    }
    cornerMenuOpen(true);
}

// --- shared pieces ---

void CarePhase::heartBurst(Vec2 p) {
    playGated("particle 2.mp3");
    heart_emitter = ParticleSystem::create("heartparticle.plist");
    heart_emitter->setName("heart_emitter");
    addChild(heart_emitter, 1000);
    heart_emitter->setPosition(p);
}

void CarePhase::starBurst(Vec2 p, int z) {
    star_emitter = ParticleSystem::create("tool6.plist");
    star_emitter->setName("star_emitter");
    addWithZ(this, star_emitter, z);
    star_emitter->setPosition(p);
}

void CarePhase::popupScaleSequence(float sx1, float sy1, float s2, float sx3, float sy3) {
    popup_button->runAction(Sequence::create({ScaleTo::create(0.1f, sx1, sy1), ScaleTo::create(0.1f, s2),
                                              ScaleTo::create(0.1f, sx3, sy3),
                                              ScaleTo::create(0.1f, design::scale(1))}));
}

Sprite* CarePhase::makeHintHand(const char* name, Vec2 a, Vec2 b, int z) {
    Sprite* hand = addSprite(name, "Tarvelio Hand.png", a, z);
    const float t = cfg.hint_move_time;
    hand->runAction(RepeatForever::create(Sequence::create({MoveTo::create(t, b), MoveTo::create(t, a)})));
    return hand;
}

Sprite* CarePhase::makeHitZone(const char* name, Vec2 pos, int z) {
    Sprite* zone = addSprite(name, "black.jpeg", pos, z);
    zone->setOpacity(0);
    zone->setScale(0);
    return zone;
}
