// What the care-phase benchmarks share: a renderer that only takes the vertices, so the
// figures are the game's and the engine's own work, not a GPU's (or llvmpipe's)
// rasterising; a fresh world on the generated assets; a touch at a design point; the
// running scene's layer; and building a scene warm (register it with UseManualTime).
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"

namespace phase_bench {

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

inline SubmitOnlyRenderer& renderer() {
    static SubmitOnlyRenderer r;
    return r;
}

// Fresh globals, audio, log and bridge trace, a store of that name in $TMPDIR, and the
// generated images (they decide the vertex and particle counts): MIVOLUNE_ASSETS, else
// the build tree's assets/ beside bench/. The director keeps its renderer.
inline void freshGame(const std::string& storeName) {
    eng::Director& d = eng::Director::get();
    d.reset();
    eng::drainReleasePool();
    d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    resetGlobalState();
    eng::Audio::get().reset();
    eng::Store::get().open(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + storeName);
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

// The same, drawing to the renderer above.
inline void freshWorld(const std::string& storeName) {
    freshGame(storeName);
    eng::Director::get().setRenderer(&renderer());
}

inline eng::TouchSet touchAt(eng::Vec2 p) {
    eng::Touch t;
    t.view = eng::Director::get().convertToView(p);
    return {t};
}

template <class T>
T* runningLayer() {
    if (eng::Scene* s = eng::Director::get().getRunningScene())
        for (eng::Node* c : s->getChildren())
            if (auto* l = dynamic_cast<T*>(c)) return l;
    return nullptr;
}

// Frames while the finger, holding a tool, moves back and forth between a and b; the log
// and the audio trace are emptied now and then outside the timing, as a long session's
// bounded histories would be.
inline void framesWhileDragging(benchmark::State& state, eng::Vec2 a, eng::Vec2 b) {
    eng::Director& d = eng::Director::get();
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
}

// Building T's scene with its images already cached, timed by hand: the scene's release
// after each build is not.
template <class T>
void buildWarm(benchmark::State& state, const std::string& storeName) {
    freshWorld(storeName);
    {
        eng::Scene* first = T::scene();  // loads every image once
        if (!first || first->getChildren().empty() || !dynamic_cast<T*>(first->getChildren().front())) {
            state.SkipWithError("the scene was not built");
            return;
        }
        eng::drainReleasePool();
    }
    long built = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::Scene* s = T::scene();
        benchmark::DoNotOptimize(s);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        eng::drainReleasePool();
        if (++built % 256 == 0) {
            eng::clearLog();
            eng::clearBridgeTrace();
            eng::Audio::get().clearTrace();
        }
    }
    eng::Director::get().reset();
    eng::drainReleasePool();
}

}  // namespace phase_bench
