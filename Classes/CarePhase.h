// The frame all four care phases share: creation skeleton, background, corner menu,
// progress panel with one tick per tool, hint hands, hit zones, the touch skeleton, the
// sound toggle, home button, back key, voice-line debounce and the completion step.
//
// A phase class derives from CarePhase, hands its row of the per-phase table
// (CarePhase::values(n)) to the constructor and supplies only its own scene content and
// tool logic through the hooks below. The default init() runs the skeleton in phase 1's
// order; a phase whose order differs overrides init() and calls the steps itself.
//
// Layout: positions are design points (design::pos); a y value may carry an I5_Height
// term, given as a multiple (-1, 0, +1, +2) and added after the conversion. I5_Height is
// read when the position is used, since main_background() sets it.
#pragma once
#include "engine/engine.h"

class mom_character;
class baby_character;

// A design point whose y gets i5 * I5_Height added after the conversion.
struct MarkedPoint {
    float x = 0, y = 0;
    int i5 = 0;
};

struct PanelThumb {
    const char* image;
    MarkedPoint at;
    float sx, sy;  // design stretch
};

// One phase's values for the frame. Phase 1 is the reference; the other rows give what
// differs.
struct CarePhaseValues {
    int phase;
    const char* class_name;   // the scene layer's name
    const char* screen_name;  // analytics
    bool baby;                // baby_character instead of mom_character

    // --- creation ---
    bool restart_music;        // stop, then "MAIN SCREEN.mp3" looping, when SoundFlag is 1
    float entervocal_delay;
    bool entervocal_needs_level1start;
    const char* entervocal_voice;  // null: entervocal plays nothing here
    const char* ambient_field;     // "idel4.plist" emitter's field name; null: none
    bool raise_on_tall;            // layer up 44 and touch y down 44 on the tall phone
    bool completion_check_at_creation;

    // --- background ---
    const char* bg_tall;
    const char* bg_tablet;
    bool bg_tall_adds_i5;       // tall background at H/2 + I5_Height
    bool bg_tablet_zeroes_i5;   // phase 2 leaves I5_Height as it was

    // --- touch ---
    float gaze_tall, gaze_other;  // gaze tracking starts above this y
    int ready_opacity;            // a tray tool can be picked up at this opacity (-1: flags)

    // --- corner menu ---
    int corner_i5;  // I5_Height multiple of every corner-menu y
    bool settings_created_last;
    float sound_off_x;
    eng::Vec2 share_at;  // far outside the window until an animation moves it in
    bool log_sound_flag;

    // --- progress panel ---
    MarkedPoint popup_at;
    float popup_scale, popup_scale_tall;  // design scales
    int popup_z;
    int popup_open_opacity;  // opacity popup_button has at creation and opens at
    bool panel_bg_callback;  // pop_view on the panel background item
    PanelThumb thumbs[5];
    int tick_i5;  // I5_Height multiple of the tick and close item y values
    MarkedPoint close_at;
    int tool_list_i5;          // tool_list_menu's creation y: -60 + tool_list_i5 * I5
    int panel_open_tall_i5;    // panel_menu opens to (384, 570 + k I5) on the tall phone
    int tool_list_open_tall_i5;  // tool_list_menu opens to (384, 670 + k I5)
    bool panel_sound_first;    // the pop-up sound plays before the opening actions
    float view_duration;       // closing time
    int view_i5;               // closing y: -60 + view_i5 * I5
    bool ticks_from_globals;   // phase 1: tick N shown when toolN is 1
    bool ticks_by_visibility;  // phase 3: a tick is shown by being visible

    // --- home button and back key ---
    bool home_gated;
    enum HomeTransition { HomeNone, HomeFadeDownTallElseNone, HomeFadeDownTallElseFade };
    HomeTransition home_transition;
    bool home_stops_twice;
    bool home_resets_tool_globals;
    float back_fade;  // 0: no transition

    // --- completion ---
    bool has_level_complete;  // phases 2 and 3 keep no flag: hide and restore always act
    int completlevel_from, completlevel_to;  // -1: nothing stored

    float hint_move_time;
    const char* settingdelay_name;
};

class CarePhase : public eng::Layer {
public:
    // Row n (1 to 4) of the per-phase table.
    static const CarePhaseValues& values(int phase);

    bool init() override;

    // --- the skeleton's steps, in phase 1's order (init() runs them) ---
    void createPuppet();
    void reportScreen();
    virtual void main_background();
    void raiseOnTallPhone();
    void addAmbientEmitter();
    void scheduleEntervocal();
    void buildProgressPanel();
    void buildCornerMenu();

    // --- hooks for the phase ---
    virtual void buildScene() {}       // room, puppet, tools, hands, zones (step 10)
    virtual void afterCreation() {}    // after the frame's own last step
    virtual void tools() {}
    virtual void toolsTouchBegan() {}  // after the frame's tests; touch_point is adjusted
    virtual void toolsTouchMoved() {}
    virtual void toolsTouchEnded() {}

    // --- one-shot callbacks (scheduled on this layer under their own names) ---
    void settingtouchenable();
    void settingdelay();
    void tapsound();
    virtual void entervocal();

    // --- menu callbacks ---
    void view();      // closes the progress panel
    void pop_view();  // phases 2 to 4: the panel background item; does nothing

    // --- touch and back key ---
    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // --- frame steps the phases use ---
    void cornerMenuOpen(bool pulseHome = false, float shareScale = 0.77f);
    void cornerMenuClose();
    void cornerHideStep();
    void cornerRestoreStep();
    void openProgressPanel();
    void settingsTouch();
    void soundToggle();
    void homeButton();
    // Plays the tool's voice line when sound is on and no line started within `hold` s.
    void voiceLine(const char* file, float hold = 0.8f);
    bool tickShown(int n) const;  // n from 1
    void showTick(int n);
    bool allTicksShown() const;
    void completionCheck();
    virtual void completionStep();
    // "particle 2.mp3", then a new heart_emitter at p, z 1000.
    void heartBurst(eng::Vec2 p);
    // A new star_emitter "tool6.plist" at p; z < 0 adds it with no z-order.
    void starBurst(eng::Vec2 p, int z = -1);
    // popup_button: four 0.1 s scale-to steps, (sx1, sy1), s2, (sx3, sy3), design 1.
    void popupScaleSequence(float sx1, float sy1, float s2, float sx3, float sy3);
    // A hint hand at a, bobbing forever to b and back; z < 0 adds it with no z-order.
    eng::Sprite* makeHintHand(const char* name, eng::Vec2 a, eng::Vec2 b, int z = -1);
    // A "black.jpeg" hit zone at opacity 0 and scale 0.
    eng::Sprite* makeHitZone(const char* name, eng::Vec2 at, int z = 50);

    // --- sound ---
    static void playGated(const char* file, bool loop = false);
    static void stopEffectsGated();

    // --- layout ---
    static eng::Vec2 at(float x, float y, int i5 = 0);
    static eng::Vec2 at(const MarkedPoint& p) { return at(p.x, p.y, p.i5); }
    // A target rectangle: origin the design point (x, y), size in design points.
    static eng::Rect targetRect(float x, float y, float w, float h);
    static bool inside(const eng::Node* node, eng::Vec2 p);
    // Adds a sprite; z < 0 adds it with no z-order.
    eng::Sprite* addSprite(const char* name, const char* image, eng::Vec2 at, int z = -1,
                           eng::Node* parent = nullptr);

    const CarePhaseValues& cfg;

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
    eng::ParticleSystem* ambient_emitter = nullptr;  // named by cfg.ambient_field

protected:
    explicit CarePhase(const CarePhaseValues& values) : cfg(values) {}

    eng::MenuItem* tick(int n) const;
    // Reads the first touch into touch_point (layer space); false when there is none or
    // the layer cannot take it.
    bool takeTouch(const eng::TouchSet& touches);
    // The puppet's gaze and head tracking; a phase with its own rule overrides them.
    virtual void gazeStart();
    virtual void gazeStop();
    bool hideRestoreActive() const { return !(cfg.has_level_complete && level_complete); }
};
