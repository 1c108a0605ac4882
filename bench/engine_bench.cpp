// Engine frame and scene-creation costs on the real SDL renderer, headless.
//
// Frame: 300 sprites (rotated, scaled, semi-transparent) and 5 emitters, one whole
// Director::mainLoop (actions, emitters, transforms, batching, SDL_RenderGeometry),
// against a plain loop that works out each of the same 300 quads from its sprite's
// position, rotation and scale and hands it to SDL_RenderGeometry, one call a quad. On
// both sides SDL's queue is executed outside the timing and its output thrown away: what
// is measured is update and draw submission, not the rasteriser (Mesa's llvmpipe or
// SDL's software one). The surface is small so that untimed part stays short.
// Also: the same frame without the emitters, and the plain loop drawing the emitters'
// particles too (the engine frame's whole geometry). Each runs on OpenGL (software:0)
// and on SDL's software renderer (software:1).
// Creation: a scene of 150 sprites from 80 distinct images, the images already cached.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render.h"
#include "texture_backend.h"
#include "engine/sdl_platform.h"
#include "sdl/sdl_renderer.h"

namespace {

namespace fs = std::filesystem;

const fs::path& assetDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("mivolune-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        for (int i = 0; i < 80; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(i * 3), Uint8(255 - i * 3), 128, 255));
            IMG_SavePNG(s, (d / ("img" + std::to_string(i) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 255, 255, 200));
        IMG_SavePNG(dot, (d / "dot.png").c_str());
        SDL_FreeSurface(dot);
        // A steady gravity emitter of the size the game's ambient ones have (30 live
        // particles), additive.
        std::ofstream(d / "sparks.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>maxParticles</key><integer>30</integer>
<key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer>
<key>particleLifespan</key><real>1.0</real>
<key>particleLifespanVariance</key><real>0.2</real>
<key>speed</key><real>120</real><key>speedVariance</key><real>30</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>40</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-200</real>
<key>startParticleSize</key><real>24</real><key>finishParticleSize</key><real>8</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.3</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.2</real>
<key>finishColorBlue</key><real>0.1</real><key>finishColorAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>
)";
        return d;
    }();
    return dir;
}

// The platform once per process (it is a singleton), on OpenGL or software.
eng::sdl::Platform* platform(bool software) {
    static std::unique_ptr<eng::sdl::Platform> p;
    static bool current = false;
    if (p && current != software) {
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        eng::drainReleasePool();
        p.reset();
    }
    if (!p) {
        eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
        eng::sdl::PlatformConfig c;
        c.headless = true;
        c.softwareRenderer = software;
        c.audio = false;
        c.width = 16;
        c.height = 16;
        std::string error;
        p = eng::sdl::Platform::open(c, &error);
        if (!p) {
            std::fprintf(stderr, "no platform: %s\n", error.c_str());
            std::exit(1);
        }
        current = software;
        eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        eng::assets::setFolder(assetDir().string());
    }
    return p.get();
}

// 300 sprites over 3 images in runs of 100, as screens are built (siblings from one
// sheet), each rotated, scaled and semi-transparent; then 5 emitters.
struct SpriteLayout {
    int image;
    float x, y, rot, sx, sy;
    int opacity;
};
std::vector<SpriteLayout> spriteLayouts() {
    std::vector<SpriteLayout> v;
    for (int i = 0; i < 300; ++i)
        v.push_back({i / 100, float(40 + (i * 37) % 700), float(40 + (i * 53) % 950), float((i * 29) % 360),
                     0.5f + float(i % 7) * 0.2f, 0.6f + float(i % 5) * 0.15f, 96 + (i * 11) % 160});
    return v;
}
std::string imageName(int i) { return "img" + std::to_string(i) + ".png"; }

eng::Scene* buildFrameScene(bool emitters) {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    for (const SpriteLayout& lay : spriteLayouts()) {
        eng::Sprite* s = eng::Sprite::create(imageName(lay.image));
        s->setPosition(lay.x, lay.y);
        s->setRotation(lay.rot);
        s->setScale(lay.sx, lay.sy);
        s->setOpacity(lay.opacity);
        layer->addChild(s);
    }
    for (int i = 0; emitters && i < 5; ++i) {
        eng::ParticleSystem* e = eng::ParticleSystem::create("sparks.plist");
        e->setPosition(float(100 + i * 140), 300);
        layer->addChild(e);
    }
    return scene;
}

void executeQueueUntimed(benchmark::State& state, SDL_Renderer* r) {
    state.PauseTiming();
    SDL_RenderFlush(r);
    state.ResumeTiming();
}

void engineFrame(benchmark::State& state, bool emitters) {
    eng::sdl::Platform* p = platform(state.range(0) != 0);
    auto* r = static_cast<eng::sdl::SdlRenderer*>(p->renderer());
    eng::Director& d = eng::Director::get();
    d.reset();
    d.runWithScene(buildFrameScene(emitters));
    for (int i = 0; i < 120; ++i) d.mainLoop(1.0f / 60);  // emitters at their steady count
    r->setDrawOnDemand(false);
    r->setExecuteAtFrameEnd(false);
    for (auto _ : state) {
        d.mainLoop(1.0f / 60);
        executeQueueUntimed(state, r->native());
    }
    r->setExecuteAtFrameEnd(true);
    r->setDrawOnDemand(true);
    state.counters["sdl_calls"] = r->callsLastFrame();
    d.reset();
    eng::drainReleasePool();
}

void BM_EngineFrame300SpritesAnd5Emitters(benchmark::State& s) { engineFrame(s, true); }
void BM_EngineFrame300SpritesOnly(benchmark::State& s) { engineFrame(s, false); }

// The plain loop's textures: the same images, uploaded through the engine's renderer.
std::vector<SDL_Texture*> uploadedImages(eng::sdl::Platform* p) {
    std::vector<SDL_Texture*> tex;
    for (int i = 0; i < 3; ++i) {
        eng::Texture* t = eng::TextureCache::get().addImage(imageName(i));
        if (!eng::TextureBackend::handle(*t)) p->renderer()->uploadTexture(t);
        tex.push_back(static_cast<SDL_Texture*>(eng::TextureBackend::handle(*t)));
    }
    return tex;
}

// Design points to output pixels, read once outside the timed loop.
struct PlainView {
    float kx, ky, oh;
};
PlainView plainView(SDL_Renderer* r) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    return {float(ow) / 768, float(oh) / 1024, float(oh)};
}

// The baseline: clear, then one SDL_RenderGeometry call per sprite quad, each quad's
// corners computed the way a hand-written renderer would (64-point images).
void drawPlainQuads(SDL_Renderer* r, const PlainView& view, const std::vector<SDL_Texture*>& tex,
                    const std::vector<SpriteLayout>& layouts) {
    const float kx = view.kx, ky = view.ky, oh = view.oh, half = 32;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const SpriteLayout& s : layouts) {
        float rad = s.rot * float(M_PI) / 180, c = std::cos(rad), sn = std::sin(rad);
        SDL_Color col{255, 255, 255, Uint8(s.opacity)};
        auto corner = [&](float lx, float ly, float u, float v) {
            lx *= s.sx;
            ly *= s.sy;
            float x = s.x + lx * c + ly * sn, y = s.y - lx * sn + ly * c;  // clockwise, y up
            return SDL_Vertex{{x * kx, oh - y * ky}, col, {u, v}};
        };
        SDL_Vertex tl = corner(-half, half, 0, 0), tr = corner(half, half, 1, 0);
        SDL_Vertex bl = corner(-half, -half, 0, 1), br = corner(half, -half, 1, 1);
        SDL_Vertex v[6] = {tl, bl, tr, tr, bl, br};
        SDL_RenderGeometry(r, tex[size_t(s.image)], v, 6, nullptr, 0);
    }
}

void BM_PlainGeometryLoop300Quads(benchmark::State& state) {
    eng::sdl::Platform* p = platform(state.range(0) != 0);
    auto* r = static_cast<SDL_Renderer*>(p->nativeRenderer());
    eng::Director::get().reset();
    std::vector<SDL_Texture*> tex = uploadedImages(p);
    std::vector<SpriteLayout> layouts = spriteLayouts();
    const PlainView view = plainView(r);
    for (auto _ : state) {
        drawPlainQuads(r, view, tex, layouts);
        executeQueueUntimed(state, r);
    }
}

// The plain loop again, also drawing the emitters' particles as quads of their own (their
// vertices taken once from an engine frame, so without any particle simulation): the
// same geometry as the engine frame submits, as a floor for it.
class ParticleCapture : public eng::Renderer {
public:
    explicit ParticleCapture(eng::Renderer* real) : real_(real) {}
    std::vector<SDL_Vertex> vertices;
    eng::Texture* texture = nullptr;
    void beginFrame(eng::Color3B) override { vertices.clear(); }
    void drawTriangles(eng::Texture* t, const eng::Vertex* v, int n, eng::Blend b) override {
        if (b != eng::Blend::Additive) return;  // the sprites are alpha-blended
        texture = t;
        for (int i = 0; i < n; ++i)
            vertices.push_back(SDL_Vertex{{v[i].x, v[i].y}, {v[i].r, v[i].g, v[i].b, v[i].a}, {v[i].u, v[i].v}});
    }
    void endFrame() override {}
    eng::Affine viewTransform() const override { return real_->viewTransform(); }
    void uploadTexture(eng::Texture* t) override { real_->uploadTexture(t); }
    void releaseTexture(eng::Texture* t) override { real_->releaseTexture(t); }
    bool readPixels(int*, int*, std::vector<uint8_t>*) override { return false; }

private:
    eng::Renderer* real_;
};

void BM_PlainGeometryLoop300QuadsAndParticles(benchmark::State& state) {
    eng::sdl::Platform* p = platform(state.range(0) != 0);
    auto* r = static_cast<SDL_Renderer*>(p->nativeRenderer());
    eng::Director& d = eng::Director::get();
    d.reset();
    d.runWithScene(buildFrameScene(true));
    for (int i = 0; i < 120; ++i) d.mainLoop(1.0f / 60);
    ParticleCapture capture(p->renderer());
    d.setRenderer(&capture);
    d.mainLoop(1.0f / 60);
    d.setRenderer(p->renderer());
    if (!capture.texture) {
        state.SkipWithError("no particles drawn");
        return;
    }
    if (!eng::TextureBackend::handle(*capture.texture)) p->renderer()->uploadTexture(capture.texture);
    auto* dot = static_cast<SDL_Texture*>(eng::TextureBackend::handle(*capture.texture));
    std::vector<SDL_Texture*> tex = uploadedImages(p);
    std::vector<SpriteLayout> layouts = spriteLayouts();
    const PlainView view = plainView(r);
    for (auto _ : state) {
        drawPlainQuads(r, view, tex, layouts);
        SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_ADD);
        for (size_t i = 0; i + 6 <= capture.vertices.size(); i += 6)
            SDL_RenderGeometry(r, dot, &capture.vertices[i], 6, nullptr, 0);
        executeQueueUntimed(state, r);
    }
    state.counters["particle_quads"] = double(capture.vertices.size() / 6);
    d.reset();
    eng::drainReleasePool();
}

BENCHMARK(BM_EngineFrame300SpritesAnd5Emitters)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGeometryLoop300Quads)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame300SpritesOnly)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGeometryLoop300QuadsAndParticles)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 150 sprites from 80 images already in the cache: making the scene and its tree.
void BM_Create150SpritesFrom80Images_Warm(benchmark::State& state) {
    platform(false);
    eng::Director::get().reset();
    for (int i = 0; i < 80; ++i) eng::TextureCache::get().addImage(imageName(i));
    for (auto _ : state) {
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 150; ++i) {
            eng::Sprite* s = eng::Sprite::create(imageName(i % 80));
            s->setPosition(float(i * 5), float(i * 6));
            layer->addChild(s);
        }
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        eng::drainReleasePool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create150SpritesFrom80Images_Warm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
