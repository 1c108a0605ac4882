/*
 * Runs the frame shared by treatment scenes whose differences lie in a definition record and in
 * tables of tools. init() builds background, puppet and sounds, then hands over to buildScene();
 * makeTools() turns table rows into live tools bound to this layer's sprites. A touch first fills
 * touch_point, which the later tests read, and then walks tools_ through pickUpStep, dragStep and
 * letGoStep. Opacity, scale and visibility double as state: they decide what can be picked up,
 * whether the panel opens and which ticks count. When all five ticks show, completionStep records
 * progress and opens the corner menu with a pulsing home button.
 */
#include "CarePhase.h"

#include <algorithm>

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
// Store key of the progress number. completionStep changes it from one exact value to the next.
constexpr const char* kStoreProgress = "Completlevel";
constexpr const char* kHeartBurst = "heartparticle.plist";
constexpr const char* kStarBurst = "tool6.plist";
constexpr const char* kCompletion = "screen_Complete.plist";
constexpr const char* kAmbient = "idel4.plist";
constexpr const char* kHitZone = "black.jpeg";
constexpr const char* kPopup = "pop-up-button.png";
constexpr const char* kPanelBg = "phase_3_phase_3_bg.png";
constexpr const char* kPanelClose = "phase_3_Close.png";
constexpr const char* kSettings = "setting.png";
constexpr const char* kHome = "menu.png";
constexpr const char* kSoundOff = "soundof.png";
constexpr const char* kSoundOn = "soundon.png";
constexpr const char* kShare = "share.png";

// Heights for tick1 to tick5 in design units. The ticks are children of tool_list_menu, so the
// values are relative to that menu and may be negative.
const float kTickY[5] = {260, 120, -10, -150, -290};
// Tags let a running endless action be found again on its node, so that it can be kept (home
// pulse) or stopped before a new one starts (hand bob, tray pulse).
constexpr int kHomePulseTag = 0x40E;
constexpr int kHandBobTag = 0xB0B;
constexpr int kTrayPulseTag = 0x3B1;

// Hooks in a tool row are optional; an empty one is skipped.
void run(const CareTool::Hook& hook, CarePhase& phase, const CareTool& t) {
    if (hook) hook(phase, t);
}

// A negative z means that no z was given, so this helper cannot be used to place a child at a z
// below 0.
void addWithZ(Node* parent, Node* child, int z) {
    if (z < 0)
        parent->addChild(child);
    else
        parent->addChild(child, z);
}

}  // namespace

// --- layout and sound ---

bool CarePhase::tall() { return isIphone5 == 1; }

// i5 multiplies I5_Height, and the result is added after design::pos has done its conversion. With
// I5_Height at 44, an i5 of 1 raises the point by 44, -1 lowers it by 44 and 0 leaves it alone.
// main_background may set I5_Height, so it has to run before layout code calls this.
Vec2 CarePhase::at(float x, float y, int i5) {
    Vec2 p = design::pos(x, y);
    p.y += float(i5 * I5_Height);
    return p;
}

// A null node counts as a miss, so sprites that a phase did not create can be tested without a
// check at the call.
bool CarePhase::inside(const Node* node, Vec2 p) {
    return node && node->getBoundingBox().containsPoint(p);
}

void CarePhase::playGated(const char* file, bool loop) {
    if (issound_on == 1) Audio::get().playEffect(file, loop);
}

// Does nothing unless issound_on is 1, so with effects off a clip that is already playing is left
// alone.
void CarePhase::stopEffectsGated() {
    if (issound_on == 1) Audio::get().stopAllEffects();
}

const std::vector<std::string> CarePhase::kReadoutDigits = {"t1.png", "t2.png", "t3.png", "t4.png", "t5.png",
                                                            "t6.png", "t7.png", "t8.png", "tFinal.png"};

// Appends to decoded_ahead, so earlier holds stay alive. init() assigns that vector afresh, so
// anything added before init() is lost.
void CarePhase::decodeAhead(const std::vector<std::string>& files) {
    for (TextureHold& t : TextureCache::get().preload(files)) decoded_ahead.push_back(std::move(t));
}

// Picks the background with the same isIphone5 test as main_background, and adds the ambient
// emitter only when the definition has one. The two must stay in step, or the wrong image is
// prepared. No sounds are listed here.
navigation::Ahead CarePhase::builtByEvery(const CarePhaseDef& d) {
    navigation::Ahead a;
    a.images = {isIphone5 == 1 ? d.bg_tall : d.bg_tablet, kPopup, kPanelBg, kTick, kPanelClose, kSettings, kHome,
                kSoundOff, kSoundOn, kShare, kHitZone, kHandImage};
    for (const PanelThumb& t : d.thumbs) a.images.push_back(t.image);
    a.emitters = {kHeartBurst, kStarBurst, kCompletion};
    if (d.ambient_field) a.emitters.push_back(kAmbient);
    return a;
}

// Images are only announced through expect(), while the emitters' textures are held by this layer
// in decoded_ahead.
void CarePhase::decodeAhead(const navigation::Ahead& next) {
    TextureCache::get().expect(next.images);
    for (TextureHold& t : ParticleSystem::preload(next.emitters)) decoded_ahead.push_back(std::move(t));
    Audio::get().preloadEffects(next.sounds);
}

Action* CarePhase::frames(std::vector<std::string> files, float delay, int loops) {
    return Animate::create(Animation::create(std::move(files), delay, loops));
}

// Changes both visibility and scale, so undoing it takes show(), or toRest() for a sprite from
// makeSprite. Setting just one of them back leaves the node unseen.
void CarePhase::hide(Node* node) {
    node->setVisible(false);
    node->setScale(0);
}

void CarePhase::show(Node* node, float designScale) {
    node->setVisible(true);
    design::setScale(node, designScale);
}

// init() creates either baby or mom, depending on def.baby. The result is null if that creation
// failed, so callers test it before use.
Puppet* CarePhase::puppet() const {
    if (mom) return mom;
    return baby;
}

// --- creation skeleton ---

bool CarePhase::init() {
    if (!Layer::init()) return false;
    setName(def.class_name);

    // Added to the layer later, by the phase's scene content.
    if (def.baby) {
        baby = baby_character::create();
        if (baby) baby->setName("baby");
    } else {
        mom = mom_character::create();
        if (mom) mom->setName("mom");
    }
    setBackKeyEnabled(true);
    demoClass::KelPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen(def.screen_name);
    // The emitters the frame makes later (heart and star bursts, completion), read now.
    decoded_ahead = ParticleSystem::preload({kHeartBurst, kStarBurst, kCompletion});
    // And the frame's own sounds, decoded now rather than on the touch that first plays one.
    Audio::get().preloadEffects({"10.Card Board Pop up.mp3", "OTHER BUTTON.mp3", "other button.mp3", "particle 2.mp3"});
    if (def.entervocal_voice) Audio::get().preloadEffects({def.entervocal_voice});

    // Has to be set before main_background(), which centres the background with it.
    win_size = Director::get().getWinSize();
    setTouchEnabled(true);
    // Stopping before playing makes the track start again from its beginning instead of carrying
    // on from the previous scene.
    if (def.restart_music && SoundFlag == 1) {
        Audio::get().stopBackgroundMusic();
        Audio::get().playBackgroundMusic("MAIN SCREEN.mp3", true);
    }
    // Comes before buildScene() because it can change I5_Height, which at() adds to positions.
    main_background();
    // The whole layer is lifted by 44 here, and the touch handlers take 44 off touch_point under
    // the same condition. Change both together, or touches miss their sprites.
    if (isIphone5 == 1 && def.raise_on_tall) setPositionY(getPositionY() + 44);
    demoClass::KelPromotion_HideMoreButton();
    if (def.ambient_field) {
        // Stays where its description puts it.
        ambient_emitter = ParticleSystem::create(kAmbient);
        ambient_emitter->setName(def.ambient_field);
        addChild(ambient_emitter);
    }
    if (!def.entervocal_needs_level1start || level1start)
        scheduleOnce("entervocal", def.entervocal_delay, [this] { entervocal(); });

    buildScene();
    // Reads the ticks and, if all are shown, animates the corner sprites, so it must come after
    // buildScene() has had its chance to make them.
    if (def.completion_check_at_creation) completionCheck();
    afterCreation();
    return true;
}

// I5_Height is process-wide. Tall phones set it to 44; on other displays it is cleared only when
// bg_tablet_zeroes_i5 is set, and otherwise keeps whatever value it held before this scene.
void CarePhase::main_background() {
    if (isIphone5 == 1) {
        I5_Height = 44;
        background = Sprite::create(def.bg_tall);
        // Raw window centre, natural size.
        background->setPosition(win_size.width / 2,
                                win_size.height / 2 + (def.bg_tall_adds_i5 ? I5_Height : 0));
    } else {
        if (def.bg_tablet_zeroes_i5) I5_Height = 0;
        background = Sprite::create(def.bg_tablet);
        design::setStretch(background, 1, 1);
        background->setPosition(win_size.width / 2, win_size.height / 2);
    }
    background->setName("background");
    addChild(background);
}

// The puppet joins the layer before its immediate operations run, and the delayed cues are queued
// last. Its scale is changed on tall phones only; elsewhere it keeps the one it was created with.
void CarePhase::placePuppet() {
    Puppet* p = puppet();
    if (!p) return;
    const PuppetPlace& pp = def.puppet_place;
    p->setPosition(pp.place.resolve());
    if (tall()) design::setScale(p, pp.tall_scale);
    addWithZ(this, p, pp.z);
    for (void (Puppet::*run)() : pp.at_once) (p->*run)();
    for (const PuppetCue& cue : pp.cues) schedulePuppet(cue.run, cue.delay);
}

void CarePhase::entervocal() {
    if (def.entervocal_voice) playGated(def.entervocal_voice);
}

// --- progress panel ---

void CarePhase::buildProgressPanel() {
    makeProgressPanel();
    addProgressPanel();
}

// Both menus share z 55, so the order of adding is what puts the thumbnails and ticks over the
// panel background. Keep panel_menu first.
void CarePhase::addProgressPanel() {
    addChild(popup_button, def.popup_z);
    addChild(panel_menu, 55);
    addChild(tool_list_menu, 55);
}

// Creates the panel without attaching it, so a phase can add other nodes before
// addProgressPanel(). Both menus start at scale 0 near (50, -60), the closed state to which view()
// returns them.
void CarePhase::makeProgressPanel() {
    popup_button = Sprite::create(kPopup);
    popup_button->setName("popup_button");
    design::setScale(popup_button, isIphone5 == 1 ? def.popup_scale_tall : def.popup_scale);
    popup_button->setPosition(at(def.popup_at));
    // This opacity is also a state: onTouchesBegan opens the panel only while the button has
    // exactly this value.
    popup_button->setOpacity(def.popup_open_opacity);

    MenuItem* bg = MenuItem::create(kPanelBg,
                                    def.panel_bg_callback ? MenuCallback([this](MenuItem*) { pop_view(); })
                                                          : MenuCallback());
    bg->setName("panel_bg");
    design::setStretch(bg, 1, 1);
    panel_menu = Menu::create();
    panel_menu->setName("panel_menu");
    panel_menu->addChild(bg);
    panel_menu->setPosition(at(50, -60));
    panel_menu->setAnchorPoint(Vec2(0, 0.5f));
    panel_menu->setScale(0);

    tool_list_menu = Menu::create();
    tool_list_menu->setName("tool_list_menu");
    for (const PanelThumb& t : def.thumbs) {
        MenuItem* item = MenuItem::create(t.image, MenuCallback());
        design::setStretch(item, t.sx, t.sy);
        item->setPosition(at(t.at));
        tool_list_menu->addChild(item);
    }
    // Pointers to the five members, so that the loop can fill tick1 to tick5 by index.
    MenuItem** ticks[5] = {&tick1, &tick2, &tick3, &tick4, &tick5};
    const int committed[5] = {tool1, tool2, tool3, tool4, tool5};
    for (int i = 0; i < 5; ++i) {
        MenuItem* t = MenuItem::create(kTick, MenuCallback());
        t->setName("tick" + std::to_string(i + 1));
        t->setPosition(at(105, kTickY[i], def.tick_i5));
        // The order of these cases matters. A phase that shows ticks by visibility starts with all
        // of them hidden, even if the globals hold progress. Otherwise, with ticks_from_globals
        // set and tool2 equal to 1, the second tick starts shown, and a tick whose global is not 1
        // starts at scale 0.
        if (def.ticks_by_visibility) {
            design::setScale(t, 1);
            t->setVisible(false);
        } else if (def.ticks_from_globals && committed[i] == 1) {
            design::setScale(t, 1);
        } else {
            t->setScale(0);
        }
        tool_list_menu->addChild(t);
        *ticks[i] = t;
    }
    MenuItem* close = MenuItem::create(kPanelClose, [this](MenuItem*) { view(); });
    close->setName("panel_close");
    design::setStretch(close, 1, 1);
    close->setPosition(at(def.close_at));
    tool_list_menu->addChild(close);
    tool_list_menu->setPosition(at(50, -60, def.tool_list_i5));
    tool_list_menu->setAnchorPoint(Vec2(0, 0.5f));
    tool_list_menu->setScale(0);
}

// panel_open is set before the animation starts, so a second touch on the button during it does
// not start another opening. Scaling and moving take 0.3 s while the full turn takes 0.5 s, so the
// panel is still rotating when it reaches its place.
void CarePhase::openProgressPanel() {
    panel_open = true;
    const char* sound = "10.Card Board Pop up.mp3";
    if (def.panel_sound_first) playGated(sound);
    Menu* menus[2] = {panel_menu, tool_list_menu};
    for (int i = 0; i < 2; ++i) {
        Action* scale;
        Action* move;
        // Tall phones stretch the menus unevenly and send the two to different heights, 570 and
        // 670. Other displays use scale 1 and one common centre.
        if (isIphone5 == 1) {
            const Vec2 st = design::stretch(3.0f, 2.5f);
            scale = ScaleTo::create(0.3f, st.x, st.y);
            move = i == 0 ? MoveTo::create(0.3f, at(384, 570, def.panel_open_tall_i5))
                          : MoveTo::create(0.3f, at(384, 670, def.tool_list_open_tall_i5));
        } else {
            scale = ScaleTo::create(0.3f, 1.0f);
            move = MoveTo::create(0.3f, at(384, 512));
        }
        menus[i]->runAction(Spawn::create({scale, move, RotateBy::create(0.5f, 360)}));
    }
    if (!def.panel_sound_first) playGated(sound);
}

void CarePhase::view() {
    // The close item can be tapped again while the panel is still shrinking; the flag makes that
    // second tap do nothing.
    if (!panel_open) return;
    panel_open = false;
    playGated("OTHER BUTTON.mp3");
    const float d = def.view_duration;
    for (Menu* m : {panel_menu, tool_list_menu})
        m->runAction(Spawn::create({ScaleTo::create(d, 0), MoveTo::create(d, at(50, -60, def.view_i5))}));
}

void CarePhase::pop_view() {}

// Ticks are numbered from 1. Any other number gives null, which tickShown and showTick treat as
// having no tick.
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

// In the scale mode a tick counts as shown only at exactly design::scale(1) on both axes, so one
// caught halfway through a scale animation would not count. A change to the size that showTick
// sets needs the same change here.
bool CarePhase::tickShown(int n) const {
    const MenuItem* t = tick(n);
    if (!t) return false;
    if (def.ticks_by_visibility) return t->isVisible();
    const float d = design::scale(1);
    return t->getScaleX() == d && t->getScaleY() == d;
}

void CarePhase::showTick(int n) {
    MenuItem* t = tick(n);
    if (!t) return;
    if (def.ticks_by_visibility)
        t->setVisible(true);
    else
        design::setScale(t, 1);
}

// Completion is judged by the ticks on the panel, not by the toolNused globals.
bool CarePhase::allTicksShown() const {
    for (int n = 1; n <= 5; ++n)
        if (!tickShown(n)) return false;
    return true;
}

// --- corner menu ---

void CarePhase::buildCornerMenu() {
    const int k = def.corner_i5;
    auto settings = [&] { settings_button = makeSprite("settings_button", kSettings, {75, 950, k}, kScale0); };
    // The settings and home buttons start at the same point, so the order of creation settles
    // which one is added over the other.
    if (!def.settings_created_last) settings();
    home_button = makeSprite("home_button", kHome, {75, 950, k}, rawScaled(0.77f));
    sound_off_button = makeSprite("sound_off_button", kSoundOff, {def.sound_off_x, 850, k}, kHidden);
    sound_on_button = makeSprite("sound_on_button", kSoundOn, {75, 850, k}, kScale0);
    share_badge = makeSprite("share_badge", kShare, {def.share_at.x, def.share_at.y, k}, kScale0);
    if (def.settings_created_last) settings();

    if (def.log_sound_flag) log("Sound Flag: %d", SoundFlag);
    // 1 means closed and 2 open, so the first settingsTouch() opens the menu.
    corner_state = 1;
    // sound_on_button carries both pictures, so the state is shown by swapping its texture. Muting
    // sets the music volume to 0 and leaves the track running.
    if (SoundFlag == 1) {
        sound_on_button->setTexture("soundon.png");
        Audio::get().setBackgroundMusicVolume(0.3f);
    } else {
        sound_on_button->setTexture("soundof.png");
        Audio::get().setBackgroundMusicVolume(0);
    }
    Audio::get().setEffectsVolume(1.0f);
}

// The buttons move one after another: home from 0 to 0.3 s, the sound buttons from 0.3 to 0.6 s,
// the share badge from 0.6 to 0.9 s. With hold_settings, settings_busy blocks the settings button
// for the same 0.9 s.
void CarePhase::cornerMenuOpen(const CornerOpen& how) {
    const int k = def.corner_i5;
    if (how.hold_settings) {
        settings_busy = true;
        scheduleOnce(def.settingdelay_name, 0.9f, [this] { settingdelay(); });
    } else {
        settings_busy = false;
    }
    corner_state = 2;
    home_button->runAction(Spawn::create(
        {ScaleTo::create(0.3f, design::scale(0.77f)), MoveTo::create(0.3f, at(75, 850, k))}));
    // A completion that runs again keeps the pulse already running instead of adding one.
    if (how.pulse_home && !home_button->getActionByTag(kHomePulseTag)) {
        Action* pulse = RepeatForever::create(Sequence::create(
            {ScaleTo::create(0.5f, design::scale(0.87f)), ScaleTo::create(0.5f, design::scale(0.77f))}));
        pulse->setTag(kHomePulseTag);
        home_button->runAction(pulse);
    }
    share_badge->runAction(Sequence::create(
        {DelayTime::create(0.6f), Spawn::create({ScaleTo::create(0.3f, design::scale(how.share_scale)),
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
    const int k = def.corner_i5;
    corner_state = 1;
    // After completion an endless pulse may be rescaling the home button. Left running, it would
    // work against the shrink to 0 below.
    if (level_complete) home_button->stopAllActions();
    settings_busy = true;
    scheduleOnce(def.settingdelay_name, 0.9f, [this] { settingdelay(); });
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

// Does nothing unless hideRestoreActive() holds. The buttons other than settings are touched only
// while the menu is not in its closed state.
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

// These three end waits begun elsewhere: the touch lock of settingsTouch, the corner menu's
// travelling time, and the pause that holdVoice puts between voice lines.
void CarePhase::settingtouchenable() { setTouchEnabled(true); }
void CarePhase::settingdelay() { settings_busy = false; }
void CarePhase::tapsound() { tap_ready = true; }

void CarePhase::stoptheremometersound() {
    if (issound_on != 1) return;
    // Stopping first ends a looping clip, which would otherwise go on under the finishing sound.
    Audio::get().stopAllEffects();
    Audio::get().playEffect("6.Temperature Reading finish.mp3");
}

// --- touch skeleton ---

bool CarePhase::takeTouch(const TouchSet& touches) {
    // When no touch is found, touch_point keeps its old value and the handler returns without
    // acting on it.
    const std::optional<Vec2> local = firstTouchIn(*this, touches);
    if (!local) return false;
    touch_point = *local;
    return true;
}

// Compares the point before the 44 correction of readTouch, so the thresholds in the definition
// are in uncorrected units. A touch exactly on the threshold does not start the gaze.
void CarePhase::gazeStart() {
    const float threshold = isIphone5 == 1 ? def.gaze_tall : def.gaze_other;
    if (touch_point.y <= threshold) return;
    if (Puppet* p = puppet()) {
        p->fun_eyeRotateInit();
        p->fun_faceRotateStart(touch_point);
    }
}

void CarePhase::gazeStop() {
    if (Puppet* p = puppet()) {
        p->fun_eyeRotateStop();
        p->fun_faceRotateStop();
    }
}

// The order is fixed: the gaze uses the uncorrected point, then 44 is taken off where the layer is
// raised, and only then does beforeLog run, so that hook sees the same point as the tools do
// later.
bool CarePhase::readTouch(const TouchSet& touches, const char* called, void (CarePhase::*beforeLog)()) {
    if (!takeTouch(touches)) return false;
    gazeStart();
    if (isIphone5 == 1 && def.raise_on_tall) touch_point.y -= 44;
    if (beforeLog) (this->*beforeLog)();
    log("%s", called);
    logTouchPoint(touch_point);
    return true;
}

void CarePhase::onTouchesBegan(const TouchSet& touches) {
    if (!readTouch(touches, "called began")) return;

    // Each test is independent: one touch may satisfy several.
    if (inside(popup_button, touch_point) && popup_button->getOpacity() == def.popup_open_opacity &&
        !panel_open)
        openProgressPanel();
    // settings_busy keeps the menu from being turned round while its buttons are still travelling.
    if (inside(settings_button, touch_point) && !settings_busy) settingsTouch();
    soundToggle();
    if (inside(home_button, touch_point)) homeButton();
    toolsTouchBegan();
}

void CarePhase::onTouchesMoved(const TouchSet& touches) {
    if (!readTouch(touches, "called Moved", &CarePhase::toolsMovedBeforeLog)) return;
    toolsTouchMoved();
}

void CarePhase::onTouchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Ended");
    gazeStop();
    // 44 is taken off once in either case; the flag only chooses which value is logged. A touch at
    // y 500 is logged as 500 or 456, and the tools get 456 both times.
    const bool adjust = isIphone5 == 1 && def.raise_on_tall;
    if (adjust && !def.ended_logs_before_adjust) touch_point.y -= 44;
    logTouchPoint(touch_point);
    if (adjust && def.ended_logs_before_adjust) touch_point.y -= 44;
    toolsTouchEnded();
}

void CarePhase::settingsTouch() {
    // Switches off touches for the whole layer, tools included, for the 0.9 s that the corner
    // animation takes.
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
    // Does its own hit test, so onTouchesBegan can call it for each touch it reads.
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
        // Turning the music on starts the track from the beginning, at volume 0.5 where
        // buildCornerMenu uses 0.3.
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("MAIN SCREEN.mp3", true);
        audio.setBackgroundMusicVolume(0.5f);
    }
    audio.setEffectsVolume(1.0f);
}

void CarePhase::homeButton() {
    // Clears both the used marks and the committed ticks, so a phase that later reads its ticks
    // from the globals starts without them.
    if (def.home_resets_tool_globals) {
        tool1used = tool1 = 0;
        tool2used = tool2 = 0;
        tool3used = tool3 = 0;
        tool4used = tool4 = 0;
        tool5used = tool5 = 0;
    }
    Audio::get().stopAllEffects();
    if (def.home_gated)
        playGated("OTHER BUTTON.mp3");
    else
        Audio::get().playEffect("OTHER BUTTON.mp3");
    if (def.home_stops_twice) Audio::get().stopAllEffects();

    // Tall phones fade down over 0.8 s unless the definition says HomeNone. Other displays fade
    // for 0.8 s only with HomeFadeDownTallElseFade, and otherwise switch with no transition.
    Transition t = Transition::None;
    float d = 0;
    if (isIphone5 == 1 && def.home_transition != CarePhaseDef::HomeNone) {
        t = Transition::FadeDown;
        d = 0.8f;
    } else if (def.home_transition == CarePhaseDef::HomeFadeDownTallElseFade) {
        t = Transition::Fade;
        d = 0.8f;
    }
    // Deferred to the next frame: the rest of this touch still runs on this scene.
    Director::get().replaceScene(navigation::levelScreen(), t, d);
}

void CarePhase::onBackKey() {
    Audio::get().stopAllEffects();
    Audio::get().playEffect("other button.mp3");
    // back_fade is the length of the fade; at 0 or below no transition is asked for.
    if (def.back_fade > 0)
        Director::get().replaceScene(navigation::levelScreen(), Transition::Fade, def.back_fade);
    else
        Director::get().replaceScene(navigation::levelScreen());
}

// --- completion ---

void CarePhase::completionCheck(float shareScale) {
    if (allTicksShown()) completionStep(shareScale);
}

// May run more than once for a scene: the star field and the home pulse are kept rather than
// doubled, and the stored progress moves on only from its expected value.
void CarePhase::completionStep(float shareScale) {
    playGated("particle 2.mp3");
    // A completion that runs again keeps the star field already running.
    if (!complete_emitter) {
        complete_emitter = ParticleSystem::create(kCompletion);
        complete_emitter->setName("complete_emitter");
        addChild(complete_emitter);
    }
    if (def.has_level_complete) level_complete = true;
    // A negative completlevel_from means the phase records nothing. With from 2 and to 3, a stored
    // 2 becomes 3 while a stored 5 stays 5, so replaying an earlier phase does not lower the
    // progress.
    if (def.completlevel_from >= 0) {
        Store& store = Store::get();
        if (store.getInt(kStoreProgress, 0) == def.completlevel_from) {
            store.setInt(kStoreProgress, def.completlevel_to);
            store.flush();
        }
    }
    CornerOpen how;
    how.pulse_home = true;
    how.share_scale = shareScale;
    how.hold_settings = def.completion_holds_settings;
    cornerMenuOpen(how);
}

// --- shared tool steps ---

const CareTool& CarePhase::tool(int n) const {
    // An unknown number gets this shared empty tool, so the returned reference is valid even then.
    // References into tools_ do not survive a later makeTools() call that makes the vector grow.
    static const CareTool none;
    if (n < 1 || n > int(tools_.size())) return none;
    return tools_[size_t(n - 1)];
}

// Rows name sprites by member pointer, and the members are read here once. The sprites must
// therefore exist before the call, and assigning a member afterwards does not reach the tool.
void CarePhase::makeTools(const std::vector<CareTool>& rows) {
    for (const CareTool& row : rows) {
        CareTool t = row;
        // Numbers follow table order and continue over several calls: after three rows, the next
        // one becomes 4. showTick uses the same number, so reordering rows also moves their ticks.
        t.number = int(tools_.size()) + 1;
        // Read without a test, so a row has to name a ready_field.
        t.ready = this->*t.ready_field;
        t.held.clear();
        for (CareTool::Field f : t.held_fields) t.held.push_back(this->*f);
        t.hand = t.hand_field ? this->*t.hand_field : nullptr;
        t.layered.clear();
        for (CareTool::Field f : t.layered_fields) t.layered.push_back(this->*f);
        t.shown = t.shown_field ? this->*t.shown_field : nullptr;
        t.extra_by.clear();
        for (const CareTool::Extra& e : t.extra_targets) t.extra_by.push_back(e.by ? this->*e.by : t.held.front());
        // Without a let_go_field the first held sprite is used, so such a row needs at least one
        // entry in held_fields.
        t.let_go_by = t.let_go_field ? this->*t.let_go_field : t.held.front();
        // arrival_keeps_hand wins and hides nothing; next comes an explicit arrival_hand, and last
        // the tool's own hand.
        t.arrival_hides = t.arrival_keeps_hand ? nullptr : t.arrival_hand ? this->*t.arrival_hand : t.hand;
        tools_.push_back(std::move(t));
    }
}

// A pickable test replaces the opacity test but not the hit test. By default the tray sprite must
// be at exactly ready_opacity, which is how lockOthers blocks the other tools.
bool CarePhase::canPickUp(const CareTool& t) const {
    const bool ready = t.pickable ? t.pickable(*this) : t.ready->getOpacity() == def.ready_opacity;
    return ready && inside(t.ready, touch_point);
}

void CarePhase::toolsTouchBegan() {
    for (const CareTool& t : tools_) pickUpStep(t);
}

void CarePhase::toolsTouchMoved() {
    for (const CareTool& t : tools_) dragStep(t);
}

void CarePhase::toolsTouchEnded() {
    for (const CareTool& t : tools_) letGoStep(t);
}

// held_state and arrived are set after pickedUp() but before on_pick, so before_pick still sees
// the old state and on_pick the new one.
void CarePhase::pickUpStep(const CareTool& t) {
    if (!canPickUp(t)) return;
    run(t.before_pick, *this, t);
    pickedUp(t);
    if (t.held_state) this->*t.held_state = t.number;
    if (t.arrived) this->*t.arrived = false;
    run(t.on_pick, *this, t);
}

void CarePhase::dragStep(const CareTool& t) {
    // pickedUp gives the held sprites held_opacity, so any other opacity here means this tool is
    // not being carried.
    if (t.held_look && t.inUse()->getOpacity() != def.held_opacity) return;
    // A row without held_state does not drag, and once arrived is set the tool no longer follows
    // the finger.
    if (!t.held_state || this->*t.held_state != t.number || (t.arrived && this->*t.arrived)) return;
    if (!t.drags_in_code) drag(t);
    run(t.on_drag, *this, t);
    // Comes after the drag, so the target is tested against the tool's new position and not the
    // one from the previous move.
    if (t.has_arrival) arrive(t);
}

void CarePhase::letGoStep(const CareTool& t) {
    // Rows with a resting place or an unlock flag decide by where the tool lies; the others decide
    // by whether the finger is on the tool.
    if (t.unlocks || t.rests_on) {
        letGoPlacedStep(t);
        return;
    }
    if (t.arrived && this->*t.arrived && !t.let_go_after_arrival) return;
    if (!inside(t.shown ? t.shown : t.inUse(), touch_point)) return;
    putBackToTray(t);
    run(t.on_let_go, *this, t);
}

// Over the resting area, a tool that has arrived and has an unlock flag is parked, sets the flag
// and shows its tick; any other stays where it was dropped. Outside the area, an arrived tool is
// left alone and one that has not arrived goes back to its tray.
void CarePhase::letGoPlacedStep(const CareTool& t) {
    const bool placed = t.arrived && this->*t.arrived;
    if (t.let_go_by->getBoundingBox().intersectsRect((t.rests_on ? *t.rests_on : t.target).rect())) {
        if (placed && t.unlocks) {
            park(t);
            this->*t.unlocks = true;
            showTick(t.number);
        }
        return;
    }
    if (placed) return;
    putBack(t);
    if (t.pulses_again && t.pulses_again(*this)) pulse(t);
    run(t.on_let_go, *this, t);
}

void CarePhase::pickedUp(const CareTool& t) {
    if (t.voice) voiceLine(t.voice, t.voice_hold);
    if (t.reaction) {
        // Read without a test, so a row with a reaction must also name its reacted flag.
        int& flag = this->*t.reacted;
        if (t.reaction_later)
            reactOnceLater(flag, t.reaction);
        else
            reactOnce(flag, t.reaction);
    }
    if (t.hides_corner_menu) cornerHideStep();
    if (t.pick_sound) playGated(t.pick_sound);
    // Rows without a held_look stop here: they speak, react and sound, but swap no sprites.
    if (!t.held_look) return;
    if (t.hand) showHand(t.hand);
    // Where held_opacity differs from ready_opacity, this also makes the default canPickUp test
    // fail until the tray's opacity is set back.
    if (t.marks_tray) t.ready->setOpacity(def.held_opacity);
    for (Sprite* s : t.held) s->setOpacity(def.held_opacity);
    if (!t.tray_stays_shown) hide(t.ready);
    for (Sprite* s : t.held) {
        t.held_look->applyTo(s);
        if (t.pick_grip) s->setPosition(touch_point + t.pick_grip->resolve());
    }
}

void CarePhase::drag(const CareTool& t) {
    if (t.locks_others) lockOthers(t);
    if (t.layers_while_dragged) dragLayering(t, t.held_z);
    if (t.hand && t.shows_hand_while_dragged) showHand(t.hand);
    followFinger(t);
}

void CarePhase::putBackToTray(const CareTool& t) {
    cornerRestoreStep();
    unlockAll();
    putBack(t);
}

bool CarePhase::arrive(const CareTool& t) {
    if (!onTarget(t)) return false;
    // Must come before the sounds below, or it would cut off the arrival's own clip.
    if (t.arrival_silences) Audio::get().stopAllEffects();
    if (t.sound_before_heart) playGated(t.arrival_sound, t.arrival_sound_loops);
    if (t.heart_at) heartBurst(at(*t.heart_at));
    if (t.arrival_sound && !t.sound_before_heart) playGated(t.arrival_sound, t.arrival_sound_loops);
    // Clearing the callbacks before the routines and on_arrival run lets whatever those schedule
    // survive.
    if (t.arrival_cancels) cancelCallbacks();
    if (t.arrival_hides) hideHand(t.arrival_hides);
    park(t);
    for (const auto& routine : t.arrival_routines) routine(*this);
    if (t.arrived) this->*t.arrived = true;
    run(t.on_arrival, *this, t);
    return true;
}

// parks_on_target moves all held sprites to the target, while parks_at moves only the one in use.
// With neither, the tool stays where the drag left it.
void CarePhase::park(const CareTool& t) {
    if (t.parks_on_target) {
        for (Sprite* s : t.held) s->setPosition(at(t.target.x, t.target.y));
    } else if (t.parks_at) {
        t.inUse()->setPosition(t.parks_at->resolve());
    }
}

// The reaction runs either at once or 0.1 s after the rest. Effects are silenced before the
// chimes, since the other order would cut them off. The chimes are started together, so a count of
// 2 layers the clip rather than repeating it.
void CarePhase::finish(const CareTool& t) {
    Puppet* p = puppet();
    if (t.finish_reaction && !t.finish_reaction_later && p) (p->*t.finish_reaction)();
    cornerRestoreStep();
    if (t.finish_silences) stopEffectsGated();
    if (t.stars_at) {
        for (int i = 0; i < t.chimes; ++i) playGated("particle 2.mp3");
        starBurst(at(*t.stars_at), t.stars_z);
    }
    if (t.finish_reaction && t.finish_reaction_later) schedulePuppet(t.finish_reaction, 0.1f);
    if (t.finish_ticks) showTick(t.number);
    if (t.finish_bounces) reopenPopup();
}

void CarePhase::lockOthers(const CareTool& t) {
    for (const CareTool& other : tools_)
        if (other.number != t.number) other.ready->setOpacity(def.locked_opacity);
    // unlockAll does not undo this; the popup button gets its opacity back in reopenPopup.
    if (def.lock_covers_popup) popup_button->setOpacity(def.locked_opacity);
}

// Covers the tool just used as well. A row whose locked test holds stays at locked_opacity and so
// keeps failing the default pick-up test.
void CarePhase::unlockAll() {
    for (const CareTool& t : tools_)
        t.ready->setOpacity(t.locked && t.locked(*this) ? def.locked_opacity : def.ready_opacity);
}

void CarePhase::dragLayering(const CareTool& t, int heldZ) {
    for (Sprite* s : t.held) s->setLocalZOrder(heldZ);
    raiseOthers(t);
}

// An explicit layered list replaces the default, which is the tray sprites of all other tools; the
// two are not combined.
void CarePhase::raiseOthers(const CareTool& t) {
    if (!t.layered.empty()) {
        for (Sprite* s : t.layered) s->setLocalZOrder(19);
        return;
    }
    for (const CareTool& other : tools_)
        if (other.number != t.number) other.ready->setLocalZOrder(19);
}

void CarePhase::followFinger(const CareTool& t) {
    if (!t.tray_stays_shown) {
        t.ready->setVisible(false);
        t.ready->setScale(0);
    }
    // The grip shifts the tool away from the fingertip. All held sprites get this same point, so
    // they stay stacked while dragged.
    const Vec2 p = touch_point + t.grip.resolve();
    for (Sprite* s : t.held) {
        t.drag_look.applyTo(s);
        s->setPosition(p);
    }
}

// Tests the sprite's box and not the finger, so a tool can arrive while the finger is still
// outside the target.
bool CarePhase::onTarget(const CareTool& t) const {
    return t.inUse()->getBoundingBox().intersectsRect(t.target.rect());
}

// k counts from 0; an index past the end is simply not on target.
bool CarePhase::onExtraTarget(const CareTool& t, size_t k) const {
    return k < t.extra_targets.size() && t.extra_by[k]->getBoundingBox().intersectsRect(t.extra_targets[k].target.rect());
}

void CarePhase::putBack(const CareTool& t) {
    toRest(t.ready);
    for (Sprite* s : t.held) {
        // This variant hides the held sprite where it is. put_back_hides_held further down returns
        // it to its resting place first and then hides it.
        if (t.put_back_leaves_held) {
            hide(s);
            continue;
        }
        toRest(s);
        if (t.put_back_hides_held) hide(s);
    }
    if (t.hand) hideHand(t.hand);
    // Explicit return positions are applied after toRest(), so they override the recorded ones.
    if (t.tray_back_at) t.ready->setPosition(t.tray_back_at->resolve());
    if (t.held_back_at)
        for (Sprite* s : t.held) s->setPosition(t.held_back_at->resolve());
    // A put_back_state of 0 leaves held_state unchanged.
    if (t.held_state && t.put_back_state) this->*t.held_state = t.put_back_state;
}

void CarePhase::pulse(const CareTool& t) {
    // Stops an earlier pulse first, so that two endless scalings do not run on the same tray
    // sprite.
    t.ready->stopActionByTag(kTrayPulseTag);
    Action* a = RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.9f, design::scale(1)), ScaleTo::create(0.9f, design::scale(t.tray_pulse))}));
    a->setTag(kTrayPulseTag);
    t.ready->runAction(a);
}

// Only nodes made by makeSprite have a recorded rest; others are left as they are. Opacity is not
// part of it and has to be reset separately.
void CarePhase::toRest(Node* node) {
    auto it = rest_.find(node);
    if (it == rest_.end()) return;
    node->setPosition(it->second.position);
    node->setScale(it->second.scale.x, it->second.scale.y);
    node->setVisible(it->second.visible);
}

// The definition chooses scale, visibility or both. Each test excludes the one mode that does not
// use that property, so the remaining mode sets both.
void CarePhase::showHand(Sprite* hand) {
    if (def.hands_shown_by != HandShow::Scale) hand->setVisible(true);
    if (def.hands_shown_by != HandShow::Visibility) design::setScale(hand, 1);
}

void CarePhase::hideHand(Sprite* hand) {
    if (def.hands_shown_by != HandShow::Scale) hand->setVisible(false);
    if (def.hands_shown_by != HandShow::Visibility) hand->setScale(0);
}

// A line asked for while an earlier one is still holding is dropped, not queued. With effects off
// no hold is started either.
void CarePhase::voiceLine(const char* file, float hold) {
    if (issound_on != 1 || !tap_ready) return;
    Audio::get().playEffect(file);
    holdVoice(hold);
}

void CarePhase::holdVoice(float seconds) {
    tap_ready = false;
    // Keeps the end time so that cancelCallbacks can start the wait again with what is left of it.
    tap_free_at_ = Director::get().getTime() + seconds;
    scheduleOnce("tapsound", seconds, [this] { tapsound(); });
}

// Clearing everything also removes the tapsound callback, and without it tap_ready would stay
// false and block later voice lines. The wait is therefore restarted: a 5 s hold cancelled after 2
// s goes on for 3 s. The lower bound of 0 covers an end time already passed.
void CarePhase::cancelCallbacks() {
    const bool holding = isScheduled("tapsound");
    unscheduleAll();
    if (holding) holdVoice(float(std::max(0.0, tap_free_at_ - Director::get().getTime())));
}

// The flag is set even when there is no puppet, so the reaction is used up by the first call.
void CarePhase::reactOnce(int& flag, void (Puppet::*reaction)()) {
    if (flag != 0) return;
    flag = 1;
    if (Puppet* p = puppet()) (p->*reaction)();
}

void CarePhase::reactOnceLater(int& flag, void (Puppet::*reaction)(), float delay) {
    if (flag != 0) return;
    flag = 1;
    schedulePuppet(reaction, delay);
}

// The callback is put on the puppet, not on this layer, whose own callbacks cancelCallbacks
// clears. An operation for which nameOf has no name is dropped silently.
void CarePhase::schedulePuppet(void (Puppet::*operation)(), float delay) {
    Puppet* p = puppet();
    const char* name = Puppet::nameOf(operation);
    if (!p || !name) return;
    p->scheduleOnce(name, delay, [p, operation] { (p->*operation)(); });
}

void CarePhase::dropSpentBursts(const char* name) {
    if (!def.drop_spent_bursts) return;
    // Spent emitters are collected first because removing a child inside the loop would change the
    // list being walked. Emitters still active or with particles left are kept.
    std::vector<Node*> spent;
    for (Node* child : getChildren()) {
        auto* e = dynamic_cast<ParticleSystem*>(child);
        if (e && e->getName() == name && !e->isActive() && e->particleCount() == 0) spent.push_back(e);
    }
    for (Node* e : spent) e->removeFromParent();
}

// Brings its own sound, unlike starBurst, whose chimes are played by finish().
void CarePhase::heartBurst(Vec2 p) {
    playGated("particle 2.mp3");
    heart_emitter = burst(kHeartBurst, "heart_emitter", p, 1000);
}

void CarePhase::starBurst(Vec2 p, int z) { star_emitter = burst(kStarBurst, "star_emitter", p, z); }

ParticleSystem* CarePhase::burst(const char* file, const char* name, Vec2 p, int z) {
    // May remove the emitter that heart_emitter or star_emitter still points to; the caller stores
    // the new one straight after, so do not use the old pointer in between.
    dropSpentBursts(name);
    ParticleSystem* e = ParticleSystem::create(file);
    e->setName(name);
    addWithZ(this, e, z);
    e->setPosition(p);
    return e;
}

// Four steps of 0.1 s each; the last returns the button to its normal scale whatever the first
// three were.
void CarePhase::popupBounce(float sx1, float sy1, float s2, float sx3, float sy3) {
    popup_button->runAction(Sequence::create({ScaleTo::create(0.1f, sx1, sy1), ScaleTo::create(0.1f, s2),
                                              ScaleTo::create(0.1f, sx3, sy3),
                                              ScaleTo::create(0.1f, design::scale(1))}));
}

void CarePhase::popupBounce() {
    const Vec2 wide = design::stretch(1.5f, 1), tall = design::stretch(1, 1.5f);
    popupBounce(wide.x, wide.y, design::scale(1), tall.x, tall.y);
}

void CarePhase::reopenPopup() {
    // Restoring the opacity is what makes the button accept touches again.
    popup_button->setOpacity(def.popup_open_opacity);
    popupBounce();
}

// The zone starts transparent and at scale 0, so it covers no area until its scale is set. It is
// not recorded in rest_, so toRest() ignores it.
Sprite* CarePhase::makeHitZone(const char* name, Vec2 pos, int z) {
    Sprite* zone = Sprite::create(kHitZone);
    zone->setName(name);
    zone->setPosition(pos);
    zone->setOpacity(0);
    zone->setScale(0);
    addWithZ(this, zone, z);
    return zone;
}

// --- making the tables' sprites ---

Sprite* CarePhase::makeSprite(const char* name, const char* image, const Place& place, const Look& look,
                              int z, int opacity, Node* parent) {
    Sprite* s = Sprite::create(image);
    s->setName(name);
    s->setPosition(place.resolve());
    look.applyTo(s);
    if (opacity != kOpacityAsMade) s->setOpacity(opacity);
    addWithZ(parent ? parent : this, s, z);
    // Recorded after position and look are applied, since this is the state toRest() brings back.
    // A later move or rescale does not change it.
    rest_[s] = Rest{s->getPosition(), Vec2(s->getScaleX(), s->getScaleY()), s->isVisible()};
    return s;
}

// The hand goes to b first and then back to a, so it should already stand at a. A moveTime of 0 or
// less takes the definition's time, and one full cycle lasts twice that. The earlier bob is
// stopped by its tag, leaving the hand's other actions running.
void CarePhase::bob(Sprite* hand, Vec2 a, Vec2 b, float moveTime) {
    const float t = moveTime > 0 ? moveTime : def.hint_move_time;
    hand->stopActionByTag(kHandBobTag);
    Action* bobbing = RepeatForever::create(Sequence::create({MoveTo::create(t, b), MoveTo::create(t, a)}));
    bobbing->setTag(kHandBobTag);
    hand->runAction(bobbing);
}
