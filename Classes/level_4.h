// Care phase 4, the newborn's treatment: eye drops (the dropper brings a drop bottle to
// the left eye, the finger carries the bottle on to the right eye), a tissue for the
// nose, powder, a thermometer on the forehead and a band-aid on the navel, on a tray
// below the baby's bed.
//
// All progress lives in this scene's fields and is lost when it goes: a new scene starts
// with every tool ready and no tick. Tool state is carried in sprite opacities: a tray
// tool can be picked up at 255, 150 marks it dimmed (another tool is in use, or it is
// finished); an in-use sprite follows the finger at 254 and idles at 245.
#pragma once
#include "CarePhase.h"

class level_4 : public CarePhase {
public:
    static eng::Scene* scene();
    static level_4* create();
    // The frame it builds as every phase does, background included (navigation::carePhaseFrame).
    static navigation::Ahead frame();

    void tools() override;
    void entervocal() override;  // the crying, then the voice line; neither gated
    void completionStep(float shareScale) override;

    // --- one-shot routines ---
    void eyedrop1finish();
    void stoptoo1();
    void tissuesoundoff();
    void stoptool2();
    void stoptool3();
    void stoptool4();

    // --- the tools' own hooks, run from their rows ---
    void dropperHoldsVoice();
    void dropperPickedUp();
    void dropperArrived();
    void dropperLetGo();
    void tissueRubbed();  // the tissue spots
    void tissueLetGo(const CareTool& t);
    void powderPuffed();
    void powderLetGo(const CareTool& t);
    void thermoPickedUp();
    void purgeTextures();
    void thermoArrived();
    void thermoLetGo(const CareTool& t);
    void bandaidDragged();
    void bandaidFinish();
    void bandaidLetGo(const CareTool& t);
    void readyAgain(const CareTool& t);

    // --- fields (non-owning) ---
    eng::Sprite* bed = nullptr;
    eng::Sprite* tray = nullptr;
    eng::Sprite* dropper_tray = nullptr;
    eng::Sprite* dropper_use = nullptr;
    eng::Sprite* drop_bottle = nullptr;  // parent of bottle_medicine and bottle_bulb
    eng::Sprite* bottle_medicine = nullptr;
    eng::Sprite* bottle_bulb = nullptr;
    eng::Sprite* drops = nullptr;  // on the baby's face_layer
    eng::Sprite* tissue_tray = nullptr;
    eng::Sprite* tissue_use = nullptr;
    eng::Sprite* powder_tray = nullptr;
    eng::Sprite* powder_bottle = nullptr;
    eng::Sprite* thermo_tray = nullptr;
    eng::Sprite* thermo_use = nullptr;
    eng::Sprite* thermo_laser = nullptr;
    eng::Sprite* thermo_indicator = nullptr;
    eng::Sprite* thermo_display = nullptr;  // parent of thermo_digits
    eng::Sprite* thermo_digits = nullptr;
    eng::Sprite* bandaid_tray = nullptr;
    eng::Sprite* bandaid_use = nullptr;
    eng::Sprite* bandaid_applied = nullptr;  // on the baby's body_layer
    eng::Sprite* eye_overlay_L = nullptr;    // the rest on the baby's face_layer
    eng::Sprite* eye_overlay_R = nullptr;
    eng::Sprite* nose_spot1 = nullptr;
    eng::Sprite* nose_spot2 = nullptr;
    eng::ParticleSystem* wash_emitters[2] = {nullptr, nullptr};
    eng::ParticleSystem* crying_emitters[2] = {nullptr, nullptr};
    eng::ParticleSystem* powder_emitter = nullptr;  // the latest powder cloud
    eng::Sprite* hand1 = nullptr;
    eng::Sprite* hand2 = nullptr;
    eng::Sprite* hand3 = nullptr;
    eng::Sprite* hand4 = nullptr;
    eng::Sprite* hand5 = nullptr;
    eng::Sprite* hand6 = nullptr;

    // Which tool is held: its number while held; 100 or 1000 once put down or finished.
    int dropper_state = 0, tissue_state = 0, powder_state = 0, thermo_state = 0, bandaid_state = 0;
    // The dragged tool reached its target; further drags of it are ignored.
    bool dropper_done = false, tissue_done = false, powder_done = false, thermo_done = false,
         bandaid_done = false;
    int drop_stage = 0;           // 0 before the first drop, 1 after it, 2 after the second
    int bottle_at_right_eye = 0;  // 1 once the bottle is there, 2 after the second drop
    bool bottle_parked = false;   // the bottle no longer follows the finger
    bool drop_voice_played = false, tissue_voice_played = false;  // once per scene
    int tissue_finished = 0, bandaid_finished = 0, powder_applied = 0;
    // The baby's reaction to a first pick-up plays only while its flag is 0.
    int once_dropper = 0, once_drops = 0, once_powder = 0, once_thermo = 0, once_bandaid = 0;

protected:
    level_4();

    void buildScene() override;
    void toolsTouchBegan() override;
    void toolsMovedBeforeLog() override;
    void toolsTouchMoved() override;
    void gazeStop() override;  // not while an expression must not be interrupted

private:
    // The drop bottle, slotted into the touch steps after the dropper.
    void bottleBegan();
    void bottleMoved();
};
