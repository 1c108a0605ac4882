// Image decoding and PNG writing through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>
#if MIVOLUNE_LIBPNG  // the desktop and web builds; one without libpng decodes every image through SDL_image
#include <png.h>
#endif
#if MIVOLUNE_LIBDEFLATE  // the desktop build
#include <libdeflate.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/files.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"

namespace eng::sdl {

namespace {
// Once, whichever thread decodes first (the texture cache decodes on a pool).
void initImage() {
    static std::once_flag once;
    std::call_once(once, [] {
        int want = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(want) & want) != want) eng::logWarning("image: PNG/JPEG support incomplete: %s", IMG_GetError());
    });
}

// An SDL_RWops that appends what is written to a string: SDL_image reports no failed
// write to a file, so the PNG is made in memory and written by writeWholeFile.
SDL_RWops* memoryWriter(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* c) { return Sint64(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        Sint64 end = Sint64(static_cast<std::string*>(c->hidden.unknown.data1)->size());
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return end;
        return SDL_SetError("a PNG being written is not seekable");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
        return num;
    };
    rw->close = [](SDL_RWops* c) {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}
#if MIVOLUNE_LIBDEFLATE
uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the rows' filters where they were inflated: row y's filter byte is at
// y * (stride + 1), its pixels go to y * stride, before the bytes they are made from, so
// one forward pass never overwrites a byte still to be read. False on an unknown filter.
bool unfilterInPlace(unsigned char* buf, size_t stride, size_t height) {
    constexpr size_t kPixel = 4;
    for (size_t y = 0; y < height; ++y) {
        const unsigned char* in = buf + y * (stride + 1);
        const unsigned filter = *in++;
        unsigned char* out = buf + y * stride;
        const unsigned char* up = y > 0 ? out - stride : nullptr;
        switch (filter) {
        case 0: std::memmove(out, in, stride); break;
        case 1:
            for (size_t i = 0; i < stride; ++i) out[i] = uint8_t(in[i] + (i >= kPixel ? out[i - kPixel] : 0));
            break;
        case 2:
            if (up) for (size_t i = 0; i < stride; ++i) out[i] = uint8_t(in[i] + up[i]);
            else std::memmove(out, in, stride);
            break;
        case 3:
            for (size_t i = 0; i < stride; ++i)
                out[i] = uint8_t(in[i] + (((i >= kPixel ? out[i - kPixel] : 0) + (up ? up[i] : 0)) >> 1));
            break;
        case 4:
            for (size_t i = 0; i < stride; ++i) {
                const int a = i >= kPixel ? out[i - kPixel] : 0, b = up ? up[i] : 0;
                const int c = up && i >= kPixel ? up[i - kPixel] : 0;
                out[i] = uint8_t(in[i] + paeth(a, b, c));
            }
            break;
        default: return false;
        }
    }
    return true;
}

// The asset build's kind of PNG (8-bit RGBA, not interlaced, nothing but IHDR, IDAT and
// ancillary chunks before IEND) inflated in one call by libdeflate, about twice zlib's
// speed, straight into the texture's buffer and unfiltered there: one buffer, as libpng's
// reading has. False for anything else or anything irregular, which libpng then reads and
// judges, so a broken file fails as it always did.
bool decodeAssetPng(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const size_t n = bytes.size();
    const unsigned char* b = bytes.data();
    if (n < 8 + 25 || std::memcmp(b, kSignature, 8) != 0) return false;
    // Each chunk: length, type, data, CRC of type and data; critical ones are checked.
    auto crcOk = [&](size_t at, uint32_t len) {
        return libdeflate_crc32(0, b + at + 4, size_t(len) + 4) == bigEndian32(b + at + 8 + len);
    };
    if (bigEndian32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0 || !crcOk(8, 13)) return false;
    const uint32_t width = bigEndian32(b + 16), height = bigEndian32(b + 20);
    const bool plain = b[24] == 8 && b[25] == 6 && b[26] == 0 && b[27] == 0 && b[28] == 0;
    const uint32_t maxSide = uint32_t(TextureCache::kMaxSide);
    if (!plain || width == 0 || height == 0 || width > maxSide || height > maxSide) return false;

    std::vector<std::pair<size_t, uint32_t>> data;  // where each IDAT's data is, and its length
    bool ended = false;
    for (size_t at = 33; !ended;) {
        if (n - at < 12) return false;
        const uint32_t len = bigEndian32(b + at);
        if (len > n - at - 12) return false;
        const unsigned char* type = b + at + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!crcOk(at, len)) return false;
            data.emplace_back(at + 8, len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20) || !data.empty()) {
            return false;  // another critical chunk, or a chunk between the image data's
        }
        at += 12 + size_t(len);
    }
    if (data.empty()) return false;
    std::vector<unsigned char> joined;  // only when the data is split over several chunks
    const unsigned char* stream = b + data[0].first;
    size_t streamSize = data[0].second;
    if (data.size() > 1) {
        for (const auto& [at, len] : data) joined.insert(joined.end(), b + at, b + at + len);
        stream = joined.data();
        streamSize = joined.size();
    }

    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!inflater) return false;
    const size_t stride = size_t(width) * 4, filtered = (stride + 1) * size_t(height);
    rgba->resize(filtered);
    size_t got = 0;
    if (libdeflate_zlib_decompress(inflater.get(), stream, streamSize, rgba->data(), filtered, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != filtered || !unfilterInPlace(rgba->data(), stride, height)) {
        rgba->clear();
        return false;
    }
    rgba->resize(stride * size_t(height));
    *w = int(width);
    *h = int(height);
    return true;
}
#else
// Without libdeflate (the web build) libpng, or SDL_image, reads every such PNG.
bool decodeAssetPng(const std::vector<unsigned char>&, int*, int*, std::vector<unsigned char>*) { return false; }
#endif

#if MIVOLUNE_LIBPNG

// An 8-bit RGBA PNG, as the asset build writes every image, read by libpng straight into
// the texture's buffer: no decoded copy beside it, as SDL_image's surface would be, so
// decoding an image holds it once. The bytes come out as SDL_image gives them (no gamma,
// no other transform). `handled` false: another kind of image, for SDL_image.
bool decodeRgbaPng(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba,
                   bool* handled) {
    *handled = false;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    if (decodeAssetPng(bytes, w, h, rgba)) return *handled = true;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    struct Reader {
        const std::vector<unsigned char>* bytes;
        size_t at;
    } reader{&bytes, 0};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {  // libpng's errors land here: a broken file
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, TextureCache::kMaxSide, TextureCache::kMaxSide);
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        if (n > r->bytes->size() - r->at) png_error(p, "truncated");
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
    });
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    *handled = true;
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    rgba->resize(size_t(width) * size_t(height) * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba->data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    *w = int(width);
    *h = int(height);
    return true;
}

// The same kind of PNG through libpng's progressive reader, a few kilobytes of the file at a
// time, so a large image decoded on the frame thread spreads over several frames.
class ProgressivePng : public PartialImageDecode {
public:
    ProgressivePng(const std::vector<unsigned char>& bytes, std::vector<unsigned char>* rgba)
        : bytes_(bytes), rgba_(rgba) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!info_) return;
        png_set_user_limits(png_, TextureCache::kMaxSide, TextureCache::kMaxSide);
        png_set_progressive_read_fn(png_, this, &ProgressivePng::onInfo, &ProgressivePng::onRow,
                                    &ProgressivePng::onEnd);
    }
    ~ProgressivePng() override { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }

    // An 8-bit RGBA PNG, told by its first chunk (IHDR: bit depth at byte 24, colour type at 25).
    static bool handles(const std::vector<unsigned char>& bytes) {
        return bytes.size() > 33 && png_sig_cmp(bytes.data(), 0, 8) == 0 && std::memcmp(&bytes[12], "IHDR", 4) == 0 &&
               bytes[24] == 8 && bytes[25] == PNG_COLOR_TYPE_RGB_ALPHA;
    }

    bool feed(size_t n) override {
        if (!info_ || failed_) return false;
        if (done_) return true;
        const size_t left = bytes_.size() - at_;
        if (left == 0) return failed_ = true, false;  // truncated: no end came
        const size_t k = n < left ? n : left;
        if (!process(k)) return failed_ = true, false;
        at_ += k;
        return !failed_;
    }
    bool done() const override { return done_; }
    int width() const override { return int(width_); }
    int height() const override { return int(height_); }

private:
    // libpng's errors land here (a broken file): nothing with a destructor lives in this frame.
    bool process(size_t k) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_process_data(png_, info_, const_cast<png_bytep>(bytes_.data() + at_), k);
        return true;
    }
    static ProgressivePng& self(png_structp p) { return *static_cast<ProgressivePng*>(png_get_progressive_ptr(p)); }
    static void onInfo(png_structp p, png_infop info) {
        ProgressivePng& d = self(p);
        if (png_get_bit_depth(p, info) != 8 || png_get_color_type(p, info) != PNG_COLOR_TYPE_RGB_ALPHA)
            png_error(p, "not an 8-bit RGBA PNG");
        png_set_interlace_handling(p);
        png_read_update_info(p, info);
        d.width_ = png_get_image_width(p, info);
        d.height_ = png_get_image_height(p, info);
        // Room for every row, but none touched yet: the rows are cleared as they come, so
        // the first part does not pay for clearing (and faulting in) the whole image.
        d.rgba_->clear();
        d.rgba_->reserve(size_t(d.width_) * size_t(d.height_) * 4);
    }
    static void onRow(png_structp p, png_bytep row, png_uint_32 y, int) {
        ProgressivePng& d = self(p);
        if (!row || y >= d.height_) return;
        const size_t stride = size_t(d.width_) * 4;
        if (d.rgba_->size() < (size_t(y) + 1) * stride) d.rgba_->resize((size_t(y) + 1) * stride);  // within the room
        png_progressive_combine_row(p, d.rgba_->data() + size_t(y) * stride, row);
    }
    static void onEnd(png_structp p, png_infop) {
        ProgressivePng& d = self(p);
        d.rgba_->resize(size_t(d.width_) * size_t(d.height_) * 4);  // every row, should a file have sent fewer
        d.done_ = true;
    }

    const std::vector<unsigned char>& bytes_;
    std::vector<unsigned char>* rgba_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    size_t at_ = 0;
    png_uint_32 width_ = 0, height_ = 0;
    bool done_ = false, failed_ = false;
};
#endif
}  // namespace

bool decodePngWhole(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba) {
    return decodeAssetPng(bytes, w, h, rgba);
}

std::unique_ptr<PartialImageDecode> startPartialDecode(const std::vector<unsigned char>& bytes,
                                                       std::vector<unsigned char>* rgba) {
#if MIVOLUNE_LIBPNG
    if (ProgressivePng::handles(bytes)) return std::make_unique<ProgressivePng>(bytes, rgba);
#else
    (void)bytes;
    (void)rgba;
#endif
    return nullptr;  // decoded whole
}

void installImageDecoders() {
    TextureCache& cache = TextureCache::get();
    cache.setDecoder(&decodeImage);
    cache.setPartialDecoder(&startPartialDecode);
    cache.setDecodeMode(decodeModeFromEnvironment());
}

bool decodeImage(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba) {
    initImage();
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
#if MIVOLUNE_LIBPNG
    bool handled = false;
    if (decodeRgbaPng(bytes, w, h, rgba, &handled)) return true;
    if (handled) return false;  // an RGBA PNG, broken: the cache logs it and shows its checker
#endif
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    // Only the two formats the game ships; SDL_image would try a dozen others.
    SDL_Surface* loaded = IMG_isPNG(rw) ? IMG_LoadPNG_RW(rw) : IMG_isJPG(rw) ? IMG_LoadJPG_RW(rw) : nullptr;
    SDL_RWclose(rw);
    if (!loaded) return false;  // the cache logs the file once and shows its checker
    // JPEG and the other kinds of PNG. One with alpha comes out as RGBA already: copied
    // from as it is, with no converted copy of a whole image beside it.
    SDL_Surface* s = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return false;
    }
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

DecodeMode decodeModeFromEnvironment() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page built without threads has no workers: decode between frames.
    constexpr DecodeMode kDefault = DecodeMode::Slices;
#else
    constexpr DecodeMode kDefault = DecodeMode::Workers;
#endif
    const char* m = std::getenv("MIVOLUNE_DECODE");
    if (!m || !*m) return kDefault;
    if (!std::strcmp(m, "workers")) return DecodeMode::Workers;
    if (!std::strcmp(m, "now")) return DecodeMode::Now;
    if (!std::strcmp(m, "slices")) return DecodeMode::Slices;
    eng::logWarning("image: MIVOLUNE_DECODE='%s' is none of now, workers, slices; decoding on workers", m);
    return DecodeMode::Workers;
}

bool writePNG(const std::string& path, int w, int h, const unsigned char* rgba) {
    initImage();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        eng::logError("image: cannot wrap %dx%d pixels: %s", w, h, SDL_GetError());
        return false;
    }
    std::string png, why;
    SDL_RWops* rw = memoryWriter(&png);
    int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || png.empty()) {
        eng::logError("image: cannot encode '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    if (!writeWholeFile(path, png, &why)) {
        eng::logError("image: cannot write '%s': %s", path.c_str(), why.c_str());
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
