// Phase 4's CPU cost: one frame (update and draw submission) while the powder is held on
// its spot and puffs a new cloud every move, its clouds included; and building the scene
// with its images already cached. Draws go to a renderer that only takes the
// vertices (phase_bench.h).
#include <string>

#include "level_4.h"
#include "phase_bench.h"

namespace {

using phase_bench::renderer;
using phase_bench::touchAt;

int emittersNamed(const eng::Node* parent, const std::string& name) {
    int n = 0;
    for (const eng::Node* c : parent->getChildren()) n += c->getName() == name;
    return n;
}

// The powder picked up from the tray and brought onto its spot on the belly: from the
// first contact every move puffs a cloud, until stoptool3 ends the use 2.0 s later.
const eng::Vec2 kPowderTray(367, 157), kSpotA(394, 360), kSpotB(397, 362);

void pickUpPowder(eng::Director& d) {
    d.queueTouchesBegan(touchAt(kPowderTray));
    d.mainLoop(1.f / 60);
    d.queueTouchesMoved(touchAt(kSpotA));
    d.mainLoop(1.f / 60);
}

void BM_Level4FrameWhilePowderPuffs(benchmark::State& state) {
    phase_bench::freshWorld("level_4_bench_store");
    eng::Director& d = eng::Director::get();
    d.runWithScene(level_4::scene());
    d.mainLoop(1.f / 60);
    for (int i = 0; i < 60; ++i) d.mainLoop(1.f / 60);  // past entervocal
    level_4* l = phase_bench::runningLayer<level_4>();
    if (!l) {
        state.SkipWithError("no phase 4 scene");
        return;
    }
    pickUpPowder(d);
    long frames = 0, puffing = 0, clouds = 0;
    for (auto _ : state) {
        d.queueTouchesMoved(touchAt(frames % 2 ? kSpotA : kSpotB));
        d.mainLoop(1.f / 60);
        ++frames;
        puffing += l->powder_state == 3;
        clouds += emittersNamed(l, "powder_emitter");
        if (l->powder_state != 3 || frames % 4096 == 0) {
            state.PauseTiming();
            if (l->powder_state != 3) {  // stoptool3 ran: lift and take the powder again
                d.queueTouchesEnded(touchAt(kSpotA));
                d.mainLoop(1.f / 60);
                pickUpPowder(d);
            }
            eng::clearLog();
            eng::Audio::get().clearTrace();
            state.ResumeTiming();
        }
    }
    state.counters["vertices"] = double(renderer().vertices);
    state.counters["clouds_alive"] = frames ? double(clouds) / double(frames) : 0;
    state.counters["puffing_share"] = frames ? double(puffing) / double(frames) : 0;
    if (puffing * 10 < frames * 9) state.SkipWithError("the powder was not puffing most of the time");
    d.reset();
    eng::drainReleasePool();
}
BENCHMARK(BM_Level4FrameWhilePowderPuffs)->Unit(benchmark::kMicrosecond);

void BM_Level4BuildWarm(benchmark::State& state) { phase_bench::buildWarm<level_4>(state, "level_4_bench_store"); }
BENCHMARK(BM_Level4BuildWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
