// Phase 2 played through by the host, from the repository's script and as part of the
// built-in demonstration, and checked in the state dump: all five ticks, the overlay,
// touch off during the countdown and phase 3 running 5 s after the fifth tick.
#include <regex>

#include "scenarios/host_run.h"

using namespace scenario;

namespace {

// The macro must expand to a string literal, since the path is joined to it at compile time.
const char* const kScript = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase2_playthrough.txt";

class Phase2Playthrough : public HostRun {
protected:
    // Time of the first effect of that file, or -1.
    static double effectTime(const json& st, const std::string& file) {
        // Events are searched in dump order, so a sound played again later does not change the
        // result.
        for (const json& e : st["audio"]["events"])
            if (e.value("op", "") == "effect" && e.value("file", "") == file) return e["t"].get<double>();
        return -1;
    }
    // The same search over the bridge calls, with -1 for a screen that was never sent.
    static double screenTime(const json& st, const std::string& name) {
        for (const json& c : st["bridge"])
            if (c.value("call", "") == "sendScreen" && c.value("arg", "") == name) return c["t"].get<double>();
        return -1;
    }
};

TEST_F(Phase2Playthrough, ScriptPlaysAllFiveMachinesAndHandsOverToPhaseThree) {
    // The repository's script, with a dump while the countdown runs.
    const std::string countdown = (dir / "countdown.json").string();
    // The dump line goes in right after the last screenshot taken in phase 2, while the countdown
    // still runs. If the script no longer has that screenshot line, the text stays unchanged, no
    // countdown.json is written and the is_object check below fails.
    const std::string text = std::regex_replace(readText(kScript), std::regex("screenshot phase2_08_complete.png"),
                                                "screenshot phase2_08_complete.png\ndump " + countdown);
    const fs::path script = dir / "playthrough.txt";
    std::ofstream(script) << text;
    ASSERT_EQ(host("--script '" + script.string() + "' --screenshots '" + (dir / "shots").string() + "'"), 0)
        << output;

    // Two snapshots of one run are checked: this one from the middle, still on level_2, and
    // `state` from the end, on level_3.
    const json during = readJson(countdown);
    ASSERT_TRUE(during.is_object()) << "no dump during the countdown; host said:\n" << output;
    EXPECT_EQ(during["scene"], "level_2");
    const json& nodes = during["nodes"];
    for (int i = 1; i <= 5; ++i) {
        const json* tick = node(nodes, "tick" + std::to_string(i));
        ASSERT_NE(tick, nullptr) << "tick" << i;
        EXPECT_FLOAT_EQ((*tick)["sx"].get<float>(), 1.f) << "tick" << i << " shown";
    }
    for (const char* shown : {"dim_backdrop", "result_board", "result_rays"}) {
        const json* n = node(nodes, shown);
        ASSERT_NE(n, nullptr) << shown;
        EXPECT_FLOAT_EQ((*n)["sx"].get<float>(), 1.f) << shown << " shown";
    }
    EXPECT_EQ((*node(nodes, "dim_backdrop"))["opacity"], 150);
    EXPECT_NE((*node(nodes, "result_rays"))["rot"].get<float>(), 0.f) << "the rays turn";
    EXPECT_NE(node(nodes, "timer_emitter"), nullptr);
    EXPECT_NE(node(nodes, "complete_emitter"), nullptr);
    // The default is true, so a dump without the field fails here instead of passing as touch off.
    EXPECT_EQ(nodes.value("touch", true), false) << "touch is off during the countdown";

    ASSERT_TRUE(state.is_object()) << output;
    EXPECT_EQ(state["scene"], "level_3");
    // The fallback of -1 tells a key that was never stored apart from a stored 1.
    EXPECT_EQ(state["store"].value("Completlevel", -1), 1) << "phase 2 stores nothing";
    EXPECT_EQ(countEffect(state, "oh i want to see the doctor.mp3"), 1);
    for (const char* sound : {"1.Blood Pressure Pump.mp3", "heart beat machine.mp3", "6.Temperature Reading finish.mp3",
                              "8.Glucos Bottle Draining.mp3", "10.Oxygen Breath.mp3"})
        EXPECT_EQ(countEffect(state, sound), 1) << sound;
    // The clock starts with the fifth tick; phase 3 runs 5 s later.
    const double clock = effectTime(state, "11.Clock.mp3"), phase3 = screenTime(state, "Mivolune_level_3");
    // Both times must be real before they are subtracted. With the clock missing (-1) and phase 3
    // at 4.0 s, the difference would be 5.0 and pass by chance.
    ASSERT_GT(clock, 0);
    ASSERT_GT(phase3, 0);
    EXPECT_NEAR(phase3 - clock, 5.0, 0.05);

    int shots = 0;
    // Each comparison adds 0 or 1, so files of other types in the folder are not counted.
    for (const auto& f : fs::directory_iterator(dir / "shots")) shots += f.path().extension() == ".png";
    // Adding or removing a screenshot in the script means changing this number too.
    EXPECT_EQ(shots, 9);
}

TEST_F(Phase2Playthrough, DemonstrationGoesOnFromPhaseOneThroughPhaseTwo) {
    // No --script is given, so the host plays its built-in demonstration, again on an empty store.
    ASSERT_EQ(host("--screenshots '" + (dir / "shots").string() + "'"), 0) << output;
    ASSERT_TRUE(state.is_object()) << output;
    // Each time is that of the first report of the screen. A phase 2 that was never reached gives
    // -1, which is not greater than any time found, so the check fails.
    EXPECT_GT(screenTime(state, "Mivolune_level_2"), screenTime(state, "Mivolune_zoom_view1"))
        << "phase 2 after phase 1";
    EXPECT_GT(screenTime(state, "Mivolune_level_3"), screenTime(state, "Mivolune_level_2"));
    for (const char* shot : {"phase2_01_room.png", "phase2_02_cuff_on_arm.png", "phase2_04_ecg_monitor.png",
                             "phase2_05_temperature.png", "phase2_06_drip.png", "phase2_07_mask.png",
                             "phase2_08_complete.png", "phase2_09_phase3.png"}) {
        const fs::path p = dir / "shots" / shot;
        ASSERT_TRUE(fs::exists(p)) << p;
        // The pictures are not compared with anything. The size only rules out an empty or cut-off
        // file.
        EXPECT_GT(fs::file_size(p), 1000u) << p;
    }
}

}  // namespace
