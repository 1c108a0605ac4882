/*
 * Fades and clips triangles on their way to an inner renderer. Each triangle is faded first, then
 * cut against the top and the bottom row of the band, and what remains gathers in out_ and goes on
 * in one call, in input order, with the same texture and blend. At full alpha with no clip the
 * input passes straight through. A separate helper paints a design-space rectangle as one
 * untextured quad.
 */
#include "draw_filter.h"

namespace eng::detail {

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) { return uint8_t(float(x) + (float(y) - float(x)) * t + 0.5f); };
    return Vertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                  a.v + (b.v - a.v) * t, mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Sutherland-Hodgman against one horizontal line; keep = above (y >= limit) or below.
int clipPoly(const Vertex* in, int n, Vertex* out, float limit, bool keepGreater) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        bool ia = keepGreater ? a.y >= limit : a.y <= limit;
        bool ib = keepGreater ? b.y >= limit : b.y <= limit;
        if (ia) out[m++] = a;
        // The two ends lie on different sides here, so b.y - a.y is not zero. An edge from y = 10
        // to y = 30 cut at 15 gives t = 0.25.
        if (ia != ib) out[m++] = lerp(a, b, (limit - a.y) / (b.y - a.y));
    }
    return m;
}

}  // namespace

void DrawFilter::drawTriangles(Texture* texture, const Vertex* v, int count, Blend blend) {
    if (alpha_ >= 1 && !clip_) {
        inner_->drawTriangles(texture, v, count, blend);
        return;
    }
    if (alpha_ <= 0) return;
    out_.clear();
    auto fade = [&](Vertex x) {
        x.a = uint8_t(float(x.a) * alpha_ + 0.5f);
        if (blend == Blend::Premultiplied || blend == Blend::Additive) {
            // Colour carries the weight in these modes: scale it too.
            x.r = uint8_t(float(x.r) * alpha_ + 0.5f);
            x.g = uint8_t(float(x.g) * alpha_ + 0.5f);
            x.b = uint8_t(float(x.b) * alpha_ + 0.5f);
        }
        return x;
    };
    // One or two vertices left over after the last whole triangle are dropped.
    for (int i = 0; i + 2 < count; i += 3) {
        Vertex poly[3] = {fade(v[i]), fade(v[i + 1]), fade(v[i + 2])};
        if (!clip_) {
            out_.insert(out_.end(), poly, poly + 3);
            continue;
        }
        // Each cut adds at most one corner to a convex polygon, so a triangle ends with five at
        // most.
        Vertex a[8], b[8];
        int n = clipPoly(poly, 3, a, y0_, true);
        n = n ? clipPoly(a, n, b, y1_, false) : 0;
        // Five corners make three triangles, all sharing b[0]; fewer than three make none.
        for (int k = 1; k + 1 < n; ++k) {  // fan
            out_.push_back(b[0]);
            out_.push_back(b[k]);
            out_.push_back(b[k + 1]);
        }
    }
    if (!out_.empty()) inner_->drawTriangles(texture, out_.data(), int(out_.size()), blend);
}

void fillDesignRect(Renderer& r, float w, float h, Color3B c, uint8_t alpha) {
    Affine m = r.viewTransform();
    Vec2 p0 = m.apply({0, 0}), p1 = m.apply({w, 0}), p2 = m.apply({0, h}), p3 = m.apply({w, h});
    auto vert = [&](Vec2 p) { return Vertex{p.x, p.y, 0, 0, c.r, c.g, c.b, alpha}; };
    const Vertex corners[4] = {vert(p2), vert(p0), vert(p3), vert(p1)};  // tl, bl, tr, br
    r.drawQuads(nullptr, corners, 1, Blend::Alpha);
}

}  // namespace eng::detail
