// Phase 2's CPU cost: one frame (update and draw submission) while the thermometer is
// dragged, each drag step purging the texture cache as the game does, and building the
// scene with its images already cached.
#include <algorithm>

#include "level_2.h"
#include "phase_bench.h"

namespace {

using phase_bench::freshWorld;
using phase_bench::touchAt;

void BM_Level2FrameWhileDraggingTheThermometer(benchmark::State& state) {
    freshWorld("level_2_bench_store");
    eng::Director& d = eng::Director::get();
    d.runWithScene(level_2::scene());
    d.mainLoop(1.f / 60);
    d.queueTouchesBegan(touchAt(eng::Vec2(348, 162)));  // the thermometer on the tray
    d.mainLoop(1.f / 60);
    // Back and forth well below the forehead, so the reading never starts; the mother's
    // opening moods and the first pick-up's reaction are over before the timing starts.
    const eng::Vec2 a(300, 500), b(330, 520);
    for (int i = 0; i < 600; ++i) {
        d.queueTouchesMoved(touchAt(i % 2 ? a : b));
        d.mainLoop(1.f / 60);
    }
    const int loadsBefore = eng::TextureCache::get().loadCount();
    phase_bench::framesWhileDragging(state, a, b);
    state.counters["decodes_per_frame"] = double(eng::TextureCache::get().loadCount() - loadsBefore) /
                                          double(std::max<benchmark::IterationCount>(1, state.iterations()));
    level_2* l = phase_bench::runningLayer<level_2>();
    if (!l || l->thermometer_in_use->getOpacity() != 254 || l->tool3_placed)
        state.SkipWithError("the thermometer was not held, off its target, throughout");
    d.reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level2FrameWhileDraggingTheThermometer)->Unit(benchmark::kMicrosecond);

void BM_Level2BuildWarm(benchmark::State& state) { phase_bench::buildWarm<level_2>(state, "level_2_bench_store"); }
BENCHMARK(BM_Level2BuildWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
