// Points, sizes, closed rectangles and 2D affine transforms in design points.
#pragma once
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(Size o) const { return width == o.width && height == o.height; }
};

// Closed rectangle: points on an edge are inside, boxes sharing an edge intersect.
// A rectangle with no area (zero width or zero height, such as the box of a node at scale
// 0) is empty: it contains no point and intersects nothing, not even itself.
struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Also true for a negative or NaN size: such a box encloses nothing either.
    bool isEmpty() const { return !(size.width > 0 && size.height > 0); }
    bool containsPoint(Vec2 p) const {
        return !isEmpty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersectsRect(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() &&
               !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
};

// Column-vector affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& o) const {  // o ∘ this
        Affine r;
        r.a = o.a * a + o.c * b;
        r.b = o.b * a + o.d * b;
        r.c = o.a * c + o.c * d;
        r.d = o.b * c + o.d * d;
        r.tx = o.a * tx + o.c * ty + o.tx;
        r.ty = o.b * tx + o.d * ty + o.ty;
        return r;
    }
    float determinant() const { return a * d - b * c; }
    // False when the map is singular (a zero scale somewhere): no inverse exists.
    bool invert(Affine* out) const;
    Rect applyToRect(const Rect& r) const;  // axis-aligned box of the mapped corners
};

}  // namespace eng
