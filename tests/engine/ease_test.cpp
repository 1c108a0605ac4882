// Eases against the published (Penner) curves, written out independently in double.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ease.h"

namespace {

// Checks the engine's float easing functions against double-precision references. A table pairs
// each engine function with its reference, a lambda or this bounce helper, and both tests walk
// that table, so a new row gets the sampled comparison and the end checks without further code.
// The in and in-out bounces are built from the out bounce by mirroring and halving, so an error
// here would shift three rows.
double bounceOutRef(double t) {
    const double n = 7.5625, d = 2.75;
    // n is d squared, so this arc reaches 1 at t = 1 / d; the next starts there at 7.5625 * (0.5 /
    // 2.75)^2 + 0.75 = 1, and the pieces join without a step.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

struct Curve {
    const char* name;
    float (*ours)(float);
    double (*ref)(double);
};

const Curve kCurves[] = {
    {"backIn", eng::ease::backIn, [](double t) { const double s = 1.70158; return t * t * ((s + 1) * t - s); }},
    {"backOut", eng::ease::backOut,
     [](double t) { const double s = 1.70158; t -= 1; return t * t * ((s + 1) * t + s) + 1; }},
    {"backInOut", eng::ease::backInOut,
     [](double t) {
         const double s = 1.70158 * 1.525;
         t *= 2;
         if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
         t -= 2;
         return 0.5 * (t * t * ((s + 1) * t + s) + 2);
     }},
    {"bounceOut", eng::ease::bounceOut, bounceOutRef},
    {"bounceIn", eng::ease::bounceIn, [](double t) { return 1 - bounceOutRef(1 - t); }},
    {"bounceInOut", eng::ease::bounceInOut,
     [](double t) { return t < 0.5 ? (1 - bounceOutRef(1 - 2 * t)) / 2 : bounceOutRef(2 * t - 1) / 2 + 0.5; }},
    {"exponentialIn", eng::ease::exponentialIn, [](double t) { return t == 0 ? 0 : std::pow(2.0, 10 * (t - 1)); }},
    {"exponentialOut", eng::ease::exponentialOut, [](double t) { return t == 1 ? 1 : 1 - std::pow(2.0, -10 * t); }},
    {"exponentialInOut", eng::ease::exponentialInOut,
     [](double t) {
         // Without this the formula would give 0.5 * 2^-10, about 0.0005, at t = 0, far outside
         // the 2e-6 tolerance.
         if (t == 0 || t == 1) return t;
         t *= 2;
         return t < 1 ? 0.5 * std::pow(2.0, 10 * (t - 1)) : 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
     }},
};

TEST(Ease, MatchesThePublishedCurves) {
    // These land in all four bounce arcs, for instance 0.3, 0.5, 0.75 and 0.95 in turn.
    const float points[] = {0.f, 0.1f, 0.25f, 0.3f, 0.5f, 0.6f, 0.75f, 0.9f, 0.95f, 1.f};
    for (const Curve& c : kCurves)
        for (float t : points)
            EXPECT_NEAR(c.ours(t), c.ref(t), 2e-6) << c.name << " at t = " << t;
}

TEST(Ease, EndsAreExactAndBackOvershoots) {
    for (const Curve& c : kCurves) {
        EXPECT_NEAR(c.ours(0), 0.f, 1e-6) << c.name;
        EXPECT_NEAR(c.ours(1), 1.f, 1e-6) << c.name;
    }
    // Exponential is exactly 0 and 1 at its ends (2^-10 would otherwise leak through).
    EXPECT_EQ(eng::ease::exponentialIn(0), 0.f);
    EXPECT_EQ(eng::ease::exponentialOut(1), 1.f);
    EXPECT_EQ(eng::ease::exponentialInOut(0), 0.f);
    EXPECT_EQ(eng::ease::exponentialInOut(1), 1.f);
    // Back in dips below 0 (to about -0.1 near t = 0.37); back out rises above 1.
    EXPECT_NEAR(eng::ease::backIn(0.37f), -0.1, 0.01);
    EXPECT_GT(eng::ease::backOut(0.63f), 1.09f);
}

}  // namespace
