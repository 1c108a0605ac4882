// Phase 1 played through by the host, from the repository's script and as the built-in
// demonstration, and checked in the state dump.
#include "scenarios/game_run.h"

using namespace scenario;

namespace {

const char* const kScript = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase1_playthrough.txt";

using Playthrough = GameRun;

TEST_F(Playthrough, ScriptPlaysPhaseOneThroughBothMagnifiersToTheCompletion) {
    // The repository's script, with a dump a quarter second before the end to see the
    // home button pulse.
    const fs::path script = dir / "playthrough.txt";
    std::ofstream(script) << readText(kScript) << "\ndump " << (dir / "before.json").string()
                          << "\nwait 0.25\n";
    ASSERT_EQ(host("--script '" + script.string() + "' --screenshots '" + (dir / "shots").string() + "'"), 0)
        << output;
    expectPhaseEnd(state, 1);

    const json before = readJson(dir / "before.json");
    ASSERT_TRUE(before.is_object());
    const json* homeBefore = node(before["nodes"], "home_button");
    const json* homeAfter = node(state["nodes"], "home_button");
    ASSERT_TRUE(homeBefore && homeAfter);
    const float a = (*homeBefore)["sx"], b = (*homeAfter)["sx"];
    EXPECT_NE(a, b) << "the home button pulses";
    for (float s : {a, b}) {
        EXPECT_GE(s, 0.77f - 1e-4f);
        EXPECT_LE(s, 0.87f + 1e-4f);
    }

    // Both magnifiers were really played, and the entry voice came only on the first entry.
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(countLog(state, "g" + std::to_string(g) + "... killed"), 1) << g;
    EXPECT_GE(countEffect(state, "7.Sonography machine Running.mp3"), 1);
    EXPECT_EQ(countEffect(state, "i need some check up.mp3"), 1);
    EXPECT_TRUE(sentScreen(state, "Mivolune_zoom_view1"));
    const json& g = state["globals"];
    for (const char* name : {"tool1", "tool2", "tool3", "tool4", "tool5used"}) EXPECT_EQ(g.value(name, 0), 1) << name;
    EXPECT_EQ(g.value("tool5", 0), 0) << "the scanner finished in the scene: nothing to commit";

    int shots = 0;
    for (const auto& f : fs::directory_iterator(dir / "shots")) shots += f.path().extension() == ".png";
    EXPECT_EQ(shots, 12);
}

// The demonstration goes on after phase 1 (the scripts that follow are checked by their
// own tests): phase 1 is played through to its completion on the way.
TEST_F(Playthrough, HeadlessWithoutAScriptPlaysItInTheDemonstration) {
    ASSERT_EQ(host("--screenshots '" + (dir / "shots").string() + "'"), 0) << output;
    ASSERT_TRUE(state.is_object()) << output;
    // Later phases of the demonstration may raise it further.
    EXPECT_GE(state["store"].value("Completlevel", -1), 1) << "stored progress opens phase 2";
    EXPECT_TRUE(sentScreen(state, "Mivolune_zoom_view1"));
    for (const char* shot : {"01_phase_selection.png", "06_blood_lens.png", "09_sonography_lens.png",
                             "12_phase1_complete.png"}) {
        const fs::path p = dir / "shots" / shot;
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_GT(fs::file_size(p), 1000u) << p;
    }
}

}  // namespace
