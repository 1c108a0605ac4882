// Phase 3's CPU cost: one frame (update and draw submission) while clamp 1 is dragged,
// with the baby crying (its tears) and the clamp's hint repeating, and building the scene
// with its images already cached. Draws go to a renderer that only takes the vertices
// (phase_bench.h).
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
BENCHMARK(BM_Level3BuildWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
