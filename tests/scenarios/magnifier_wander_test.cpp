// The host's monkey starts at the title and seldom gets a blood sample drawn, and never
// gel then probe: these runs play the repository's script up to a magnifier and then
// send random events through the real host (renderer, mixer, dump), so both magnifiers
// get a long random wander end to end. The CI build runs them under the sanitizers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kScript = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase1_playthrough.txt";

// The playthrough's lines before the section whose heading starts with `heading`,
// without its screenshots.
std::string prefixUntil(const std::string& heading) {
    std::ifstream in(kScript);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind(heading, 0) == 0) return out;
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    }
    return "";
}

// Random events in the script's words: mostly drags and taps, a third of them around the
// germs, few back keys so the wander stays inside for a while.
std::string wander(unsigned seed, int events) {
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double germs[4][2] = {{257, 700}, {552, 600}, {422, 278}, {163, 391}};
    auto point = [&] {
        std::ostringstream p;
        if (uniform(0, 1) < 0.35) {
            const double* g = germs[std::uniform_int_distribution<int>(0, 3)(rng)];
            p << g[0] + uniform(-15, 15) << ' ' << g[1] + uniform(-15, 15);
        } else {
            p << uniform(0, 767) << ' ' << uniform(0, 1023);
        }
        return p.str();
    };
    std::ostringstream s;
    for (int i = 0; i < events; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        if (kind < 35) s << "tap " << point() << "\n";
        else if (kind < 70) s << "drag " << point() << ' ' << point() << ' ' << uniform(0.05, 0.8) << "\n";
        else if (kind < 88) s << "wait " << uniform(0.02, 0.8) << "\n";
        else if (kind < 92) s << "down " << point() << "\nup " << point() << "\n";
        else if (kind < 95) s << "background\nwait " << uniform(0.02, 0.5) << "\nforeground\n";
        else if (kind < 97) s << "tap 75 925\n";  // the sonography back button
        else s << "back\n";
    }
    return s.str();
}

struct WanderCase {
    const char* magnifier;
    const char* heading;  // the section of the playthrough that starts inside it
    const char* entered;  // a log line the magnifier writes at creation
    unsigned seed;
};

void PrintTo(const WanderCase& c, std::ostream* os) { *os << c.magnifier << " seed " << c.seed; }

class MagnifierWander : public ::testing::TestWithParam<WanderCase> {};

TEST_P(MagnifierWander, RandomEventsInsideAMagnifierEndCleanly) {
    const WanderCase& c = GetParam();
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("mivolune_wander_" + std::string(c.magnifier) + "_" + std::to_string(c.seed) + "_" +
                          std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string prefix = prefixUntil(c.heading);
    ASSERT_FALSE(prefix.empty()) << "no section '" << c.heading << "' in " << kScript;
    std::ofstream(dir / "wander.txt") << prefix << wander(c.seed, 1500);

    const std::string cmd = std::string("'") + MIVOLUNE_HOST + "' --headless --script '" +
                            (dir / "wander.txt").string() + "' --store '" + (dir / "store").string() +
                            "' --state '" + (dir / "state.json").string() + "' > '" +
                            (dir / "output.txt").string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream out(dir / "output.txt");
    std::stringstream text;
    text << out.rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text.str().substr(text.str().size() > 4000 ? text.str().size() - 4000 : 0);
    std::ifstream state(dir / "state.json");
    const nlohmann::json dump = nlohmann::json::parse(state, nullptr, false);
    ASSERT_TRUE(dump.is_object()) << "no state dump";
    bool entered = false;
    for (const nlohmann::json& line : dump["log"]) entered = entered || line == c.entered;
    EXPECT_TRUE(entered) << "the wander never got into " << c.magnifier;
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Both, MagnifierWander,
    ::testing::Values(WanderCase{"zoom_view1", "# Blood sample", "sendScreen(Mivolune_zoom_view1)", 1},
                      WanderCase{"zoom_view1", "# Blood sample", "sendScreen(Mivolune_zoom_view1)", 2},
                      WanderCase{"zoom_view2", "# Sonography", "helllo....", 1},
                      WanderCase{"zoom_view2", "# Sonography", "helllo....", 2}),
    [](const auto& info) {
        return std::string(info.param.magnifier) + "_seed" + std::to_string(info.param.seed);
    });

}  // namespace
