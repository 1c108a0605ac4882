// Textures and the texture cache.
//
// The cache loads each file once and shares it. purge() drops every cache entry:
// textures still shown by sprites stay alive with those sprites, and the next request
// for a file loads it again from disk. A missing or undecodable image gives a 64 x 64
// magenta-and-white checker texture and one log line per file name.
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
    Size contentSize() const { return Size(float(width_), float(height_)); }  // 1 px = 1 point
    const std::string& file() const { return file_; }
    bool isPlaceholder() const { return placeholder_; }

protected:
    ~Texture() override;

private:
    friend struct TextureBackend;  // the cache and the render backends (engine/src)
    Texture() = default;
    std::string file_;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    std::vector<unsigned char> pixels_;
    void* handle_ = nullptr;
};

class TextureCache {
public:
    static TextureCache& get();
    // Resolves the file against the asset directory, loads on first request.
    Texture* addImage(const std::string& file);
    void purge();                // drop every entry (textures held by sprites live on)
    int loadCount() const { return loads_; }  // decodes from disk so far, for tests
    bool contains(const std::string& file) const;

    void setAssetDirectory(const std::string& dir) { assetDir_ = dir; }
    const std::string& assetDirectory() const { return assetDir_; }
    std::string resolve(const std::string& file) const;  // full path of an asset file

    // Surface loss: drop and rebuild every GPU copy of live textures.
    void reloadAll();

    // Decodes an image file to RGBA8 (the SDL backend installs SDL_image's).
    using Decoder = std::function<bool(const std::string& path, int* w, int* h,
                                       std::vector<unsigned char>* rgba)>;
    void setDecoder(Decoder d) { decoder_ = std::move(d); }

private:
    std::map<std::string, RefPtr<Texture>> entries_;
    std::string assetDir_ = ".";
    int loads_ = 0;
    Decoder decoder_;
};

}  // namespace eng
