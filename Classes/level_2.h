// Care phase 2, monitoring the mother: blood-pressure machine with its cuff and bulb, ECG
// machine with its wire and monitor, thermometer with laser and read-out, drip needle with
// the glucose bottle, and the oxygen mask, on a tray below the mother's chair. 5 s after
// the fifth tick the game goes on to phase 3 (level_3) by itself; phase 2 stores nothing.
//
// Tool state is carried in sprite opacities, tested exactly: a tray tool can be picked up
// at 250, 150 locks it while another tool is in use (the needle for good once the drip
// has run), an in-use sprite is at 254 while in hand and 245 when idle. Nothing of the
// phase's progress outlives the scene.
#pragma once
#include "CarePhase.h"

class level_2 : public CarePhase {
public:
    static eng::Scene* scene();
    static level_2* create();

    void tools() override;

    // --- one-shot callbacks (stoptheremometersound is the frame's) ---
    void stoptool1();
    void stoptool2();
    void stoptool3();
    void stoptool4();
    void stoptool5();
    void stopinjectionsound();
    void masksound();
    void level3();

    // --- the tools' own hooks, run from their rows ---
    void cuffArrived();
    void ecgDragged();
    void ecgArrived();
    void purgeBeforeVoice();
    void thermometerDragged();
    void thermometerArrived();
    void thermometerLetGo(const CareTool& t);
    void needlePickedUp();
    void needleDragged();  // the drip: the tip shown below the finger, the tube unseen under it
    void needleArrived();
    void needleToTray();
    void idleAgain(const CareTool& t);

    // The phase's completion: its own overlay and the countdown to phase 3.
    void completionStep(float shareScale) override;

    // --- room ---
    eng::Sprite* chair = nullptr;
    eng::Sprite* bottle_stand = nullptr;
    eng::Sprite* glucose_bottle = nullptr;
    eng::Sprite* tray = nullptr;

    // --- tools: ready sprites on the tray, and what each shows in use ---
    eng::Sprite* bp_machine = nullptr;
    eng::Sprite* cuff_arm = nullptr;    // parent of pump_bulb and cuff_arrow
    eng::Sprite* pump_bulb = nullptr;
    eng::Sprite* cuff_arrow = nullptr;
    eng::Sprite* ecg_machine = nullptr;
    eng::Sprite* ecg_wire = nullptr;
    eng::Sprite* ecg_monitor = nullptr;
    eng::Sprite* thermometer = nullptr;
    eng::Sprite* thermometer_in_use = nullptr;
    eng::Sprite* temp_indicator = nullptr;  // where to aim, during the drag
    eng::Sprite* temp_laser = nullptr;      // the beam, during the reading
    eng::Sprite* temp_display = nullptr;    // parent of temp_digits
    eng::Sprite* temp_digits = nullptr;
    eng::Sprite* needle_panel = nullptr;
    eng::Sprite* needle_in_use = nullptr;  // the tube and needle: tested against the target
    eng::Sprite* needle_tip = nullptr;     // the needle point shown below the finger
    eng::Sprite* mask_panel = nullptr;
    eng::Sprite* mask_in_use = nullptr;

    // --- hint hands ---
    eng::Sprite* bp_hand = nullptr;
    eng::Sprite* bulb_hand = nullptr;  // shown by its visible flag, the others by their scale
    eng::Sprite* ecg_hand = nullptr;
    eng::Sprite* temp_hand = nullptr;
    eng::Sprite* needle_hand = nullptr;
    eng::Sprite* mask_hand = nullptr;

    // --- completion overlay ---
    eng::Menu* dim_menu = nullptr;
    eng::MenuItem* dim_backdrop = nullptr;
    eng::Sprite* result_board = nullptr;
    eng::Sprite* result_rays = nullptr;
    eng::ParticleSystem* timer_emitter = nullptr;

    // The tool's number once it has been picked up (tool 4: 100 once put back or finished).
    int tool1_pick = 0, tool2_pick = 0, tool3_pick = 0, tool4_pick = 0, tool5_pick = 0;
    // The tool in use has reached its target.
    bool tool1_placed = false, tool2_placed = false, tool3_placed = false, tool4_placed = false,
         tool5_placed = false;
    // The mother's reaction plays only while the flag is 0; the second one goes to the
    // first squeeze of the bulb (picking up the ECG draws none).
    int tool1_reacted = 0, tool2_reacted = 0, tool3_reacted = 0, tool4_reacted = 0, tool5_reacted = 0;
    bool bulb_pressed = false;  // squeezed in the running measurement
    bool drip_done = false;     // never cleared while the scene lives

protected:
    level_2();

    void buildScene() override;
    void toolsTouchBegan() override;
    void toolsTouchMoved() override;

private:
    void makeCompletionOverlay();
    bool bulbTouched() const;
    bool inHand(int n) const;
    bool anotherInHand(int n) const;
    void popupBounceFromDesignScale();

    // The one-offs slotted into the touch steps.
    void bulbBegan();
    void thermometerAimed();
};
