// Textures and the texture cache.
//
// The cache shares one texture per file while it keeps it. purge() drops every cache entry
// but those held on purpose (below): textures still shown by sprites stay alive with those
// sprites, and the next request for a dropped file loads it again. The cache keeps what the
// running screens use: once a replaced scene is released, and between frames that asked for
// new images, it drops the entries nothing else holds (releaseUnused) but for the most
// recently asked for, in whatever room the textures in use leave under a budget of pixel
// bytes, so going back to a screen just left decodes nothing while a large screen, or two
// drawn through a transition, do not add what was left over to their own.
//
// Held while the scene lives: every image asked for while a scene is the newest one made
// (from its creation on) is held by that scene until it is released, and so is what a scene
// decoded ahead for later (preload hands the textures back for it to keep) and an
// animation's frames. Neither purge() nor releaseUnused() drops those entries, so a screen
// never decodes the same image twice. Files are read through the asset source
// (engine/assets.h). A missing, refused or undecodable image gives a magenta-and-white
// checker texture (64 x 64, or the image's own size when only its decoding fails) and one
// log line per file name.
//
// Sizes are in points. An image drawn for sharp screens carries more pixels than points:
// its content scale (pixels per point) comes from the asset source's "manifest.json",
// whose image entries may say "scale": 2. Images it does not list, and every image of a
// source without a manifest, have one pixel per point. An entry may also list variants,
// the same picture at fewer pixels per point in files of their own
// ("variants": [{"scale": 1, "file": "1x/NAME"}]): the cache decodes the one with the
// fewest pixels that still has as many per point as the output (the director's frame
// against its design size) shows, so nothing is shrunk at run time. Where even the
// smallest has more than the output shows, it is averaged down by a whole factor (a box
// filter) and its content scale divided by the same factor; every size in points stays
// exactly as it is. When the output grows (setFrameSize), textures decoded coarser than
// it now needs are decoded again. With no renderer nothing is drawn, and images keep
// every pixel.
//
// Off the frame thread: in the Workers and Slices modes a request gives a texture at once,
// its size known (from the manifest, or the file's header), and its pixels come later,
// from a small pool of threads (Workers: the desktop and the phone) or decoded on the frame
// thread between frames while a time budget lasts (Slices: a build with no threads). The
// director hands finished images to their textures and uploads them between frames
// (pump); a texture drawn before its image is ready waits for it (or decodes it then), so
// every frame shows every pixel and headless runs stay deterministic. Now (the default)
// decodes each image when it is asked for. In Slices mode an image the platform can decode
// in parts (setPartialDecoder: an 8-bit RGBA PNG, where libpng reads them) is spread over as many
// pumps as its budget needs; any other is decoded whole in one.
//
// Limits, far above every image of the game (the largest is 1536 x 2400 pixels, 3.7
// megapixels): an image is a PNG or a JPEG whose header claims at most 8192 pixels a side
// and 16 megapixels (64 MiB decoded); anything else is refused before it is decoded and
// shows the checker. (The asset source bounds the file itself.)
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

class Scene;
namespace detail {
struct DecodeJob;
}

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
    friend class TextureHold;
    Texture() = default;
    std::string file_;
    std::string path_;  // the asset decoded: the file, or one of its variants
    int width_ = 0, height_ = 0;
    float scale_ = 1;
    bool placeholder_ = false;
    bool fromAsset_ = false;  // its pixels can be decoded again from the asset of its name
    int factor_ = 1;          // the asset's pixels averaged in factor_ x factor_ blocks
    int holds_ = 0;           // TextureHolds on it: purge() keeps its entry
    std::vector<unsigned char> pixels_;  // empty once dropped, or while its decode is pending
    std::shared_ptr<detail::DecodeJob> job_;  // its pending decode
    void* handle_ = nullptr;
    bool placed_ = false;  // the renderer was asked to place it before its pixels came
};

// A texture held on purpose: while any hold on it lives, the cache keeps its entry through
// purge() and releaseUnused().
class TextureHold {
public:
    TextureHold(Texture* t = nullptr) : t_(t) { take(); }
    TextureHold(const TextureHold& o) : t_(o.t_) { take(); }
    TextureHold(TextureHold&& o) noexcept : t_(std::move(o.t_)) {}
    TextureHold& operator=(TextureHold o) noexcept {
        std::swap(t_, o.t_);
        return *this;
    }
    ~TextureHold() {
        if (t_) --t_->holds_;
    }
    Texture* get() const { return t_.get(); }
    Texture* operator->() const { return t_.get(); }
    explicit operator bool() const { return bool(t_); }

private:
    void take() {
        if (t_) ++t_->holds_;
    }
    RefPtr<Texture> t_;
};

// Textures held on purpose (what a scene decoded ahead, an animation's frames).
using TextureRefs = std::vector<TextureHold>;

enum class DecodeMode {
    Now,      // on the calling thread, when asked for
    Workers,  // on a small pool of threads, started with the first image it decodes
    Slices,   // on the frame thread between frames, while a budget lasts, large images in parts
};

// One image decoded a part at a time, into the pixels given when it was started (RGBA8
// rows, top row first). The texture cache feeds it between frames in Slices mode.
class PartialImageDecode {
public:
    virtual ~PartialImageDecode() = default;
    // Decodes about `bytes` more of the file; false once the image proves broken.
    virtual bool feed(size_t bytes) = 0;
    virtual bool done() const = 0;  // every row decoded
    virtual int width() const = 0;  // pixels, known once done
    virtual int height() const = 0;
};

class TextureCache {
public:
    static TextureCache& get();
    // Loads the asset of that name on first request.
    Texture* addImage(const std::string& file);
    // Asks now for those of the files not in the cache yet (decoded now, or queued for the
    // workers): what a scene shows later then costs none of its frames a decode. A missing
    // file gets its checker (and log line) now. The caller keeps the textures for as long
    // as it may show them.
    [[nodiscard]] TextureRefs preload(const std::vector<std::string>& files);
    // The same for what a screen made later shows, asked for a few at a time between frames
    // (pump) so no frame pays for many requests at once (each looks the file up); held by
    // the newest scene, as everything it asks for. Those not asked for yet when that scene
    // goes are forgotten. A count, not a time: which pump asks for an image decides where
    // it lies on a page and what the cache lets go around it, and that must not hang on
    // the machine's speed.
    void expect(const std::vector<std::string>& files);
    static constexpr int kExpectedPerPump = 16;  // about 0.5 ms of look-ups on the desktop
    void purge();  // drop every entry not held (textures shown by sprites live on)
    // Drops the entries nothing but the cache holds, keeping the most recently asked for of
    // them while they and every texture in use fit the budget; the next request decodes the
    // dropped again.
    void releaseUnused();
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    // At the headless window's pixels about a care phase's images (25 MiB): a magnifier
    // shown over phase 1 leaves room for most of the phase it returns to.
    static constexpr size_t kUnusedBudget = size_t(24) << 20;
    int loadCount() const;  // decodes so far, on any thread, for tests
    // Decodes the frame thread did, or waited for, outside the between-frame work of pump():
    // a frame that decodes costs its player a stall.
    int frameThreadDecodes() const { return frameThreadDecodes_; }
    bool contains(const std::string& file) const;

    // Where decoding happens (see the top of this file). `workers`: threads of the pool (0:
    // one fewer than the cores the process may run on, at most 4); `sliceBudget`: seconds
    // of decoding a pump may start in Slices mode. Images already queued stay queued.
    void setDecodeMode(DecodeMode mode, int workers = 0, double sliceBudget = 0.004);
    // Pixel bytes the pool's threads decode at once: past it, the next image waits for one
    // to finish (an image larger on its own still goes, alone). One of the largest
    // backgrounds at the headless window's pixels (3.5 MiB) with small images beside it:
    // a screen's backgrounds decoded side by side stacked their buffers on what is shown.
    static constexpr size_t kDecodeBytesAtOnce = size_t(4) << 20;
    DecodeMode decodeMode() const { return mode_; }
    double sliceBudget() const { return sliceBudget_; }
    // Between frames (the director, after each frame): finished images go to their
    // textures and are uploaded while `uploadBudget` seconds last (the rest when first
    // drawn, or by the next pump); in Slices mode queued images are decoded first. One that
    // only the cache still keeps (its sprites went before it was decoded) is uploaded when
    // it is first drawn, if it ever is.
    void pump(double uploadBudget = 0.001);
    // Every image asked for decoded and handed to its texture (tests, a process's end).
    void finishAll();
    int pendingCount() const;  // images asked for and not yet handed to their textures
    // What a scene asks for from its creation on is held by it (the director tells the cache
    // which scene is the newest made, and when one goes).
    void setNewestScene(const Scene* scene);
    void sceneReleased(const Scene* scene);

    // Pixels per point of the image, from the manifest of the current asset source (read
    // again whenever the source changes, at the next image load).
    float contentScaleOf(const std::string& file);
    // The file an image is decoded from for the current output, and its pixels per point:
    // the image itself or one of its variants.
    std::string variantFor(const std::string& file, float* scale = nullptr);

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
    // Called on the pool's threads too: it must keep no state between calls.
    void setDecoder(Decoder d) { decoder_ = d ? std::make_shared<const Decoder>(std::move(d)) : nullptr; }
    // Starts decoding the bytes (which outlive it) in parts into `rgba`; null for an image it
    // does not decode in parts, which the Decoder then decodes whole.
    using PartialDecoder = std::function<std::unique_ptr<PartialImageDecode>(const std::vector<unsigned char>& bytes,
                                                                             std::vector<unsigned char>* rgba)>;
    void setPartialDecoder(PartialDecoder d) {
        partialDecoder_ = d ? std::make_shared<const PartialDecoder>(std::move(d)) : nullptr;
    }
    // File bytes a part decodes. The game's flat art compresses a hundredfold and more, so
    // 16 KiB of it could be most of an image (10 ms for a 1536 x 2400 one); 1 KiB stays
    // under about 2 ms of decoding, at about 1 % more time for the whole image.
    static constexpr size_t kSliceBytes = size_t(1) << 10;

private:
    friend struct TextureBackend;
    friend class Texture;  // its pending decode is cancelled as it goes
    TextureCache();
    // The pixels of an image whose decoded pixels were dropped; false (logged once) when
    // its asset cannot be decoded to the same size any more.
    bool decodeAgain(const Texture& t, std::vector<unsigned char>* px);
    // Its pending image, decoded here if no worker has started it, waited for otherwise.
    void finish(Texture& t);
    void handOver(Texture& t, detail::DecodeJob& job);
    void cancel(detail::DecodeJob& job);  // its texture went
    struct Image {  // what the manifest says of an image
        float scale = 1;
        int width = 0, height = 0;  // points
        std::vector<std::pair<float, std::string>> variants;  // pixels per point, file
    };
    const Image* imageInfo(const std::string& file);
    struct Entry {
        RefPtr<Texture> texture;
        unsigned long asked = 0;  // when it was last asked for, in requests
    };
    std::map<std::string, Entry> entries_;
    unsigned long requests_ = 0;
    size_t unusedBudget_ = kUnusedBudget;
    std::map<std::string, Image> images_;  // from the manifest
    unsigned imagesGeneration_ = ~0u;      // the asset source they were read from
    int frameThreadDecodes_ = 0;
    DecodeMode mode_ = DecodeMode::Now;
    double sliceBudget_ = 0.004;  // s
    int workers_ = 0;
    std::shared_ptr<const Decoder> decoder_;
    std::shared_ptr<const PartialDecoder> partialDecoder_;
    struct Pool;
    std::shared_ptr<Pool> pool_;
    // Handed their pixels, not uploaded yet. Not held: a texture goes when the last of its
    // users lets go, not when a pump (whose budget hangs on the machine's speed) reaches it,
    // so what the cache evicts and where the pages have room is the same on every run.
    std::vector<Texture*> toUpload_;
    void forgetUpload(const Texture& t);
    bool keptBeyondCache(const Texture& t) const;  // by a sprite, a hold, a recorded frame
    bool added_ = false;                     // a texture made since the last pump
    const Scene* newestScene_ = nullptr;
    std::deque<std::string> expected_;
    const Scene* expectedBy_ = nullptr;  // the newest scene when they were expected
    std::map<const Scene*, TextureRefs> sceneHolds_;
};

}  // namespace eng
