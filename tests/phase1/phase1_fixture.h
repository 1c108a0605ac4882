// Phase 1 built headless on a hand-stepped 60 Hz clock.
#pragma once
#include "level_1.h"
#include "support/screen_fixture.h"

class Phase1Fixture : public ScreenFixture {
protected:
    // Runs the scene and steps one frame; returns its phase-1 layer (null for others).
    level_1* start(eng::Scene* scene) {
        ScreenFixture::start(scene);
        return runningLayer<level_1>();
    }
    level_1* startPhase1() { return start(level_1::scene()); }
};
