// Textures and the texture cache.
//
// The cache shares one texture per file while it keeps it. purge() drops every cache entry:
// textures still shown by sprites stay alive with those sprites, and the next request
// for a file loads it again. The cache keeps what the running screens use: once a
// replaced scene is released, the director has it drop the entries nothing else holds
// (releaseUnused) but for the most recently asked for, up to a budget of pixel bytes, so
// going back to a screen just left decodes nothing. What a scene decodes ahead for later
// must be held by that scene (preload hands the textures back for it to keep), or a
// budget's worth of other screens may push it out. Files are read through the asset
// source (engine/assets.h). A missing, refused or undecodable image gives a 64 x 64
// magenta-and-white checker texture and one log line per file name.
//
// Sizes are in points. An image drawn for sharp screens carries more pixels than points:
// its content scale (pixels per point) comes from the asset source's "manifest.json",
// whose image entries may say "scale": 2. Images it does not list, and every image of a
// source without a manifest, have one pixel per point.
//
// Decoded at the pixels the output has: where the output (the director's frame against
// its design size) shows fewer pixels per point than an image carries, the image is
// averaged down by a whole factor (a box filter) and its content scale divided by the
// same factor, so every size in points stays exactly as it is. When the output grows
// (setFrameSize), textures decoded coarser than it now needs are decoded again. With no
// renderer nothing is drawn, and images keep every pixel.
//
// Limits, far above every image of the game (the largest is 1536 x 2400 pixels, 3.7
// megapixels): an image is a PNG or a JPEG whose header claims at most 8192 pixels a side
// and 16 megapixels (64 MiB decoded); anything else is refused before it is decoded and
// shows the checker. (The asset source bounds the file itself.)
#pragma once
#include <functional>
#include <map>
#include <vector>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

class Texture : public Ref {
public:
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    float contentScale() const { return scale_; }  // pixels per point
    Size contentSize() const { return Size(width_ / scale_, height_ / scale_); }  // points
    const std::string& file() const { return file_; }
    bool isPlaceholder() const { return placeholder_; }

protected:
    ~Texture() override;

private:
    friend struct TextureBackend;  // the cache and the render backends (engine/src)
    friend class TextureCache;     // decodes it again, at another factor too
    Texture() = default;
    std::string file_;
    int width_ = 0, height_ = 0;
    float scale_ = 1;
    bool placeholder_ = false;
    bool fromAsset_ = false;  // its pixels can be decoded again from the asset of its name
    int factor_ = 1;          // the asset's pixels averaged in factor_ x factor_ blocks
    std::vector<unsigned char> pixels_;  // empty once dropped
    void* handle_ = nullptr;
};

// Textures held on purpose (what a scene decoded ahead, an animation's frames).
using TextureRefs = std::vector<RefPtr<Texture>>;

class TextureCache {
public:
    static TextureCache& get();
    // Loads the asset of that name on first request.
    Texture* addImage(const std::string& file);
    // Loads now those of the files not in the cache yet: what a scene shows later then
    // costs none of its frames a decode. A missing file gets its checker (and log line) now.
    // The caller keeps the textures for as long as it may show them: the cache lets go of
    // what nobody holds when a scene goes.
    [[nodiscard]] TextureRefs preload(const std::vector<std::string>& files);
    void purge();                // drop every entry (textures held by sprites live on)
    // Drops the entries nothing but the cache holds, keeping the most recently asked for of
    // them while their pixels fit the budget; the next request decodes the dropped again.
    void releaseUnused();
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    // About two screens of the game's art at the headless window's pixels.
    static constexpr size_t kUnusedBudget = size_t(32) << 20;
    int loadCount() const { return loads_; }  // decodes so far, for tests
    bool contains(const std::string& file) const;

    // Pixels per point of the image, from the manifest of the current asset source (read
    // again whenever the source changes, at the next image load).
    float contentScaleOf(const std::string& file);

    // Surface loss: drop and rebuild every GPU copy of live textures.
    void reloadAll();
    // The output changed size: live textures decoded coarser than it now needs are decoded
    // again (and uploaded) at the factor it needs.
    void fitToOutput();
    // The whole factor an image of w x h pixels at `scale` pixels per point is decoded
    // down by for the director's output (1: every pixel).
    static int downsampleFactor(int w, int h, float scale);

    static constexpr int kMaxSide = 8192;               // pixels
    static constexpr long kMaxPixels = long(16) << 20;  // per image

    // Decodes the bytes of an image file (PNG, JPEG), already checked against the limits,
    // to RGBA8 rows, top row first. The platform installs one (SDL_image's on the desktop
    // and on the JNI path).
    using Decoder = std::function<bool(const std::vector<unsigned char>& bytes, int* w, int* h,
                                       std::vector<unsigned char>* rgba)>;
    void setDecoder(Decoder d) { decoder_ = std::move(d); }

private:
    friend struct TextureBackend;
    bool decode(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* px,
                std::string* why);
    // The pixels of an image whose decoded pixels were dropped; false (logged once) when
    // its asset cannot be decoded to the same size any more.
    bool decodeAgain(const Texture& t, std::vector<unsigned char>* px);
    struct Entry {
        RefPtr<Texture> texture;
        unsigned long asked = 0;  // when it was last asked for, in requests
    };
    std::map<std::string, Entry> entries_;
    unsigned long requests_ = 0;
    size_t unusedBudget_ = kUnusedBudget;
    std::map<std::string, float> scales_;  // image -> pixels per point, from the manifest
    unsigned scalesGeneration_ = ~0u;     // the asset source they were read from
    int loads_ = 0;
    Decoder decoder_;
};

}  // namespace eng
