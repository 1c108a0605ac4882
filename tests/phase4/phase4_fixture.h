// Phase 4 built headless on a hand-stepped 60 Hz clock, and its five tools played with
// real drags and taps the way a player would.
#pragma once
#include <string>

#include "baby_character.h"
#include "level_4.h"
#include "support/screen_fixture.h"

class Phase4Fixture : public ScreenFixture {
protected:
    // Where each tool meets its target (the held picture centred on the finger covers it).
    static inline const eng::Vec2 kLeftEye{288, 702};
    static inline const eng::Vec2 kRightEye{493, 702};
    static inline const eng::Vec2 kNose{394, 553};
    static inline const eng::Vec2 kBodySpot{394, 360};
    static inline const eng::Vec2 kForehead{397, 720};
    static inline const eng::Vec2 kNavel{398, 319};

    level_4* startPhase4() {
        start(level_4::scene());
        return runningLayer<level_4>();
    }

    // From the tray to the point, one move a frame, without lifting the finger.
    void carry(const eng::Sprite* tray, eng::Vec2 to, int moves = 8) { dragTo(centreOf(tray), to, moves); }
    // The same, stopping at the first move after which `arrived` holds (a held picture
    // meets its target before the finger is on it).
    template <class F>
    void carryUntil(const eng::Sprite* tray, eng::Vec2 to, F arrived, int moves = 8) {
        const eng::Vec2 from = centreOf(tray);
        press(from);
        for (int i = 1; i <= moves; ++i) {
            move(from + (to - from) * (float(i) / moves));
            if (arrived()) return;
        }
    }

    // Tool 1 to its end: the dropper to the left eye, the first drop, the bottle carried to
    // the right eye, the second drop and stoptoo1.
    void eyeDrops(level_4* l) {
        carry(l->dropper_tray, kLeftEye);
        release(kLeftEye);
        tap(centreOf(l->drop_bottle));
        runFor(0.6f);  // eyedrop1finish
        dragTo(centreOf(l->drop_bottle), kRightEye);
        release(kRightEye);
        tap(centreOf(l->drop_bottle));
        runFor(0.6f);  // stoptoo1
    }
    // Tool 2: `contacts` rubs on the nose, then the finger lifts (15 clean it).
    void rubNose(level_4* l, int contacts) {
        const int before = l->nose_spot1->getOpacity();
        carryUntil(l->tissue_tray, kNose, [l, before] { return l->nose_spot1->getOpacity() < before; });
        for (int i = 1; i < contacts; ++i) move(kNose + eng::Vec2(float(i % 2) * 3, 0));
        release(kNose);
    }
    // Tool 3: on the body spot and held there, moving, until stoptool3 ends it.
    void powder(level_4* l) {
        carry(l->powder_tray, kBodySpot);
        for (int i = 0; i < 300 && l->powder_state == 3; ++i) move(kBodySpot + eng::Vec2(float(i % 3), 0));
        release(kBodySpot);
    }
    // Tool 4: onto the forehead, let go, and wait for stoptool4.
    void thermometer(level_4* l) {
        carry(l->thermo_tray, kForehead);
        release(kForehead);
        runFor(5.1f);
    }
    void bandaid(level_4* l) {
        carry(l->bandaid_tray, kNavel);
        release(kNavel);
    }

    static int countChildrenNamed(const eng::Node* parent, const std::string& name) {
        return int(childrenNamed(parent, name).size());
    }
    static std::string imageOf(const eng::Sprite* s) { return s->getFile(); }
};
