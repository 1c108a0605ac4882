// Image decoding and PNG writing through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/platform.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"

namespace eng::sdl {

namespace {
void initImage() {
    static bool done = false;
    if (done) return;
    done = true;
    int want = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(want) & want) != want) eng::logWarning("image: PNG/JPEG support incomplete: %s", IMG_GetError());
}
}  // namespace

bool decodeImage(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba) {
    initImage();
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;  // the cache logs the file once and shows its checker
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    *w = s->w;
    *h = s->h;
    rgba->resize(size_t(s->w) * size_t(s->h) * 4);
    SDL_LockSurface(s);
    const auto* src = static_cast<const unsigned char*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(rgba->data() + size_t(y) * s->w * 4, src + size_t(y) * s->pitch, size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool writePNG(const std::string& path, int w, int h, const unsigned char* rgba) {
    initImage();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        eng::logError("image: cannot wrap %dx%d pixels: %s", w, h, SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        eng::logError("image: cannot write '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool writeScreenshot(Renderer& renderer, const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!renderer.readPixels(&w, &h, &px)) return false;
    // The frame is opaque; a cleared alpha channel from the GPU must not make it see-through.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return writePNG(path, w, h, px.data());
}

}  // namespace eng::sdl
