// Random play straight inside both magnifiers (the host's monkey seldom gets that far):
// taps, drags biased toward the germs, back keys, trips to the background, and the scene
// changes they cause. Crashes and memory faults are what it looks for (the CI build runs
// it under the sanitizers); the germ states must also only ever move forward.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "AppShell.h"
#include "magnifiers/magnifier_fixture.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

using namespace eng;

namespace {

class MagnifierMonkey : public MagnifierFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(MagnifierMonkey, WandersWithoutFaults) {
    std::mt19937 rng(GetParam());
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    const Vec2 germSpots[] = {Vec2(257, 700), Vec2(552, 600), Vec2(422, 278), Vec2(163, 391)};
    auto anywhere = [&] {
        // Now and then a little outside the window, as a finger sliding off the edge.
        return Vec2(uniform(-40, 808), uniform(-40, 1064));
    };
    auto nearGerm = [&] {
        const Vec2 g = germSpots[std::uniform_int_distribution<int>(0, 3)(rng)];
        return g + Vec2(uniform(-20, 20), uniform(-20, 20));
    };

    int magnifiersOpened = 0, completions = 0;
    bool wasLeavingForPhaseOne = false;
    auto openMagnifier = [&] {
        Director::get().replaceScene(chance(50) ? zoom_view1::scene() : zoom_view2::scene());
        step();
        ++magnifiersOpened;
    };
    openMagnifier();

    for (int event = 0; event < 3000; ++event) {
        zoom_view1* blood = runningLayer<zoom_view1>();
        zoom_view2* sono = runningLayer<zoom_view2>();
        if (!blood && !sono) {
            completions += wasLeavingForPhaseOne;
            wasLeavingForPhaseOne = false;
            runFor(uniform(0, 1.2f));  // let the phase-1 or selection scene run a little
            openMagnifier();
            continue;
        }
        if (blood) {
            for (int j = 0; j < zoom_view1::kGerms; ++j) {
                ASSERT_TRUE(!blood->found[j] || blood->hinted[j]) << "germ " << j + 1;
                ASSERT_TRUE(!blood->killed[j] || blood->found[j]) << "germ " << j + 1;
            }
            wasLeavingForPhaseOne = blood->isScheduled("levelchange");
        }
        if (sono) wasLeavingForPhaseOne = sono->leaving;

        const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        if (kind < 35) {
            tap(chance(60) ? nearGerm() : anywhere());
        } else if (kind < 70) {
            const Vec2 a = chance(60) ? nearGerm() : anywhere();
            const Vec2 b = chance(60) ? nearGerm() : anywhere();
            const int moves = std::uniform_int_distribution<int>(1, 12)(rng);
            press(a);
            for (int m = 1; m <= moves; ++m) move(a + (b - a) * (float(m) / moves));
            if (chance(90)) release(b);  // sometimes the finger just stays down
        } else if (kind < 85) {
            runFor(uniform(0.02f, 0.8f));
        } else if (kind < 89) {
            back();
        } else if (kind < 92) {
            Director::get().pause();
            runFor(uniform(0.02f, 0.5f));
            Director::get().resume();
        } else if (kind < 95 && sono) {
            tap(sono->back_button->getPosition());
        } else {
            press(anywhere());  // a touch that never ends
        }
    }
    EXPECT_GT(magnifiersOpened, 3) << "the wander should leave and re-enter the magnifiers";
    RecordProperty("magnifiers_opened", magnifiersOpened);
    RecordProperty("returns_to_phase_one", completions);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MagnifierMonkey, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
