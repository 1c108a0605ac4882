// Writing a draw's vertices once: straight into the renderer's batch when it offers room
// (Renderer::roomFor), else into a buffer handed to drawTriangles afterwards.
#pragma once
#include <vector>

#include "engine/render.h"

namespace eng::detail {

// A quad as two triangles, (tl, bl, tr) and (tr, bl, br): six vertices at `v` (of any
// vertex type; the benchmarks' plain loop writes its own the same way).
template <class V>
void writeQuad(V* v, const V& tl, const V& tr, const V& bl, const V& br) {
    v[0] = tl;
    v[1] = bl;
    v[2] = tr;
    v[3] = tr;
    v[4] = bl;
    v[5] = br;
}

// Draws `count` vertices that fill(Vertex*) writes; `spare` holds them for a renderer
// without room to offer.
template <class Fill>
void drawTriangles(Renderer& r, Texture* t, int count, Blend b, std::vector<Vertex>& spare, Fill&& fill) {
    if (Vertex* v = r.roomFor(t, count, b)) {
        fill(v);
        return;
    }
    spare.resize(size_t(count));
    fill(spare.data());
    r.drawTriangles(t, spare.data(), count, b);
}

// The same for one quad.
template <class Fill>
void drawQuad(Renderer& r, Texture* t, Blend b, Fill&& fill) {
    if (Vertex* v = r.roomFor(t, 6, b)) {
        fill(v);
        return;
    }
    Vertex local[6];
    fill(local);
    r.drawTriangles(t, local, 6, b);
}

}  // namespace eng::detail
