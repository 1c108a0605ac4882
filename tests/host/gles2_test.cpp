// The GLES2 renderer on contexts of its own, with no window system: a lost context and
// the engine's reload path, textures that no longer hold their decoded pixels, images that
// share a page, the sizes it refuses, and frames of more quads than 16-bit indices reach.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "engine/engine.h"
#include "engine/gles2_renderer.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "gles2/batch_order.h"
#include "gles2/shelf_packer.h"
#include "host_helpers.h"
#include "support/egl_context.h"
#include "texture_backend.h"

using namespace hosttest;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class Gles2 : public ::testing::Test {
protected:
    static constexpr int kW = 192, kH = 256;  // a quarter of the design size

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(context_.create(kW, kH, &error)) << error;
        renderer_ = eng::gles2::Gles2Renderer::create(&error);
        ASSERT_TRUE(renderer_) << error;
        EXPECT_EQ(renderer_->outputWidth(), kW) << "the viewport the context started with";
        EXPECT_EQ(renderer_->outputHeight(), kH);
        eng::Director& d = eng::Director::get();
        d.reset();
        d.setRenderer(renderer_.get());
        d.setFrameSize(eng::Size(kW, kH));
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        eng::TextureCache::get().purge();
        eng::TextureCache::get().setDecoder(&eng::sdl::decodeImage);
        eng::assets::setFolder(dir_.path.string());
        ASSERT_TRUE(writeQuadrantPNG(dir_ / "quad.png", 64, 64, kRed, kGreen, kBlue, kWhite));
        eng::Scene* scene = eng::Scene::create();
        layer_ = eng::Layer::create();
        scene->addChild(layer_);
        d.runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        eng::drainReleasePool();
        eng::Director::get().setRenderer(nullptr);
        renderer_.reset();
    }
    // A 64 x 64 quadrant image scaled 4 times at the design centre: pixels 64..128 x 96..160.
    eng::Sprite* quad() { return sprite("quad.png", 384, 512, 4); }
    eng::Sprite* sprite(const std::string& file, float x, float y, float scale) {
        eng::Sprite* s = eng::Sprite::create(file);
        s->setPosition(x, y);
        s->setScale(scale);
        layer_->addChild(s);
        return s;
    }
    std::vector<uint8_t> frame() {
        eng::Director::get().mainLoop(1.0f / 60);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer_->readPixels(&w, &h, &px));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    void expectQuad(const std::vector<uint8_t>& px, const std::string& when) {
        const struct {
            int x, y;
            Rgba want;
        } probes[] = {{80, 112, kRed}, {112, 112, kGreen}, {80, 144, kBlue}, {112, 144, kWhite}, {10, 10, {0, 0, 0, 255}}};
        for (const auto& p : probes)
            EXPECT_TRUE(near(pixelAt(px, kW, p.x, p.y), p.want))
                << when << ": " << p.x << "," << p.y << " is " << str(pixelAt(px, kW, p.x, p.y));
    }

    TempDir dir_;
    testsupport::EglContext context_;
    std::unique_ptr<eng::gles2::Gles2Renderer> renderer_;
    eng::Layer* layer_ = nullptr;
};

// The context goes and a new one comes (an Android surface recreated): the renderer
// forgets its objects without deleting any (the new context's objects keep their names),
// and the engine's reload path makes shaders, buffer and every texture again.
TEST_F(Gles2, ALostContextIsRebuiltByTheReloadPath) {
    quad();
    expectQuad(frame(), "first context");
    EXPECT_EQ(renderer_->uploadedTextures(), 1);

    context_.destroy();
    std::string error;
    ASSERT_TRUE(context_.create(kW, kH, &error)) << error;
    GLuint mine[4];
    glGenTextures(4, mine);  // names the old context's objects had too
    for (GLuint name : mine) glBindTexture(GL_TEXTURE_2D, name);  // now they are textures
    renderer_->contextLost();
    EXPECT_EQ(renderer_->uploadedTextures(), 0);
    const int reloads = eng::gpu::reloadCount();
    eng::gpu::invalidateStateCache();
    eng::gpu::reloadDefaultShaders();
    eng::gpu::initDrawPrimitives();
    EXPECT_EQ(eng::gpu::reloadCount(), reloads + 1);
    EXPECT_EQ(renderer_->uploadedTextures(), 1);
    for (GLuint name : mine) EXPECT_TRUE(glIsTexture(name)) << "texture " << name << " of the new context was deleted";
    expectQuad(frame(), "after the lost context");
    glDeleteTextures(4, mine);
}

// Once uploaded, a texture's decoded pixels are never read again: a cache that drops them
// after upload still sees its sprites drawn.
TEST_F(Gles2, TexturesDrawAfterTheirPixelsAreDropped) {
    eng::Texture* t = quad()->getTexture();
    ASSERT_FALSE(t->isPlaceholder());
    // What the cache will do once it drops decoded pixels after upload.
    const_cast<std::vector<unsigned char>&>(eng::TextureBackend::pixels(*t)).clear();
    std::vector<uint8_t> px = frame();
    expectQuad(px, "first frame");
    expectQuad(frame(), "a later frame");
    renderer_->invalidateStateCache();
    expectQuad(frame(), "after the state cache was invalidated");
}

// Past 16,384 quads the indices start again from a moved vertex pointer: a run that
// crosses that point is drawn whole and in place, and a lone triangle is no quad.
TEST_F(Gles2, DrawsRunsPastWhatSixteenBitIndicesReachAndLoneTriangles) {
    auto vertex = [](float x, float y, Rgba c) { return eng::Vertex{x, y, 0, 0, c.r, c.g, c.b, c.a}; };
    auto square = [&](std::vector<eng::Vertex>* out, float x, float y, float size, Rgba c) {
        for (auto [cx, cy] : {std::pair{x, y}, {x, y + size}, {x + size, y}, {x + size, y + size}})  // tl, bl, tr, br
            out->push_back(vertex(cx, cy, c));
    };
    std::vector<eng::Vertex> corners;
    for (int i = 0; i < 16384; ++i) square(&corners, float(i % 64), float(i / 64), 1, kRed);  // 64 x 256 pixels
    square(&corners, 100, 100, 40, kGreen);  // the first quad past the chunk's end
    const eng::Vertex triangle[3] = {vertex(150, 200, kBlue), vertex(150, 250, kBlue), vertex(190, 200, kBlue)};

    renderer_->beginFrame(eng::Color3B(0, 0, 0));
    renderer_->drawQuads(nullptr, corners.data(), int(corners.size() / 4), eng::Blend::Alpha);
    renderer_->drawTriangles(nullptr, triangle, 3, eng::Blend::Additive);
    renderer_->endFrame();
    EXPECT_EQ(renderer_->callsLastFrame(), 3) << "the crossing run in two draws, the triangle in one";
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer_->readPixels(&w, &h, &px));
    const struct {
        int x, y;
        Rgba want;
    } probes[] = {{0, 0, kRed}, {63, 255, kRed}, {120, 120, kGreen}, {80, 50, {0, 0, 0, 255}},
                  {155, 205, kBlue}, {185, 245, {0, 0, 0, 255}}};
    for (const auto& p : probes)
        EXPECT_TRUE(near(pixelAt(px, w, p.x, p.y), p.want)) << p.x << "," << p.y << " is " << str(pixelAt(px, w, p.x, p.y));
}

// Small images share a page and draw in one call; magnified, each one's edge shows its own
// edge pixels, nothing of the image next to it on the page, also where a sub-rectangle
// ends at its image's edge.
TEST_F(Gles2, ImagesSharingAPageShowNothingOfTheirNeighbours) {
    ASSERT_TRUE(writeSolidPNG(dir_ / "red.png", 8, 8, kRed));
    ASSERT_TRUE(writeSolidPNG(dir_ / "blue.png", 8, 8, kBlue));
    sprite("red.png", 192, 768, 32);    // pixels 16..80 x 32..96
    sprite("blue.png", 576, 768, 32);   // pixels 112..176 x 32..96
    // The top right corner of the green quarter, 8 x 8 of 64 x 64: pixels 80..112 x 176..208.
    sprite("quad.png", 384, 256, 16)->setTextureRect(eng::Rect(56, 0, 8, 8));
    std::vector<uint8_t> px = frame();
    EXPECT_EQ(renderer_->callsLastFrame(), 1);
    const struct {
        int x, y;
        Rgba want;
    } probes[] = {{16, 64, kRed},   {79, 64, kRed},   {48, 32, kRed},    {48, 95, kRed},    {112, 64, kBlue},
                  {175, 64, kBlue}, {144, 32, kBlue}, {144, 95, kBlue},  {111, 192, kGreen}, {96, 176, kGreen},
                  {15, 64, {0, 0, 0, 255}}, {80, 40, {0, 0, 0, 255}}};
    for (const auto& p : probes)
        EXPECT_TRUE(near(pixelAt(px, kW, p.x, p.y), p.want, 2)) << p.x << "," << p.y << " is " << str(pixelAt(px, kW, p.x, p.y));
}

// Decodes end in whatever order the workers finish them: the images must lie where they
// would had they ended in the order they were asked for, or frames differ with the run.
// The workers here are held until the test lets each image's decode end, in orders of its
// choosing.
TEST_F(Gles2, ImagesLieOnAPageWhereverTheOrderTheirDecodesEndIn) {
    const int widths[] = {10, 14, 7, 20};  // each image known by its width
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        int open = -1;  // the width whose decode may end; -1: every one
    };
    auto gate = std::make_shared<Gate>();
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecoder([gate](const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* px) {
        if (!eng::sdl::decodeImage(bytes, w, h, px)) return false;
        std::unique_lock<std::mutex> lock(gate->m);
        gate->cv.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open < 0 || gate->open == *w; });
        return true;
    });
    struct Result {
        std::vector<std::array<int, 3>> places;  // page, x, y of each image
        std::vector<uint8_t> frame;
    };
    int runs = 0;
    auto run = [&](eng::DecodeMode mode, std::vector<int> ends) {
        // A scene of its own, so that the last run's images (which its scene held) are gone.
        eng::Scene* scene = eng::Scene::create();
        layer_ = eng::Layer::create();
        scene->addChild(layer_);
        eng::Director::get().replaceScene(scene);
        eng::Director::get().mainLoop(1.0f / 60);
        cache.purge();
        eng::drainReleasePool();
        EXPECT_EQ(renderer_->uploadedTextures(), 0) << "the pages start empty";
        cache.setDecodeMode(mode, int(std::size(widths)));
        // Files new to the cache: each run makes its textures afresh.
        const std::string prefix = "run" + std::to_string(++runs) + "_";
        for (int w : widths)
            EXPECT_TRUE(writeQuadrantPNG(dir_ / (prefix + std::to_string(w) + ".png"), w, 6 + w % 5, kRed, kGreen, kBlue, kWhite));
        std::vector<eng::Sprite*> sprites;
        for (int w : widths) {
            eng::Sprite* s = eng::Sprite::create(prefix + std::to_string(w) + ".png");
            s->setPosition(100.f + 150.f * float(sprites.size()), 500);
            s->setScale(5.3f);
            layer_->addChild(s);
            sprites.push_back(s);
        }
        for (int w : ends) {
            eng::Texture* t = sprites[size_t(std::find(std::begin(widths), std::end(widths), w) - widths)]->getTexture();
            {
                std::lock_guard<std::mutex> lock(gate->m);
                gate->open = w;
            }
            gate->cv.notify_all();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!eng::TextureBackend::handle(*t) && std::chrono::steady_clock::now() < until) {
                cache.pump(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_TRUE(eng::TextureBackend::handle(*t)) << "the image " << w << " wide was never uploaded";
        }
        Result r;
        for (eng::Sprite* s : sprites) {
            std::array<int, 3> at{-1, -1, -1};
            EXPECT_TRUE(renderer_->pagePlace(s->getTexture(), &at[0], &at[1], &at[2]));
            r.places.push_back(at);
        }
        r.frame = frame();
        return r;
    };
    const Result now = run(eng::DecodeMode::Now, {});
    gate->open = 0;  // from here on, one at a time
    for (const std::vector<int>& ends : {std::vector<int>{10, 14, 7, 20}, {20, 7, 14, 10}, {7, 20, 10, 14}}) {
        const Result workers = run(eng::DecodeMode::Workers, ends);
        std::string order;
        for (int w : ends) order += std::to_string(w) + " ";
        EXPECT_EQ(workers.places, now.places) << "decodes ended in the order " << order;
        EXPECT_TRUE(workers.frame == now.frame) << "decodes ended in the order " << order;
    }
    cache.setDecodeMode(eng::DecodeMode::Now);
    cache.setDecoder(&eng::sdl::decodeImage);
}

// A place chosen for an image whose pixels never come (it went first) is given back, and
// with it the page it was alone on.
TEST_F(Gles2, AnImageLetGoBeforeItsPixelsComeGivesItsPlaceBack) {
    ASSERT_TRUE(writeSolidPNG(dir_ / "gone.png", 30, 30, kRed));
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecodeMode(eng::DecodeMode::Slices);  // decoded only when pumped: never, here
    cache.setNewestScene(nullptr);                 // held by no scene
    eng::Sprite::create("gone.png");
    EXPECT_EQ(renderer_->pageCount(), 1) << "its place is chosen as it is made";
    cache.purge();  // nothing holds it but the sprite, which goes unadded
    eng::drainReleasePool();
    ASSERT_FALSE(cache.contains("gone.png"));
    EXPECT_EQ(renderer_->pageCount(), 0);
    cache.setNewestScene(eng::Director::get().getRunningScene());
    cache.setDecodeMode(eng::DecodeMode::Now);
}

// A decoded image waiting for its upload goes, and gives its place back, as soon as
// nothing uses it: not when a pump, which stops uploading with its time budget, reaches
// it. Otherwise what the cache lets go, and where later images lie, hangs on the load.
TEST_F(Gles2, AnImageWaitingForItsUploadGoesWithItsLastUser) {
    ASSERT_TRUE(writeSolidPNG(dir_ / "waiting.png", 30, 30, kRed));
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecodeMode(eng::DecodeMode::Workers, 1);
    cache.setNewestScene(nullptr);  // held by its sprite alone
    eng::Sprite* s = sprite("waiting.png", 100, 100, 1);
    eng::Texture* t = s->getTexture();
    for (int i = 0; i < 2000 && cache.pendingCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cache.pump(0);  // handed its pixels, no time to upload them
    }
    ASSERT_EQ(cache.pendingCount(), 0);
    EXPECT_FALSE(eng::TextureBackend::handle(*t)) << "not uploaded yet";
    EXPECT_EQ(renderer_->pageCount(), 1);
    s->removeFromParent();
    eng::drainReleasePool();
    cache.setUnusedBudget(0);
    cache.releaseUnused();
    eng::drainReleasePool();
    EXPECT_FALSE(cache.contains("waiting.png")) << "nothing uses it";
    EXPECT_EQ(renderer_->pageCount(), 0) << "its place given back";
    cache.pump(1);  // the queue does not reach for the texture that went
    cache.setUnusedBudget(eng::TextureCache::kUnusedBudget);
    cache.setNewestScene(eng::Director::get().getRunningScene());
    cache.setDecodeMode(eng::DecodeMode::Now);
}

// Places on a page never overlap or leave it, and what is given back comes back: emptied,
// the page takes one rectangle as large as itself again.
TEST(ShelfPacker, PlacesNeverOverlapAndComeBack) {
    struct Placed {
        int x, y, w, h;
    };
    eng::gles2::ShelfPacker packer(256);
    std::vector<Placed> placed;
    std::mt19937 rng(7);
    for (int step = 0; step < 2000; ++step) {
        if (!placed.empty() && rng() % 3 == 0) {
            const size_t i = rng() % placed.size();
            packer.free(placed[i].x, placed[i].y, placed[i].w);
            placed.erase(placed.begin() + long(i));
            continue;
        }
        Placed p{0, 0, int(1 + rng() % 60), int(1 + rng() % 60)};
        if (!packer.place(p.w, p.h, &p.x, &p.y)) continue;
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= 256 && p.y + p.h <= 256) << p.x << "," << p.y;
        for (const Placed& o : placed)
            ASSERT_FALSE(p.x < o.x + o.w && o.x < p.x + p.w && p.y < o.y + o.h && o.y < p.y + p.h)
                << "step " << step << ": " << p.x << "," << p.y << " " << p.w << "x" << p.h << " over " << o.x << ","
                << o.y;
        placed.push_back(p);
    }
    EXPECT_GT(placed.size(), 10u);
    for (const Placed& p : placed) packer.free(p.x, p.y, p.w);
    EXPECT_TRUE(packer.empty());
    int x = -1, y = -1;
    EXPECT_TRUE(packer.place(256, 256, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(packer.place(1, 1, &x, &y)) << "full";
    EXPECT_FALSE(eng::gles2::ShelfPacker(64).place(65, 1, &x, &y));
}

// A run moves up to join an earlier one of its texture and blend only past runs it does
// not meet, so no pixel sees its quads in another order.
TEST(BatchOrder, RunsMoveUpOnlyPastRunsTheyDoNotMeet) {
    using eng::gles2::RunKey;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto run = [](unsigned texture, float x0, float x1, int blend = 0) { return RunKey{texture, blend, x0, 0, x1, 10}; };
    const struct {
        const char* what;
        std::vector<RunKey> runs;
        std::vector<size_t> order;
    } cases[] = {
        {"past a run elsewhere", {run(1, 0, 10), run(2, 20, 30), run(1, 40, 50)}, {0, 2, 1}},
        {"not past a run under it", {run(1, 0, 10), run(2, 20, 30), run(1, 25, 35)}, {0, 1, 2}},
        {"touching is meeting", {run(1, 0, 10), run(2, 20, 30), run(1, 30, 40)}, {0, 1, 2}},
        {"another blend mode stays", {run(1, 0, 10), run(2, 20, 30), run(1, 40, 50, 1)}, {0, 1, 2}},
        {"stopped by the second of two runs passed", {run(1, 0, 10), run(2, 20, 30), run(3, 40, 50), run(1, 45, 55)}, {0, 1, 2, 3}},
        {"both textures gather", {run(1, 0, 10), run(2, 20, 30), run(1, 40, 50), run(2, 60, 70)}, {0, 2, 1, 3}},
        {"a NaN corner stays", {run(1, 0, 10), run(2, 20, 30), run(1, nan, 50)}, {0, 1, 2}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> order{99};
        eng::gles2::batchOrder(c.runs, &order);
        EXPECT_EQ(order, c.order) << c.what;
    }
}

// Runs of one page around an image of its own (too large for a page) gather where they do
// not meet it, and keep their place where they do.
TEST_F(Gles2, RunsOfAPageGatherOnlyWhereNoOtherImageLiesBetween) {
    ASSERT_TRUE(writeSolidPNG(dir_ / "red.png", 8, 8, kRed));
    ASSERT_TRUE(writeSolidPNG(dir_ / "wide.png", 1100, 32, kBlue));  // more than a page takes
    sprite("red.png", 100, 900, 8);              // pixels 17..33 x 17..33
    sprite("wide.png", 384, 512, 0.5f);          // 550 x 16 points: pixels 27..165 x 126..130
    eng::Sprite* last = sprite("red.png", 700, 900, 8);  // 167..183 x 17..33: meets nothing
    std::vector<uint8_t> px = frame();
    EXPECT_EQ(renderer_->callsLastFrame(), 2) << "both reds in one call, then the wide image";
    last->setPosition(384, 512);  // 88..104 x 120..136: over the wide image
    px = frame();
    EXPECT_EQ(renderer_->callsLastFrame(), 3);
    EXPECT_TRUE(near(pixelAt(px, kW, 96, 128), kRed)) << "drawn last, on top: " << str(pixelAt(px, kW, 96, 128));
    EXPECT_TRUE(near(pixelAt(px, kW, 60, 128), kBlue)) << str(pixelAt(px, kW, 60, 128));
    EXPECT_TRUE(near(pixelAt(px, kW, 25, 25), kRed)) << str(pixelAt(px, kW, 25, 25));
}

TEST_F(Gles2, RefusesSurfaceSizesGLCannotDraw) {
    eng::clearLog();
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, -5}, {1 << 20, 10}}) {
        EXPECT_FALSE(renderer_->setOutputSize(w, h)) << w << " x " << h;
        EXPECT_EQ(renderer_->outputWidth(), kW);
        EXPECT_EQ(renderer_->outputHeight(), kH);
    }
    int refused = 0;
    for (const std::string& line : eng::logLines()) refused += line.find("cannot be drawn") != std::string::npos;
    EXPECT_EQ(refused, 4);
    EXPECT_TRUE(renderer_->setOutputSize(96, 128));
    quad();
    eng::Director::get().mainLoop(1.0f / 60);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer_->readPixels(&w, &h, &px));
    EXPECT_EQ(w, 96);
    EXPECT_TRUE(near(pixelAt(px, w, 40, 56), kRed)) << "the picture follows the new size: " << str(pixelAt(px, w, 40, 56));
}

}  // namespace
