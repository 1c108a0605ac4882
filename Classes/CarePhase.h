// The frame all four care phases share: creation skeleton, background, corner menu,
// progress panel with one tick per tool, hint hands, hit zones, the touch skeleton, the
// sound toggle, home button, back key, voice-line debounce and the completion step; the
// tools' touch loop (each row's pick-up, drag and let-go steps, in tray order) and the
// shared tool steps (lock the others, unlock all, drag layering, follow the finger, the
// target test, arrival, finish, put-back to the rest pose, bursts, pop-up bounces,
// once-reactions).
//
// A phase class derives from CarePhase, hands its CarePhaseDef (phase 1's values are the
// defaults; a phase names only what differs) to the constructor, describes its sprites
// and tools in tables (CareTools.h) and keeps only its own scene content and the tools'
// one-offs as code. init() runs the common opening of creation, then buildScene(), where
// the phase builds its content, tools, hands, panel and corner menu in its own order.
//
// Layout: positions are design points (design::pos); a y value may carry an I5_Height
// mark, resolved when the position is used, since main_background() sets I5_Height.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "CareTools.h"
#include "Navigation.h"
#include "Puppet.h"
#include "engine/engine.h"

class mom_character;
class baby_character;

struct PanelThumb {
    const char* image;
    MarkedPoint at;
    float sx, sy;  // design stretch
};

// How a phase shows and hides its hint hands.
enum class HandShow {
    Visibility,  // visible true / false, scale untouched
    Scale,       // design scale 1 / scale 0, visibility untouched
    Both,        // visible at design scale 1 / invisible at scale 0
};

// A puppet routine and when it runs, in seconds after the scene is made.
struct PuppetCue {
    void (Puppet::*run)();
    float delay;
};

// Where the mother or the baby sits, and what it starts doing once added.
struct PuppetPlace {
    Place place;           // another on the tall phone
    float tall_scale = 1;  // design scale on the tall phone; elsewhere it keeps its own
    int z = kNoZ;
    std::vector<void (Puppet::*)()> at_once;  // run in order as it is added
    std::vector<PuppetCue> cues;              // scheduled on the puppet
};

// One phase's values for the frame; the defaults are phase 1's.
struct CarePhaseDef {
    const char* class_name = "level_1";  // the scene layer's name
    const char* screen_name = "Mivolune_level_1";  // analytics
    bool baby = false;  // baby_character instead of mom_character
    PuppetPlace puppet_place = {Place(38, -15).onTall(50, -95), 2.6f, kNoZ, {&Puppet::Character_Breathing},
                                {{&Puppet::LeftEyeExpression, 1.0f},
                                 {&Puppet::tiredExpression, 2.0f},
                                 {&Puppet::RightEyeExpression, 4.0f},
                                 {&Puppet::SadExpression, 4.0f}}};

    // --- creation ---
    bool restart_music = false;  // stop, then "MAIN SCREEN.mp3" looping, when SoundFlag is 1
    float entervocal_delay = 0.5f;
    bool entervocal_needs_level1start = true;
    const char* entervocal_voice = "i need some check up.mp3";  // null: entervocal plays nothing here
    const char* ambient_field = "idle_emitter";  // the "idel4.plist" emitter's name; null: none
    bool raise_on_tall = true;  // layer up 44 and touch y down 44 on the tall phone
    bool completion_check_at_creation = true;

    // --- background ---
    const char* bg_tall = "phase_1_Iphone.png";
    const char* bg_tablet = "phase_1_ipad.png";
    bool bg_tall_adds_i5 = false;     // tall background at H/2 + I5_Height
    bool bg_tablet_zeroes_i5 = true;  // otherwise I5_Height is left as it was

    // --- touch and tools ---
    float gaze_tall = 110, gaze_other = 240;  // gaze tracking starts above this y
    bool ended_logs_before_adjust = false;    // touch ended logs the point before the -44
    int ready_opacity = 255;                  // a tray tool can be picked up at this opacity
    int locked_opacity = 150;
    int held_opacity = 254;  // what a held look marks its sprites with
    bool lock_covers_popup = false;  // locking the others also locks popup_button
    HandShow hands_shown_by = HandShow::Visibility;
    float hint_move_time = 0.5f;  // each move of a hint hand's bob

    // --- corner menu ---
    int corner_i5 = kAbove;  // I5_Height multiple of every corner-menu y
    bool settings_created_last = false;
    float sound_off_x = 75000000;
    eng::Vec2 share_at = {7545445, 75454544};  // far outside the window until an animation moves it in
    bool log_sound_flag = true;

    // --- progress panel ---
    MarkedPoint popup_at = {95, 350, kBelow};
    float popup_scale = 1, popup_scale_tall = 1;  // design scales
    int popup_z = 1;
    int popup_open_opacity = 255;  // popup_button's opacity at creation, and the one it opens at
    bool panel_bg_callback = false;  // pop_view on the panel background item
    PanelThumb thumbs[5] = {
        {"phase_1_Stethoscop.png", {-100, 250, kBelow}, 0.6f, 0.6f},
        {"Injection.png", {-100, 120, kBelow}, 0.6f, 0.6f},
        {"phase_1_Cream_Bottle.png", {-120, -20, kBelow}, 0.6f, 0.6f},
        {"phase_1_Bionuclear.png", {-100, -160, kBelow}, 0.6f, 0.6f},
        {"phase_1_Scanner.png", {-100, -300, kBelow}, 0.6f, 0.6f},
    };
    int tick_i5 = kBelow;  // I5_Height multiple of the ticks' y
    MarkedPoint close_at = {250, 400, kBelow};
    int tool_list_i5 = 0;            // tool_list_menu's creation y: -60 + tool_list_i5 * I5
    int panel_open_tall_i5 = 0;      // panel_menu opens to (384, 570 + k I5) on the tall phone
    int tool_list_open_tall_i5 = 0;  // tool_list_menu opens to (384, 670 + k I5)
    bool panel_sound_first = false;  // the pop-up sound plays before the opening actions
    float view_duration = 0.3f;      // closing time
    int view_i5 = 0;                 // closing y: -60 + view_i5 * I5
    bool ticks_from_globals = true;  // tick N shown at creation when toolN is 1
    bool ticks_by_visibility = false;  // a tick is shown by being visible

    // --- home button and back key ---
    bool home_gated = true;
    enum HomeTransition { HomeNone, HomeFadeDownTallElseNone, HomeFadeDownTallElseFade };
    HomeTransition home_transition = HomeFadeDownTallElseNone;
    bool home_stops_twice = false;  // all effects stopped again just before the scene change
    bool home_resets_tool_globals = true;
    float back_fade = 0.5f;  // 0: no transition

    // --- completion ---
    bool has_level_complete = true;  // phases without the flag: hide and restore always act
    int completlevel_from = 0, completlevel_to = 1;  // -1: nothing stored
    // false: the completion clears settings_busy at once instead of holding it 0.9 s
    bool completion_holds_settings = true;
    const char* settingdelay_name = "settingdelay";
    // A new burst first removes the spent ones of its kind (no live particles left), so
    // tools used again and again do not pile up finished emitters.
    bool drop_spent_bursts = false;
};

// How the corner menu opens (its open animation; the completion adds to it).
struct CornerOpen {
    bool pulse_home = false;  // the home button also pulses, forever
    float share_scale = 0.77f;
    bool hold_settings = true;  // settings_busy true until settingdelay, 0.9 s later
};

class CarePhase : public eng::Layer {
public:
    bool init() override;

    // --- creation steps (init() runs the opening ones, then buildScene()) ---
    virtual void main_background();
    void placePuppet();  // the mother or the baby, placed and added as def.puppet_place says
    virtual void tools() {}
    void buildProgressPanel();  // makeProgressPanel() then addProgressPanel()
    void makeProgressPanel();   // popup_button, panel_menu and tool_list_menu, not yet added
    void addProgressPanel();
    void buildCornerMenu();

    // --- one-shot callbacks (scheduled on this layer under their own names) ---
    void settingtouchenable();
    void settingdelay();
    void tapsound();
    virtual void entervocal();
    // The thermometer's reading is over (phases 2 and 4): the reading sound gives way to its
    // finish, when sound is on.
    void stoptheremometersound();

    // --- menu callbacks ---
    void view();      // closes the progress panel
    void pop_view();  // the panel background item, where a phase wires it; does nothing

    // --- touch and back key ---
    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // --- corner menu, panel, sound, home ---
    void cornerMenuOpen(const CornerOpen& how = {});
    void cornerMenuClose();
    void cornerHideStep();
    void cornerRestoreStep();
    void openProgressPanel();
    void settingsTouch();
    void soundToggle();
    void homeButton();

    // --- ticks and completion ---
    bool tickShown(int n) const;  // n from 1
    void showTick(int n);
    bool allTicksShown() const;
    // When all five ticks are shown, the completion step; `shareScale` is the share badge's
    // scale as it comes in.
    void completionCheck(float shareScale = 0.77f);
    virtual void completionStep(float shareScale);

    // --- a tool's life, run from its row ---
    // The touch steps the frame's loop runs for every row, in tray order (a phase that
    // slots in a one-off block runs them itself): each its guard, the shared steps, then
    // the tool's hook.
    void pickUpStep(const CareTool& t);
    void dragStep(const CareTool& t);
    void letGoStep(const CareTool& t);
    // Pick-up: the tool's tray sprite at the ready opacity (or the row's rule) and touched.
    bool canPickUp(const CareTool& t) const;
    // The voice line, the once-reaction, the corner menu, the pick-up sound and the held look.
    void pickedUp(const CareTool& t);
    // Drag: the others locked, the held sprites over the others, the hint hand shown and the
    // held sprites at the finger.
    void drag(const CareTool& t);
    // Put-back: the corner menu back, the tray unlocked, the tool's sprites at rest and
    // its hint hand hidden.
    void putBackToTray(const CareTool& t);
    // Arrival: the held sprite on its target. True when it is; the row's arrival steps and
    // the tool's hook have then run.
    bool arrive(const CareTool& t);
    void park(const CareTool& t);  // the held sprites where the row parks them
    // Finish: what the row gives of the reaction, the corner menu, chime and stars, tick and
    // bounce; the phase's routine goes on from there.
    void finish(const CareTool& t);

    // --- shared tool steps ---
    const CareTool& tool(int n) const;  // n from 1, tray order
    const std::vector<CareTool>& toolList() const { return tools_; }
    void lockOthers(const CareTool& t);  // the other tray sprites (and maybe popup_button) locked
    void unlockAll();                    // every tray sprite at its idle opacity
    void dragLayering(const CareTool& t, int heldZ = 20);  // held at heldZ, the others at 19
    void raiseOthers(const CareTool& t);  // the others (or the row's layered sprites) at 19
    void followFinger(const CareTool& t);  // tray sprite hidden, held sprites at the finger
    bool onTarget(const CareTool& t) const;
    bool onExtraTarget(const CareTool& t, size_t k) const;  // k from 0, in the row's order
    void putBack(const CareTool& t);  // tray and held sprites to their rest poses (as the row varies them), hand hidden
    // The tray sprite pulses between design 1 and the row's tray_pulse, in place of a pulse
    // it may be running already.
    void pulse(const CareTool& t);
    void toRest(eng::Node* node);     // the place, scale and visibility it was created with
    // The hand bobs forever from a to b and back, `moveTime` s each way (0: the phase's
    // hint-move time), in place of any bob it ran before.
    void bob(eng::Sprite* hand, eng::Vec2 a, eng::Vec2 b, float moveTime = 0);
    void showHand(eng::Sprite* hand);
    void hideHand(eng::Sprite* hand);
    // Plays the tool's voice line when sound is on and no line started within `hold` s.
    void voiceLine(const char* file, float hold = 0.8f);
    void holdVoice(float seconds);  // tap_ready false until tapsound, `seconds` from now
    // Cancels every callback scheduled on the layer. A voice debounce still holding is
    // released when it was due: its tapsound cancelled for good would silence every later
    // voice line of the scene.
    void cancelCallbacks();
    // The puppet's reaction to a tool's first pick-up: runs only while the flag is 0.
    void reactOnce(int& flag, void (Puppet::*reaction)());
    // The same, scheduled on the puppet `delay` s ahead under the expression's name.
    void reactOnceLater(int& flag, void (Puppet::*reaction)(), float delay = 0.1f);
    void schedulePuppet(void (Puppet::*operation)(), float delay);
    // "particle 2.mp3", then a new heart_emitter at p, z 1000.
    void heartBurst(eng::Vec2 p);
    // A new star_emitter "tool6.plist" at p; kNoZ adds it with no z-order.
    void starBurst(eng::Vec2 p, int z = kNoZ);
    // A new one-shot emitter from `file`, named `name`, at p (see drop_spent_bursts).
    eng::ParticleSystem* burst(const char* file, const char* name, eng::Vec2 p, int z = kNoZ);
    // popup_button: four 0.1 s scale-to steps, (sx1, sy1), s2, (sx3, sy3), design 1.
    void popupBounce(float sx1, float sy1, float s2, float sx3, float sy3);
    // The usual shape: stretch (1.5, 1), design 1, stretch (1, 1.5), design 1.
    void popupBounce();
    // popup_button open again (at its open opacity), with the usual bounce.
    void reopenPopup();
    // A "black.jpeg" hit zone at opacity 0 and scale 0.
    eng::Sprite* makeHitZone(const char* name, eng::Vec2 at, int z = 50);

    // --- making the tables' sprites ---
    template <class P>
    void makeSprites(const std::vector<SpriteRow<P>>& rows, eng::Node* parent = nullptr);
    template <class P>
    void makeHands(const std::vector<HandRow<P>>& rows);
    // The tools of the table, bound to this scene's sprites (made before).
    void makeTools(const std::vector<CareTool>& rows);
    // One sprite, its rest pose recorded; kNoZ adds it with no z-order.
    eng::Sprite* makeSprite(const char* name, const char* image, const Place& place,
                            const Look& look = scaled(1), int z = kNoZ, int opacity = kOpacityAsMade,
                            eng::Node* parent = nullptr);
    template <class P>
    void after(const Timed<P>& routine);

    // --- sound ---
    static void playGated(const char* file, bool loop = false);
    static void stopEffectsGated();

    // A frame animation through `files`, `delay` s a frame, played `loops` times.
    static eng::Action* frames(std::vector<std::string> files, float delay, int loops = 1);
    // Images the phase shows later (its tools' frame animations), decoded and held with the
    // scene rather than on the touch that first plays them.
    void decodeAhead(const std::vector<std::string>& files);
    // And what the screen made next asks for, asked for over the next frames and held until
    // this phase goes.
    void decodeAhead(const navigation::Ahead& next);
    // The images and emitters every phase of that description makes as it is built (its
    // background, progress panel, corner menu, hint hands and hit zones, bursts).
    static navigation::Ahead builtByEvery(const CarePhaseDef& d);
    static constexpr const char* kHandImage = "Tarvelio Hand.png";
    // The thermometers' read-out, counting up to the final reading (phases 2 and 4).
    static const std::vector<std::string> kReadoutDigits;

    // Hidden: visible false and scale 0. Shown: visible at design scale s.
    static void hide(eng::Node* node);
    static void show(eng::Node* node, float designScale = 1);

    // --- layout ---
    static bool tall();  // the tall phone's layout
    static eng::Vec2 at(float x, float y, int i5 = 0);
    static eng::Vec2 at(const MarkedPoint& p) { return at(p.x, p.y, p.i5); }
    static bool inside(const eng::Node* node, eng::Vec2 p);

    Puppet* puppet() const;
    const CarePhaseDef def;

    // Images the phase shows later, decoded when it was made and held while it lives.
    eng::TextureRefs decoded_ahead;

    // --- frame fields (non-owning; the layer's children own the nodes) ---
    eng::Vec2 touch_point;
    mom_character* mom = nullptr;
    baby_character* baby = nullptr;
    eng::Size win_size;
    eng::Sprite* background = nullptr;
    bool level_complete = false;
    bool tap_ready = true;
    bool settings_busy = false;
    int corner_state = 1;
    bool panel_open = false;
    eng::Sprite* settings_button = nullptr;
    eng::Sprite* home_button = nullptr;
    eng::Sprite* sound_on_button = nullptr;
    eng::Sprite* sound_off_button = nullptr;
    eng::Sprite* share_badge = nullptr;
    eng::Sprite* popup_button = nullptr;
    eng::Menu* panel_menu = nullptr;
    eng::Menu* tool_list_menu = nullptr;
    eng::MenuItem* tick1 = nullptr;
    eng::MenuItem* tick2 = nullptr;
    eng::MenuItem* tick3 = nullptr;
    eng::MenuItem* tick4 = nullptr;
    eng::MenuItem* tick5 = nullptr;
    eng::ParticleSystem* complete_emitter = nullptr;
    eng::ParticleSystem* star_emitter = nullptr;
    eng::ParticleSystem* heart_emitter = nullptr;
    eng::ParticleSystem* ambient_emitter = nullptr;  // named by def.ambient_field

protected:
    explicit CarePhase(CarePhaseDef values) : def(std::move(values)) {}

    // The phase's content, tools, hands, panel and corner menu, in its own order.
    virtual void buildScene() {}
    virtual void afterCreation() {}  // after the completion check at creation
    // The tools' touch steps, after the frame's tests; touch_point is adjusted.
    virtual void toolsTouchBegan();
    virtual void toolsMovedBeforeLog() {}  // touch moved, after the gaze step and the -44
    virtual void toolsTouchMoved();
    virtual void toolsTouchEnded();
    // The puppet's gaze and head tracking; a phase with its own rule overrides them.
    virtual void gazeStart();
    virtual void gazeStop();

    eng::MenuItem* tick(int n) const;
    // Reads the first touch into touch_point (layer space); false when there is none or
    // the layer cannot take it.
    bool takeTouch(const eng::TouchSet& touches);
    // takeTouch, then the gaze, the tall phone's correction, `beforeLog` where given, and
    // the two log lines of a touch began or moved.
    bool readTouch(const eng::TouchSet& touches, const char* called, void (CarePhase::*beforeLog)() = nullptr);
    bool hideRestoreActive() const { return !(def.has_level_complete && level_complete); }

private:
    struct Rest {
        eng::Vec2 position;
        eng::Vec2 scale;
        bool visible = true;
    };
    void dropSpentBursts(const char* name);
    void letGoPlacedStep(const CareTool& t);  // the let-go of a tool placed to stay

    double tap_free_at_ = 0;  // director time the running voice debounce ends
    std::unordered_map<const eng::Node*, Rest> rest_;
    std::vector<CareTool> tools_;
};

// --- templates ---

template <class P>
void CarePhase::makeSprites(const std::vector<SpriteRow<P>>& rows, eng::Node* parent) {
    P& self = static_cast<P&>(*this);
    for (const SpriteRow<P>& r : rows) {
        eng::Node* on = parent;
        if (r.parent.sprite) {
            on = self.*r.parent.sprite;
        } else if (r.parent.puppet != OnPuppet::No) {
            Puppet* p = puppet();
            if (!p) continue;
            on = r.parent.puppet == OnPuppet::Face ? p->face_layer : p->body_layer;
        }
        self.*r.field = makeSprite(r.name, r.image, r.place, r.look, r.z, r.opacity, on);
    }
}

template <class P>
void CarePhase::makeHands(const std::vector<HandRow<P>>& rows) {
    P& self = static_cast<P&>(*this);
    for (const HandRow<P>& r : rows) {
        eng::Sprite* hand = makeSprite(r.name, kHandImage, r.a, r.look, r.z);
        if (r.bobs) bob(hand, r.a.resolve(), r.b.resolve());
        self.*r.field = hand;
    }
}

template <class P>
void CarePhase::after(const Timed<P>& routine) {
    P* self = static_cast<P*>(this);
    scheduleOnce(routine.name, routine.delay, [self, run = routine.run] { (self->*run)(); });
}
