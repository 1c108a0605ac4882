// Care phase 3, the delivery: the newborn cries with its cord still on; the player clamps
// the cord twice, cuts it, puts a band-aid on the navel, lays a towel over the baby and
// wraps it in a blanket with two taps. Reached only from phase 2's hand-over.
//
// The tools are used strictly in order. Availability is kept in the unlock flags and
// cord_state, not in opacities: those only show it (255 pulsing: next, 150: not yet or no
// longer, 254: in hand, 245: idle in-use piece). The cord, the band-aid on the navel and
// the tears hang on the baby's part layers, so they move with its breathing and head.
// Completing the phase stores "Completlevel" 2 (from 1) and leaves the scene as it is.
#pragma once
#include "CarePhase.h"

class level_3 : public CarePhase {
public:
    static eng::Scene* scene();
    static level_3* create();
    // What it asks for as it is made (navigation::level3Ahead).
    static navigation::Ahead ahead();

    void tools() override;
    void completionStep(float shareScale) override;

    // --- one-shot and repeating callbacks ---
    void stoptool1();  // the pop-up bounce
    void pl1_hint();
    void pl2_hint();
    void ct_hint();
    void band_hint();

    // --- the tools' own hooks, run from their rows ---
    void pieceTaken(const CareTool& t);  // a clamp or the scissors
    void clamp1Arrived();
    void clamp1LetGo();
    void clamp2Arrived();
    void bandaidTaken();
    void bandaidDragged();
    void bandaidOnNavel();
    void bandaidLetGo();
    void towelClicked();
    void towelLaidOn();  // laid on at once: the towel is never dragged

    // --- fields (non-owning) ---
    eng::Sprite* chair = nullptr;
    eng::Sprite* tray = nullptr;
    eng::Sprite* cord = nullptr;  // on the baby's body_layer
    eng::ParticleSystem* tear_emitter_left = nullptr;  // on the baby's face_layer
    eng::ParticleSystem* tear_emitter_right = nullptr;
    eng::Sprite* delivery_hand = nullptr;
    eng::Sprite* clamp1 = nullptr;
    eng::Sprite* clamp2 = nullptr;
    eng::Sprite* scissors = nullptr;
    eng::Sprite* bandaid = nullptr;
    eng::Sprite* towel_panel = nullptr;
    eng::Sprite* clamp1_top = nullptr;
    eng::Sprite* clamp1_bottom = nullptr;
    eng::Sprite* clamp2_top = nullptr;
    eng::Sprite* clamp2_bottom = nullptr;
    eng::Sprite* scissors_bottom = nullptr;
    eng::Sprite* scissors_top = nullptr;
    eng::Sprite* bandaid_in_use = nullptr;
    eng::Sprite* bandaid_on_baby = nullptr;  // on the baby's body_layer
    eng::Sprite* towel_in_use = nullptr;
    eng::Sprite* blanket_part2 = nullptr;
    eng::Sprite* blanket_part5 = nullptr;
    eng::Sprite* blanket_part6 = nullptr;
    eng::Sprite* clamp1_hand = nullptr;
    eng::Sprite* clamp2_hand = nullptr;
    eng::Sprite* scissors_hand = nullptr;
    eng::Sprite* bandaid_hand = nullptr;
    eng::Sprite* blanket_hand_a = nullptr;  // tapped to wrap the blanket
    eng::Sprite* blanket_hand_b = nullptr;

    // The tool's number while picked up, 100 after a put-back.
    int tool1_pick = 0, tool2_pick = 0, tool3_pick = 0, tool4_pick = 0, tool5_pick = 0;
    int cord_state = 0;  // 0 uncut, 1 cut, 2 band-aid on, 3 towel taken
    // The piece sits on its target (cleared at pick-up).
    bool clamp1_placed = false, clamp2_placed = false, scissors_placed = false, bandaid_placed = false;
    bool towel_taken = false;
    // The tool has reached its target once; never cleared.
    bool clamp1_done = false, clamp2_done = false, bandaid_done = false;
    // The next step may start.
    bool clamp2_unlocked = false, scissors_unlocked = false, cut_unlocked = false, bandaid_unlocked = false,
         towel_unlocked = false;
    bool cut_done = false;
    bool bandaid_dragged = false;
    // The baby's reaction to a tool's first pick-up plays only while its flag is 0.
    int tool1_reacted = 0, tool2_reacted = 0, tool3_reacted = 0, tool4_reacted = 0, tool5_reacted = 0;

protected:
    level_3();

    void buildScene() override;
    void toolsTouchBegan() override;
    void toolsTouchEnded() override;

private:
    void addTears();
    // The one-offs slotted into the touch steps.
    void cut();
    void blanketFirstTap();
    void blanketSecondTap();
    void towelEnded();
    void hint(int n);   // tool n's hand (1 to 4): shown, then moved to its two points
    void repeatHint(int n);
};
