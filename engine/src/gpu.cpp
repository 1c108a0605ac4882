/*
 * Expands quads into triangles for the renderer, and passes context-wide requests on to the
 * director's renderer, doing nothing there when none exists. Reloading shaders also counts itself
 * and reloads the cached textures, even without a renderer.
 */
#include "engine/director.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "vertex_writer.h"

namespace eng {

void Renderer::drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend) {
    if (quads <= 0 || !corners) return;
    expanded_.resize(size_t(quads) * 6);
    detail::QuadTriangles out{expanded_.data()};
    // Corners 1 and 2 change places here; six vertices come out per quad, so 10 quads fill 60.
    for (int q = 0; q < quads; ++q, corners += 4) out(corners[0], corners[2], corners[1], corners[3]);
    drawTriangles(texture, expanded_.data(), quads * 6, blend);
}

}  // namespace eng

namespace eng::gpu {

namespace {
int g_reloads = 0;
Renderer* renderer() { return Director::get().getRenderer(); }
}  // namespace

void invalidateStateCache() {
    if (Renderer* r = renderer()) r->invalidateStateCache();
}

void reloadDefaultShaders() {
    ++g_reloads;
    if (Renderer* r = renderer()) r->reloadDefaultShaders();
    // Shaders first, then the textures that draw with them.
    TextureCache::get().reloadAll();
}

void initDrawPrimitives() {
    if (Renderer* r = renderer()) r->initDrawPrimitives();
}

int reloadCount() { return g_reloads; }

}  // namespace eng::gpu
