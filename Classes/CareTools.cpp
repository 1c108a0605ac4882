/*
 * Resolves the tables' design values into window points and node scales on every call, so window
 * size and I5_Height count as they are then. The tall variant needs both has_tall and isIphone5
 * equal to 1.
 */
#include "CareTools.h"

#include "AppShell.h"
#include "DesignSpace.h"

using namespace eng;

namespace {
bool onTallPhone() { return isIphone5 == 1; }
}  // namespace

Vec2 Place::resolve() const {
    const MarkedPoint& p = has_tall && onTallPhone() ? this->tall : at;
    // Raw points return before the conversion and the I5_Height step, so an i5 mark on one has no
    // effect.
    if (p.raw) return Vec2(p.x, p.y);
    Vec2 v = design::pos(p.x, p.y);
    v.y += float(p.i5 * I5_Height);
    return v;
}

Vec2 Look::scale() const {
    const Scale& s = has_tall && onTallPhone() ? this->tall : at;
    switch (s.kind) {
        case Design: return Vec2(design::scale(s.a), design::scale(s.b));
        case Stretch: return design::stretch(s.a, s.b);
        case Raw: break;
    }
    return Vec2(s.a, s.b);
}

bool Look::visible() const { return (has_tall && onTallPhone() ? this->tall : at).visible; }

void Look::applyTo(Node* node) const {
    const Vec2 s = scale();
    node->setScale(s.x, s.y);
    node->setVisible(visible());
}

Rect Target::rect() const {
    const Vec2 o = design::pos(x, y);
    const Vec2 s = design::stretch(w, h);
    return Rect(o.x, o.y, s.x, s.y);
}

Vec2 Offset::resolve() const {
    const Vec2 o = has_tall && onTallPhone() ? this->tall : at;
    return design::pos(o.x, o.y);
}

// An unset limit is infinity and stays infinite when scaled, so no finite finger position exceeds
// it.
float Range::x() const { return design::pos(has_tall && onTallPhone() ? tall_x : max_x, 0).x; }
float Range::y() const { return design::pos(0, has_tall && onTallPhone() ? tall_y : max_y).y; }
