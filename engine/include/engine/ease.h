// Easing curves: pure functions of the fraction t in [0, 1] (standard published forms;
// back overshoot 1.70158, in-out 1.70158 * 1.525).
#pragma once

namespace eng::ease {

float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float exponentialIn(float t);   // 0 at t = 0, else 2^(10 (t - 1))
float exponentialOut(float t);  // 1 at t = 1, else 1 - 2^(-10 t)
float exponentialInOut(float t);

}  // namespace eng::ease
