// The monkey: random taps, drags, back keys, background/foreground and waits across the
// whole window, run through the script runner so every event has the script's timing.
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

#include "engine/director.h"
#include "host.h"

namespace host {

bool runMonkey(Runner& runner, long events, uint32_t seed) {
    // Its own generator: the game's draws must not change which events come next.
    std::mt19937 rng(seed ^ 0x6d6f6e6bu);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    eng::Size win = eng::Director::get().getWinSize();
    auto px = [&] { return uniform(0, win.width); };
    auto py = [&] { return uniform(0, win.height); };

    std::vector<std::string> reached;
    auto note = [&] {
        std::string s = sceneName();
        if (!s.empty() && (reached.empty() || reached.back() != s)) reached.push_back(s);
    };
    note();
    std::string error;
    auto run = [&](const std::string& line, long index) {
        Command c;
        std::string why;
        if (parseLine(line, int(index + 1), "monkey", &c, &why) != Parsed::Command) {
            std::fprintf(stderr, "mivolune: monkey made a bad event: %s\n", why.c_str());
            return false;
        }
        if (!runner.run(c, &error)) return false;
        note();
        return true;
    };
    long i = 0;
    for (; i < events; ++i) {
        std::ostringstream e;
        int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        if (kind < 40) {
            e << "tap " << px() << ' ' << py();
        } else if (kind < 60) {
            e << "drag " << px() << ' ' << py() << ' ' << px() << ' ' << py() << ' ' << uniform(0.05, 1.0);
        } else if (kind < 80) {
            e << "wait " << uniform(0.02, 1.5);
        } else if (kind < 90) {
            e << "back";
        } else if (kind < 95) {
            e << "down " << px() << ' ' << py();
            if (!run(e.str(), i)) break;
            e.str("");
            e << "up " << px() << ' ' << py();
        } else {
            // A trip to the background always comes back, or the rest of the run would
            // poke a paused game.
            if (!run("background", i)) break;
            e << "wait " << uniform(0.02, 1.0);
            if (!run(e.str(), i)) break;
            e.str("");
            e << "foreground";
        }
        if (!run(e.str(), i)) break;
    }
    if (!error.empty()) std::fprintf(stderr, "mivolune: %s\n", error.c_str());
    std::printf("monkey: %ld events, seed %u, %ld frames; screens reached:", i, seed,
                eng::Director::get().getFrameCount());
    for (const std::string& s : reached) std::printf(" %s", s.c_str());
    std::printf("\n");
    std::set<std::string> distinct(reached.begin(), reached.end());
    std::printf("monkey: %zu distinct screens:", distinct.size());
    for (const std::string& s : distinct) std::printf(" %s", s.c_str());
    std::printf("\n");
    std::fflush(stdout);
    return error.empty();
}

}  // namespace host
