// Engine frame and scene-creation costs on the real SDL renderer, headless.
//
// Frame: 300 sprites (rotated, scaled, semi-transparent), with and without 5 emitters,
// one whole Director::mainLoop (actions, emitters, transforms, batching, submission to
// SDL), against the best plain loop doing the same work: each sprite's quad worked out
// from its position, scale and rotation (sine and cosine kept per sprite, as the engine
// keeps them per node), written straight into a batch, one SDL_RenderGeometry call per
// run of one image; the emitters simulated by a plain particle loop with the same
// description and drawn the same way. What is timed is update and submission (see
// bench_support.h); each runs on OpenGL (software:0) and SDL's software renderer
// (software:1), with the scene once (copies:1) and 16 times over (copies:16, each copy
// a layer of its own): a large scene should cost the engine no more per sprite, beside
// the plain loop, than a small one. The turning frames turn every sprite by a degree each
// frame, on both sides, so nothing drawn before can be kept: the engine's worst case.
// Creation: a scene of 150 sprites from 80 distinct images, the images already cached.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "plain_loop.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "texture_backend.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;              // s

// The emitters' description: a steady gravity emitter of the size the game's ambient ones
// have (30 live particles), additive. The plist below and the plain loop both read it.
plain::Description sparks() {
    plain::Description d;
    d.maxParticles = 30;
    d.life = 1.0f;
    d.lifeVar = 0.2f;
    d.speed = 120;
    d.speedVar = 30;
    d.angle = 90;
    d.angleVar = 40;
    d.gravityY = -200;
    d.startSize = 24;
    d.finishSize = 8;
    const float start[4] = {1, 0.8f, 0.3f, 1}, finish[4] = {1, 0.2f, 0.1f, 0};
    std::copy(start, start + 4, d.start);
    std::copy(finish, finish + 4, d.finish);
    return d;
}

std::string sparksPlist() {
    const plain::Description d = sparks();
    auto real = [](const char* key, float v) {
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>\n";
    };
    const char* rgba[4] = {"Red", "Green", "Blue", "Alpha"};
    std::string s = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
)";
    s += "<key>maxParticles</key><integer>" + std::to_string(d.maxParticles) + "</integer>\n";
    s += real("duration", d.duration) + "<key>emitterType</key><integer>0</integer>\n";
    s += real("particleLifespan", d.life) + real("particleLifespanVariance", d.lifeVar);
    s += real("speed", d.speed) + real("speedVariance", d.speedVar);
    s += real("angle", d.angle) + real("angleVariance", d.angleVar);
    s += real("gravityx", d.gravityX) + real("gravityy", d.gravityY);
    s += real("startParticleSize", d.startSize) + real("finishParticleSize", d.finishSize);
    for (int i = 0; i < 4; ++i)
        s += real((std::string("startColor") + rgba[i]).c_str(), d.start[i]) +
             real((std::string("finishColor") + rgba[i]).c_str(), d.finish[i]);
    s += "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>\n";
    s += "<key>textureFileName</key><string>dot.png</string>\n</dict></plist>\n";
    return s;
}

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
        std::ofstream(d / "sparks.plist") << sparksPlist();
        return d;
    }();
    return dir;
}

eng::sdl::Platform* platform(bool software) {
    eng::sdl::Platform* p = bench::platform(software);
    eng::assets::setFolder(assetDir().string());
    return p;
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
eng::Vec2 emitterAt(int i) { return eng::Vec2(float(100 + i * 140), 300); }
constexpr int kEmitters = 5;

void addFrameContent(eng::Layer* layer, bool emitters, std::vector<eng::Sprite*>* sprites) {
    for (const SpriteLayout& lay : spriteLayouts()) {
        eng::Sprite* s = eng::Sprite::create(imageName(lay.image));
        s->setPosition(lay.x, lay.y);
        s->setRotation(lay.rot);
        s->setScale(lay.sx, lay.sy);
        s->setOpacity(lay.opacity);
        layer->addChild(s);
        sprites->push_back(s);
    }
    for (int i = 0; emitters && i < kEmitters; ++i) {
        eng::ParticleSystem* e = eng::ParticleSystem::create("sparks.plist");
        e->setPosition(emitterAt(i));
        layer->addChild(e);
    }
}

eng::Scene* buildFrameScene(bool emitters, int copies, std::vector<eng::Sprite*>* sprites) {
    eng::Scene* scene = eng::Scene::create();
    for (int copy = 0; copy < copies; ++copy) {
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        addFrameContent(layer, emitters, sprites);
    }
    return scene;
}

void engineFrame(benchmark::State& state, bool emitters, bool turning = false) {
    eng::sdl::Platform* p = platform(state.range(0) != 0);
    auto* r = static_cast<eng::sdl::SdlRenderer*>(p->renderer());
    eng::Director& d = eng::Director::get();
    d.reset();
    std::vector<eng::Sprite*> sprites;
    d.runWithScene(buildFrameScene(emitters, int(state.range(1)), &sprites));
    auto frame = [&] {
        if (turning)
            for (eng::Sprite* s : sprites) s->setRotation(s->getRotation() + 1);
        d.mainLoop(kFrame);
    };
    for (int i = 0; i < 120; ++i) {  // emitters at their steady count
        frame();
        bench::finishDrawing(r->native());
    }
    bench::timeFrames(state, r->native(), frame);
    state.counters["sdl_calls"] = r->callsLastFrame();
    d.reset();
    eng::drainReleasePool();
}

void BM_EngineFrame300SpritesAnd5Emitters(benchmark::State& s) { engineFrame(s, true); }
void BM_EngineFrame300SpritesOnly(benchmark::State& s) { engineFrame(s, false); }
void BM_EngineFrame300SpritesTurning(benchmark::State& s) { engineFrame(s, false, true); }

// --- the plain loop ---

// The plain loop's textures: the same images, uploaded through the engine's renderer.
SDL_Texture* uploaded(eng::sdl::Platform* p, const std::string& file) {
    eng::Texture* t = eng::TextureCache::get().addImage(file);
    if (!eng::TextureBackend::handle(*t)) p->renderer()->uploadTexture(t);
    return static_cast<SDL_Texture*>(eng::TextureBackend::handle(*t));
}

struct PlainSprite {
    SDL_Texture* tex;
    float x, y, sx, sy;
    float rot;       // degrees
    float sin, cos;  // of the rotation, kept from one frame to the next
    Uint8 alpha;
};

void plainFrame(benchmark::State& state, bool emitters, bool turning = false) {
    eng::sdl::Platform* p = platform(state.range(0) != 0);
    SDL_Renderer* r = bench::nativeRenderer(p);
    eng::Director::get().reset();
    SDL_Texture* tex[3] = {uploaded(p, imageName(0)), uploaded(p, imageName(1)), uploaded(p, imageName(2))};
    // Each copy's sprites, then its emitters, as the engine's layers draw them.
    struct Copy {
        std::vector<PlainSprite> sprites;
        std::vector<plain::Emitter> sparks;
    };
    std::vector<Copy> copies(size_t(state.range(1)));
    for (Copy& c : copies) {
        for (const SpriteLayout& s : spriteLayouts()) {
            const float rad = s.rot * float(M_PI) / 180;
            c.sprites.push_back({tex[s.image], s.x, s.y, s.sx, s.sy, s.rot, std::sin(rad), std::cos(rad), Uint8(s.opacity)});
        }
        for (int i = 0; emitters && i < kEmitters; ++i) c.sparks.emplace_back(::sparks(), emitterAt(i).x, emitterAt(i).y);
    }
    SDL_Texture* dot = uploaded(p, "dot.png");
    SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_ADD);

    // Into a texture, as the engine draws, so the frame can be read back.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetRenderTarget(r, target);
    // Design points to pixels: origin top-left, y down.
    eng::Affine view;
    view.a = float(w) / 768;
    view.d = -float(h) / 1024;
    view.ty = float(h);
    plain::Batch batch(r);
    auto frame = [&] {
        if (turning)
            for (Copy& c : copies)
                for (PlainSprite& s : c.sprites) {
                    s.rot += 1;
                    const float rad = s.rot * float(M_PI) / 180;
                    s.sin = std::sin(rad);
                    s.cos = std::cos(rad);
                }
        for (Copy& c : copies)
            for (plain::Emitter& e : c.sparks) e.update(kFrame);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Copy& c : copies) {
            for (const PlainSprite& s : c.sprites) {
                // A 64-point image turned clockwise (y up) about its centre, then scaled.
                const float ax = 64 * s.sx, ay = 64 * s.sy;
                const float exX = ax * s.cos * view.a, exY = -ax * s.sin * view.d;
                const float eyX = ay * s.sin * view.a, eyY = ay * s.cos * view.d;
                const float cx = s.x * view.a - (exX + eyX) / 2, cy = view.ty + s.y * view.d - (exY + eyY) / 2;
                plain::writeQuad(batch.quad(s.tex), cx, cy, exX, exY, eyX, eyY, SDL_Color{255, 255, 255, s.alpha});
            }
            for (const plain::Emitter& e : c.sparks) e.draw(batch, dot, view);
        }
        batch.flush();
    };
    for (int i = 0; i < 120; ++i) {
        frame();
        bench::finishDrawing(r);
    }
    bench::timeFrames(state, r, frame);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    size_t particles = 0;
    for (const Copy& c : copies)
        for (const plain::Emitter& e : c.sparks) particles += e.count();
    if (emitters) state.counters["particles"] = double(particles);
}

void BM_PlainLoop300Sprites(benchmark::State& s) { plainFrame(s, false); }
void BM_PlainLoop300SpritesAnd5Emitters(benchmark::State& s) { plainFrame(s, true); }
void BM_PlainLoop300SpritesTurning(benchmark::State& s) { plainFrame(s, false, true); }

void frameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"software", "copies"})->ArgsProduct({{0, 1}, {1, 16}})->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EngineFrame300SpritesAnd5Emitters)->Apply(frameArgs);
BENCHMARK(BM_PlainLoop300SpritesAnd5Emitters)->Apply(frameArgs);
BENCHMARK(BM_EngineFrame300SpritesOnly)->Apply(frameArgs);
BENCHMARK(BM_PlainLoop300Sprites)->Apply(frameArgs);
BENCHMARK(BM_EngineFrame300SpritesTurning)->Apply(frameArgs);
BENCHMARK(BM_PlainLoop300SpritesTurning)->Apply(frameArgs);

// 150 sprites from 80 images already in the cache: making the scene and its tree. The
// scene's release is not timed.
void BM_Create150SpritesFrom80Images_Warm(benchmark::State& state) {
    platform(false);
    eng::Director::get().reset();
    for (int i = 0; i < 80; ++i) eng::TextureCache::get().addImage(imageName(i));
    for (auto _ : state) {
        const bench::Clock::time_point t0 = bench::Clock::now();
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 150; ++i) {
            eng::Sprite* s = eng::Sprite::create(imageName(i % 80));
            s->setPosition(float(i * 5), float(i * 6));
            layer->addChild(s);
        }
        benchmark::DoNotOptimize(scene);
        state.SetIterationTime(bench::secondsSince(t0));
        eng::drainReleasePool();
    }
}
BENCHMARK(BM_Create150SpritesFrom80Images_Warm)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
