// The whole game, frame by frame: every phase's playthrough (tests/scripts, the
// demonstration's list) in game order from a cold start, the magnifiers included, on the
// headless window's 768 x 1024 pixels. Every frame counts: the ones that make, fade in or
// release a scene too. Reported per phase (the script being played) and for the whole
// run: the median, p99 and worst frame, the images decoded on the frame thread (in total,
// in how many frames, and after each scene's first frame) and the sound effects.
//
// A frame's time is its update and draw submission, plus what the engine does between
// frames (bench_support.h). Each iteration starts the game afresh, nothing decoded or read,
// images and sounds, as a launch does; each frame's time is its median over the plays
// (every play is the same frames), so a frame the machine interrupted once does not count
// as a spike and one that does more work in every play does.
//
//   WHOLE_GAME_WORST=N  lists the N slowest frames with the lines they logged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

constexpr int kWidth = 768, kHeight = 1024;  // px: the headless window

struct Script {
    std::string name;  // "phase2_playthrough.txt"
    std::vector<host::Command> commands;
};

std::vector<Script> gameScripts() {
    std::vector<Script> out;
    std::istringstream list(MIVOLUNE_DEMONSTRATION_SCRIPTS);
    std::string path;
    while (std::getline(list, path, '|')) {
        if (path.empty()) continue;
        Script s;
        s.name = std::filesystem::path(path).filename().string();
        std::string error;
        host::Script parsed;
        if (!parsed.load(path, &error) ||
            !parsed.forEach([&](const host::Command& c) { return s.commands.push_back(c), true; }, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        out.push_back(std::move(s));
    }
    return out;
}

struct Frame {
    double seconds;
    int phase;              // index of the script being played
    int decodes;            // images decoded on the frame thread during it
    int sounds;             // sound effects decoded (or waited for) on the frame thread
    bool scenes;            // a scene made or released during it
    bool first;             // the first frame a new scene runs
    std::string screen;     // the running screen after it
    std::vector<std::string> log;
};

int scenesMadeOrReleased() { return eng::Scene::madeCount() + eng::Scene::releasedCount(); }

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Summary {
    double median = 0, p99 = 0, worst = 0;
    size_t worstFrame = 0;
    int frames = 0, decodes = 0, decodingFrames = 0, lateDecodes = 0, sounds = 0;
};

// `late`: decodes in a frame after a scene's first, where nothing should be decoded any more.
Summary summarise(const std::vector<Frame>& frames, int phase) {
    Summary s;
    std::vector<double> t;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (phase >= 0 && f.phase != phase) continue;
        t.push_back(f.seconds);
        ++s.frames;
        s.decodes += f.decodes;
        s.decodingFrames += f.decodes > 0;
        s.sounds += f.sounds;
        if (!f.first && !f.scenes) s.lateDecodes += f.decodes;
        if (f.seconds > s.worst) {
            s.worst = f.seconds;
            s.worstFrame = i;
        }
    }
    s.median = percentile(t, 0.5);
    s.p99 = percentile(t, 0.99);
    return s;
}

void BM_WholeGameFrames(benchmark::State& state) {
    eng::sdl::Platform* p = bench::platform(state.range(0) != 0, kWidth, kHeight);
    SDL_Renderer* r = bench::nativeRenderer(p);
    const std::vector<Script> scripts = gameScripts();
    host::Options options;
    options.headless = true;
    std::vector<std::vector<Frame>> plays;
    for (auto _ : state) {
        playthrough_bench::launch(p, "mivolune_whole_game_bench_store");
        std::vector<Frame>& frames = plays.emplace_back();
        int phase = 0;
        eng::Scene* running = nullptr;  // frame 0 is the first of the scene the launch runs
        host::Runner runner(*p, options, "whole_game");
        runner.setFrame([&] {
            const bench::Clock::time_point t0 = bench::Clock::now();
            const int decoded = eng::TextureCache::get().frameThreadDecodes();
            const int sounds = eng::Audio::get().frameThreadDecodes();
            const int scenes = scenesMadeOrReleased();
            const size_t logged = eng::logLines().size();
            const bool open = p->step();
            const double seconds = bench::secondsSince(t0);
            eng::Scene* now = eng::Director::get().getRunningScene();
            const std::vector<std::string>& log = eng::logLines();
            frames.push_back({seconds, phase, eng::TextureCache::get().frameThreadDecodes() - decoded,
                              eng::Audio::get().frameThreadDecodes() - sounds,
                              scenesMadeOrReleased() != scenes, now != running, host::sceneName(),
                              std::vector<std::string>(log.begin() + long(std::min(logged, log.size())), log.end())});
            running = now;
            bench::finishDrawing(r);
            return open;
        });
        std::string error;
        for (; phase < int(scripts.size()); ++phase) {
            for (const host::Command& c : scripts[size_t(phase)].commands) {
                if (c.op == host::Command::Screenshot || c.op == host::Command::Dump) continue;
                if (!runner.run(c, &error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
            }
        }
        double played = 0;
        for (const Frame& f : frames) played += f.seconds;
        state.SetIterationTime(played);
    }

    std::vector<Frame> frames = plays.front();
    for (const std::vector<Frame>& play : plays)
        if (play.size() != frames.size()) {
            state.SkipWithError("the plays differ");
            return;
        }
    for (size_t i = 0; i < frames.size(); ++i) {
        std::vector<double> t;
        for (const std::vector<Frame>& play : plays) t.push_back(play[i].seconds);
        frames[i].seconds = percentile(t, 0.5);
    }

    const Summary all = summarise(frames, -1);
    state.counters["frames"] = all.frames;
    state.counters["median_us"] = all.median * 1e6;
    state.counters["p99_us"] = all.p99 * 1e6;
    state.counters["worst_us"] = all.worst * 1e6;
    state.counters["decodes"] = all.decodes;
    state.counters["decoding_frames"] = all.decodingFrames;
    state.counters["late_decodes"] = all.lateDecodes;
    state.counters["sound_decodes"] = all.sounds;
    std::string label = "worst: frame " + std::to_string(all.worstFrame) + " (" + frames[all.worstFrame].screen + ")";
    state.SetLabel(label);
    for (size_t i = 0; i < scripts.size(); ++i) {
        const Summary s = summarise(frames, int(i));
        const std::string k = "p" + std::to_string(i + 1) + "_";
        state.counters[k + "median_us"] = s.median * 1e6;
        state.counters[k + "p99_us"] = s.p99 * 1e6;
        state.counters[k + "worst_us"] = s.worst * 1e6;
        state.counters[k + "decodes"] = s.decodes;
    }
    // The table a reader compares runs with, one row per phase and one for the run.
    std::fprintf(stderr, "\n%s renderer, %zu plays, frame times in us (median of the plays):\n",
                 state.range(0) ? "software" : "OpenGL", plays.size());
    std::fprintf(stderr, "%-26s %7s %9s %9s %10s %8s %9s %6s %7s\n", "", "frames", "median", "p99", "worst", "decodes",
                 "in frames", "late", "sounds");
    auto row = [&](const std::string& name, const Summary& s) {
        std::fprintf(stderr, "%-26s %7d %9.1f %9.1f %10.1f %8d %9d %6d %7d\n", name.c_str(), s.frames, s.median * 1e6,
                     s.p99 * 1e6, s.worst * 1e6, s.decodes, s.decodingFrames, s.lateDecodes, s.sounds);
    };
    for (size_t i = 0; i < scripts.size(); ++i) row(scripts[i].name, summarise(frames, int(i)));
    row("whole game", all);
    // Each late decode, with what its frame logged: what to decode ahead.
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.first || f.scenes || f.decodes == 0) continue;
        std::fprintf(stderr, "late: frame %zu, %s (%s), %d decodes\n", i, f.screen.c_str(),
                     scripts[size_t(f.phase)].name.c_str(), f.decodes);
        for (const std::string& line : f.log) std::fprintf(stderr, "    %s\n", line.c_str());
    }

    // Each frame that decoded a sound on the frame thread: what to decode ahead.
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].sounds > 0)
            std::fprintf(stderr, "sound: frame %zu, %s (%s), %d sounds\n", i, frames[i].screen.c_str(),
                         scripts[size_t(frames[i].phase)].name.c_str(), frames[i].sounds);

    if (const char* n = std::getenv("WHOLE_GAME_WORST")) {
        std::vector<size_t> order(frames.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames[a].seconds > frames[b].seconds; });
        for (size_t k = 0; k < std::min(order.size(), size_t(std::max(0, std::atoi(n)))); ++k) {
            const Frame& f = frames[order[k]];
            std::fprintf(stderr, "frame %zu, %s (%s): %.1f us, %d decodes, %d sounds%s%s\n", order[k], f.screen.c_str(),
                         scripts[size_t(f.phase)].name.c_str(), f.seconds * 1e6, f.decodes, f.sounds,
                         f.scenes ? ", makes or releases a scene" : "", f.first ? ", a scene's first" : "");
            for (const std::string& line : f.log) std::fprintf(stderr, "    %s\n", line.c_str());
        }
    }
    eng::Director::get().reset();
    eng::drainReleasePool();
    eng::Audio::get().setBackend(nullptr);
}
BENCHMARK(BM_WholeGameFrames)
    ->ArgName("software")->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
