// Phase 3's CPU cost: one frame (update and draw submission) while clamp 1 is dragged,
// with the baby crying (its tears) and the clamp's hint repeating, and building the scene
// with its images already cached. Draws go to a renderer that only takes the vertices
// (phase_bench.h). And its memory over a long random session: resident memory after 50,000
// and 200,000 random events inside the scene, a fresh one every 1,200 events as phase 2's
// hand-over makes it.
#include <fstream>
#include <random>
#include <string>

#include "level_3.h"
#include "phase_bench.h"

namespace {

using phase_bench::touchAt;

void BM_Level3FrameWhileDraggingAClamp(benchmark::State& state) {
    phase_bench::freshWorld("level_3_bench_store");
    eng::Director& d = eng::Director::get();
    d.runWithScene(level_3::scene());
    d.mainLoop(1.f / 60);
    d.queueTouchesBegan(touchAt(eng::Vec2(90, 190)));  // clamp 1 on the tray
    d.mainLoop(1.f / 60);
    // Back and forth above the cord's clamp point, so it is never placed; long enough for
    // the tears and the repeating hint to reach their steady state.
    const eng::Vec2 a(300, 600), b(330, 620);
    for (int i = 0; i < 240; ++i) {
        d.queueTouchesMoved(touchAt(i % 2 ? a : b));
        d.mainLoop(1.f / 60);
    }
    phase_bench::framesWhileDragging(state, a, b);
    level_3* l = phase_bench::runningLayer<level_3>();
    if (!l || l->tool1_pick != 1 || l->clamp1_placed) state.SkipWithError("clamp 1 was not held throughout");
    d.reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level3FrameWhileDraggingAClamp)->Unit(benchmark::kMicrosecond);

void BM_Level3BuildWarm(benchmark::State& state) { phase_bench::buildWarm<level_3>(state, "level_3_bench_store"); }
BENCHMARK(BM_Level3BuildWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory of this process in MB (VmRSS).
double residentMB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_Level3WanderResidentMemory(benchmark::State& state) {
    phase_bench::freshWorld("level_3_bench_store");
    eng::Director& d = eng::Director::get();
    std::mt19937 rng(1);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const eng::Vec2 spots[] = {{90, 190},  {250, 190}, {420, 190}, {540, 180}, {685, 180}, {325, 405}, {495, 265},
                               {355, 318}, {428, 415}, {214, 406}, {697, 461}, {95, 422},  {634, 892}};
    auto point = [&] {
        if (uniform(0, 1) < 0.5f) return spots[std::uniform_int_distribution<int>(0, 12)(rng)] +
                                         eng::Vec2(uniform(-25, 25), uniform(-25, 25));
        eng::Vec2 p;
        do p = eng::Vec2(uniform(0, 767), uniform(0, 1023));
        while (p.x < 130 && p.y > 600);  // not the home button, which would leave the scene
        return p;
    };
    auto frames = [&](float seconds) {
        for (int i = 0, n = int(seconds * 60) + 1; i < n; ++i) d.mainLoop(1.f / 60);
    };
    const long kVisit = 1200, kEvents = 200000;
    int cuts = 0, completions = 0;  // visits that got that far
    for (auto _ : state) {
        for (long e = 0; e < kEvents; ++e) {
            if (e % kVisit == 0) {
                if (const level_3* l = phase_bench::runningLayer<level_3>()) {
                    cuts += l->cut_done;
                    completions += l->corner_state == 2;
                }
                d.replaceScene(level_3::scene());
                frames(0.5f);
            }
            const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
            const eng::Vec2 a = point();
            if (kind < 40) {
                d.queueTouchesBegan(touchAt(a));
                d.mainLoop(1.f / 60);
                d.queueTouchesEnded(touchAt(a));
                d.mainLoop(1.f / 60);
            } else if (kind < 75) {
                const eng::Vec2 b = point();
                const int moves = std::uniform_int_distribution<int>(3, 40)(rng);
                d.queueTouchesBegan(touchAt(a));
                d.mainLoop(1.f / 60);
                for (int i = 1; i <= moves; ++i) {
                    d.queueTouchesMoved(touchAt(a + (b - a) * (float(i) / moves)));
                    d.mainLoop(1.f / 60);
                }
                d.queueTouchesEnded(touchAt(b));
                d.mainLoop(1.f / 60);
            } else {
                frames(uniform(0.02f, 1.0f));
            }
            if (e + 1 == 50000) state.counters["rss_50k_MB"] = residentMB();
        }
        state.counters["rss_200k_MB"] = residentMB();
    }
    state.counters["visits"] = double(kEvents / kVisit);
    state.counters["cut"] = cuts;
    state.counters["completed"] = completions;
    if (!phase_bench::runningLayer<level_3>()) state.SkipWithError("phase 3 was not running");
    d.reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level3WanderResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
