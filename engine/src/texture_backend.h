// What the texture cache and the render backends may do to a texture that game code may
// not: make one from decoded pixels, read those pixels, and keep the backend's GPU handle.
//
// A backend copies the pixels into its own texture and then drops them (dropPixels): an
// image read from an asset is decoded again if pixels() is asked for them later (after a
// surface loss), so a texture's pixels are held once, by the backend.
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
    // The same for an image of the asset `file`, taking the pixels over (no copy); its
    // pixels may be dropped and decoded again.
    static Texture* createFromAsset(const std::string& file, int w, int h, std::vector<unsigned char>&& rgba,
                                    float scale);
    // The w x h RGBA8 pixels, decoded again first if they were dropped.
    static const std::vector<unsigned char>& pixels(Texture& t);
    // Lets the decoded pixels go, once the backend holds its own copy (kept when they could
    // not be had again: textures made from pixels, checkers).
    static void dropPixels(Texture& t);
    // The factor an asset's pixels were averaged down by (1: every pixel).
    static void setFactor(Texture& t, int factor) { t.factor_ = factor > 1 ? factor : 1; }
    static size_t pixelBytesHeld(const Texture& t) { return t.pixels_.size(); }  // 0 once dropped
    // Owned by the render backend; null until it uploads the texture.
    static void* handle(const Texture& t) { return t.handle_; }
    static void setHandle(Texture& t, void* h) { t.handle_ = h; }

private:
    static Texture* make(const std::string& file, int w, int h, bool placeholder, float scale);
};

}  // namespace eng
