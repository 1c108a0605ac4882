// What the node tree draws through. The SDL backend (engine/src/sdl) and the GLES2 one
// (engine/src/gles2) implement it; tests may use a recording one. Vertices are in window pixels (origin top-left, y down) after the
// director's view transform.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Texture;

struct Vertex {
    float x, y;          // window pixels
    float u, v;          // texture coordinates in [0, 1]
    uint8_t r, g, b, a;  // per-vertex colour
};

enum class Blend { Alpha, Additive, Premultiplied };

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color3B clear) = 0;
    // Triangles (3 vertices each) with one texture (null: untextured) and blend mode.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend) = 0;
    // Room for `count` vertices (a multiple of 3) drawn as drawTriangles would draw them,
    // for the caller to fill before it next calls this renderer; null when the renderer
    // takes vertices only through drawTriangles. A batching backend hands out the end of
    // its batch, so each vertex is written once (engine/src/vertex_writer.h).
    virtual Vertex* reserveTriangles(Texture* texture, int count, Blend blend) {
        (void)texture;
        (void)count;
        (void)blend;
        return nullptr;
    }
    // The same, first from the spare room the backend left after its last reservation:
    // most draws of a frame continue the batch before, and take their room with no call.
    Vertex* roomFor(Texture* texture, int count, Blend blend) {
        if (!spare_.quads && texture == spare_.texture && blend == spare_.blend && spare_.end - spare_.next >= count) {
            Vertex* v = spare_.next;
            spare_.next += count;
            return v;
        }
        return reserveTriangles(texture, count, blend);
    }

    // Quads, four corners each in the order top-left, bottom-left, top-right,
    // bottom-right: the triangles (tl, bl, tr) and (tr, bl, br). A backend with an index
    // buffer keeps the four corners; by default each goes on as those two triangles.
    virtual void drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend);
    // Room for `quads` quads' corners, as reserveTriangles; null when the backend takes
    // its vertices as triangles (then roomFor is the way).
    virtual Vertex* reserveQuads(Texture* texture, int quads, Blend blend) {
        (void)texture;
        (void)quads;
        (void)blend;
        return nullptr;
    }
    // Whether quads reach this backend as four corners (reserveQuads), else as triangles.
    bool takesQuads() const { return takesQuads_; }
    Vertex* roomForQuads(Texture* texture, int quads, Blend blend) {
        if (!takesQuads_) return nullptr;  // no call a quad to a backend that takes triangles
        if (spare_.quads && texture == spare_.texture && blend == spare_.blend && spare_.end - spare_.next >= 4 * quads) {
            Vertex* v = spare_.next;
            spare_.next += 4 * quads;
            return v;
        }
        return reserveQuads(texture, quads, blend);
    }
    virtual void endFrame() = 0;  // present
    // Design points to window pixels for the current frame.
    virtual Affine viewTransform() const = 0;
    // Creates the GPU copy of a decoded texture; called by the cache.
    virtual void uploadTexture(Texture* texture) = 0;
    // A texture whose pixels come later (decoded off the frame thread), made at its final
    // size: a backend that packs images together may choose its place now, in the order
    // textures are made, so that where it lies does not hang on which decode ends first.
    // releaseTexture gives the place back if the pixels never come.
    virtual void placeTexture(Texture* texture) { (void)texture; }
    virtual void releaseTexture(Texture* texture) = 0;
    // Reads the last frame as RGBA rows, top row first; false when unsupported.
    virtual bool readPixels(int* w, int* h, std::vector<uint8_t>* rgba) = 0;
    // Surface loss: forget cached render state; rebuild shaders and primitives.
    virtual void invalidateStateCache() {}
    virtual void reloadDefaultShaders() {}
    virtual void initDrawPrimitives() {}

protected:
    // Set by a batching backend: [next, end) may be filled with vertices drawn with this
    // texture and blend, `next` moving on; the backend reads it back before it touches its
    // batch. Empty when it offers none.
    struct Spare {
        Vertex* next = nullptr;
        Vertex* end = nullptr;
        Texture* texture = nullptr;
        Blend blend = Blend::Alpha;
        bool quads = false;  // room for quads' corners (roomForQuads), else for triangles
    };
    Spare spare_;
    bool takesQuads_ = false;  // set by a backend whose reserveQuads gives room

private:
    std::vector<Vertex> expanded_;  // drawQuads' triangles, by default
};

// The GL reload path of a recreated surface, on the director's renderer (if any):
// cached state invalidated, default shaders reloaded, primitives re-initialised, every
// live texture uploaded again. Counted for tests.
namespace gpu {
void invalidateStateCache();
void reloadDefaultShaders();
void initDrawPrimitives();
int reloadCount();  // how many times reloadDefaultShaders ran
}  // namespace gpu

}  // namespace eng
