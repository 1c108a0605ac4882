// A running scene with a manual 60 Hz clock, for building puppets headless.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AppShell.h"
#include "PuppetRig.h"
#include "baby_character.h"
#include "engine/engine.h"
#include "mom_character.h"

class PuppetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director& d = eng::Director::get();
        d.reset();
        d.setDesignResolution({768, 1024}, eng::ResolutionPolicy::ExactFit);
        resetGlobalState();
        eng::seedRandom(7);
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
        eng::clearLog();
    }
    void TearDown() override {
        resetGlobalState();
        eng::Director::get().reset();
    }

    // A fresh scene and clock, for tables of cases inside one test.
    void restart() {
        TearDown();
        SetUp();
    }

    template <class P>
    P* add() {
        P* p = P::create();
        EXPECT_NE(p, nullptr);
        scene->addChild(p);
        return p;
    }

    // Advances the clock by whole frames.
    void step(float seconds) {
        const int frames = int(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) eng::Director::get().mainLoop(kFrame);
    }

    static int logged(const std::string& line) {
        const auto& lines = eng::logLines();
        return int(std::count(lines.begin(), lines.end(), line));
    }

    static constexpr float kFrame = 1.f / 60;
    eng::Scene* scene = nullptr;
};

// Expected point, with a tolerance fit for eased float motion.
#define EXPECT_AT(node_or_vec, X, Y)                                     \
    do {                                                                 \
        const eng::Vec2 at_ = (node_or_vec);                             \
        EXPECT_NEAR(at_.x, (X), 1e-3) << #node_or_vec;                   \
        EXPECT_NEAR(at_.y, (Y), 1e-3) << #node_or_vec;                   \
    } while (0)
