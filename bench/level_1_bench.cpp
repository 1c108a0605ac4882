// Phase 1's CPU cost: one frame (update and draw submission) while a tool is dragged,
// and building the scene with its images already cached.
//
// Draws go to a renderer that only takes the vertices, so the figures are the game's and
// the engine's own work, not a GPU's (or llvmpipe's) rasterising.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "level_1.h"

namespace {

class SubmitOnlyRenderer : public eng::Renderer {
public:
    void beginFrame(eng::Color3B) override { vertices = 0; }
    void drawTriangles(eng::Texture*, const eng::Vertex* v, int count, eng::Blend) override {
        vertices += count;
        if (count > 0) sink = v[count - 1].x;  // touch the data as a real backend would
    }
    void endFrame() override {}
    eng::Affine viewTransform() const override {
        eng::Affine a;  // design points to a 768 x 1024 window, y down
        a.d = -1;
        a.ty = 1024;
        return a;
    }
    void uploadTexture(eng::Texture*) override {}
    void releaseTexture(eng::Texture*) override {}
    bool readPixels(int*, int*, std::vector<uint8_t>*) override { return false; }
    long vertices = 0;
    volatile float sink = 0;
};

SubmitOnlyRenderer& renderer() {
    static SubmitOnlyRenderer r;
    return r;
}

void freshWorld() {
    eng::Director& d = eng::Director::get();
    d.reset();
    eng::drainReleasePool();
    d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    d.setRenderer(&renderer());
    resetGlobalState();
    eng::Audio::get().reset();
    eng::Store::get().open(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/level_1_bench_store");
    // The generated images decide the vertex and particle counts: MIVOLUNE_ASSETS, else the
    // build tree's assets/ beside bench/.
    std::string assets;
    if (const char* dir = std::getenv("MIVOLUNE_ASSETS")) {
        assets = dir;
    } else {
        std::error_code ec;
        assets = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string();
    }
    eng::assets::setFolder(assets);
    eng::TextureCache::get().setDecoder(&eng::sdl::decodeImage);
    eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
    eng::clearLog();
    eng::clearBridgeTrace();
}

eng::TouchSet touchAt(eng::Vec2 p) {
    eng::Touch t;
    t.view = eng::Director::get().convertToView(p);
    return {t};
}

void BM_Level1FrameWhileDragging(benchmark::State& state) {
    freshWorld();
    eng::Director& d = eng::Director::get();
    d.runWithScene(level_1::scene());
    d.mainLoop(1.f / 60);
    d.queueTouchesBegan(touchAt(eng::Vec2(90, 180)));  // the stethoscope on the tray
    d.mainLoop(1.f / 60);
    // Back and forth well away from the chest, so the drag never ends.
    const eng::Vec2 a(300, 600), b(330, 620);
    for (int i = 0; i < 120; ++i) {
        d.queueTouchesMoved(touchAt(i % 2 ? a : b));
        d.mainLoop(1.f / 60);
    }
    long frames = 0;
    for (auto _ : state) {
        d.queueTouchesMoved(touchAt(frames % 2 ? a : b));
        d.mainLoop(1.f / 60);
        if (++frames % 4096 == 0) {
            state.PauseTiming();
            eng::clearLog();
            eng::Audio::get().clearTrace();
            state.ResumeTiming();
        }
    }
    state.counters["vertices"] = double(renderer().vertices);
    level_1* l = nullptr;
    if (eng::Scene* s = d.getRunningScene())
        for (eng::Node* c : s->getChildren())
            if ((l = dynamic_cast<level_1*>(c))) break;
    if (!l || l->steth_state != 1) state.SkipWithError("the stethoscope was not held throughout");
    d.reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level1FrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_Level1BuildWarm(benchmark::State& state) {
    freshWorld();
    {
        eng::Scene* first = level_1::scene();  // loads every image once
        (void)first;
        eng::drainReleasePool();
    }
    long built = 0;
    for (auto _ : state) {
        eng::Scene* s = level_1::scene();
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        eng::drainReleasePool();
        if (++built % 256 == 0) {
            eng::clearLog();
            eng::clearBridgeTrace();
            eng::Audio::get().clearTrace();
        }
        state.ResumeTiming();
    }
    eng::Director::get().reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level1BuildWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
