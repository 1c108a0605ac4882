// Where and when images are decoded: the variant an output needs, off the frame thread on
// the workers or in slices between frames, a texture drawn before its image is ready, and
// what a scene holds through the game's purges.
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "engine/sdl_platform.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

class TextureDecode : public RecordedTest {
protected:
    void TearDown() override {
        eng::TextureCache::get().setDecodeMode(eng::DecodeMode::Now);
        eng::TextureCache::get().setPartialDecoder(nullptr);
        RecordedTest::TearDown();
    }
    // "a.png" at 2 pixels per point (4 x 6 points, 8 x 12 pixels, red) with its 1x
    // variant (4 x 6 pixels, green), listed in the manifest as the asset build lists them.
    void sharpWithVariant() {
        fs::create_directories(dir_ / "1x");
        png("a.png", 8, 12, {255, 0, 0, 255});
        png("1x/a.png", 4, 6, {0, 255, 0, 255});
        file("manifest.json",
             R"({"assets": [{"name": "a.png", "kind": "image", "width": 4, "height": 6, "scale": 2,
                             "variants": [{"scale": 1, "file": "1x/a.png"}]}]})");
        eng::assets::setFolder(dir_.string());
    }
    // Pumps between frames until nothing is pending (the workers finish on their own).
    static void pumpUntilDone() {
        for (int i = 0; i < 2000 && eng::TextureCache::get().pendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng::TextureCache::get().pump();
        }
    }
    static uint8_t green(eng::Texture* t) { return eng::TextureBackend::pixels(*t)[1]; }
    // A w x h PNG of noise, which hardly compresses: its file takes many slices' bytes.
    std::vector<unsigned char> noise(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        auto* p = static_cast<uint8_t*>(s->pixels);
        for (int i = 0; i < s->pitch * h; ++i) p[i] = uint8_t(eng::randomU32() >> 24);
        return saved(s, name);
    }
    // A w x h PNG of one colour a row, as flat as the game's art: it compresses a
    // hundredfold and more.
    std::vector<unsigned char> flat(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = 0xff000000u | uint32_t(y * 2654435761u >> 8 & 0xffffffu);
        }
        return saved(s, name);
    }
    // The surface written as the asset `name` (and freed): the file's bytes.
    std::vector<unsigned char> saved(SDL_Surface* s, const std::string& name) {
        EXPECT_EQ(IMG_SavePNG(s, (dir_ / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        std::vector<unsigned char> bytes;
        std::string why;
        EXPECT_TRUE(eng::assets::read(name, &bytes, &why)) << why;
        return bytes;
    }
    static std::vector<unsigned char> decodedWhole(const std::vector<unsigned char>& bytes) {
        int w = 0, h = 0;
        std::vector<unsigned char> px;
        EXPECT_TRUE(decodeWithSdlImage(bytes, &w, &h, &px));
        return px;
    }
    // Slices of one part each (a budget that has run out once a part is done), with the
    // platform's partial decoder.
    static void onePartASlice() {
        eng::TextureCache::get().setPartialDecoder(&eng::sdl::startPartialDecode);
        eng::TextureCache::get().setDecodeMode(eng::DecodeMode::Slices, 0, 1e-9);
    }
};

TEST_F(TextureDecode, TheVariantDecodedIsTheSmallestWithAsManyPixelsPerPointAsTheOutputShows) {
    sharpWithVariant();
    struct Case {
        float frameW, frameH;
        int pixelW;
        uint8_t green;
        const char* what;
    } cases[] = {
        {768, 1024, 4, 255, "one pixel per point: the 1x file"},
        {384, 512, 4, 255, "fewer: still the 1x file, nothing averaged"},
        {960, 1280, 8, 0, "1.25 pixels per point: the full file"},
        {1536, 2048, 8, 0, "two: the full file"},
        {768, 1280, 8, 0, "stretched unevenly: the finer axis decides"},
    };
    for (const Case& c : cases) {
        eng::TextureCache::get().purge();
        eng::Director::get().setFrameSize(eng::Size(c.frameW, c.frameH));
        eng::Texture* t = eng::TextureCache::get().addImage("a.png");
        EXPECT_EQ(t->pixelWidth(), c.pixelW) << c.what;
        EXPECT_EQ(green(t), c.green) << c.what;
        EXPECT_EQ(t->contentSize(), eng::Size(4, 6)) << c.what << ": the same size in points";
    }
}

TEST_F(TextureDecode, AGrowingOutputTradesTheVariantForTheFullImage) {
    sharpWithVariant();
    eng::RefPtr<eng::Sprite> s(eng::Sprite::create("a.png"));
    eng::Texture* t = s->getTexture();
    ASSERT_EQ(t->pixelWidth(), 4);
    eng::Director::get().setFrameSize(eng::Size(1536, 2048));
    EXPECT_EQ(t->pixelWidth(), 8);
    EXPECT_EQ(green(t), 0) << "the full file's pixels";
    EXPECT_EQ(s->getContentSize(), eng::Size(4, 6));
    eng::Director::get().setFrameSize(eng::Size(768, 1024));
    EXPECT_EQ(t->pixelWidth(), 8) << "a smaller output keeps what it has";
}

TEST_F(TextureDecode, WorkersGiveTheSizeAtOnceAndThePixelsBetweenFrames) {
    sharpWithVariant();
    png("plain.png", 5, 3, {10, 20, 30, 255});  // not in the manifest: its header gives the size
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecodeMode(eng::DecodeMode::Workers, 2);
    const int before = cache.frameThreadDecodes();
    eng::Scene* scene = runScene();
    eng::Sprite* a = eng::Sprite::create("a.png");
    eng::Sprite* plain = eng::Sprite::create("plain.png");
    scene->addChild(a);
    scene->addChild(plain);
    EXPECT_EQ(a->getContentSize(), eng::Size(4, 6));
    EXPECT_EQ(plain->getContentSize(), eng::Size(5, 3));
    pumpUntilDone();
    EXPECT_EQ(cache.pendingCount(), 0);
    step();
    EXPECT_EQ(cache.frameThreadDecodes(), before) << "both decoded on the workers";
    EXPECT_EQ(green(a->getTexture()), 255);
    EXPECT_EQ(eng::TextureBackend::pixels(*plain->getTexture())[2], 30);
    EXPECT_GE(rec.uploads, 2) << "uploaded by the pump";
}

// Uploads a texture the first time it is drawn, as the real backends do, and notes the
// first pixel each draw shows.
class UploadingRenderer : public RecordingRenderer {
public:
    std::vector<int> drawnBlue;
    void drawTriangles(eng::Texture* t, const eng::Vertex* v, int n, eng::Blend b) override {
        if (t && !eng::TextureBackend::handle(*t)) uploadTexture(t);
        if (t) drawnBlue.push_back(shown.count(t) ? shown[t] : -1);
        RecordingRenderer::drawTriangles(t, v, n, b);
    }
    void uploadTexture(eng::Texture* t) override {
        const std::vector<unsigned char>& px = eng::TextureBackend::pixels(*t);
        shown[t] = px.empty() ? -1 : px[2];
        RecordingRenderer::uploadTexture(t);
    }
    std::map<eng::Texture*, int> shown;
};

TEST_F(TextureDecode, ATextureDrawnBeforeItsImageIsReadyWaitsForItInEveryMode) {
    png("b.png", 256, 256, {0, 0, 200, 255});
    for (eng::DecodeMode mode : {eng::DecodeMode::Workers, eng::DecodeMode::Slices}) {
        UploadingRenderer drawing;
        eng::Director::get().setRenderer(&drawing);
        eng::TextureCache::get().purge();
        eng::TextureCache::get().setDecodeMode(mode, 1);
        eng::Scene* scene = runScene();
        scene->addChild(eng::Sprite::create("b.png"));
        step();  // drawn at once, in the frame that made it
        ASSERT_FALSE(drawing.drawnBlue.empty()) << int(mode);
        EXPECT_EQ(drawing.drawnBlue.front(), 200) << int(mode) << ": its first frame shows its pixels";
        EXPECT_EQ(eng::TextureCache::get().pendingCount(), 0) << int(mode);
        eng::Director::get().reset();
        eng::drainReleasePool();
        eng::Director::get().setRenderer(&rec);
    }
}

TEST_F(TextureDecode, SlicesDecodeBetweenFramesOnTheFrameThreadWithinTheirBudget) {
    for (int i = 0; i < 6; ++i) png("s" + std::to_string(i) + ".png", 32, 32);
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecodeMode(eng::DecodeMode::Slices, 0, 1e-9);  // one image a pump: each starts before the budget ends
    const int before = cache.frameThreadDecodes();
    eng::TextureRefs held;
    for (int i = 0; i < 6; ++i) held.emplace_back(cache.addImage("s" + std::to_string(i) + ".png"));
    EXPECT_EQ(cache.pendingCount(), 6);
    for (int left = 5; left >= 0; --left) {
        cache.pump();
        EXPECT_EQ(cache.pendingCount(), left);
    }
    EXPECT_EQ(cache.frameThreadDecodes(), before) << "the pump's slices are no frame's decodes";
}

TEST_F(TextureDecode, SlicesSpreadALargeImageOverPumpsAndItComesOutWhole) {
    const std::vector<unsigned char> bytes = noise("noise.png", 160, 160);
    const int parts = int((bytes.size() + eng::TextureCache::kSliceBytes - 1) / eng::TextureCache::kSliceBytes);
    ASSERT_GE(parts, 4) << bytes.size() << " bytes";
    onePartASlice();
    eng::TextureCache& cache = eng::TextureCache::get();
    const int before = cache.frameThreadDecodes();
    eng::TextureHold t(cache.addImage("noise.png"));
    EXPECT_EQ(t->pixelWidth(), 160) << "the size at once, from the header";
    int pumps = 0;
    for (; cache.pendingCount() > 0 && pumps < 10 * parts; ++pumps) cache.pump();
    EXPECT_GE(pumps, parts - 1) << "about one part of the file a pump";
    EXPECT_LE(pumps, parts + 1);
    EXPECT_EQ(cache.frameThreadDecodes(), before) << "no frame decoded any of it";
    EXPECT_EQ(eng::TextureBackend::pixels(*t.get()), decodedWhole(bytes)) << "every row, as a whole decode gives";
    EXPECT_FALSE(t->isPlaceholder());
}

// A part is a small piece of the file, so an image that compresses as well as the game's
// art still comes in many parts, and no pump decodes a large share of it.
TEST_F(TextureDecode, AFlatImageStillComesInManyParts) {
    const int w = 2048, h = 1024;
    const std::vector<unsigned char> bytes = flat("flat.png", w, h);
    ASSERT_LT(bytes.size(), size_t(w) * h * 4 / 100) << "as compressible as the game's art";
    onePartASlice();
    eng::TextureCache& cache = eng::TextureCache::get();
    eng::TextureHold t(cache.addImage("flat.png"));
    int pumps = 0;
    for (; cache.pendingCount() > 0 && pumps < 10000; ++pumps) cache.pump();
    EXPECT_GE(pumps, 4) << bytes.size() << " bytes of file";
    EXPECT_EQ(eng::TextureBackend::pixels(*t.get()), decodedWhole(bytes)) << "every row, as a whole decode gives";
}

TEST_F(TextureDecode, AnImageHalfDecodedInSlicesIsFinishedWhenDrawnAndABrokenOneShowsItsChecker) {
    const std::vector<unsigned char> bytes = noise("noise.png", 160, 160);
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(bytes.size() * 6 / 10));
    file("cut.png", std::string(cut.begin(), cut.end()));
    onePartASlice();
    eng::TextureCache& cache = eng::TextureCache::get();
    eng::TextureHold whole(cache.addImage("noise.png")), broken(cache.addImage("cut.png"));
    cache.pump();
    ASSERT_EQ(cache.pendingCount(), 2) << "one part of the first done, the rest waits";
    const int before = cache.frameThreadDecodes();
    EXPECT_EQ(eng::TextureBackend::pixels(*whole.get()), decodedWhole(bytes)) << "drawn now: the rest decoded now";
    EXPECT_EQ(cache.frameThreadDecodes(), before + 1) << "a frame's decode";

    for (int i = 0; cache.pendingCount() > 0 && i < 100; ++i) cache.pump();
    EXPECT_TRUE(broken->isPlaceholder()) << "a file that ends before its last row";
    EXPECT_EQ(broken->pixelWidth(), 160) << "its checker at its own size";
    EXPECT_EQ(eng::TextureBackend::pixels(*broken.get())[1], 0) << "magenta";
    EXPECT_EQ(countLog("cut.png"), 1);
}

TEST_F(TextureDecode, ExpectedImagesAreAskedForAFewAPumpHeldByTheSceneAndForgottenWithIt) {
    std::vector<std::string> files;
    for (int i = 0; i < 200; ++i) files.push_back(png("e" + std::to_string(i) + ".png", 4, 4));
    eng::TextureCache& cache = eng::TextureCache::get();
    runScene();
    cache.expect({files.begin(), files.begin() + 100});
    EXPECT_FALSE(cache.contains(files[0])) << "nothing asked for in the frame that expects them";
    cache.pump();
    EXPECT_TRUE(cache.contains(files[0]));
    EXPECT_FALSE(cache.contains(files[99])) << "a few a pump, within its budget";
    for (int i = 0; i < 200 && !cache.contains(files[99]); ++i) cache.pump();
    cache.purge();
    EXPECT_TRUE(cache.contains(files[99])) << "held by the scene";

    cache.expect({files.begin() + 100, files.end()});
    cache.pump();
    eng::Director::get().replaceScene(eng::Scene::create());
    step(3);
    EXPECT_FALSE(cache.contains(files[199])) << "the rest forgotten when the scene that expected them went";
}

// Which pump asks for an expected image decides what the cache lets go around it and
// where it lies on a GLES2 page: a pump asks for as many however slow each request is.
TEST_F(TextureDecode, APumpAsksForAsManyExpectedImagesHoweverSlowEachIs) {
    std::vector<std::string> files;
    for (int i = 0; i < 2 * eng::TextureCache::kExpectedPerPump; ++i) files.push_back(png("s" + std::to_string(i) + ".png", 4, 4));
    eng::TextureCache& cache = eng::TextureCache::get();
    runScene();
    cache.setDecoder([](const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* px) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // decoded in the request
        return decodeWithSdlImage(bytes, w, h, px);
    });
    cache.expect(files);
    for (int pump = 1; pump <= 2; ++pump) {
        cache.pump();
        const size_t asked = size_t(pump * eng::TextureCache::kExpectedPerPump);
        EXPECT_TRUE(cache.contains(files[asked - 1])) << "pump " << pump;
        if (asked < files.size()) {
            EXPECT_FALSE(cache.contains(files[asked])) << "pump " << pump;
        }
    }
    cache.setDecoder(&decodeWithSdlImage);
}

TEST_F(TextureDecode, AnImageLetGoBeforeItIsDecodedGoesNowhere) {
    for (int i = 0; i < 20; ++i) png("g" + std::to_string(i) + ".png", 64, 64);
    eng::TextureCache& cache = eng::TextureCache::get();
    // One still queued when its texture goes is never decoded (in slices nothing starts
    // before the pump; no worker has started yet either).
    cache.setDecodeMode(eng::DecodeMode::Slices);
    eng::RefPtr<eng::Texture> kept(cache.addImage("g0.png"));
    for (int i = 1; i < 20; ++i) cache.addImage("g" + std::to_string(i) + ".png");
    cache.purge();
    eng::drainReleasePool();
    const int loads = cache.loadCount();
    for (int i = 0; i < 20; ++i) cache.pump();
    EXPECT_EQ(cache.loadCount(), loads + 1) << "only the image still wanted";
    EXPECT_EQ(cache.pendingCount(), 0);
    kept = nullptr;
    cache.purge();
    eng::drainReleasePool();
    const int uploads = rec.uploads;

    cache.setDecodeMode(eng::DecodeMode::Workers, 2);
    for (int i = 0; i < 20; ++i) cache.addImage("g" + std::to_string(i) + ".png");
    cache.purge();
    eng::drainReleasePool();  // every texture released, some still queued or being decoded
    pumpUntilDone();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cache.pump();
    EXPECT_EQ(cache.pendingCount(), 0);
    EXPECT_EQ(rec.uploads, uploads) << "nothing uploaded for textures that went";
}

// A screen left before its images came (the splash, when the title comes at once) leaves
// them in the cache: the pump gives the GPU only those still shown or held.
TEST_F(TextureDecode, ADecodedImageOnlyTheCacheKeepsWaitsForItsFirstDrawToBeUploaded) {
    png("left.png", 64, 64);
    png("shown.png", 64, 64);
    png("held.png", 64, 64);
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecodeMode(eng::DecodeMode::Workers, 2);
    eng::Texture* left = cache.addImage("left.png");
    eng::RefPtr<eng::Sprite> shown(eng::Sprite::create("shown.png"));
    eng::TextureRefs held = cache.preload({"held.png"});
    eng::drainReleasePool();
    pumpUntilDone();
    cache.pump();
    ASSERT_TRUE(cache.contains("left.png"));
    EXPECT_EQ(eng::TextureBackend::handle(*left), nullptr) << "uploaded with nothing to show it";
    EXPECT_NE(eng::TextureBackend::handle(*shown->getTexture()), nullptr) << "a sprite's image waits for its draw";
    EXPECT_NE(eng::TextureBackend::handle(*held[0].get()), nullptr) << "an image held ahead waits for its draw";
}

// What the pool decodes side by side, seen from inside the decoder: each image is held long
// enough for every free thread to start on the next.
struct Overlap {
    static inline std::atomic<long> bytes{0}, most{0};
    static inline std::atomic<int> decoding{0}, mostDecoding{0};
    static inline std::atomic<bool> pastCeiling{false};
    // Large images (a MiB or more) begun, and how many had begun when the first small one did.
    static inline std::atomic<int> largeStarts{0}, largeStartsAtFirstSmall{-1};
    static bool decode(const std::vector<unsigned char>& file, int* w, int* h, std::vector<unsigned char>* rgba) {
        auto be32 = [&](size_t at) { return long(file[at]) << 24 | long(file[at + 1]) << 16 | file[at + 2] << 8 | file[at + 3]; };
        const long b = be32(16) * be32(20) * 4;  // from the PNG's header: counted from the start
        if (b >= (1 << 20)) {
            ++largeStarts;
        } else {
            int none = -1;
            largeStartsAtFirstSmall.compare_exchange_strong(none, largeStarts.load());
        }
        const int n = ++decoding;
        const long now = bytes += b;
        if (n > 1 && now > long(eng::TextureCache::kDecodeBytesAtOnce)) pastCeiling = true;
        for (long m = most; now > m && !most.compare_exchange_weak(m, now);) {
        }
        for (int m = mostDecoding; n > m && !mostDecoding.compare_exchange_weak(m, n);) {
        }
        const bool ok = decodeWithSdlImage(file, w, h, rgba);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        bytes -= b;
        --decoding;
        return ok;
    }
};

TEST_F(TextureDecode, ThePoolDecodesNoMorePixelsAtOnceThanItsCeilingAndALargerImageAlone) {
    // Half the ceiling each, 1024 pixels wide: two fit under it together; the one of a
    // ceiling and a quarter fits only alone.
    const int rows = int(eng::TextureCache::kDecodeBytesAtOnce / 2 / 4096);
    for (int i = 0; i < 6; ++i) png("wide" + std::to_string(i) + ".png", 1024, rows);
    png("huge.png", 1024, rows * 5 / 2);
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecoder(&Overlap::decode);
    cache.setDecodeMode(eng::DecodeMode::Workers, 4);
    eng::Scene* scene = runScene();
    for (const char* f : {"wide0.png", "wide1.png", "wide2.png", "huge.png", "wide3.png", "wide4.png", "wide5.png"})
        scene->addChild(eng::Sprite::create(f));
    pumpUntilDone();
    EXPECT_EQ(cache.pendingCount(), 0) << "every image decoded, the one past the ceiling too";
    EXPECT_FALSE(Overlap::pastCeiling) << "at most " << (eng::TextureCache::kDecodeBytesAtOnce >> 20)
                                       << " MiB decoded side by side; most seen " << (Overlap::most >> 20) << " MiB";
    EXPECT_EQ(Overlap::mostDecoding, 2) << "two of the half-ceiling images at once, not one per thread";

    // Small images still go one per thread.
    Overlap::mostDecoding = 0;
    for (int i = 0; i < 8; ++i) png("s" + std::to_string(i) + ".png", 64, 64);
    for (int i = 0; i < 8; ++i) scene->addChild(eng::Sprite::create("s" + std::to_string(i) + ".png"));
    pumpUntilDone();
    EXPECT_EQ(cache.pendingCount(), 0);
    EXPECT_GT(Overlap::mostDecoding, 2);

    // Small images go past a large one waiting for room beside another.
    Overlap::largeStarts = 0;
    Overlap::largeStartsAtFirstSmall = -1;
    png("large0.png", 1024, rows * 3 / 2);
    png("large1.png", 1024, rows * 3 / 2);
    for (int i = 0; i < 4; ++i) png("t" + std::to_string(i) + ".png", 64, 64);
    for (const char* f : {"large0.png", "large1.png", "t0.png", "t1.png", "t2.png", "t3.png"})
        scene->addChild(eng::Sprite::create(f));
    pumpUntilDone();
    EXPECT_EQ(cache.pendingCount(), 0);
    EXPECT_FALSE(Overlap::pastCeiling);
    EXPECT_EQ(Overlap::largeStartsAtFirstSmall, 1) << "the small images begun beside the first large one";
    cache.setDecoder(&decodeWithSdlImage);
}

TEST_F(TextureDecode, AnUndecodableListedImageShowsACheckerAtItsOwnSizeAndIsLoggedOnce) {
    file("listed_broken.png", "\x89PNG\r\n\x1a\n not really");
    file("manifest.json", R"({"assets": [{"name": "listed_broken.png", "width": 10, "height": 20, "scale": 1}]})");
    eng::assets::setFolder(dir_.string());
    eng::TextureCache::get().setDecodeMode(eng::DecodeMode::Workers, 1);
    eng::RefPtr<eng::Sprite> s(eng::Sprite::create("listed_broken.png"));
    EXPECT_EQ(s->getContentSize(), eng::Size(10, 20));
    const std::vector<unsigned char>& px = eng::TextureBackend::pixels(*s->getTexture());
    ASSERT_EQ(px.size(), size_t(10 * 20 * 4));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0) << "magenta";
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), eng::Size(10, 20)) << "its sprites keep their geometry";
    EXPECT_EQ(countLog("listed_broken.png"), 1);

    // A listed file that is not there is known at once, as in every mode.
    file("manifest.json", R"({"assets": [{"name": "listed_missing.png", "width": 10, "height": 20, "scale": 1}]})");
    eng::assets::setFolder(dir_.string());
    eng::Texture* gone = eng::TextureCache::get().addImage("listed_missing.png");
    EXPECT_TRUE(gone->isPlaceholder());
    EXPECT_EQ(gone->pixelWidth(), 64);
    EXPECT_EQ(countLog("listed_missing.png"), 1);
}

TEST_F(TextureDecode, PurgesKeepWhatTheSceneHoldsAndReleaseTheRest) {
    for (const char* f : {"shown.png", "ahead.png", "before.png"}) png(f, 4, 4);
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.addImage("before.png");  // asked for with no scene made since the last one went
    eng::Scene* scene = runScene();
    scene->addChild(eng::Sprite::create("shown.png"));
    const eng::TextureRefs ahead = cache.preload({"ahead.png"});
    eng::Sprite* swapped = eng::Sprite::create("ahead.png");
    scene->addChild(swapped);
    swapped->setTexture("shown.png");  // "ahead.png" now shown by nothing
    cache.purge();
    const int loads = cache.loadCount();
    for (const char* f : {"shown.png", "ahead.png"}) {
        EXPECT_TRUE(cache.contains(f)) << f << " is the scene's";
        cache.addImage(f);
    }
    EXPECT_EQ(cache.loadCount(), loads) << "nothing the scene asked for is decoded twice";
    EXPECT_FALSE(cache.contains("before.png")) << "the purge released what no scene holds";

    eng::Director::get().replaceScene(eng::Scene::create());
    step();
    cache.setUnusedBudget(0);
    eng::Director::get().replaceScene(eng::Scene::create());
    step();
    EXPECT_FALSE(cache.contains("shown.png")) << "released with its scene";
    cache.setUnusedBudget(eng::TextureCache::kUnusedBudget);
}

}  // namespace
}  // namespace enginetest
