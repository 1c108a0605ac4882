// The frame after a flood of touch moves on the phone's path: phase 4 with the tissue
// held on the baby's nose (every move there is a rub the game counts), N calls of
// GameRenderer.nativeTouch(MOVE) queued, then the one nativeStep that takes them, timed.
#include <jni.h>

#include <chrono>

#include "level_4.h"
#include "phase_bench.h"

extern "C" {
// Declared by hand because JNI entry points are found by their exact names; the signatures must
// match the definitions. The benchmark passes null for the environment and class, so it depends on
// neither being used.
JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeStep(JNIEnv*, jclass, jfloat dt);
JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint action,
                                                                                       jint pointerId, jfloat x,
                                                                                       jfloat y);
}

namespace {

const eng::Vec2 kNose(394, 553);

// Actions follow Android's MotionEvent: 0 down, 1 up, 2 move. Design points are converted first
// because nativeTouch is given view coordinates.
void touch(int action, eng::Vec2 design) {
    const eng::Vec2 v = eng::Director::get().convertToView(design);
    Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeTouch(nullptr, nullptr, action, 0, v.x, v.y);
}
void step() { Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeStep(nullptr, nullptr, 1.f / 60); }

void BM_NativeStepAfterAMoveFlood(benchmark::State& state) {
    const long moves = state.range(0);
    double queueing = 0;
    for (auto _ : state) {
        // A fresh world each time keeps one flood from affecting the next; with manual timing this
        // setup isn't counted.
        phase_bench::freshWorld("android_input_bench_store");
        eng::Director& d = eng::Director::get();
        d.runWithScene(level_4::scene());
        for (int i = 0; i < 40; ++i) step();  // past entervocal
        level_4* l = phase_bench::runningLayer<level_4>();
        if (!l) {
            state.SkipWithError("no phase 4 scene");
            return;
        }
        const eng::Rect tray = l->tissue_tray->getBoundingBox();
        // Picks the tissue up and carries it to the nose, with a step after each touch so both are
        // handled before the clock starts.
        touch(0, eng::Vec2(tray.midX(), tray.midY()));
        step();
        touch(2, kNose);
        step();
        auto t0 = std::chrono::steady_clock::now();
        // x alternates between 394 and 395, so no two moves in a row share a position.
        for (long i = 0; i < moves; ++i) touch(2, kNose + eng::Vec2(float(i % 2), 0));
        auto t1 = std::chrono::steady_clock::now();
        step();
        auto t2 = std::chrono::steady_clock::now();
        queueing += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        touch(1, kNose);
        step();
    }
    state.counters["queueing_s"] = benchmark::Counter(queueing, benchmark::Counter::kAvgIterations);
    eng::Director::get().reset();
    eng::drainReleasePool();
}
// Iterations are fixed at 3, each queueing two million moves.
BENCHMARK(BM_NativeStepAfterAMoveFlood)->Arg(2000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
