// The portrait design space every screen is laid out in: 768 x 1024 points.
//
// Launch sets the engine's design resolution to 768 x 1024, so these helpers are the
// identity on every device; layout still goes through them so a screen keeps working if
// the window ever reports another size.
#pragma once
#include "engine/geometry.h"

namespace eng {
class Node;
}

namespace design {

constexpr float kWidth = 768.f;
constexpr float kHeight = 1024.f;

// Window size in points, as the director reports it.
eng::Size winSize();

// A design point (x, y) placed at (x*W/768, y*H/1024).
eng::Vec2 pos(float x, float y);
inline eng::Vec2 pos(eng::Vec2 p) { return pos(p.x, p.y); }

// Uniform design scale: s*(W/768 + H/1024)/2.
float scale(float s);

// Design stretch (a, b): horizontal a*W/768, vertical b*H/1024 (x, y of the result).
eng::Vec2 stretch(float a, float b);

// Node setters for the two scalings.
void setScale(eng::Node* node, float s);
void setStretch(eng::Node* node, float a, float b);

}  // namespace design
