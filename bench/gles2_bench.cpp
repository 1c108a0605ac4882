// One phase 1 frame drawn by the GLES2 renderer against SDL's renderer, both on an
// OpenGL ES 2 context (SDL's renderer on its "opengles2" driver), both headless on Mesa.
//
// The frame's geometry is recorded once from the running phase 1 scene (every quad and
// triangle with its texture and blend mode, as the tree hands them over) and each
// renderer draws exactly that at 768 x 1024, so the two differ only in the renderer.
// Timed: the whole frame to glFinish (submission, batching, the buffer upload and the
// rasteriser's work). The figure to compare is the CPU time of the calling thread: the
// renderer's own work and the driver's on that thread. (The rasteriser here is Mesa's
// llvmpipe, on threads of its own: the wall time leans on it, and on how busy the
// machine is.)
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"
#include "engine/gles2_renderer.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "level_1.h"
#include "sdl/sdl_renderer.h"

namespace {

constexpr int kW = 768, kH = 1024;

// What a frame hands the renderer, kept to be drawn again.
class Capture : public eng::Renderer {
public:
    struct Call {
        eng::RefPtr<eng::Texture> texture;
        std::vector<eng::Vertex> vertices;
        eng::Blend blend;
        bool quads;  // four corners a quad, else three vertices a triangle
    };
    std::vector<Call> calls;
    Capture() { takesQuads_ = true; }
    void beginFrame(eng::Color3B) override { calls.clear(); }
    void drawTriangles(eng::Texture* t, const eng::Vertex* v, int n, eng::Blend b) override {
        calls.push_back({eng::RefPtr<eng::Texture>(t), std::vector<eng::Vertex>(v, v + n), b, false});
    }
    eng::Vertex* reserveQuads(eng::Texture* t, int quads, eng::Blend b) override {
        calls.push_back({eng::RefPtr<eng::Texture>(t), std::vector<eng::Vertex>(size_t(quads) * 4), b, true});
        return calls.back().vertices.data();
    }
    void endFrame() override {}
    eng::Affine viewTransform() const override {
        eng::Affine a;  // design points onto the 768 x 1024 surface, y down
        a.d = -1;
        a.ty = float(kH);
        return a;
    }
    void uploadTexture(eng::Texture*) override {}
    void releaseTexture(eng::Texture*) override {}
    bool readPixels(int*, int*, std::vector<uint8_t>*) override { return false; }
};

std::string assetFolder() {
    if (const char* dir = std::getenv("MIVOLUNE_ASSETS")) return dir;
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string();
}

// Phase 1 three seconds after it opened, with a tool held over the mother.
const Capture& phase1Frame() {
    static Capture* frame = [] {
        auto* c = new Capture();
        eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
        eng::Director& d = eng::Director::get();
        d.reset();
        d.setFrameSize(eng::Size(kW, kH));
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        d.setRenderer(c);
        resetGlobalState();
        eng::Store::get().openInMemory();
        eng::assets::setFolder(assetFolder());
        eng::TextureCache::get().setDecoder(&eng::sdl::decodeImage);
        d.runWithScene(level_1::scene());
        for (int i = 0; i < 180; ++i) d.mainLoop(1.f / 60);
        eng::Touch t;
        t.view = d.convertToView(eng::Vec2(90, 180));  // the stethoscope on the tray
        d.queueTouchesBegan({t});
        d.mainLoop(1.f / 60);
        t.view = d.convertToView(eng::Vec2(300, 600));
        d.queueTouchesMoved({t});
        d.mainLoop(1.f / 60);
        d.setRenderer(nullptr);  // the calls keep their textures
        return c;
    }();
    return *frame;
}

// A headless platform of one kind at the frame's size, frames drawn as they end.
std::unique_ptr<eng::sdl::Platform> openPlatform(bool gles2, std::string* error) {
    const Capture& frame = phase1Frame();
    (void)frame;
    eng::sdl::PlatformConfig config;
    config.headless = true;
    config.audio = false;
    config.width = kW;
    config.height = kH;
    if (gles2) config.renderer = eng::sdl::RendererKind::Gles2;
    else SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    std::unique_ptr<eng::sdl::Platform> p = eng::sdl::Platform::open(config, error);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    if (!p) return p;
    const std::string want = gles2 ? "gles2" : "opengles2";
    if (p->rendererName() != want) {
        *error = "drawing with '" + p->rendererName() + "', not " + want;
        return nullptr;
    }
    if (auto* g = dynamic_cast<eng::gles2::Gles2Renderer*>(p->renderer())) g->setDrawOnDemand(false);
    if (auto* s = dynamic_cast<eng::sdl::SdlRenderer*>(p->renderer())) s->setDrawOnDemand(false);
    eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    eng::TextureCache::get().reloadAll();  // every texture of the frame onto this renderer's GPU
    return p;
}

int callsLastFrame(eng::Renderer* r) {
    if (auto* g = dynamic_cast<eng::gles2::Gles2Renderer*>(r)) return g->callsLastFrame();
    if (auto* s = dynamic_cast<eng::sdl::SdlRenderer*>(r)) return s->callsLastFrame();
    return 0;
}

void drawFrame(eng::Renderer& r, const Capture& frame) {
    r.beginFrame(eng::Color3B(0, 0, 0));
    for (const Capture::Call& c : frame.calls) {
        if (c.quads) r.drawQuads(c.texture.get(), c.vertices.data(), int(c.vertices.size() / 4), c.blend);
        else r.drawTriangles(c.texture.get(), c.vertices.data(), int(c.vertices.size()), c.blend);
    }
    r.endFrame();
    glFinish();
}

// From the frame's start to glFinish, in wall time: the rasteriser works on threads of its
// own, and on llvmpipe the submission waits for it. The CPU column is the calling
// thread's: the renderer's own work and the driver's share of it on that thread.
void BM_Phase1Frame(benchmark::State& state) {
    const bool gles2 = state.range(0) == 1;
    const Capture& frame = phase1Frame();
    std::string error;
    std::unique_ptr<eng::sdl::Platform> platform = openPlatform(gles2, &error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::Renderer& r = *platform->renderer();
    for (int i = 0; i < 10; ++i) drawFrame(r, frame);  // warm: shaders compiled, buffers grown
    for (auto _ : state) drawFrame(r, frame);
    size_t triangles = 0;
    for (const Capture::Call& c : frame.calls) triangles += c.quads ? c.vertices.size() / 2 : c.vertices.size() / 3;
    state.counters["triangles"] = double(triangles);
    state.counters["draw_calls"] = double(callsLastFrame(&r));
    state.SetLabel(gles2 ? "GLES2 renderer" : "SDL renderer (opengles2)");
    platform.reset();
}
BENCHMARK(BM_Phase1Frame)->ArgName("gles2")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
