/*
 * Turns image files into textures, caches them by name and passes them to the renderer. A first
 * request reads, decodes, possibly shrinks and uploads the image; a file that fails becomes a
 * checker instead. Pixels that came from a file can be dropped and decoded again later, which
 * works only while the stored size, scale and shrink factor agree with that file. A separate list
 * of live textures lets them be uploaded again after the surface is lost or the output grows.
 */
#include "engine/texture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "image_header.h"
#include "texture_backend.h"

namespace eng {

namespace {
// Every texture alive, in creation order, so a recreated surface can re-upload them.
std::vector<Texture*>& liveTextures() {
    // Plain pointers that hold no reference: TextureBackend::make() adds a texture and its
    // destructor takes it out. The list is not deleted, so textures destroyed at exit can still
    // reach it.
    static auto* v = new std::vector<Texture*>();
    return *v;
}
std::set<std::string>& reportedFiles() {
    // Names already warned about, shared by addImage() and decodeAgain(), so a broken file is
    // logged once however often it is asked for.
    static auto* s = new std::set<std::string>();
    return *s;
}

constexpr int kCheckerSize = 64;  // px
constexpr int kCheckerCell = 8;   // px

// The magenta-and-white checker, w x h pixels.
std::vector<unsigned char> checkerPixels(int w = kCheckerSize, int h = kCheckerSize) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The two colours differ only in green. (0, 0) is magenta; x = 8, y = 0 gives 1 + 0,
            // which is odd, so white.
            bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
            unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return px;
}

void upload(Texture* t) {
    if (Renderer* r = Director::get().getRenderer()) r->uploadTexture(t);
}

// Each factor x factor block of w x h RGBA8 pixels (both multiples of factor) averaged
// into one, rounded to nearest: what linear sampling shows of the full image at that
// density, with a factor's square less memory.
std::vector<unsigned char> boxFiltered(const std::vector<unsigned char>& px, int w, int h, int factor) {
    const int ow = w / factor, oh = h / factor;
    const unsigned n = unsigned(factor) * unsigned(factor);
    std::vector<unsigned char> out(size_t(ow) * size_t(oh) * 4);
    std::vector<unsigned> sums(size_t(ow) * 4);
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = oy * factor; y < (oy + 1) * factor; ++y) {
            const unsigned char* src = &px[size_t(y) * size_t(w) * 4];
            unsigned* sum = sums.data();
            for (int ox = 0; ox < ow; ++ox, sum += 4)
                for (int fx = 0; fx < factor; ++fx, src += 4) {
                    sum[0] += src[0];
                    sum[1] += src[1];
                    sum[2] += src[2];
                    sum[3] += src[3];
                }
        }
        unsigned char* dst = &out[size_t(oy) * size_t(ow) * 4];
        // Adding n / 2 rounds to nearest: for factor 2 and the values 0, 0, 255, 255 this is (510
        // + 2) / 4 = 128.
        for (size_t i = 0; i < sums.size(); ++i) dst[i] = static_cast<unsigned char>((sums[i] + n / 2) / n);
    }
    return out;
}

// Decoded pixels (at least w x h) averaged down by `factor`; w and h become the new size.
void shrink(std::vector<unsigned char>* px, int* w, int* h, int factor) {
    // decode() accepts a buffer longer than the image, so the excess is cut here, even at factor
    // 1.
    px->resize(size_t(*w) * size_t(*h) * 4);
    if (factor <= 1) return;
    *px = boxFiltered(*px, *w, *h, factor);
    *w /= factor;
    *h /= factor;
}
}  // namespace

// The texture is autoreleased, so a caller that wants to keep it must hold a reference. Negative
// sizes become 0, and a scale that is not positive and finite becomes 1.
Texture* TextureBackend::make(const std::string& file, int w, int h, bool placeholder, float scale) {
    Texture* t = new Texture();
    t->file_ = file;
    t->width_ = w > 0 ? w : 0;
    t->height_ = h > 0 ? h : 0;
    t->scale_ = scale > 0 && std::isfinite(scale) ? scale : 1.f;
    t->placeholder_ = placeholder;
    liveTextures().push_back(t);
    t->autorelease();
    return t;
}

Texture* TextureBackend::createFromRGBA(const std::string& file, int w, int h, const unsigned char* rgba,
                                 bool placeholder, float scale) {
    Texture* t = make(file, w, h, placeholder, scale);
    size_t n = size_t(t->width_) * size_t(t->height_) * 4;
    if (rgba && n) t->pixels_.assign(rgba, rgba + n);
    else t->pixels_.assign(n, 0);
    return t;
}

Texture* TextureBackend::createFromAsset(const std::string& file, int w, int h, std::vector<unsigned char>&& rgba,
                                         float scale) {
    Texture* t = make(file, w, h, false, scale);
    t->pixels_ = std::move(rgba);
    t->pixels_.resize(size_t(t->width_) * size_t(t->height_) * 4);
    // Marks the pixels as replaceable: dropPixels() may free them and pixels() decodes them again
    // from the file.
    t->fromAsset_ = true;
    return t;
}

// Decodes the pixels again if they were dropped, and keeps the result until the next dropPixels().
// A texture without area has nothing to decode, so its buffer is returned as it is.
const std::vector<unsigned char>& TextureBackend::pixels(Texture& t) {
    if (!t.pixels_.empty() || t.width_ <= 0 || t.height_ <= 0) return t.pixels_;
    if (!TextureCache::get().decodeAgain(t, &t.pixels_)) {
        t.pixels_ = checkerPixels(t.width_, t.height_);  // at its size: its sprites keep their geometry
        t.fromAsset_ = false;                             // and it stays
    }
    return t.pixels_;
}

void TextureBackend::dropPixels(Texture& t) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Textures not made from an asset have no file to restore their pixels from.
    if (t.fromAsset_) std::vector<unsigned char>().swap(t.pixels_);
}

Texture::~Texture() {
    auto& live = liveTextures();
    auto it = std::find(live.begin(), live.end(), this);
    if (it != live.end()) live.erase(it);
    if (handle_) {
        if (Renderer* r = Director::get().getRenderer()) r->releaseTexture(this);
    }
}

TextureCache& TextureCache::get() {
    static auto* c = new TextureCache();
    return *c;
}

namespace {
constexpr float kMaxContentScale = 8;  // more pixels per point than any screen shows

// Image name -> pixels per point, from the "scale" of each image entry of the manifest.
std::map<std::string, float> readContentScales() {
    std::map<std::string, float> scales;
    const std::string path = "manifest.json";
    std::vector<unsigned char> bytes;
    std::string why;
    if (!assets::exists(path) || !assets::read(path, &bytes, &why)) return scales;  // one pixel per point
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const auto list = j.is_object() ? j.find("assets") : j.end();
    if (j.is_discarded() || list == j.end() || !list->is_array()) {
        logWarning("texture: '%s' is not an asset manifest; images are drawn at one pixel per point",
                   assets::describe(path).c_str());
        return scales;
    }
    for (const auto& a : *list) {
        if (!a.is_object()) continue;
        auto name = a.find("name"), scale = a.find("scale");
        if (name == a.end() || scale == a.end() || !name->is_string() || !scale->is_number()) continue;
        const float s = scale->get<float>();
        if (!(s >= 1 && s <= kMaxContentScale)) {
            logWarning("texture: '%s' gives '%s' a scale of %g; drawing it at one pixel per point",
                       assets::describe(path).c_str(), name->get<std::string>().c_str(), double(s));
            continue;
        }
        scales[name->get<std::string>()] = s;
    }
    return scales;
}
}  // namespace

float TextureCache::contentScaleOf(const std::string& file) {
    // The table is read again only when the asset generation has changed, so a new set of assets
    // brings its own scales.
    if (scalesGeneration_ != assets::generation()) {
        scales_ = readContentScales();
        scalesGeneration_ = assets::generation();
    }
    auto it = scales_.find(file);
    return it == scales_.end() ? 1.f : it->second;
}

// Finds the largest whole factor that still leaves about one image pixel for each output pixel.
// With scale 4 and an output of 2 px per point, f starts at 2: a 200 px side becomes 100 px at
// scale 2, 50 points both ways. Returns 1, full resolution, when there is no renderer or the sizes
// are unusable.
int TextureCache::downsampleFactor(int w, int h, float scale) {
    const Director& d = Director::get();
    const Size frame = d.getFrameSize(), design = d.getWinSize();
    if (!d.getRenderer() || w <= 0 || h <= 0 || !(scale > 1) || design.width <= 0 || design.height <= 0) return 1;
    // The stretch may differ in x and y: the finer axis decides.
    const float shown = std::max(frame.width / design.width, frame.height / design.height);  // px per point
    if (!(shown > 0)) return 1;
    // The small addend keeps a quotient such as 2.99999 from being floored to 2. Smaller factors
    // are tried when a side does not divide evenly.
    for (int f = int(std::floor(scale / shown + 1e-4f)); f > 1; --f) {
        // Only where every size in points comes out exactly as at full resolution.
        const float s = scale / float(f);
        if (w % f == 0 && h % f == 0 && float(w / f) / s == float(w) / scale && float(h / f) / s == float(h) / scale)
            return f;
    }
    return 1;
}

// The cache holds the reference, so a caller that keeps the result needs its own. A file that
// fails has its checker cached under its name, and is not read again until that entry is dropped.
Texture* TextureCache::addImage(const std::string& file) {
    auto it = entries_.find(file);
    if (it != entries_.end()) {
        it->second.asked = ++requests_;
        return it->second.texture.get();
    }

    int w = 0, h = 0;
    std::vector<unsigned char> bytes, px;
    bool ok = false;
    std::string why;
    if (assets::read(file, &bytes, &why)) ok = decode(bytes, &w, &h, &px, &why);  // else why says what is wrong

    Texture* t;
    if (ok) {
        const float scale = contentScaleOf(file);
        const int factor = downsampleFactor(w, h, scale);
        shrink(&px, &w, &h, factor);
        // Dividing the scale by the same factor keeps the size in points; the factor is stored so
        // that decodeAgain() can repeat the shrinking.
        t = TextureBackend::createFromAsset(file, w, h, std::move(px), scale / float(factor));
        TextureBackend::setFactor(*t, factor);
    } else {
        if (reportedFiles().insert(file).second)
            logWarning("texture: %s '%s' (%s); showing a checker instead", why.c_str(), file.c_str(),
                assets::describe(file).c_str());
        std::vector<unsigned char> checker = checkerPixels();
        t = TextureBackend::createFromRGBA(file, kCheckerSize, kCheckerSize, checker.data(), true);
    }
    upload(t);
    entries_[file] = Entry{RefPtr<Texture>(t), ++requests_};
    return t;
}

bool TextureCache::decode(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* px,
                          std::string* why) {
    ImageType type;
    int hw = 0, hh = 0;
    // The header is checked before the decoder runs, so an image that declares too large a size is
    // refused without being decoded.
    if (!readImageHeader(bytes.data(), bytes.size(), &type, &hw, &hh)) {
        *why = type == ImageType::Unknown ? "not a PNG or JPEG" : "cannot decode (no image size in its header)";
        return false;
    }
    if (hw > kMaxSide || hh > kMaxSide || long(hw) * long(hh) > kMaxPixels) {
        *why = "too large (its header claims " + std::to_string(hw) + " x " + std::to_string(hh) +
               " pixels; an image may have " + std::to_string(kMaxSide) + " a side and " +
               std::to_string(kMaxPixels >> 20) + " megapixels)";
        return false;
    }
    if (!decoder_) {
        *why = "no image decoder installed";
        return false;
    }
    ++loads_;
    // The decoder's own size is checked too, since it need not match the header's, and shrink()
    // relies on w * h * 4 bytes being there.
    if (!decoder_(bytes, w, h, px) || *w <= 0 || *h <= 0 || *w > kMaxSide || *h > kMaxSide ||
        px->size() < size_t(*w) * size_t(*h) * 4) {
        *why = "cannot decode";
        return false;
    }
    return true;
}

bool TextureCache::decodeAgain(const Texture& t, std::vector<unsigned char>* px) {
    int w = 0, h = 0;
    std::vector<unsigned char> bytes;
    std::string why;
    // The file must still have its full size: a texture 100 px wide at factor 2 needs an image 200
    // px wide.
    if (assets::read(t.file(), &bytes, &why) && decode(bytes, &w, &h, px, &why) &&
        w == t.pixelWidth() * t.factor_ && h == t.pixelHeight() * t.factor_) {
        shrink(px, &w, &h, t.factor_);
        return true;
    }
    if (why.empty()) why = "it changed size";
    if (reportedFiles().insert(t.file()).second)
        logWarning("texture: cannot decode '%s' again (%s); showing a checker instead", t.file().c_str(), why.c_str());
    return false;
}

TextureRefs TextureCache::preload(const std::vector<std::string>& files) {
    // While the caller holds these references, releaseUnused() passes the textures over.
    TextureRefs held;
    held.reserve(files.size());
    for (const std::string& f : files) held.emplace_back(addImage(f));
    return held;
}

// Drops the cache's references only. A texture held elsewhere lives on, and the next addImage() of
// its name loads a separate copy.
void TextureCache::purge() { entries_.clear(); }

// A reference count of 1 means the cache is the sole holder. Such textures are visited from the
// latest request to the oldest, so the most recently wanted stay within the budget.
void TextureCache::releaseUnused() {
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.texture->referenceCount() == 1) unused.push_back(it);
    std::sort(unused.begin(), unused.end(), [](auto a, auto b) { return a->second.asked > b->second.asked; });
    size_t kept = 0;
    for (auto it : unused) {
        const Texture& t = *it->second.texture;
        kept += size_t(t.pixelWidth()) * size_t(t.pixelHeight()) * 4;
        // kept also counts what is erased, so once over the budget the older ones go too: sizes 6,
        // 5 and 2 with a budget of 10 give totals of 6, 11 and 13, and only the first stays.
        if (kept > unusedBudget_) entries_.erase(it);
    }
}

bool TextureCache::contains(const std::string& file) const { return entries_.count(file) != 0; }

void TextureCache::reloadAll() {
    Renderer* r = Director::get().getRenderer();
    if (!r) return;
    std::vector<Texture*> live = liveTextures();
    for (Texture* t : live) {
        // The old GPU copy died with the surface; let the backend forget it, then rebuild.
        if (TextureBackend::handle(*t)) r->releaseTexture(t);
        TextureBackend::setHandle(*t, nullptr);
        r->uploadTexture(t);
    }
}

void TextureCache::fitToOutput() {
    std::vector<Texture*> live = liveTextures();
    for (Texture* t : live) {
        if (!t->fromAsset_ || t->factor_ <= 1) continue;
        const int f = t->factor_;
        // Multiplying by f restores the size and scale of the full image, which downsampleFactor()
        // works from.
        const int want = downsampleFactor(t->width_ * f, t->height_ * f, t->scale_ * float(f));
        if (want >= f) continue;  // a smaller output keeps what it has
        // The same image, more of its pixels; its size in points stays.
        t->width_ = t->width_ * f / want;
        t->height_ = t->height_ * f / want;
        t->scale_ = t->scale_ * float(f) / float(want);
        t->factor_ = want;
        std::vector<unsigned char>().swap(t->pixels_);  // decoded again at the new factor
        if (Renderer* r = Director::get().getRenderer()) {
            if (TextureBackend::handle(*t)) r->releaseTexture(t);
            r->uploadTexture(t);
        }
    }
}

}  // namespace eng
