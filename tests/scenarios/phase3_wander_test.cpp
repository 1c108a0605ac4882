// Random play inside phase 3 through the real host. Phase 3 opens only from phase 2's
// completion, which random events never reach, so each run plays phase 2's playthrough to
// its hand-over and then wanders: taps and drags, half of them at the tray, the cord's
// clamp and cut points, the navel, the blanket hands and the panel, with holds, waits and
// trips to the background. Every so often it leaves by the back key and comes back the
// same way, so it also crosses the hand-over again and again. The CI build runs it under
// the sanitizers; long runs (MIVOLUNE_WANDER_EVENTS, on MIVOLUNE_WANDER_SEEDS seeds) report
// the host's peak resident memory.
#include <sys/resource.h>

#include <random>

#include "scenarios/host_run.h"

using namespace scenario;

#ifndef MIVOLUNE_WANDER_EVENTS
#define MIVOLUNE_WANDER_EVENTS 1500
#endif
#ifndef MIVOLUNE_WANDER_SEEDS
#define MIVOLUNE_WANDER_SEEDS 2
#endif

namespace {

const char* const kPhase2 = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase2_playthrough.txt";
constexpr int kEventsPerVisit = 1200;

// Phase 2's playthrough without its screenshots: from wherever the game is, into phase 3.
std::string intoPhase3() {
    std::istringstream in(readText(kPhase2));
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    return out;
}

std::string wander(unsigned seed, long events) {
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    // Tray tools, then where their pieces go, then what is tapped: the cut, the blanket
    // hands, the panel button and the panel's close item once it is open.
    const double trays[5][2] = {{90, 190}, {250, 190}, {420, 190}, {540, 180}, {685, 180}};
    const double targets[4][2] = {{325, 405}, {495, 265}, {355, 318}, {428, 415}};
    const double taps[6][2] = {{355, 318}, {214, 406}, {697, 461}, {95, 422}, {634, 892}, {685, 180}};
    auto near = [&](const double (*spots)[2], int n, double spread) {
        const double* s = spots[std::uniform_int_distribution<int>(0, n - 1)(rng)];
        std::ostringstream p;
        p << s[0] + uniform(-spread, spread) << ' ' << s[1] + uniform(-spread, spread);
        return p.str();
    };
    // Anywhere but the home button, which would end the visit at once.
    auto anywhere = [&] {
        double x, y;
        do {
            x = uniform(0, 767);
            y = uniform(0, 1023);
        } while (x < 130 && y > 600);
        std::ostringstream p;
        p << x << ' ' << y;
        return p.str();
    };
    const std::string visit = intoPhase3();
    std::ostringstream s;
    s << visit;
    for (long i = 0; i < events; ++i) {
        if (i > 0 && i % kEventsPerVisit == 0) s << "back\n" << visit;
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        if (kind < 34) {
            s << "tap " << (chance(0.5) ? near(taps, 6, 25) : anywhere()) << "\n";
        } else if (kind < 64) {
            const bool aimed = chance(0.5);
            s << "drag " << (aimed ? near(trays, 5, 20) : anywhere()) << ' '
              << (aimed ? near(targets, 4, 40) : anywhere()) << ' ' << uniform(0.05, 0.8) << "\n";
        } else if (kind < 84) {
            s << "wait " << uniform(0.02, 1.0) << "\n";
        } else if (kind < 94) {
            // A tool held a while, then let go somewhere.
            s << "down " << near(trays, 5, 20) << "\nmove " << anywhere() << "\nwait " << uniform(0.05, 0.6)
              << "\nup " << anywhere() << "\n";
        } else {
            s << "background\nwait " << uniform(0.02, 0.5) << "\nforeground\n";
        }
    }
    return s.str();
}

class Phase3Wander : public HostRun, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Phase3Wander, RandomPlayInsideTheDeliveryEndsCleanly) {
    const unsigned seed = GetParam();
    const long events = MIVOLUNE_WANDER_EVENTS;
    const fs::path script = dir / "wander.txt";
    std::ofstream(script) << wander(seed, events);
    const int status = host("--script '" + script.string() + "' --seed " + std::to_string(seed));
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("phase 3 wander, seed %u: %ld events, host's peak resident memory %.1f MB\n", seed, events,
                children.ru_maxrss / 1024.0);
    ASSERT_EQ(status, 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    ASSERT_TRUE(state.is_object()) << "no state dump";

    int entries = 0;
    for (const json& c : state["bridge"])
        entries += c.value("call", "") == "sendScreen" && c.value("arg", "") == "Mivolune_level_3";
    const long visits = 1 + (events - 1) / kEventsPerVisit;
    EXPECT_GE(entries, 1) << "the wander never got into phase 3";
    if (events <= 10 * kEventsPerVisit) {  // the bridge trace keeps the recent past only
        EXPECT_GE(entries, (visits + 1) / 2) << "phase 2's hand-over failed on most of " << visits << " visits";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Phase3Wander, ::testing::Range(1u, 1u + MIVOLUNE_WANDER_SEEDS),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
