// What the benchmark programs share: the platform on the real SDL renderer, headless, and
// frame timing by hand.
//
// A frame's time is its update and draw submission: the clock stops before SDL's command
// queue is executed (the rasteriser's work, Mesa's llvmpipe or SDL's software one, is
// nobody's code here), and that queue is run after it, every frame, so it never grows.
// Timing by hand (UseManualTime) costs two clock reads; PauseTiming/ResumeTiming would
// cost ten times that inside each measured frame. SDL's software renderer has no queue: it
// rasterises inside each call, so frames are drawn on a 24 x 32 surface, which keeps that
// part small and leaves the submission's own work to be seen.
#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/sdl_platform.h"
#include "sdl/sdl_renderer.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The platform once per process (it is a singleton), on OpenGL or SDL's software renderer,
// reopened when a benchmark asks for the other one. Frames are submitted to SDL as they
// are drawn (no drawing on demand) and its queue is left to the caller.
constexpr int kSurfaceW = 24, kSurfaceH = 32;  // px, the design space's 3:4

inline eng::sdl::Platform* platform(bool software, int width = kSurfaceW, int height = kSurfaceH) {
    static std::unique_ptr<eng::sdl::Platform> p;
    static bool currentSoftware = false;
    static int currentW = 0, currentH = 0;
    if (p && (currentSoftware != software || currentW != width || currentH != height)) {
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
        c.width = width;
        c.height = height;
        std::string error;
        p = eng::sdl::Platform::open(c, &error);
        if (!p) {
            std::fprintf(stderr, "no platform: %s\n", error.c_str());
            std::exit(1);
        }
        currentSoftware = software;
        currentW = width;
        currentH = height;
        auto* r = static_cast<eng::sdl::SdlRenderer*>(p->renderer());
        r->setDrawOnDemand(false);
        r->setExecuteAtFrameEnd(false);
        eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    }
    return p.get();
}

inline SDL_Renderer* nativeRenderer(eng::sdl::Platform* p) {
    return static_cast<SDL_Renderer*>(p->nativeRenderer());
}

// The median of the iterations' times, as a counter beside the mean Google Benchmark
// reports: on a busy machine a frame is now and then interrupted, which moves the mean
// far more than the median.
inline void reportMedian(benchmark::State& state, std::vector<double>* times) {
    if (times->empty()) return;
    std::nth_element(times->begin(), times->begin() + long(times->size() / 2), times->end());
    state.counters["median_us"] = (*times)[times->size() / 2] * 1e6;
}

// Runs SDL's queue and waits for the rasteriser: Mesa's llvmpipe draws on threads of its
// own, which must not still be at work while the next frame is timed. Reading a pixel
// waits for them.
inline void finishDrawing(SDL_Renderer* r) {
    SDL_RenderFlush(r);
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Times `frame` once per iteration; SDL's queue runs after the clock has stopped. Never
// inlined, so the timed loop is an entry of its own in a profile.
template <class Frame>
[[gnu::noinline]] void timeFrames(benchmark::State& state, SDL_Renderer* r, Frame frame) {
    std::vector<double> times;  // s
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        frame();
        times.push_back(secondsSince(t0));
        state.SetIterationTime(times.back());
        finishDrawing(r);
    }
    reportMedian(state, &times);
}

// The generated game assets: MIVOLUNE_ASSETS, else the build tree's assets/ beside bench/.
// Without them a playthrough taps at checkers and never reaches a phase, so the program
// stops and says where it looked.
inline std::string gameAssets() {
    std::error_code ec;
    const char* env = std::getenv("MIVOLUNE_ASSETS");
    const std::filesystem::path dir =
        env ? std::filesystem::path(env)
            : std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
    if (!std::filesystem::exists(dir / "manifest.json", ec)) {
        std::fprintf(stderr,
                     "bench: no game assets in '%s' (no manifest.json); build with -DMIVOLUNE_ASSETS=ON or set "
                     "MIVOLUNE_ASSETS to a build's assets folder\n",
                     dir.string().c_str());
        std::exit(1);
    }
    return dir.string();
}

}  // namespace bench
