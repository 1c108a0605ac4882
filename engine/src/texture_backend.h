// What the texture cache and the render backends may do to a texture that game code may
// not: make one from decoded pixels, read those pixels, and keep the backend's GPU handle.
#pragma once
#include <string>
#include <vector>

#include "engine/texture.h"

namespace eng {

struct TextureBackend {
    // A new texture (autoreleased) holding a copy of w x h RGBA8 pixels, drawn at
    // `scale` pixels per point.
    static Texture* createFromRGBA(const std::string& file, int w, int h, const unsigned char* rgba,
                                   bool placeholder, float scale = 1);
    static const std::vector<unsigned char>& pixels(const Texture& t) { return t.pixels_; }
    // Owned by the render backend; null until it uploads the texture.
    static void* handle(const Texture& t) { return t.handle_; }
    static void setHandle(Texture& t, void* h) { t.handle_ = h; }
};

}  // namespace eng
