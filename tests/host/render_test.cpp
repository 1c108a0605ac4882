// The SDL platform in-process: real pixels from both renderers, input from SDL events,
// and surface resets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "host_helpers.h"
#include "sdl/sdl_renderer.h"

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
    void draw(eng::Renderer& renderer, const eng::Affine& world) override {
        eng::Affine m = world.then(renderer.viewTransform());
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

// The platform headless at a given size, on OpenGL or the software renderer, with the
// design space of the game.
class PlatformTest : public ::testing::Test {
protected:
    void open(bool software, int w = 384, int h = 512) {
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        eng::sdl::PlatformConfig config;
        config.headless = true;
        config.softwareRenderer = software;
        config.audio = false;
        config.width = w;
        config.height = h;
        std::string error;
        platform_ = eng::sdl::Platform::open(config, &error);
        ASSERT_TRUE(platform_) << error;
        if (!software) {
            ASSERT_EQ(platform_->rendererName(), "opengl") << "headless OpenGL (Mesa) should be available";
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
    TempDir dir_;
    std::unique_ptr<eng::sdl::Platform> platform_;
};

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Rgba kGrey{40, 40, 40, 255};

class Renderers : public PlatformTest, public ::testing::WithParamInterface<bool> {};

// One frame with plain, rotated, semi-transparent, additive and premultiplied content,
// probed in the read-back pixels and in the PNG written from them. The window is half
// the design size, so a design point (x, y) lands on pixel (x / 2, 512 - y / 2).
TEST_P(Renderers, ScreenshotShowsTheSceneWherePlaced) {
    const bool software = GetParam();
    open(software);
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
    const Rgba premultiplied = software ? Rgba{20, 70, 20, 255}    // no custom blend: alpha blending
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
    auto* sdl = static_cast<eng::sdl::SdlRenderer*>(platform_->renderer());
    ASSERT_TRUE(sdl->drawsOnDemand());
    sdl->setDrawOnDemand(false);
    Shot now = frame();
    sdl->setDrawOnDemand(true);
    EXPECT_TRUE(now.px == s.px) << "drawing on demand changed the picture";

    // The PNG holds the same frame, in RGBA order, opaque.
    std::string png = dir_ / "shot.png";
    ASSERT_TRUE(platform_->renderer()->writePNG(png));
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
    auto* r = static_cast<eng::sdl::SdlRenderer*>(platform_->renderer());
    EXPECT_EQ(r->callsLastFrame(), 4) << "red, blue, red, then the 50 blue sprites as one call";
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

// A lost device or lost render targets: every texture comes back, the GPU reload path
// runs once and the come-to-foreground notification is posted.
TEST_P(Renderers, SurfaceResetsReloadEverything) {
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

INSTANTIATE_TEST_SUITE_P(Headless, Renderers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "OpenGL"; });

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

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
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
    open(true, wc.w, wc.h);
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
    push(mouse(SDL_MOUSEMOTION, 5, 5));                          // no button: no touch
    push(mouse(SDL_MOUSEBUTTONDOWN, bx, by));
    push(mouse(SDL_MOUSEBUTTONDOWN, mx, my, SDL_BUTTON_RIGHT));  // other buttons are not fingers
    push(mouse(SDL_MOUSEMOTION, mx, my));
    push(mouse(SDL_MOUSEBUTTONUP, ex, ey));
    push(mouse(SDL_MOUSEMOTION, 7, 7));                          // released: nothing
    platform_->pollEvents();
    eng::Director::get().mainLoop(1.0f / 60);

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
// focus or minimising is one trip to the background, which ends a touch in progress.
TEST_F(PlatformTest, KeysAndFocusReachTheGame) {
    open(true);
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
    platform_->pollEvents();
    eng::Director::get().mainLoop(1.0f / 60);
    EXPECT_EQ(layer->backKeys, 3);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 0);
    EXPECT_TRUE(platform_->inBackground());
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[0].phase, 'b');
    EXPECT_EQ(layer->seen[1].phase, 'c');

    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(mouse(SDL_MOUSEBUTTONUP, 100, 100));  // its press was cancelled
    platform_->pollEvents();
    eng::Director::get().mainLoop(1.0f / 60);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(layer->seen.size(), 2u);
}

// Headless, a message box is a log line and nothing waits for a click.
TEST_F(PlatformTest, HeadlessMessageBoxIsALogLine) {
    open(true);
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
}

}  // namespace
