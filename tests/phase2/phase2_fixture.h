// Phase 2 built headless on a hand-stepped 60 Hz clock, with a finger that speaks in the
// layer's touch points.
#pragma once
#include "level_2.h"
#include "support/screen_fixture.h"

class Phase2Fixture : public ScreenFixture {
protected:
    // Runs the scene and steps one frame; returns its phase-2 layer (null for others).
    level_2* start(eng::Scene* scene) {
        ScreenFixture::start(scene);
        return runningLayer<level_2>();
    }
    level_2* startPhase2() { return start(level_2::scene()); }
    // Phase 2 in a fresh world, on the default display (0) or the tall phone (1).
    level_2* startPhase2Afresh(int tall) {
        resetWorld();
        isIphone5 = tall;
        return startPhase2();
    }

    // The design point a finger must touch for the scene to read `p` as its touch_point:
    // on the tall phone the layer sits 44 higher and the touch is read 44 lower again.
    static eng::Vec2 finger(eng::Vec2 p) { return isIphone5 == 1 ? p + eng::Vec2(0, 88) : p; }
    void down(eng::Vec2 p) { press(finger(p)); }
    void to(eng::Vec2 p) { move(finger(p)); }
    void up(eng::Vec2 p) { release(finger(p)); }
    void touch(eng::Vec2 p) {
        down(p);
        up(p);
    }
    // Down at `from`, `moves` moves along the line to `to`, no release.
    void carry(eng::Vec2 from, eng::Vec2 to, int moves = 8) {
        down(from);
        for (int i = 1; i <= moves; ++i) this->to(from + (to - from) * (float(i) / moves));
    }

    // Finger points (touch points, default display) that bring each held tool's working
    // part onto its target, as the art draws it.
    static constexpr float kCuffX = 407, kCuffY = 405;      // the cuff is held at the finger
    static constexpr float kEcgX = 366, kEcgY = 373;        // the wire hangs 200 left of it
    static constexpr float kThermoX = 440, kThermoY = 763;  // the muzzle is up and left
    static constexpr float kNeedleX = 600, kNeedleY = 291;  // the tube is tested under it
    static constexpr float kMaskX = 376, kMaskY = 720;      // the mask is 550 right, 100 down

    // Where the bulb hangs on the cuff as it is drawn now, in the layer's space.
    static eng::Vec2 bulbPoint(const level_2* l) { return centreOf(l->pump_bulb) - l->getPosition(); }
    // A tray sprite's centre in the layer's space.
    static eng::Vec2 onTray(const eng::Node* n) { return n->getPosition(); }

    // Each tool from the tray to its target, left there; the caller waits for its routine.
    void placeCuff(level_2* l) { carry(onTray(l->bp_machine), {kCuffX, kCuffY}); }
    void placeEcg(level_2* l) { carry(onTray(l->ecg_machine), {kEcgX, kEcgY}); }
    void placeThermometer(level_2* l) { carry(onTray(l->thermometer), {kThermoX, kThermoY}); }
    void placeNeedle(level_2* l) { carry(onTray(l->needle_panel), {kNeedleX, kNeedleY}); }
    void placeMask(level_2* l) { carry(onTray(l->mask_panel), {kMaskX, kMaskY}); }

    // All five, each to its tick: returns on the frame the fifth tick shows.
    void playAllFive(level_2* l) {
        placeCuff(l);
        up({kCuffX, kCuffY});
        touch(bulbPoint(l));
        runFor(2.1f);
        placeEcg(l);
        up({kEcgX, kEcgY});
        runFor(3.1f);
        placeThermometer(l);
        up({kThermoX, kThermoY});
        runFor(5.1f);
        placeNeedle(l);
        up({kNeedleX, kNeedleY});
        runFor(5.4f);
        placeMask(l);
        up({kMaskX, kMaskY});
        runUntil([l] { return l->tickShown(5); }, 3.1f);
    }

    // Steps frames until `done` holds (at most `limit` seconds); the seconds it took.
    template <class Done>
    float runUntil(Done done, float limit = 10) {
        int frames = 0;
        while (!done() && frames < int(limit / kFrame)) {
            step();
            ++frames;
        }
        return frames * kFrame;
    }

    static int opacity(const eng::Node* n) { return n->getOpacity(); }
    // The five tray sprites' opacities, in tray order.
    static std::vector<int> tray(const level_2* l) {
        return {l->bp_machine->getOpacity(), l->ecg_machine->getOpacity(), l->thermometer->getOpacity(),
                l->needle_panel->getOpacity(), l->mask_panel->getOpacity()};
    }
};
