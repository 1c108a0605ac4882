#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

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
    px->resize(size_t(*w) * size_t(*h) * 4);
    if (factor <= 1) return;
    *px = boxFiltered(*px, *w, *h, factor);
    *w /= factor;
    *h /= factor;
}

std::atomic<int> g_loads{0};

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The header checked against the limits; `why` says what is wrong.
bool headerWithinLimits(const std::vector<unsigned char>& bytes, std::string* why) {
    ImageType type;
    int hw = 0, hh = 0;
    if (!readImageHeader(bytes.data(), bytes.size(), &type, &hw, &hh)) {
        *why = type == ImageType::Unknown ? "not a PNG or JPEG" : "cannot decode (no image size in its header)";
        return false;
    }
    if (hw > TextureCache::kMaxSide || hh > TextureCache::kMaxSide || long(hw) * long(hh) > TextureCache::kMaxPixels) {
        *why = "too large (its header claims " + std::to_string(hw) + " x " + std::to_string(hh) +
               " pixels; an image may have " + std::to_string(TextureCache::kMaxSide) + " a side and " +
               std::to_string(TextureCache::kMaxPixels >> 20) + " megapixels)";
        return false;
    }
    return true;
}

bool decodedWithinLimits(int w, int h, size_t bytes) {
    return w > 0 && h > 0 && w <= TextureCache::kMaxSide && h <= TextureCache::kMaxSide &&
           bytes >= size_t(w) * size_t(h) * 4;
}

// The header checked against the limits, then the pixels; thread-safe (the decoder keeps
// no state, the bytes are the caller's).
bool decodeBytes(const TextureCache::Decoder* decoder, const std::vector<unsigned char>& bytes, int* w, int* h,
                 std::vector<unsigned char>* px, std::string* why) {
    if (!headerWithinLimits(bytes, why)) return false;
    if (!decoder || !*decoder) {
        *why = "no image decoder installed";
        return false;
    }
    ++g_loads;
    if (!(*decoder)(bytes, w, h, px) || !decodedWithinLimits(*w, *h, px->size())) {
        *why = "cannot decode";
        return false;
    }
    return true;
}
}  // namespace

namespace detail {
// One image to decode off the frame thread. Made and handed over on the frame thread;
// between those only the thread running it touches its results.
struct DecodeJob {
    enum State { Queued, Running, Done };
    // Input, fixed once queued.
    std::string path;                       // the asset read, unless bytes are given
    std::shared_ptr<AssetSource> source;    // kept alive while the job may read it
    std::vector<unsigned char> bytes;       // read already (the header told the size)
    int width = 0, height = 0;              // pixels the texture expects, before `factor`
    int factor = 1;
    std::shared_ptr<const TextureCache::Decoder> decoder;
    std::shared_ptr<const TextureCache::PartialDecoder> partialDecoder;  // Slices mode only
    // Output.
    bool ok = false;
    std::vector<unsigned char> pixels;
    std::string why;
    // Guarded by the pool's mutex.
    State state = Queued;
    // Frame thread only: null once the texture went.
    Texture* texture = nullptr;
    // Started and not finished: the image being decoded in parts.
    std::unique_ptr<PartialImageDecode> partial;

    void run() {
        while (!runFor(std::numeric_limits<double>::infinity())) {
        }
    }

    // Decodes for about `seconds`, at least one part; true once the image is done (`ok`
    // says how), false while the rest waits for the next call.
    bool runFor(double seconds) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!partial) {
            if (bytes.empty() && (!assets::checkName(path, &why) || !source->read(path, &bytes, &why))) return true;
            if (!partialDecoder || !headerWithinLimits(bytes, &why)) return decodeWhole();
            partial = (*partialDecoder)(bytes, &pixels);
            if (!partial) return decodeWhole();
            ++g_loads;
        }
        while (!partial->done()) {
            if (!partial->feed(TextureCache::kSliceBytes)) {
                why = "cannot decode";
                return end(false, 0, 0);
            }
            if (!partial->done() && secondsSince(t0) >= seconds) return false;
        }
        const int w = partial->width(), h = partial->height();
        return end(decodedWithinLimits(w, h, pixels.size()), w, h);
    }

    bool decodeWhole() {
        int w = 0, h = 0;
        const bool decoded = decodeBytes(decoder.get(), bytes, &w, &h, &pixels, &why);
        return end(decoded, w, h);
    }

    // The decoded image checked against the size expected, and averaged down.
    bool end(bool decoded, int w, int h) {
        partial.reset();
        ok = decoded;
        std::vector<unsigned char>().swap(bytes);
        if (ok && (w != width || h != height)) {
            ok = false;
            why = "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not the " +
                  std::to_string(width) + " x " + std::to_string(height) + " its manifest gives";
        }
        if (!ok) {
            std::vector<unsigned char>().swap(pixels);
            return true;
        }
        shrink(&pixels, &w, &h, factor);
        return true;
    }
};
}  // namespace detail

using detail::DecodeJob;

// The queue, the finished jobs and the threads. Shared with the threads, which are never
// joined: they wait on the queue for the whole process.
struct TextureCache::Pool {
    std::mutex m;
    std::condition_variable work, finished;
    std::deque<std::shared_ptr<DecodeJob>> queue;
    std::vector<std::shared_ptr<DecodeJob>> done;  // finished by a worker, not handed over yet
    int threads = 0;
    size_t decoding = 0;  // pixel bytes of the images the threads are decoding now
    // Frame thread only (Slices mode): the image a pump began and the next one goes on with.
    std::shared_ptr<DecodeJob> sliced;

    static size_t bytesOf(const DecodeJob& job) { return size_t(job.width) * size_t(job.height) * 4; }

    static void serve(std::shared_ptr<Pool> pool) {
        Pool& p = *pool;
        std::unique_lock<std::mutex> lock(p.m);
        for (;;) {
            // The first queued image that keeps the pixels being decoded at once under the
            // ceiling (one always goes): a screen's large images, decoded side by side,
            // would otherwise stack their buffers on top of what is shown. Small images
            // go past a large one waiting for room.
            auto next = p.queue.end();
            p.work.wait(lock, [&] {
                next = std::find_if(p.queue.begin(), p.queue.end(), [&](const std::shared_ptr<DecodeJob>& j) {
                    return p.decoding == 0 || p.decoding + bytesOf(*j) <= kDecodeBytesAtOnce;
                });
                return next != p.queue.end();
            });
            std::shared_ptr<DecodeJob> job = std::move(*next);
            p.queue.erase(next);
            job->state = DecodeJob::Running;
            const size_t bytes = bytesOf(*job);
            p.decoding += bytes;
            lock.unlock();
            job->run();
            lock.lock();
            p.decoding -= bytes;
            job->state = DecodeJob::Done;
            p.done.push_back(std::move(job));
            p.finished.notify_all();
            p.work.notify_all();  // room for an image a thread waited with
        }
    }

    // The first queued job, taken for the calling thread to run; null when none.
    std::shared_ptr<DecodeJob> take() {
        std::lock_guard<std::mutex> lock(m);
        if (queue.empty()) return nullptr;
        std::shared_ptr<DecodeJob> job = std::move(queue.front());
        queue.pop_front();
        job->state = DecodeJob::Running;
        return job;
    }
};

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
    if (!t->pixels_.empty()) t->pixels_.resize(size_t(t->width_) * size_t(t->height_) * 4);  // none: decoded later
    t->fromAsset_ = true;
    return t;
}

const std::vector<unsigned char>& TextureBackend::pixels(Texture& t) {
    if (t.job_) TextureCache::get().finish(t);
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
    if (job_) TextureCache::get().cancel(*job_);
    TextureCache::get().forgetUpload(*this);
    auto& live = liveTextures();
    auto it = std::find(live.begin(), live.end(), this);
    if (it != live.end()) live.erase(it);
    if (handle_ || placed_) {
        if (Renderer* r = Director::get().getRenderer()) r->releaseTexture(this);
    }
}

TextureCache& TextureCache::get() {
    static auto* c = new TextureCache();
    return *c;
}

TextureCache::TextureCache() : pool_(std::make_shared<Pool>()) {}

int TextureCache::loadCount() const { return g_loads.load(); }

namespace {
constexpr float kMaxContentScale = 8;  // more pixels per point than any screen shows

template <class Image>
void readImage(const nlohmann::json& a, const std::string& manifest, std::map<std::string, Image>* images);
}  // namespace

// Each image entry's pixels per point, size in points and variants, from the manifest.
const TextureCache::Image* TextureCache::imageInfo(const std::string& file) {
    if (imagesGeneration_ != assets::generation()) {
        imagesGeneration_ = assets::generation();
        images_.clear();
        const std::string path = "manifest.json";
        std::vector<unsigned char> bytes;
        std::string why;
        if (assets::exists(path) && assets::read(path, &bytes, &why)) {
            nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            const auto list = j.is_object() ? j.find("assets") : j.end();
            if (j.is_discarded() || list == j.end() || !list->is_array()) {
                logWarning("texture: '%s' is not an asset manifest; images are drawn at one pixel per point",
                           assets::describe(path).c_str());
            } else {
                for (const auto& a : *list) readImage(a, assets::describe(path), &images_);
            }
        }
    }
    auto it = images_.find(file);
    return it == images_.end() ? nullptr : &it->second;
}

namespace {
bool validScale(const nlohmann::json& v, float* out) {
    if (!v.is_number()) return false;
    const float s = v.get<float>();
    if (!(s >= 1 && s <= kMaxContentScale)) return false;
    *out = s;
    return true;
}

// A size in points that gives whole pixels at `scale`, or 0.
int points(const nlohmann::json& a, const char* key, float scale) {
    auto v = a.find(key);
    if (v == a.end() || !v->is_number()) return 0;
    const double p = v->get<double>();
    if (!(p > 0 && p <= TextureCache::kMaxSide)) return 0;
    const double px = p * double(scale);
    return std::floor(p) == p && std::floor(px) == px ? int(p) : 0;
}

template <class Image>
void readImage(const nlohmann::json& a, const std::string& manifest, std::map<std::string, Image>* images) {
    if (!a.is_object()) return;
    auto name = a.find("name"), scale = a.find("scale");
    if (name == a.end() || scale == a.end() || !name->is_string() || !scale->is_number()) return;
    Image im;
    if (!validScale(*scale, &im.scale)) {
        logWarning("texture: '%s' gives '%s' a scale of %s; drawing it at one pixel per point", manifest.c_str(),
                   name->get<std::string>().c_str(), scale->dump().c_str());
        return;
    }
    im.width = points(a, "width", im.scale);
    im.height = points(a, "height", im.scale);
    if (auto v = a.find("variants"); v != a.end() && v->is_array() && im.width && im.height) {
        for (const auto& e : *v) {
            float s = 0;
            auto f = e.is_object() ? e.find("file") : e.end();
            auto sc = e.is_object() ? e.find("scale") : e.end();
            std::string why;
            // A variant has fewer pixels per point, whole pixels, and a name inside the source.
            if (f == e.end() || sc == e.end() || !f->is_string() || !validScale(*sc, &s) || !(s < im.scale) ||
                !points(a, "width", s) || !points(a, "height", s) || !assets::checkName(f->get<std::string>(), &why))
                continue;
            im.variants.emplace_back(s, f->get<std::string>());
        }
        std::sort(im.variants.begin(), im.variants.end());
    }
    (*images)[name->get<std::string>()] = std::move(im);
}
}  // namespace


float TextureCache::contentScaleOf(const std::string& file) {
    const Image* im = imageInfo(file);
    return im ? im->scale : 1.f;
}

namespace {
// One fewer than the cores this process may run on, at most 4. Counted once: each
// std::thread::hardware_concurrency() reads a file of /sys (glibc), and counts cores the
// affinity mask keeps the process off.
int defaultWorkers() {
    static const int n = [] {
        int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
        return std::clamp(cores - 1, 1, 4);
    }();
    return n;
}

// Pixels per point the output shows (the finer axis where x and y differ); 0 with nothing drawn.
float outputDensity() {
    const Director& d = Director::get();
    const Size frame = d.getFrameSize(), design = d.getWinSize();
    if (!d.getRenderer() || design.width <= 0 || design.height <= 0) return 0;
    const float shown = std::max(frame.width / design.width, frame.height / design.height);
    return shown > 0 ? shown : 0;
}
}  // namespace

std::string TextureCache::variantFor(const std::string& file, float* scale) {
    const Image* im = imageInfo(file);
    if (scale) *scale = im ? im->scale : 1.f;
    const float shown = outputDensity();
    if (!im || !(shown > 0)) return file;
    for (const auto& [s, f] : im->variants)  // fewest pixels first
        if (s >= shown * (1 - 1e-4f)) {
            if (scale) *scale = s;
            return f;
        }
    return file;
}

int TextureCache::downsampleFactor(int w, int h, float scale) {
    const float shown = outputDensity();  // px per point
    if (w <= 0 || h <= 0 || !(scale > 1) || !(shown > 0)) return 1;
    for (int f = int(std::floor(scale / shown + 1e-4f)); f > 1; --f) {
        // Only where every size in points comes out exactly as at full resolution.
        const float s = scale / float(f);
        if (w % f == 0 && h % f == 0 && float(w / f) / s == float(w) / scale && float(h / f) / s == float(h) / scale)
            return f;
    }
    return 1;
}

Texture* TextureCache::addImage(const std::string& file) {
    auto it = entries_.find(file);
    if (it != entries_.end()) {
        it->second.asked = ++requests_;
        return it->second.texture.get();
    }

    float scale = 1;
    const std::string path = variantFor(file, &scale);
    const Image* listed = imageInfo(file);
    const bool later = mode_ != DecodeMode::Now;
    int w = 0, h = 0;
    std::vector<unsigned char> bytes, px;
    bool ok = false;
    std::string why;
    if (later && listed && listed->width && assets::exists(path)) {
        // The manifest gives the size: the file is read off the frame thread too.
        w = int(float(listed->width) * scale);
        h = int(float(listed->height) * scale);
        ok = true;
    } else if (assets::read(path, &bytes, &why)) {
        ImageType type;
        if (later) {
            ok = readImageHeader(bytes.data(), bytes.size(), &type, &w, &h) && w <= kMaxSide && h <= kMaxSide &&
                 long(w) * long(h) <= kMaxPixels;
            if (!ok) decodeBytes(nullptr, bytes, &w, &h, &px, &why);  // says why, decodes nothing
        } else {
            ok = decodeBytes(decoder_.get(), bytes, &w, &h, &px, &why);
            if (ok) ++frameThreadDecodes_;
        }
    }  // else why says what is wrong

    Texture* t;
    if (ok) {
        const int factor = downsampleFactor(w, h, scale);
        if (later) {
            auto job = std::make_shared<DecodeJob>();
            job->path = path;
            job->source = assets::sharedSource();
            job->bytes = std::move(bytes);
            job->width = w;
            job->height = h;
            job->factor = factor;
            job->decoder = decoder_;
            if (mode_ == DecodeMode::Slices) job->partialDecoder = partialDecoder_;
            t = TextureBackend::createFromAsset(file, w / factor, h / factor, {}, scale / float(factor));
            job->texture = t;
            t->job_ = job;
            if (Renderer* r = Director::get().getRenderer()) {
                t->placed_ = true;
                r->placeTexture(t);
            }
            std::lock_guard<std::mutex> lock(pool_->m);
            pool_->queue.push_back(std::move(job));
            if (mode_ == DecodeMode::Workers) {
                const int want = workers_ > 0 ? workers_ : defaultWorkers();
                if (pool_->threads < want) {
                    ++pool_->threads;
                    std::thread(&Pool::serve, pool_).detach();
                }
                pool_->work.notify_one();
            }
        } else {
            shrink(&px, &w, &h, factor);
            t = TextureBackend::createFromAsset(file, w, h, std::move(px), scale / float(factor));
        }
        t->path_ = path;
        TextureBackend::setFactor(*t, factor);
    } else {
        if (reportedFiles().insert(file).second)
            logWarning("texture: %s '%s' (%s); showing a checker instead", why.c_str(), file.c_str(),
                assets::describe(path).c_str());
        std::vector<unsigned char> checker = checkerPixels();
        t = TextureBackend::createFromRGBA(file, kCheckerSize, kCheckerSize, checker.data(), true);
    }
    if (!t->job_) upload(t);
    entries_[file] = Entry{RefPtr<Texture>(t), ++requests_};
    added_ = true;
    if (newestScene_) sceneHolds_[newestScene_].emplace_back(t);
    return t;
}

void TextureCache::finish(Texture& t) {
    std::shared_ptr<DecodeJob> job = t.job_;
    if (!job) return;
    {
        std::unique_lock<std::mutex> lock(pool_->m);
        if (job == pool_->sliced || job->state == DecodeJob::Queued) {
            if (job == pool_->sliced) {  // begun by a pump: the rest now
                pool_->sliced.reset();
            } else {
                auto& q = pool_->queue;
                q.erase(std::find(q.begin(), q.end(), job));
                job->state = DecodeJob::Running;
            }
            lock.unlock();
            job->run();
            lock.lock();
            job->state = DecodeJob::Done;
            ++frameThreadDecodes_;
        } else if (job->state == DecodeJob::Running) {
            pool_->finished.wait(lock, [&] { return job->state == DecodeJob::Done; });
            ++frameThreadDecodes_;  // a wait for one is as long a frame
        }
        auto& d = pool_->done;
        d.erase(std::remove(d.begin(), d.end(), job), d.end());
    }
    handOver(t, *job);
}

void TextureCache::cancel(DecodeJob& job) {
    job.texture = nullptr;  // its pixels, if a worker has started on them, go nowhere
    // One not started yet is never decoded: a screen left before its images came would
    // otherwise have the workers decode it whole, each image held until the next pump.
    std::lock_guard<std::mutex> lock(pool_->m);
    if (job.state != DecodeJob::Queued) return;
    auto& q = pool_->queue;
    auto it = std::find_if(q.begin(), q.end(), [&](const std::shared_ptr<DecodeJob>& j) { return j.get() == &job; });
    if (it != q.end()) q.erase(it);
}

void TextureCache::handOver(Texture& t, DecodeJob& job) {
    t.job_.reset();
    job.texture = nullptr;
    if (job.ok) {
        t.pixels_ = std::move(job.pixels);
        return;
    }
    if (reportedFiles().insert(t.file()).second)
        logWarning("texture: %s '%s' (%s); showing a checker instead", job.why.c_str(), t.file().c_str(),
                   assets::describe(t.path_).c_str());
    t.pixels_ = checkerPixels(t.width_, t.height_);  // at its size: its sprites keep their geometry
    t.placeholder_ = true;
    t.fromAsset_ = false;
}

void TextureCache::pump(double uploadBudget) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int n = 0; !expected_.empty() && n < kExpectedPerPump; ++n) {
        addImage(expected_.front());
        expected_.pop_front();
    }
    std::vector<std::shared_ptr<DecodeJob>> done;
    {
        std::lock_guard<std::mutex> lock(pool_->m);
        done.swap(pool_->done);
    }
    if (mode_ == DecodeMode::Slices || pool_->sliced) {
        // At least one part a pump, so the queue always moves; an image decoded in parts
        // stops with the budget and goes on at the next pump, a whole one may end after it.
        for (int n = 0; n == 0 || secondsSince(t0) < sliceBudget_; ++n) {
            std::shared_ptr<DecodeJob> job = std::move(pool_->sliced);
            if (job && !job->texture) continue;  // its texture went: the rest goes nowhere
            if (!job) job = pool_->take();
            if (!job) break;
            if (!job->runFor(sliceBudget_ - secondsSince(t0))) {
                pool_->sliced = std::move(job);
                break;
            }
            std::lock_guard<std::mutex> lock(pool_->m);
            job->state = DecodeJob::Done;
            done.push_back(std::move(job));
        }
    }
    for (const std::shared_ptr<DecodeJob>& job : done) {
        if (Texture* t = job->texture) {
            handOver(*t, *job);
            toUpload_.emplace_back(t);
        }
    }
    Renderer* r = Director::get().getRenderer();
    const auto u0 = std::chrono::steady_clock::now();
    size_t n = 0;
    for (; n < toUpload_.size() && (!r || secondsSince(u0) < uploadBudget); ++n) {
        Texture* t = toUpload_[n];
        if (r && !t->job_ && !TextureBackend::handle(*t) && keptBeyondCache(*t)) r->uploadTexture(t);
    }
    toUpload_.erase(toUpload_.begin(), toUpload_.begin() + long(n));
    if (added_) {
        added_ = false;
        releaseUnused();  // what was left over makes room for what was just asked for
    }
}

void TextureCache::forgetUpload(const Texture& t) {
    toUpload_.erase(std::remove(toUpload_.begin(), toUpload_.end(), &t), toUpload_.end());
}

bool TextureCache::keptBeyondCache(const Texture& t) const {
    auto it = entries_.find(t.file());
    const int cached = it != entries_.end() && it->second.texture.get() == &t;
    return t.referenceCount() > cached;
}

void TextureCache::finishAll() {
    std::vector<Texture*> live = liveTextures();
    for (Texture* t : live)
        if (t->job_) finish(*t);
    pump(0);
}

int TextureCache::pendingCount() const {
    int n = 0;
    for (const Texture* t : liveTextures()) n += bool(t->job_);
    return n;
}

void TextureCache::setDecodeMode(DecodeMode mode, int workers, double sliceBudget) {
    mode_ = mode;
    workers_ = workers;
    sliceBudget_ = sliceBudget > 0 ? sliceBudget : 0.004;
    if (mode == DecodeMode::Workers) {
        std::lock_guard<std::mutex> lock(pool_->m);
        const int want = workers_ > 0 ? workers_ : defaultWorkers();
        for (size_t i = 0; i < pool_->queue.size() && pool_->threads < want; ++i) {
            ++pool_->threads;
            std::thread(&Pool::serve, pool_).detach();
        }
        pool_->work.notify_all();
    } else if (mode == DecodeMode::Now) {
        finishAll();
    }
}

void TextureCache::setNewestScene(const Scene* scene) { newestScene_ = scene; }

void TextureCache::sceneReleased(const Scene* scene) {
    if (scene == expectedBy_) expected_.clear();
    if (newestScene_ == scene) {
        // A scene made and dropped while another runs hands the holding back to it.
        const Scene* running = Director::get().getRunningScene();
        newestScene_ = running != scene ? running : nullptr;
    }
    sceneHolds_.erase(scene);
}

bool TextureCache::decodeAgain(const Texture& t, std::vector<unsigned char>* px) {
    int w = 0, h = 0;
    std::vector<unsigned char> bytes;
    std::string why;
    const std::string& path = t.path_.empty() ? t.file() : t.path_;
    if (assets::read(path, &bytes, &why) && decodeBytes(decoder_.get(), bytes, &w, &h, px, &why) &&
        w == t.pixelWidth() * t.factor_ && h == t.pixelHeight() * t.factor_) {
        ++frameThreadDecodes_;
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

void TextureCache::expect(const std::vector<std::string>& files) {
    expected_.insert(expected_.end(), files.begin(), files.end());
    expectedBy_ = newestScene_;
}

void TextureCache::purge() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.texture->holds_ > 0 ? std::next(it) : entries_.erase(it);
}

void TextureCache::releaseUnused() {
    auto bytes = [](const Texture& t) { return size_t(t.pixelWidth()) * size_t(t.pixelHeight()) * 4; };
    std::vector<std::map<std::string, Entry>::iterator> unused;
    size_t kept = 0;  // every texture alive counts, cached or not: all of it is memory
    for (const Texture* t : liveTextures()) kept += bytes(*t);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.texture->referenceCount() == 1 && it->second.texture->holds_ == 0) {
            unused.push_back(it);
            kept -= bytes(*it->second.texture);
        }
    std::sort(unused.begin(), unused.end(), [](auto a, auto b) { return a->second.asked > b->second.asked; });
    for (auto it : unused) {
        kept += bytes(*it->second.texture);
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
        if (!t->fromAsset_) continue;
        // What a request would decode now: a variant with more pixels, or fewer averaged away.
        float scale = 1;
        std::string path = variantFor(t->file_, &scale);
        const int f = t->factor_;
        int w = t->width_ * f, h = t->height_ * f;  // of the file decoded now
        if (path != (t->path_.empty() ? t->file_ : t->path_)) {
            const float points = float(t->width_) / t->scale_;
            w = int(std::lround(points * scale));
            h = int(std::lround(float(t->height_) / t->scale_ * scale));
        } else {
            scale = t->scale_ * float(f);
        }
        const int want = downsampleFactor(w, h, scale);
        if (!(scale / float(want) > t->scale_ * 1.0001f)) continue;  // a smaller output keeps what it has
        if (t->job_) finish(*t);
        // The same image, more of its pixels; its size in points stays.
        t->path_ = path;
        t->width_ = w / want;
        t->height_ = h / want;
        t->scale_ = scale / float(want);
        t->factor_ = want;
        std::vector<unsigned char>().swap(t->pixels_);  // decoded again at the new factor
        if (Renderer* r = Director::get().getRenderer()) {
            if (TextureBackend::handle(*t)) r->releaseTexture(t);
            r->uploadTexture(t);
        }
    }
}

}  // namespace eng
