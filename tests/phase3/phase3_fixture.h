// Phase 3 built headless on a hand-stepped 60 Hz clock, and the delivery played with real
// drags and taps up to any step.
#pragma once
#include "baby_character.h"
#include "level_3.h"
#include "support/screen_fixture.h"

class Phase3Fixture : public ScreenFixture {
protected:
    // The delivery's steps in their only order.
    enum Step { Clamp1, Clamp2, Scissors, Cut, Bandaid, Towel, Blanket1, Blanket2 };

    level_3* startPhase3() {
        start(level_3::scene());
        return runningLayer<level_3>();
    }

    // A point just inside a target's 1 x 1 rectangle: a piece centred there covers it.
    static eng::Vec2 onto(float x, float y) { return eng::Vec2(x + 0.5f, y + 0.5f); }

    // Picks the tray tool up, drags its piece onto the point and lets go there.
    void useTool(const eng::Sprite* tray, eng::Vec2 to) {
        dragTo(centreOf(tray), to);
        release(to);
    }

    // Plays every step before `upTo`, the way a player would.
    void playUntil(level_3* l, Step upTo) {
        for (int s = Clamp1; s < upTo; ++s) play(l, Step(s));
    }
    void play(level_3* l, Step s) {
        switch (s) {
            case Clamp1: useTool(l->clamp1, onto(325, 405)); break;
            case Clamp2: useTool(l->clamp2, onto(495, 265)); break;
            case Scissors: useTool(l->scissors, onto(355, 318)); break;
            case Cut: tap(onto(355, 318)); break;
            case Bandaid: useTool(l->bandaid, onto(428, 415)); break;
            case Towel: tap(centreOf(l->towel_panel)); break;
            case Blanket1: tap(centreOf(l->blanket_hand_a)); break;
            case Blanket2: tap(centreOf(l->blanket_hand_b)); break;
        }
        runFor(0.3f);
    }

    // Index in the audio trace of the last "stop all effects" (-1: none).
    static int lastStopAll() { return lastOp("stop_all_effects"); }
};
