// The image reader: any bytes as an image file. Decoded whole or not at all, within its
// buffer; what the asset build's fast path decodes, SDL_image (libpng) decodes, where it
// does, to the same pixels, and decodeImage gives the same.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/platform.h"
#include "engine/sdl_platform.h"
#include "fuzz_target.h"

namespace {
size_t g_inputsRead = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return 0;
}

extern "C" size_t FuzzInputsRead() { return g_inputsRead; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ++g_inputsRead;
    const std::vector<unsigned char> bytes(data, data + size);
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const bool whole = eng::sdl::decodePngWhole(bytes, &w, &h, &px);
    int w2 = 0, h2 = 0;
    std::vector<unsigned char> px2;
    const bool decoded = eng::sdl::decodeImage(bytes, &w2, &h2, &px2);
    if (decoded) FUZZ_CHECK(px2.size() == size_t(w2) * size_t(h2) * 4, "%dx%d in %zu bytes", w2, h2, px2.size());
    if (!whole) return 0;
    FUZZ_CHECK(px.size() == size_t(w) * size_t(h) * 4, "%dx%d in %zu bytes", w, h, px.size());
    FUZZ_CHECK(decoded && w2 == w && h2 == h && px2 == px, "decodeImage gives other pixels than the fast path");
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(data, int(size)), 1);
    if (!loaded) return 0;  // libpng is stricter about something the pixels do not depend on
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    FUZZ_CHECK(s && s->w == w && s->h == h, "SDL_image reads another size");
    for (int y = 0; y < h; ++y)
        FUZZ_CHECK(std::memcmp(static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch),
                               px.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4) == 0,
                   "row %d differs from SDL_image's", y);
    SDL_FreeSurface(s);
    return 0;
}
