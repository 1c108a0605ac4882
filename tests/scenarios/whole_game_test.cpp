// The whole game played by the host: phase 4's script alone from a fresh store, every
// phase's script in game order (the demonstration's list) from the splash to the end of
// phase 4 with the state dumped at each phase's end, and the same list as the built-in
// demonstration.
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/game_run.h"

using namespace scenario;

namespace {

// The demonstration's scripts in game order, as the build lists them.
std::vector<fs::path> gameScripts() {
    std::vector<fs::path> out;
    std::istringstream list(MIVOLUNE_DEMONSTRATION_SCRIPTS);
    std::string file;
    while (std::getline(list, file, '|'))
        if (!file.empty()) out.emplace_back(file);
    return out;
}

// The phase a playthrough script plays ("phase2_playthrough.txt" plays phase 2).
int phaseOf(const fs::path& script) {
    const std::string name = script.filename().string();
    return name.rfind("phase", 0) == 0 && name.size() > 5 ? name[5] - '0' : 0;
}

int countPngs(const fs::path& folder) {
    int n = 0;
    if (!fs::is_directory(folder)) return 0;
    for (const auto& f : fs::directory_iterator(folder)) n += f.path().extension() == ".png";
    return n;
}

int screenshotsIn(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) n += line.rfind("screenshot ", 0) == 0;
    return n;
}

using WholeGame = GameRun;

TEST_F(WholeGame, PhaseFourScriptAloneFromAFreshStoreEndsComplete) {
    const fs::path script = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase4_playthrough.txt";
    ASSERT_EQ(host("--script '" + script.string() + "' --screenshots '" + (dir / "shots").string() + "'"), 0)
        << output;
    expectPhaseEnd(state, 4);
    EXPECT_EQ(countEffect(state, "1.Baby Cry_1.mp3"), 1);
    EXPECT_EQ(countEffect(state, "eye drop.mp3"), 2) << "both eyes";
    EXPECT_EQ(countEffect(state, "TISSUE.mp3"), 1);
    EXPECT_GE(countEffect(state, "powder.mp3"), 10) << "a puff a move";
    EXPECT_EQ(countEffect(state, "6.Temperature Reading finish.mp3"), 1);
    EXPECT_EQ(countEffect(state, "9.Band-aid on Navel.mp3"), 1);
    EXPECT_EQ(countLog(state, "tool 2 completed....."), 1);
    EXPECT_EQ(countLog(state, "powder end..."), 1);
    const json* bandaid = node(state["nodes"], "bandaid_applied");
    ASSERT_NE(bandaid, nullptr);
    EXPECT_TRUE((*bandaid)["visible"].get<bool>());
    EXPECT_EQ(countPngs(dir / "shots"), screenshotsIn(readText(script)));
}

TEST_F(WholeGame, EveryPhaseInGameOrderFromTheSplashToTheEndOfPhaseFour) {
    const std::vector<fs::path> scripts = gameScripts();
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(phaseOf(scripts.front()), 1) << "the game starts with phase 1";
    EXPECT_EQ(phaseOf(scripts.back()), 4) << "and ends with phase 4";
    // One script: the phases' scripts in order, each followed by a dump.
    const fs::path game = dir / "game.txt";
    std::ofstream out(game);
    for (size_t i = 0; i < scripts.size(); ++i) {
        const std::string text = readText(scripts[i]);
        ASSERT_FALSE(text.empty()) << scripts[i];
        out << text << "\ndump " << (dir / ("end_" + std::to_string(i) + ".json")).string() << "\n";
    }
    out.close();
    ASSERT_EQ(host("--script '" + game.string() + "' --screenshots '" + (dir / "shots").string() + "'"), 0)
        << output;
    for (size_t i = 0; i < scripts.size(); ++i)
        expectPhaseEnd(readJson(dir / ("end_" + std::to_string(i) + ".json")), phaseOf(scripts[i]),
                       " (" + scripts[i].filename().string() + ")");
    expectPhaseEnd(state, 4);
}

TEST_F(WholeGame, HeadlessWithoutAScriptPlaysItAsTheDemonstration) {
    ASSERT_EQ(host("--screenshots '" + (dir / "shots").string() + "'"), 0) << output;
    expectPhaseEnd(state, 4);
    int shots = 0;
    for (const fs::path& s : gameScripts()) shots += screenshotsIn(readText(s));
    EXPECT_EQ(countPngs(dir / "shots"), shots) << "every phase's key moments";
    for (const char* shot : {"01_phase_selection.png", "12_phase1_complete.png", "phase4_03_bottle_carried.png",
                             "phase4_08_complete.png"}) {
        const fs::path p = dir / "shots" / shot;
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_GT(fs::file_size(p), 1000u) << p;
    }
}

}  // namespace
