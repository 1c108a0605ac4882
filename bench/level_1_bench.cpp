// Phase 1's CPU cost: one frame (update and draw submission) while a tool is dragged,
// and building the scene with its images already cached. Draws go to a renderer that
// only takes the vertices (phase_bench.h).
#include "level_1.h"
#include "phase_bench.h"

namespace {

using phase_bench::touchAt;

void BM_Level1FrameWhileDragging(benchmark::State& state) {
    phase_bench::freshWorld("level_1_bench_store");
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
    phase_bench::framesWhileDragging(state, a, b);
    level_1* l = phase_bench::runningLayer<level_1>();
    if (!l || l->steth_state != 1) state.SkipWithError("the stethoscope was not held throughout");
    d.reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level1FrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_Level1BuildWarm(benchmark::State& state) { phase_bench::buildWarm<level_1>(state, "level_1_bench_store"); }
BENCHMARK(BM_Level1BuildWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
