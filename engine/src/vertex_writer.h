// Writing a draw's vertices once: straight into the renderer's batch when it offers room
// (Renderer::roomForQuads, Renderer::roomFor), else into a buffer handed to
// drawTriangles afterwards.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/render.h"

namespace eng::detail {

// Vertices appended without being cleared first; grows, never shrinks.
class VertexStore {
public:
    Vertex* grow(size_t n) {
        if (size_ + n > store_.size()) store_.resize(std::max(store_.size() * 2, size_ + n));
        size_ += n;
        return store_.data() + size_ - n;
    }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void setSize(size_t n) { size_ = n; }
    size_t capacity() const { return store_.size(); }
    Vertex* data() { return store_.data(); }
    Vertex& operator[](size_t i) { return store_[i]; }

private:
    std::vector<Vertex> store_;
    size_t size_ = 0;
};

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

// Where a draw's quads go, one call a quad: as four corners (tl, bl, tr, br) for a
// renderer with an index buffer, or as the two triangles of writeQuad.
struct QuadCorners {
    Vertex* v;
    void operator()(const Vertex& tl, const Vertex& tr, const Vertex& bl, const Vertex& br) {
        v[0] = tl;
        v[1] = bl;
        v[2] = tr;
        v[3] = br;
        v += 4;
    }
};
struct QuadTriangles {
    Vertex* v;
    void operator()(const Vertex& tl, const Vertex& tr, const Vertex& bl, const Vertex& br) {
        writeQuad(v, tl, tr, bl, br);
        v += 6;
    }
};

// Draws `quads` quads that fill(put) hands, one put(tl, tr, bl, br) a quad, to a
// QuadCorners or a QuadTriangles (fill is generic: each form is written straight, with no
// pass between). `spare` holds them for a renderer without room to offer.
template <class Fill>
void drawQuads(Renderer& r, Texture* t, int quads, Blend b, std::vector<Vertex>& spare, Fill&& fill) {
    if (Vertex* v = r.roomForQuads(t, quads, b)) {
        QuadCorners put{v};
        fill(put);
        return;
    }
    if (Vertex* v = r.roomFor(t, quads * 6, b)) {
        QuadTriangles put{v};
        fill(put);
        return;
    }
    spare.resize(size_t(quads) * 6);
    QuadTriangles put{spare.data()};
    fill(put);
    r.drawTriangles(t, spare.data(), quads * 6, b);
}

// The same for one quad.
template <class Fill>
void drawQuad(Renderer& r, Texture* t, Blend b, Fill&& fill) {
    if (Vertex* v = r.roomForQuads(t, 1, b)) {
        QuadCorners put{v};
        fill(put);
        return;
    }
    if (Vertex* v = r.roomFor(t, 6, b)) {
        QuadTriangles put{v};
        fill(put);
        return;
    }
    Vertex local[6];
    QuadTriangles put{local};
    fill(put);
    r.drawTriangles(t, local, 6, b);
}

}  // namespace eng::detail
