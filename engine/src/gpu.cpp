#include "engine/director.h"
#include "engine/render.h"
#include "engine/texture.h"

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
