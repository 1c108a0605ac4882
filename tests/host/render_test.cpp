// The SDL platform in-process: real pixels from both renderers, input from SDL events,
// and surface resets.
#include <gtest/gtest.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the AddressSanitizer runtime's
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/engine.h"
#include "engine/gles2_renderer.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "host_helpers.h"
#include "sdl/sdl_renderer.h"
#include "texture_backend.h"

using namespace hosttest;

namespace {

// An untextured design-space rectangle drawn with a chosen blend mode.
class QuadNode : public eng::Node {
public:
    static QuadNode* create(eng::Rect r, Rgba c, eng::Blend blend) {
        auto* n = new QuadNode();
        n->init();
        n->rect_ = r;
        n->c_ = c;
        n->blend_ = blend;
        n->autorelease();
        return n;
    }
    void draw(eng::Renderer& renderer, const eng::Affine& toPixels) override {
        const eng::Affine& m = toPixels;
        eng::Vec2 p[4] = {m.apply({rect_.minX(), rect_.minY()}), m.apply({rect_.maxX(), rect_.minY()}),
                          m.apply({rect_.maxX(), rect_.maxY()}), m.apply({rect_.minX(), rect_.maxY()})};
        eng::Vertex v[6];
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = {p[order[i]].x, p[order[i]].y, 0, 0, c_.r, c_.g, c_.b, c_.a};
        renderer.drawTriangles(nullptr, v, 6, blend_);
    }

private:
    eng::Rect rect_;
    Rgba c_{};
    eng::Blend blend_ = eng::Blend::Alpha;
};

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Rgba at(int x, int y) const { return pixelAt(px, w, x, y); }
};

// What draws: SDL's renderer on OpenGL or in software, or the GLES2 renderer on an
// OpenGL ES 2.0 context.
enum class Draw { OpenGL, Software, Gles2 };
const char* nameOf(Draw d) { return d == Draw::OpenGL ? "OpenGL" : d == Draw::Software ? "Software" : "Gles2"; }

eng::sdl::PlatformConfig configFor(Draw d) {
    eng::sdl::PlatformConfig config;
    config.softwareRenderer = d == Draw::Software;
    if (d == Draw::Gles2) config.renderer = eng::sdl::RendererKind::Gles2;
    config.audio = false;
    return config;
}

// The platform headless at a given size, on one of the renderers, with the design space
// of the game.
class PlatformTest : public ::testing::Test {
protected:
    void open(Draw draw, int w = 384, int h = 512) {
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        eng::sdl::PlatformConfig config = configFor(draw);
        config.headless = true;
        config.width = w;
        config.height = h;
        std::string error;
        platform_ = eng::sdl::Platform::open(config, &error);
        ASSERT_TRUE(platform_) << error;
        if (draw != Draw::Software) {
            ASSERT_EQ(platform_->rendererName(), draw == Draw::OpenGL ? "opengl" : "gles2")
                << "headless OpenGL and OpenGL ES (Mesa) should be available";
        }
        eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        eng::assets::setFolder(dir_.path.string());
    }
    void TearDown() override {
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        eng::drainReleasePool();
        platform_.reset();
    }
    // What both renderers offer beyond the engine's interface.
    eng::sdl::SdlRenderer* sdl() const { return dynamic_cast<eng::sdl::SdlRenderer*>(platform_->renderer()); }
    eng::gles2::Gles2Renderer* gles() const {
        return dynamic_cast<eng::gles2::Gles2Renderer*>(platform_->renderer());
    }
    bool drawsOnDemand() const { return sdl() ? sdl()->drawsOnDemand() : gles()->drawsOnDemand(); }
    void setDrawOnDemand(bool on) {
        if (sdl()) sdl()->setDrawOnDemand(on);
        else gles()->setDrawOnDemand(on);
    }
    int callsLastFrame() const { return sdl() ? sdl()->callsLastFrame() : gles()->callsLastFrame(); }
    eng::Layer* runLayer() {
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        eng::Director::get().runWithScene(scene);
        return layer;
    }
    eng::Sprite* sprite(eng::Node* parent, const std::string& file, float x, float y, float scale) {
        eng::Sprite* s = eng::Sprite::create(file);
        s->setPosition(x, y);
        s->setScale(scale);
        parent->addChild(s);
        return s;
    }
    Shot frame() {
        eng::Director::get().mainLoop(1.0f / 60);
        Shot s;
        EXPECT_TRUE(platform_->renderer()->readPixels(&s.w, &s.h, &s.px));
        return s;
    }
    void push(const SDL_Event& e) {
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    // Whole frames: the platform gives the game one input a frame.
    bool frames(int n) {
        bool open = true;
        for (int i = 0; i < n && open; ++i) open = platform_->step();
        return open;
    }
    TempDir dir_;
    std::unique_ptr<eng::sdl::Platform> platform_;
};

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Rgba kGrey{40, 40, 40, 255};

class Renderers : public PlatformTest, public ::testing::WithParamInterface<Draw> {};

// One frame with plain, rotated, semi-transparent, additive and premultiplied content,
// probed in the read-back pixels and in the PNG written from them. The window is half
// the design size, so a design point (x, y) lands on pixel (x / 2, 512 - y / 2).
TEST_P(Renderers, ScreenshotShowsTheSceneWherePlaced) {
    const Draw draw = GetParam();
    open(draw);
    ASSERT_TRUE(writeQuadrantPNG(dir_ / "quad.png", 64, 64, kRed, kGreen, kBlue, kWhite));
    ASSERT_TRUE(writeSolidPNG(dir_ / "grey.png", 8, 8, kGrey));
    ASSERT_TRUE(writeSolidPNG(dir_ / "white.png", 16, 16, kWhite));

    eng::Layer* layer = runLayer();
    eng::Sprite* bg = sprite(layer, "grey.png", 0, 0, 1);
    bg->setAnchorPoint({0, 0});
    bg->setScale(96, 128);
    sprite(layer, "quad.png", 192, 768, 2);                  // design 128..256 x 704..832
    sprite(layer, "quad.png", 576, 768, 2)->setRotation(90);  // clockwise
    sprite(layer, "white.png", 192, 256, 4)->setOpacity(128);
    layer->addChild(QuadNode::create(eng::Rect(544, 224, 64, 64), {100, 0, 0, 255}, eng::Blend::Additive));
    layer->addChild(QuadNode::create(eng::Rect(352, 224, 64, 64), {0, 100, 0, 128}, eng::Blend::Premultiplied));

    Shot s = frame();
    ASSERT_EQ(s.w, 384);
    ASSERT_EQ(s.h, 512);
    const Rgba premultiplied = draw == Draw::Software ? Rgba{20, 70, 20, 255}    // no custom blend: alpha blending
                                        : Rgba{20, 120, 20, 255};  // dst * (1 - a) + src
    struct Probe {
        const char* what;
        int x, y;
        Rgba want;
    } probes[] = {
        {"background", 10, 500, kGrey},
        {"top-left quadrant", 80, 112, kRed},
        {"top-right quadrant", 112, 112, kGreen},
        {"bottom-left quadrant", 80, 144, kBlue},
        {"bottom-right quadrant", 112, 144, kWhite},
        {"rotated: top-left went right", 304, 112, kRed},
        {"rotated: bottom-left went up", 272, 112, kBlue},
        {"rotated: top-right went down", 304, 144, kGreen},
        {"opacity 128 over grey", 96, 384, {148, 148, 148, 255}},
        {"additive red", 288, 384, {140, 40, 40, 255}},
        {"premultiplied green", 192, 384, premultiplied},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(s.at(p.x, p.y), p.want)) << p.what << " at " << p.x << "," << p.y << ": got "
                                                  << str(s.at(p.x, p.y)) << ", want " << str(p.want);

    // Headless frames are drawn when read; drawn at once they give the same pixels.
    ASSERT_TRUE(drawsOnDemand());
    setDrawOnDemand(false);
    Shot now = frame();
    setDrawOnDemand(true);
    EXPECT_TRUE(now.px == s.px) << "drawing on demand changed the picture";

    // The PNG holds the same frame, in RGBA order, opaque.
    std::string png = dir_ / "shot.png";
    ASSERT_TRUE(eng::sdl::writeScreenshot(*platform_->renderer(), png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 384);
    ASSERT_EQ(rgba->h, 512);
    std::vector<uint8_t> file(size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&file[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    for (const Probe& p : probes) {
        Rgba got = pixelAt(file, 384, p.x, p.y);
        EXPECT_TRUE(near(got, p.want)) << "PNG: " << p.what << ": got " << str(got);
        EXPECT_EQ(got.a, 255) << p.what;
    }
}

// Batching merges only consecutive triangles of one texture: a sprite of another texture
// drawn in between must stay between.
TEST_P(Renderers, BatchingKeepsDrawingOrder) {
    open(GetParam());
    ASSERT_TRUE(writeSolidPNG(dir_ / "red.png", 16, 16, kRed));
    ASSERT_TRUE(writeSolidPNG(dir_ / "blue.png", 16, 16, kBlue));
    eng::Layer* layer = runLayer();
    sprite(layer, "red.png", 200, 500, 4);   // 168..232
    sprite(layer, "blue.png", 220, 500, 4);  // 188..252, over the first
    sprite(layer, "red.png", 240, 500, 4);   // 208..272, over both
    for (int i = 0; i < 50; ++i) sprite(layer, "blue.png", 600, 100, 1);
    Shot s = frame();
    const struct {
        int x;  // pixel column; design x is twice it
        Rgba want;
    } probes[] = {{90, kRed}, {100, kBlue}, {110, kRed}, {130, kRed}};
    for (const auto& p : probes)
        EXPECT_TRUE(near(s.at(p.x, 262), p.want)) << "design x " << 2 * p.x << ": " << str(s.at(p.x, 262));
    if (GetParam() == Draw::Gles2) EXPECT_EQ(callsLastFrame(), 1) << "both images on one page: one call, in order";
    else EXPECT_EQ(callsLastFrame(), 4) << "red, blue, red, then the 50 blue sprites as one call";
}

// Window-sized and larger images: SDL's software rasteriser reads past the texture of a
// triangle that covers much of the screen, so the renderer must cut those up.
TEST_P(Renderers, WindowSizedImagesDrawWhole) {
    open(GetParam(), 768, 1024);
    ASSERT_TRUE(writeQuadrantPNG(dir_ / "full.png", 768, 1024, kRed, kGreen, kBlue, kWhite));
    eng::Layer* layer = runLayer();
    sprite(layer, "full.png", 384, 512, 1);
    Shot s = frame();
    const struct {
        int x, y;
        Rgba want;
    } probes[] = {{5, 5, kRed}, {762, 5, kGreen}, {5, 1018, kBlue}, {762, 1018, kWhite}, {380, 508, kRed}, {388, 516, kWhite}};
    for (const auto& p : probes)
        EXPECT_TRUE(near(s.at(p.x, p.y), p.want)) << p.x << "," << p.y << ": " << str(s.at(p.x, p.y));
    // Three times the window, turned a little: most of it off the screen.
    layer->removeAllChildren();
    eng::Sprite* big = sprite(layer, "full.png", 384, 512, 3);
    big->setRotation(10);
    s = frame();
    EXPECT_TRUE(near(s.at(200, 700), kBlue)) << str(s.at(200, 700));
    EXPECT_TRUE(near(s.at(560, 300), kGreen)) << str(s.at(560, 300));
}

INSTANTIATE_TEST_SUITE_P(Headless, Renderers, ::testing::Values(Draw::OpenGL, Draw::Software, Draw::Gles2),
                         [](const auto& info) { return nameOf(info.param); });

// SDL renderer's own resets: a lost device or lost render targets. Every texture comes
// back, the GPU reload path runs once and the come-to-foreground notification is posted.
// (The GLES2 renderer's lost context has its own test, on contexts of its own.)
class SdlRenderers : public PlatformTest, public ::testing::WithParamInterface<Draw> {};

TEST_P(SdlRenderers, SurfaceResetsReloadEverything) {
    open(GetParam());
    ASSERT_TRUE(writeQuadrantPNG(dir_ / "quad.png", 64, 64, kRed, kGreen, kBlue, kWhite));
    eng::Layer* layer = runLayer();
    sprite(layer, "quad.png", 192, 768, 2);
    frame();
    int posted = 0;
    int observer = eng::notifications::addObserver(eng::notifications::kComeToForeground, [&] { ++posted; });
    for (Uint32 type : {Uint32(SDL_RENDER_TARGETS_RESET), Uint32(SDL_RENDER_DEVICE_RESET)}) {
        int reloads = eng::gpu::reloadCount(), before = posted;
        SDL_Event e{};
        e.type = type;
        push(e);
        platform_->pollEvents();
        EXPECT_EQ(eng::gpu::reloadCount(), reloads + 1) << "event " << type;
        EXPECT_EQ(posted, before + 1) << "event " << type;
        Shot s = frame();
        EXPECT_TRUE(near(s.at(80, 112), kRed)) << "event " << type << ": " << str(s.at(80, 112));
        EXPECT_TRUE(near(s.at(112, 144), kWhite)) << "event " << type << ": " << str(s.at(112, 144));
    }
    eng::notifications::removeObserver(observer);
}

// An image's decoded pixels are held once, by the renderer: the texture lets its own copy
// go after the upload, and a surface loss decodes the asset again; an asset gone by then
// shows the checker at the image's size, logged once.
TEST_P(SdlRenderers, DecodedPixelsLeaveOnceUploadedAndComeBackFromTheAsset) {
    open(GetParam());
    ASSERT_TRUE(writeQuadrantPNG(dir_ / "quad.png", 64, 64, kRed, kGreen, kBlue, kWhite));
    const std::string gone = std::string("gone_") + nameOf(GetParam()) + ".png";  // each file logs once a process
    ASSERT_TRUE(writeQuadrantPNG(dir_ / gone, 64, 64, kRed, kGreen, kBlue, kWhite));
    eng::Layer* layer = runLayer();
    eng::Sprite* kept = sprite(layer, "quad.png", 192, 768, 2);
    eng::Sprite* lost = sprite(layer, gone, 576, 768, 2);
    frame();
    for (eng::Sprite* s : {kept, lost})
        EXPECT_EQ(eng::TextureBackend::pixelBytesHeld(*s->getTexture()), 0u) << s->getFile() << " keeps its pixels";
    std::filesystem::remove(dir_ / gone);
    eng::clearLog();
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    for (int i = 0; i < 2; ++i) {
        push(e);
        platform_->pollEvents();
        Shot s = frame();
        EXPECT_TRUE(near(s.at(80, 112), kRed)) << "decoded again: " << str(s.at(80, 112));
        EXPECT_TRUE(near(s.at(272, 112), {255, 0, 255, 255})) << "the checker: " << str(s.at(272, 112));
    }
    EXPECT_EQ(lost->getContentSize(), eng::Size(64, 64));
    int lines = 0;
    for (const std::string& l : eng::logLines()) lines += l.find("cannot decode '" + gone + "' again") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(Headless, SdlRenderers, ::testing::Values(Draw::OpenGL, Draw::Software),
                         [](const auto& info) { return nameOf(info.param); });

// Bytes the process holds on its heap now (the GL driver's textures and command lists
// live there): what was freed and given back does not count, so the figure is flat when
// nothing is kept.
size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// Headless OpenGL with every frame drawn, through many surface losses: every texture is
// uploaded again each time, and the copies freed are given back, not kept by the driver
// until a present that never comes.
class GpuMemory : public PlatformTest, public ::testing::WithParamInterface<Draw> {};

TEST_P(GpuMemory, StaysFlatOverSurfaceLosses) {
    open(GetParam());
    setDrawOnDemand(false);
    eng::Layer* layer = runLayer();
    for (int i = 0; i < 4; ++i) {
        std::string name = "big" + std::to_string(i) + ".png";
        ASSERT_TRUE(writeSolidPNG(dir_ / name, 256, 256, {Uint8(60 * i), 100, 200, 255}));
        sprite(layer, name, 100 + 150 * i, 500, 1);
    }
    auto cycles = [&](int n) {
        for (int i = 0; i < n; ++i) {
            eng::gpu::invalidateStateCache();
            eng::gpu::reloadDefaultShaders();
            eng::gpu::initDrawPrimitives();
            for (int f = 0; f < 3; ++f) eng::Director::get().mainLoop(1.0f / 60);
        }
    };
    cycles(10);
    const size_t before = liveHeapBytes();
    const int kCycles = 60;  // each uploads 1 MiB of textures again
    cycles(kCycles);
    const size_t after = liveHeapBytes();
    const double grownMiB = (double(after) - double(before)) / (1 << 20);
    EXPECT_LT(grownMiB, 4) << nameOf(GetParam()) << ": heap " << before / 1024 << " KiB before, " << after / 1024 << " KiB after "
                           << kCycles << " surface losses";
}

INSTANTIATE_TEST_SUITE_P(Headless, GpuMemory, ::testing::Values(Draw::OpenGL, Draw::Gles2),
                         [](const auto& info) { return nameOf(info.param); });


// Records what the director dispatches, in design points and in a child's space.
class TouchLayer : public eng::Layer {
public:
    static TouchLayer* create() {
        auto* l = new TouchLayer();
        l->init();
        l->setTouchEnabled(true);
        l->setBackKeyEnabled(true);
        l->autorelease();
        return l;
    }
    struct Seen {
        char phase;
        eng::Vec2 design;
        eng::Vec2 local;
    };
    std::vector<Seen> seen;
    int backKeys = 0;
    eng::Node* probe = nullptr;
    void onTouchesBegan(const eng::TouchSet& t) override { note('b', t); }
    void onTouchesMoved(const eng::TouchSet& t) override { note('m', t); }
    void onTouchesEnded(const eng::TouchSet& t) override { note('e', t); }
    void onTouchesCancelled(const eng::TouchSet& t) override { note('c', t); }
    void onBackKey() override { ++backKeys; }

private:
    void note(char phase, const eng::TouchSet& t) {
        eng::Vec2 p = eng::Director::get().convertToGL(t[0].getLocationInView());
        eng::Vec2 local = probe->convertToNodeSpace(p).value_or(eng::Vec2(-1, -1));
        seen.push_back({phase, p, local});
    }
};

// A button event, or a motion (with the left button held unless `button` is 0).
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = button ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

struct WindowCase {
    int w, h;
};
class TouchConversion : public PlatformTest, public ::testing::WithParamInterface<WindowCase> {};

// Window pixels through the exact-fit stretch (x and y scaled independently) into design
// points and on into a scaled child's space. The left button is the one finger.
TEST_P(TouchConversion, MouseBecomesOneFingerInDesignAndNodeSpace) {
    const WindowCase wc = GetParam();
    open(Draw::Software, wc.w, wc.h);
    eng::Scene* scene = eng::Scene::create();
    TouchLayer* layer = TouchLayer::create();
    scene->addChild(layer);
    eng::Node* probe = eng::Node::create();
    probe->setPosition(100, 700);
    probe->setScale(2);
    layer->addChild(probe);
    layer->probe = probe;
    eng::Director::get().runWithScene(scene);
    eng::Director::get().mainLoop(1.0f / 60);

    const float sx = float(wc.w) / 768, sy = float(wc.h) / 1024;
    auto px = [&](float x, float y) { return std::pair<int, int>(int(std::lround(x * sx)), int(std::lround((1024 - y) * sy))); };
    auto [bx, by] = px(192, 768);
    auto [mx, my] = px(300, 512);
    auto [ex, ey] = px(384, 256);
    push(mouse(SDL_MOUSEMOTION, 5, 5, 0));                       // no button: no touch
    push(mouse(SDL_MOUSEBUTTONDOWN, bx, by));
    push(mouse(SDL_MOUSEBUTTONDOWN, mx, my, SDL_BUTTON_RIGHT));  // other buttons are not fingers
    push(mouse(SDL_MOUSEMOTION, mx - 40, my));
    push(mouse(SDL_MOUSEMOTION, mx, my));                        // moves in a row: the latest
    push(mouse(SDL_MOUSEBUTTONUP, ex, ey));
    push(mouse(SDL_MOUSEMOTION, 7, 7, 0));                       // released: nothing
    frames(6);

    ASSERT_EQ(layer->seen.size(), 3u);
    const char phases[] = {'b', 'm', 'e'};
    const eng::Vec2 design[] = {{192, 768}, {300, 512}, {384, 256}};
    const float tol = 0.6f / std::min(sx, sy);  // half a pixel, in points
    for (size_t i = 0; i < 3; ++i) {
        const auto& s = layer->seen[i];
        EXPECT_EQ(s.phase, phases[i]);
        EXPECT_NEAR(s.design.x, design[i].x, tol) << "event " << i;
        EXPECT_NEAR(s.design.y, design[i].y, tol) << "event " << i;
        EXPECT_NEAR(s.local.x, (design[i].x - 100) / 2, tol) << "event " << i;
        EXPECT_NEAR(s.local.y, (design[i].y - 700) / 2, tol) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stretch, TouchConversion,
                         ::testing::Values(WindowCase{384, 512}, WindowCase{384, 256}, WindowCase{1000, 700}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

class CountingApp : public eng::Application {
public:
    int launched = 0, background = 0, foreground = 0;
    bool didFinishLaunching() override { return ++launched > 0; }
    void didEnterBackground() override { ++background; }
    void willEnterForeground() override { ++foreground; }
};

// Escape, Backspace and the Android back key are the back key (repeats are not); losing
// focus or minimising is one trip to the background, which first ends a touch in progress
// where the finger was. One input reaches the game each frame, in order.
TEST_F(PlatformTest, KeysAndFocusReachTheGame) {
    open(Draw::Software);
    CountingApp app;
    eng::Scene* scene = eng::Scene::create();
    TouchLayer* layer = TouchLayer::create();
    layer->probe = layer;
    scene->addChild(layer);
    eng::Director::get().runWithScene(scene);
    eng::Director::get().mainLoop(1.0f / 60);

    auto key = [&](SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        push(e);
    };
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    };
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, true);
    key(SDLK_BACKSPACE);
    key(SDLK_AC_BACK);
    key(SDLK_a);
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);  // already in the background
    frames(1);
    EXPECT_EQ(layer->backKeys, 1) << "one input a frame";
    frames(2);
    EXPECT_EQ(layer->backKeys, 3);
    frames(1);
    ASSERT_EQ(layer->seen.size(), 1u);
    EXPECT_EQ(layer->seen[0].phase, 'b');
    EXPECT_EQ(app.background, 0);
    frames(1);
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[1].phase, 'e') << "the touch ends before the game leaves";
    EXPECT_EQ(layer->seen[1].design, layer->seen[0].design);
    EXPECT_EQ(app.background, 0);
    frames(3);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 0);
    EXPECT_TRUE(platform_->inBackground());

    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(mouse(SDL_MOUSEBUTTONUP, 100, 100));  // its touch has ended already
    frames(4);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->backKeys, 3);
}

// A page hidden runs no frames: the host gives the hooks at once, a touch in progress
// ends first, and the window's own focus events of the same trip are no news.
TEST_F(PlatformTest, TheHostsBackgroundRunsTheHookAtOnce) {
    open(Draw::Software);
    CountingApp app;
    eng::Scene* scene = eng::Scene::create();
    TouchLayer* layer = TouchLayer::create();
    layer->probe = layer;
    scene->addChild(layer);
    eng::Director::get().runWithScene(scene);
    eng::Director::get().mainLoop(1.0f / 60);
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    frames(1);
    ASSERT_EQ(layer->seen.size(), 1u);

    platform_->setBackground(true);
    EXPECT_EQ(app.background, 1) << "no frame was needed";
    EXPECT_TRUE(platform_->inBackground());
    platform_->setBackground(true);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(lost);
    frames(2);
    EXPECT_EQ(app.background, 1);
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[1].phase, 'e') << "the touch ended where it was";

    platform_->setBackground(false);
    EXPECT_EQ(app.foreground, 1);
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(gained);
    frames(2);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_FALSE(platform_->inBackground());
}

// A real window, on SDL's offscreen driver: the window's own letterbox, keys and resizes.
class WindowTest : public PlatformTest {
protected:
    void openWindow(int w, int h, Draw draw, eng::sdl::FrameTimer timer = {}, bool fixedStep = false) {
        platform_.reset();
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        setenv("MIVOLUNE_OFFSCREEN_WINDOW", "1", 1);
        eng::sdl::PlatformConfig config = configFor(draw);
        config.width = w;
        config.height = h;
        config.timer = std::move(timer);
        config.fixedStep = fixedStep;
        std::string error;
        platform_ = eng::sdl::Platform::open(config, &error);
        unsetenv("MIVOLUNE_OFFSCREEN_WINDOW");
        ASSERT_TRUE(platform_) << error;
        ASSERT_FALSE(platform_->isHeadless());
        eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        eng::assets::setFolder(dir_.path.string());
    }
    SDL_Window* window() const {
        if (!platform_->nativeRenderer()) return SDL_GL_GetCurrentWindow();  // the GLES2 renderer's
        return SDL_RenderGetWindow(static_cast<SDL_Renderer*>(platform_->nativeRenderer()));
    }
    // A design-filling red picture with a blue quad beyond its left edge, and a layer that
    // notes every touch.
    TouchLayer* redPicture() {
        eng::Scene* scene = eng::Scene::create();
        TouchLayer* layer = TouchLayer::create();
        layer->probe = layer;
        scene->addChild(layer);
        layer->addChild(QuadNode::create(eng::Rect(0, 0, 768, 1024), kRed, eng::Blend::Alpha));
        layer->addChild(QuadNode::create(eng::Rect(-300, 0, 300, 1024), kBlue, eng::Blend::Alpha));
        eng::Director::get().runWithScene(scene);
        return layer;
    }
};

class Letterbox : public WindowTest, public ::testing::WithParamInterface<Draw> {};

// A 1000 x 600 window shows the 3:4 picture 450 x 600 in the middle, with black bars that
// nothing is drawn into; resized to 600 x 1000 the bars go above and below. The game
// keeps seeing 768 x 1024, and touches map through the picture: a press in a bar is none,
// a drag leaving the picture ends where it last was inside.
TEST_P(Letterbox, KeepsThePictureUndistortedWithBarsAndMapsTouchesThroughThem) {
    openWindow(1000, 600, GetParam());
    TouchLayer* layer = redPicture();
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(eng::Director::get().getWinSize(), eng::Size(768, 1024));
    const eng::Rect pic = eng::Director::get().pictureRect(eng::Director::get().getFrameSize());
    EXPECT_EQ(pic.origin, eng::Vec2(275, 0));
    EXPECT_EQ(pic.size, eng::Size(450, 600));

    Shot s = frame();
    ASSERT_EQ(s.w, 1000);
    ASSERT_EQ(s.h, 600);
    struct Probe {
        int x, y;
        Rgba want;
    } probes[] = {{10, 300, {0, 0, 0, 255}},  {270, 300, {0, 0, 0, 255}}, {280, 5, kRed},
                  {500, 300, kRed},           {720, 595, kRed},           {730, 300, {0, 0, 0, 255}},
                  {990, 10, {0, 0, 0, 255}}};
    for (const Probe& p : probes) EXPECT_TRUE(near(s.at(p.x, p.y), p.want)) << p.x << ", " << p.y << ": " << str(s.at(p.x, p.y));

    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 300));  // in the left bar
    push(mouse(SDL_MOUSEBUTTONUP, 100, 300));
    push(mouse(SDL_MOUSEBUTTONDOWN, 500, 300));  // the picture's centre
    push(mouse(SDL_MOUSEMOTION, 950, 300));      // out into the right bar
    push(mouse(SDL_MOUSEBUTTONUP, 950, 300));
    frames(6);
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[0].phase, 'b');
    EXPECT_EQ(layer->seen[0].design, eng::Vec2(384, 512));
    EXPECT_EQ(layer->seen[1].phase, 'e');
    EXPECT_EQ(layer->seen[1].design, eng::Vec2(384, 512));

    SDL_SetWindowSize(window(), 600, 1000);
    frames(2);
    EXPECT_EQ(eng::Director::get().getFrameSize(), eng::Size(600, 1000));
    s = frame();
    ASSERT_EQ(s.w, 600);
    ASSERT_EQ(s.h, 1000);
    // The offscreen driver's ES surface keeps the size it was made with, so the GLES2
    // renderer's resized frame has nowhere to be drawn here (a real window's surface
    // follows the window); SDL's renderer draws into a texture of its own.
    if (GetParam() != Draw::Gles2) {
        for (const Probe& p : {Probe{300, 50, {0, 0, 0, 255}}, Probe{300, 105, kRed}, Probe{5, 500, kRed},
                               Probe{300, 895, kRed}, Probe{300, 950, {0, 0, 0, 255}}})
            EXPECT_TRUE(near(s.at(p.x, p.y), p.want)) << p.x << ", " << p.y << ": " << str(s.at(p.x, p.y));
    }
    push(mouse(SDL_MOUSEBUTTONDOWN, 150, 700));  // a quarter across, 600 pixels below the picture's top
    frames(1);
    ASSERT_EQ(layer->seen.size(), 3u);
    EXPECT_EQ(layer->seen[2].design, eng::Vec2(192, 256));
}

INSTANTIATE_TEST_SUITE_P(Window, Letterbox, ::testing::Values(Draw::OpenGL, Draw::Software, Draw::Gles2),
                         [](const auto& info) { return nameOf(info.param); });

// F11 and Alt+Enter toggle full screen, Ctrl+Q quits; Escape stays the back key and none
// of the host's keys reaches the game.
TEST_F(WindowTest, DesktopKeys) {
    openWindow(300, 400, Draw::Software);
    TouchLayer* layer = redPicture();
    auto key = [&](SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        push(e);
        return frames(1);
    };
    ASSERT_FALSE(platform_->isFullscreen());
    EXPECT_TRUE(key(SDLK_F11));
    EXPECT_TRUE(platform_->isFullscreen());
    EXPECT_TRUE(key(SDLK_F11));
    EXPECT_FALSE(platform_->isFullscreen());
    EXPECT_TRUE(key(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(platform_->isFullscreen());
    EXPECT_TRUE(key(SDLK_RETURN));  // Enter alone is nothing
    EXPECT_TRUE(platform_->isFullscreen());
    EXPECT_TRUE(key(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(platform_->isFullscreen());
    EXPECT_TRUE(key(SDLK_q));  // q alone is nothing
    EXPECT_TRUE(key(SDLK_ESCAPE));
    EXPECT_EQ(layer->backKeys, 1);
    EXPECT_FALSE(key(SDLK_q, KMOD_LCTRL)) << "Ctrl+Q ends the run";
    EXPECT_EQ(layer->backKeys, 1);
    EXPECT_TRUE(layer->seen.empty());
}

// A fake clock for a window: the platform's waits move it on, and so does drawing a frame,
// which takes `work` seconds (a slow machine, or a present waiting for the display).
struct FakeClock {
    double t = 1000, work = 0;
    eng::sdl::FrameTimer timer() {
        return {[this] { return t; }, [this](double until) { t = std::max(t, until); }};
    }
};

class BusyNode : public eng::Node {
public:
    static BusyNode* create(FakeClock* clock) {
        auto* n = new BusyNode();
        n->init();
        n->clock_ = clock;
        n->autorelease();
        return n;
    }
    void draw(eng::Renderer&, const eng::Affine&) override { clock_->t += clock_->work; }

private:
    FakeClock* clock_ = nullptr;
};

// A window's game time follows real time whether the machine manages 30 frames a second
// or the display asks for 144: each frame advances by the time since the previous one
// began, never a fixed 1/60 s. Faster than 60 Hz without vsync, frames are held to 60.
// A stall counts as half a second; headless, every frame is 1/60 s whatever the clock says.
TEST_F(WindowTest, GameTimeFollowsRealTimeAtEveryFrameRate) {
    for (double hz : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        FakeClock clock;
        openWindow(300, 400, Draw::Software, clock.timer());
        ASSERT_TRUE(platform_->realTime());
        redPicture()->addChild(BusyNode::create(&clock));
        eng::Director& d = eng::Director::get();
        clock.work = 1 / hz;
        ASSERT_TRUE(frames(1));  // the first frame has no previous one: a nominal 1/60 s
        EXPECT_FLOAT_EQ(float(d.getTime()), 1.0f / 60);
        const double game0 = d.getTime(), real0 = clock.t;
        const long frames0 = d.getFrameCount();
        double shortest = 1, longest = 0;
        while (clock.t - real0 < 3) {
            const double before = d.getTime();
            ASSERT_TRUE(frames(1));
            shortest = std::min(shortest, d.getTime() - before);
            longest = std::max(longest, d.getTime() - before);
        }
        // Each step is the whole previous frame: its drawing and any wait after it.
        const double period = std::max(1 / hz, platform_->vsync() ? 1.0 / 300 : 1.0 / 60);
        EXPECT_NEAR(d.getTime() - game0, clock.t - real0, 1e-4);
        EXPECT_NEAR(shortest, period, 1e-6);
        EXPECT_NEAR(longest, period, 1e-6);
        EXPECT_NEAR(double(d.getFrameCount() - frames0), 3 / period, 1.0);

        clock.t += 7;  // the process was stopped
        const double before = d.getTime();
        ASSERT_TRUE(frames(1));
        EXPECT_FLOAT_EQ(float(d.getTime() - before), 0.5f);
    }

    // A recording's window and a headless run keep exact 1/60 s steps.
    FakeClock clock;
    openWindow(300, 400, Draw::Software, clock.timer(), /*fixedStep=*/true);
    EXPECT_FALSE(platform_->realTime());
    redPicture()->addChild(BusyNode::create(&clock));
    clock.work = 1.0 / 30;
    ASSERT_TRUE(frames(30));
    EXPECT_NEAR(eng::Director::get().getTime(), 30.0 / 60, 1e-6);
    platform_.reset();
    open(Draw::Software);
    EXPECT_FALSE(platform_->realTime());
    ASSERT_TRUE(frames(30));
    EXPECT_NEAR(eng::Director::get().getTime(), 30.0 / 60, 1e-6);
}

// Headless, a message box is a log line and nothing waits for a click.
TEST_F(PlatformTest, HeadlessMessageBoxIsALogLine) {
    open(Draw::Software);
    size_t before = eng::logLines().size();
    eng::messageBox("Video ready", "AdColony");
    ASSERT_EQ(eng::logLines().size(), before + 1);
    EXPECT_NE(eng::logLines().back().find("AdColony: Video ready"), std::string::npos) << eng::logLines().back();
}

// With no usable video driver at all, headless still draws, on the software renderer.
TEST_F(PlatformTest, HeadlessFallsBackToSoftwareWithoutVideo) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    eng::sdl::PlatformConfig config;
    config.headless = true;
    config.audio = false;
    config.width = 96;
    config.height = 128;
    std::string error;
    platform_ = eng::sdl::Platform::open(config, &error);
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(platform_) << error;
    EXPECT_EQ(platform_->rendererName(), "software");
    eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    eng::assets::setFolder(dir_.path.string());
    ASSERT_TRUE(writeSolidPNG(dir_ / "blue.png", 8, 8, kBlue));
    sprite(runLayer(), "blue.png", 384, 512, 200);
    Shot shot = frame();
    ASSERT_EQ(shot.w, 96);
    EXPECT_TRUE(near(shot.at(48, 64), kBlue)) << str(shot.at(48, 64));
}

// A PNG of RGBA pixels, each row with `filter`, its image data in stored (uncompressed)
// deflate blocks: written here without libpng or zlib, so the decoder is checked against
// the format, not against itself.
std::vector<unsigned char> pngWithFilter(const std::vector<unsigned char>& rgba, uint32_t w, uint32_t h, int filter,
                                         uint8_t interlace = 0) {
    auto crc32 = [](const unsigned char* p, size_t n) {
        uint32_t c = 0xffffffffu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    auto be32 = [](std::vector<unsigned char>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    };
    auto chunk = [&](std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
        be32(out, uint32_t(data.size()));
        const size_t at = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        be32(out, crc32(out.data() + at, data.size() + 4));
    };
    const size_t stride = size_t(w) * 4;
    std::vector<unsigned char> raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(uint8_t(filter));
        const unsigned char* row = rgba.data() + y * stride;
        const unsigned char* up = y ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            raw.push_back(uint8_t(row[i] - (filter <= 4 ? predicted[filter] : 0)));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n)), z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n)), z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (n == 0) break;
    }
    uint32_t s1 = 1, s2 = 0;
    for (unsigned char v : raw) s1 = (s1 + v) % 65521, s2 = (s2 + s1) % 65521;
    be32(z, s2 << 16 | s1);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, ihdr;
    be32(ihdr, w), be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, interlace});
    chunk(png, "IHDR", ihdr);
    // The image data split over two chunks, as libpng writes it.
    const size_t half = z.size() / 2;
    chunk(png, "IDAT", {z.begin(), z.begin() + long(half)});
    chunk(png, "IDAT", {z.begin() + long(half), z.end()});
    chunk(png, "IEND", {});
    return png;
}

// The game's own PNGs are inflated in one call: every row filter comes out as the format
// says, and anything irregular is left to libpng, which fails a broken file as before.
TEST(ImageDecoder, TheAssetBuildsPngsDecodeWholeToTheSamePixels) {
    const uint32_t w = 37, h = 23;
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(eng::randomU32() >> 24);
    for (int filter = 0; filter <= 4; ++filter) {
        const std::vector<unsigned char> png = pngWithFilter(pixels, w, h, filter);
        int dw = 0, dh = 0;
        std::vector<unsigned char> px;
        ASSERT_TRUE(eng::sdl::decodePngWhole(png, &dw, &dh, &px)) << "filter " << filter;
        EXPECT_EQ(dw, int(w));
        EXPECT_EQ(dh, int(h));
        EXPECT_TRUE(px == pixels) << "filter " << filter;
        px.clear();
        ASSERT_TRUE(eng::sdl::decodeImage(png, &dw, &dh, &px)) << "filter " << filter;
        EXPECT_TRUE(px == pixels) << "filter " << filter << " through decodeImage";
    }
    // What libpng writes (its own choice of filters) decodes to what SDL_image reads.
    TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), int(w), int(h), 32, int(w) * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, (dir / "libpng.png").c_str()), 0);
    SDL_FreeSurface(s);
    const std::string written = readFile(dir / "libpng.png");
    int dw = 0, dh = 0;
    std::vector<unsigned char> px;
    ASSERT_TRUE(eng::sdl::decodePngWhole({written.begin(), written.end()}, &dw, &dh, &px));
    EXPECT_TRUE(px == pixels) << "a PNG libpng wrote";

    const std::vector<unsigned char> good = pngWithFilter(pixels, w, h, 4);
    const size_t firstData = 8 + 25 + 8;  // the first image data byte
    struct Case {
        std::vector<unsigned char> bytes;
        int decodes;  // by decodeImage, through libpng (-1: libpng's to judge)
        const char* what;
    } cases[] = {
        {pngWithFilter(pixels, w, h, 0, 1), -1, "interlaced"},
        {pngWithFilter(pixels, w, h, 5), 0, "an unknown row filter, its checksums right"},
        {[&] { auto b = good; b[firstData + 40] ^= 1; return b; }(), 0, "image data with a wrong CRC"},
        {[&] { auto b = good; b[8 + 8 + 9] = 2; return b; }(), 0, "RGB, not RGBA, with a wrong CRC"},
        {{good.begin(), good.begin() + long(good.size() / 2)}, 0, "truncated"},
    };
    for (const Case& c : cases) {
        px.clear();
        EXPECT_FALSE(eng::sdl::decodePngWhole(c.bytes, &dw, &dh, &px)) << c.what;
        px.clear();
        if (c.decodes >= 0) {
            EXPECT_EQ(eng::sdl::decodeImage(c.bytes, &dw, &dh, &px), c.decodes == 1) << c.what;
        }
    }
}

// The decoder reads the bytes of a PNG or a JPEG (the game ships a JPEG) into RGBA.
TEST(ImageDecoder, ReadsPngAndJpeg) {
    const auto bytesOf = [](const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); };
    TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 60, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "a.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, (dir / "a.jpeg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    for (const char* name : {"a.png", "a.jpeg"}) {
        int w = 0, h = 0;
        std::vector<unsigned char> px;
        ASSERT_TRUE(eng::sdl::decodeImage(bytesOf(readFile(dir / name)), &w, &h, &px)) << name;
        EXPECT_EQ(w, 20) << name;
        EXPECT_EQ(h, 10) << name;
        ASSERT_EQ(px.size(), size_t(20 * 10 * 4)) << name;
        Rgba c = pixelAt(px, w, 10, 5);
        EXPECT_TRUE(near(c, {200, 30, 60, 255}, 8)) << name << ": " << str(c);
        EXPECT_EQ(c.a, 255) << name;
    }
    int w, h;
    std::vector<unsigned char> px;
    EXPECT_FALSE(eng::sdl::decodeImage({}, &w, &h, &px));
    EXPECT_FALSE(eng::sdl::decodeImage(bytesOf("not an image"), &w, &h, &px));
    EXPECT_FALSE(eng::sdl::decodeImage(bytesOf(readFile(dir / "a.png").substr(0, 40)), &w, &h, &px))
        << "a truncated PNG";
    // Only the two formats the game ships: a BMP is refused, though SDL_image could read it.
    s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SaveBMP(s, (dir / "a.bmp").c_str()), 0);
    SDL_FreeSurface(s);
    EXPECT_FALSE(eng::sdl::decodeImage(bytesOf(readFile(dir / "a.bmp")), &w, &h, &px));
}

}  // namespace
