// Care phase 1, the mother's check-up: stethoscope, syringe (finished in the
// blood-sample magnifier, zoom_view1), gel bottle, sonography probe (finished in the
// sonography magnifier, zoom_view2) and scanner, on a tray below the mother's chair.
//
// The scene is rebuilt on every entry, also on the way back from a magnifier; what must
// survive (ticks, gel, the blood sample, the owed star bursts, the entry voice) lives in
// the globals of AppShell.h. Tool state is carried in sprite opacities: a tray tool can
// be picked up at 255, 150 marks it unavailable.
#pragma once
#include "CarePhase.h"

class level_1 : public CarePhase {
public:
    static eng::Scene* scene();
    static level_1* create();
    // The images and emitters it asks for as it is made (navigation::holdLevel1).
    static navigation::Ahead ahead();
    // The frame it builds as every phase does, background included (navigation::carePhaseFrame).
    static navigation::Ahead frame();

    void main_background() override;  // also logs the display class
    void tools() override;

    // --- one-shot callbacks ---
    void injectioncompletionparticle();
    void sonographycompleteparticle();
    void stoptool1();
    void injectionanimation();
    void bloodanimation();
    void bloodscreen();
    void tubecompletionparticle();
    void stoptool5();

    // --- the tools' own hooks, run from their rows ---
    void stethPickedUp();
    void stethDragged();
    void stethArrived();
    void syringeArrived();
    void gelPickedUp();
    void gelArrived();
    void probePickedUp();
    void probeDragged();
    void probeArrived();
    void scannerPickedUp();
    void scannerDragged();
    void scannerArrived();
    void readyPanel();  // popup_button at the ready opacity

    // popup_button: stretch (1.5 W/768, s1), s2, stretch (W/768, s3), design 1, 0.1 s each.
    void progressWobble(float s1, float s2, float s3);

    // --- fields (non-owning) ---
    eng::Sprite* chair = nullptr;
    eng::Sprite* tray = nullptr;
    eng::Sprite* stethoscope = nullptr;
    eng::Sprite* stethoscope_use = nullptr;
    eng::Sprite* syringe = nullptr;
    eng::Sprite* barrel = nullptr;  // the syringe as held; parent of the five parts below
    eng::Sprite* plunger = nullptr;
    eng::Sprite* needle = nullptr;
    eng::Sprite* syringe_scale = nullptr;
    eng::Sprite* cap = nullptr;
    eng::Sprite* blood_fill = nullptr;
    eng::Sprite* gel_bottle = nullptr;
    eng::Sprite* gel_bottle_use = nullptr;
    eng::Sprite* belly_gel = nullptr;  // on the mother's body_layer
    eng::Sprite* probe = nullptr;
    eng::Sprite* probe_use = nullptr;
    eng::Sprite* scanner = nullptr;
    eng::Sprite* scanner_use = nullptr;
    eng::Sprite* heart_display = nullptr;
    eng::Sprite* ecg_monitor = nullptr;
    eng::Sprite* blood_tray = nullptr;
    eng::Sprite* blood_drop = nullptr;
    eng::Sprite* arm_zone = nullptr;
    eng::Sprite* tube_zone = nullptr;
    eng::Sprite* hand_steth = nullptr;
    eng::Sprite* hand_plunger = nullptr;
    eng::Sprite* hand_arm = nullptr;
    eng::Sprite* hand_belly = nullptr;
    eng::Sprite* hand_scanner = nullptr;
    eng::ParticleSystem* idle_emitter = nullptr;

    // Which tool is held: 1..5 while held; 100, 200 or 500 once put down.
    int steth_state = 0, syringe_state = 0, gel_state = 0, probe_state = 0, scanner_state = 0;
    // The tool reached its target; further drags of it are ignored.
    bool steth_done = false, syringe_done = false, gel_done = false, probe_done = false,
         scanner_done = false;
    int barrel_grabbed = 0;
    int plunger_pulled = 0;
    int gel_applied = 0;  // 1 while gel is on the belly
    // The mother's reaction to a tool's first pick-up plays only while its flag is 0.
    int steth_once = 0, syringe_once = 0, gel_once = 0, probe_once = 0;

protected:
    level_1();

    void buildScene() override;
    void afterCreation() override;
    void toolsTouchBegan() override;
    void toolsTouchEnded() override;

private:
    // The one-offs slotted into the touch steps.
    void syringePartsTouched();  // the barrel taken, the plunger pulled
    void gelSqueezed();
    void syringeLetGo();
};
