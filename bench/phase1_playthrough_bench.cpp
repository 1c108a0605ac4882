// Frame spikes: the phase 1 playthrough (tests/scripts/phase1_playthrough.txt) played
// from a cold start, each frame timed (update and submission, see bench_support.h).
// Reported over the frames of phase 1 and its two magnifiers: the median frame, the worst
// one and their ratio (the goal: at most 2). The frames that make or release a scene are
// left out, told by what they do (the engine counts scenes made and released), not by the
// running screen's name: a screen is built in the frame whose touch or timer asks for it,
// which may be frames before it runs, and the old one is released in the frame it goes.
//
// Each iteration starts the game afresh with nothing decoded or read, images and sounds,
// as a launch does; its time is the sum of its frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppShell.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "host.h"
#include "native_entry.h"
#include "playthrough_bench.h"

namespace {

bool inPhase1(const std::string& screen) {
    return screen == "level_1" || screen == "zoom_view1" || screen == "zoom_view2";
}

std::vector<host::Command> playthrough() {
    const std::string path = std::string(MIVOLUNE_SOURCE_DIR) + "/tests/scripts/phase1_playthrough.txt";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    host::Script parsed;
    std::vector<host::Command> script;
    std::string error;
    if (!parsed.parse(text.str(), path, &error) ||
        !parsed.forEach([&](const host::Command& c) { return script.push_back(c), true; }, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return script;
}

struct Frame {
    double seconds;
    std::string screen;  // the running screen after the frame
    int decodes;         // images decoded during it
    bool scenes;         // a scene made or released during it
    std::vector<std::string> log;  // the lines it logged
};

int scenesMadeOrReleased() { return eng::Scene::madeCount() + eng::Scene::releasedCount(); }

void BM_Phase1PlaythroughFrames(benchmark::State& state) {
    eng::sdl::Platform* p = bench::platform(state.range(0) != 0);
    SDL_Renderer* r = bench::nativeRenderer(p);
    const std::vector<host::Command> script = playthrough();
    host::Options options;
    options.headless = true;
    std::vector<std::vector<Frame>> plays;
    for (auto _ : state) {
        playthrough_bench::launch(p, "mivolune_playthrough_bench_store");
        std::vector<Frame>& frames = plays.emplace_back();
        host::Runner runner(*p, options, "phase1_playthrough");
        runner.setFrame([&] {
            const bench::Clock::time_point t0 = bench::Clock::now();
            const int decoded = eng::TextureCache::get().loadCount();
            const int scenes = scenesMadeOrReleased();
            const size_t logged = eng::logLines().size();  // a play logs far fewer lines than the log keeps
            const bool open = p->step();
            const double seconds = bench::secondsSince(t0);
            const std::vector<std::string>& log = eng::logLines();
            frames.push_back({seconds, host::sceneName(), eng::TextureCache::get().loadCount() - decoded,
                              scenesMadeOrReleased() != scenes,
                              std::vector<std::string>(log.begin() + long(std::min(logged, log.size())), log.end())});
            bench::finishDrawing(r);
            return open;
        });
        std::string error;
        for (const host::Command& c : script) {
            if (c.op == host::Command::Screenshot || c.op == host::Command::Dump) continue;
            if (!runner.run(c, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        double played = 0;
        for (const Frame& f : frames) played += f.seconds;
        state.SetIterationTime(played);
    }

    // Every play is the same frames (a fixed script and seed): each frame's time is its
    // fastest over the plays, so a frame the machine interrupted once does not count as a
    // spike, and one that does more work in every play does.
    std::vector<Frame> frames = plays.front();
    for (const std::vector<Frame>& play : plays) {
        if (play.size() != frames.size()) {
            state.SkipWithError("the plays differ");
            return;
        }
        for (size_t i = 0; i < play.size(); ++i) frames[i].seconds = std::min(frames[i].seconds, play[i].seconds);
    }
    std::vector<size_t> phase1;  // the counted frames, slowest first
    int decodes = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!inPhase1(frames[i].screen) || frames[i].scenes) continue;
        phase1.push_back(i);
        decodes += frames[i].decodes;
    }
    if (phase1.empty()) {
        state.SkipWithError("no phase 1 frames");
        return;
    }
    std::sort(phase1.begin(), phase1.end(), [&](size_t a, size_t b) { return frames[a].seconds > frames[b].seconds; });
    const double median = frames[phase1[phase1.size() / 2]].seconds;
    const Frame& worst = frames[phase1.front()];
    state.counters["phase1_frames"] = double(phase1.size());
    state.counters["median_us"] = median * 1e6;
    state.counters["worst_us"] = worst.seconds * 1e6;
    state.counters["worst_over_median"] = worst.seconds / median;
    state.counters["decodes"] = decodes;  // images decoded in those frames
    state.SetLabel("worst: frame " + std::to_string(phase1.front()) + " of " + std::to_string(frames.size()) + ", " +
                   worst.screen);
    // PLAYTHROUGH_WORST=N lists the N slowest counted frames with the lines they logged,
    // which says what each one does.
    if (const char* n = std::getenv("PLAYTHROUGH_WORST")) {
        for (size_t k = 0; k < std::min(phase1.size(), size_t(std::max(0, std::atoi(n)))); ++k) {
            const Frame& f = frames[phase1[k]];
            std::fprintf(stderr, "frame %zu, %s: %.1f us\n", phase1[k], f.screen.c_str(), f.seconds * 1e6);
            for (const std::string& line : f.log) std::fprintf(stderr, "    %s\n", line.c_str());
        }
    }
    eng::Director::get().reset();
    eng::drainReleasePool();
    eng::Audio::get().setBackend(nullptr);
}
BENCHMARK(BM_Phase1PlaythroughFrames)
    ->ArgName("software")->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
