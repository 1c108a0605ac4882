/*
 * Inverts 2D affine transforms and finds the upright box around a transformed rectangle.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool Affine::invert(Affine* out) const {
    // Computed in double: tiny-but-legal scales (1e-4 on two levels) must not round to zero.
    double det = double(a) * d - double(b) * c;
    if (det == 0 || !std::isfinite(det)) return false;
    double inv = 1.0 / det;
    Affine r;
    r.a = float(d * inv);
    r.b = float(-b * inv);
    r.c = float(-c * inv);
    r.d = float(a * inv);
    r.tx = float((double(c) * ty - double(d) * tx) * inv);
    r.ty = float((double(b) * tx - double(a) * ty) * inv);
    // A usable determinant can still give values too big for float: a scale of 1e-39 inverts to
    // 1e39. Such a transform counts as not invertible, and out stays untouched.
    if (!std::isfinite(r.a) || !std::isfinite(r.b) || !std::isfinite(r.c) || !std::isfinite(r.d) ||
        !std::isfinite(r.tx) || !std::isfinite(r.ty))
        return false;
    if (out) *out = r;
    return true;
}

// All four corners are needed, since rotation or a negative scale can make any of them the
// extreme: a 4 x 2 rectangle turned by 90 degrees yields a 2 x 4 box.
Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
