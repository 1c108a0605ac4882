/*
 * Maps progress t, from 0 to 1, onto eased curves that also run from 0 to 1, though the back
 * curves leave that range on the way. The functions keep no state, and the in-out forms play an
 * "in" shape in the first half and an "out" shape in the second.
 */
#include "engine/ease.h"

#include <cmath>

namespace eng::ease {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 1.70158f * 1.525f;
}  // namespace

// Negative until t reaches kBack / (kBack + 1), about 0.63; the lowest point is about -0.1.
float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }

float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

float backInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((kBackInOut + 1) * t - kBackInOut));
    t -= 2;
    return 0.5f * (t * t * ((kBackInOut + 1) * t + kBackInOut) + 2);
}

// Four parabolas that meet at 1: the first gets there at t = 1/2.75, the second dips to 0.75 at
// 1.5/2.75 and climbs back.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
    if (t < 0.5f) return (1 - bounceOut(1 - 2 * t)) * 0.5f;
    return bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

// The power alone gives 2^-10, about 0.001, at t = 0, so the end point is returned exactly.
float exponentialIn(float t) { return t == 0 ? 0.f : std::pow(2.f, 10 * (t - 1)); }

float exponentialOut(float t) { return t == 1 ? 1.f : 1 - std::pow(2.f, -10 * t); }

float exponentialInOut(float t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
}

}  // namespace eng::ease
