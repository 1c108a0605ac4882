// Phase 3 played through by the host: phase 2's playthrough to its hand-over, then the
// repository's phase 3 script to the completion, and the same as part of the built-in
// demonstration; checked in the state dump: "Completlevel" 2, all five ticks, the crying
// stopped by the band-aid, the home button pulsing in the open corner menu.
#include "scenarios/host_run.h"

using namespace scenario;

namespace {

const char* const kPhase2 = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase2_playthrough.txt";
const char* const kPhase3 = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase3_playthrough.txt";

class Phase3Playthrough : public HostRun {
protected:
    // Index of the first audio event at or after `from` that matches, or -1.
    static int find(const json& events, size_t from, const std::string& op, const std::string& file = "") {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].value("op", "") == op && (file.empty() || events[i].value("file", "") == file)) return int(i);
        return -1;
    }
};

TEST_F(Phase3Playthrough, PhaseTwoHandsOverAndTheScriptPlaysTheDeliveryToItsCompletion) {
    // A dump a quarter second before the end, to see the home button pulse.
    const fs::path script = dir / "playthrough.txt";
    std::ofstream(script) << readText(kPhase2) << "\n" << readText(kPhase3) << "\ndump "
                          << (dir / "before.json").string() << "\nwait 0.25\n";
    ASSERT_EQ(host("--script '" + script.string() + "' --screenshots '" + (dir / "shots").string() + "'"), 0)
        << output;
    ASSERT_TRUE(state.is_object()) << output;
    EXPECT_EQ(state["scene"], "level_3") << "the completed delivery stays on screen";
    EXPECT_EQ(state["store"].value("Completlevel", -1), 2) << "the phase selection's third button opens";

    const json& nodes = state["nodes"];
    for (int i = 1; i <= 5; ++i) {
        const json* tick = node(nodes, "tick" + std::to_string(i));
        ASSERT_NE(tick, nullptr) << "tick" << i;
        EXPECT_TRUE((*tick)["visible"].get<bool>()) << "tick" << i << " shown";
    }
    for (const char* tears : {"tear_emitter_left", "tear_emitter_right"}) {
        const json* t = node(nodes, tears);
        ASSERT_NE(t, nullptr) << tears;
        EXPECT_FALSE((*t)["visible"].get<bool>()) << tears;
    }
    EXPECT_NE(node(nodes, "complete_emitter"), nullptr);
    for (const char* layer : {"blanket_part2", "blanket_part5", "blanket_part6"})
        EXPECT_TRUE((*node(nodes, layer))["visible"].get<bool>()) << layer;

    // The cry starts with the scene and nothing stops it until the band-aid reaches the navel.
    const json& events = state["audio"]["events"];
    const int cry = find(events, 0, "effect", "1.Baby Cry_1.mp3");
    ASSERT_GE(cry, 0);
    EXPECT_TRUE(events[size_t(cry)].value("loop", false));
    const int stop = find(events, size_t(cry), "stop_all_effects");
    const int pickUp = find(events, size_t(cry), "effect", "put on a banded.mp3");
    const int onNavel = find(events, size_t(cry), "effect", "15.Band-aid on Navel.mp3");
    ASSERT_GE(stop, 0);
    EXPECT_LT(pickUp, stop) << "still crying when the band-aid is picked up";
    EXPECT_LT(stop, onNavel);
    EXPECT_EQ(find(events, size_t(stop) + 1, "stop_all_effects"), -1);

    // The corner menu is open, the home button pulsing between 0.77 and 0.87.
    const json before = readJson(dir / "before.json");
    ASSERT_TRUE(before.is_object());
    const json* homeBefore = node(before["nodes"], "home_button");
    const json* homeAfter = node(nodes, "home_button");
    ASSERT_TRUE(homeBefore && homeAfter);
    EXPECT_FLOAT_EQ((*homeAfter)["y"].get<float>(), 850);
    EXPECT_FLOAT_EQ((*node(nodes, "share_badge"))["y"].get<float>(), 650);
    const float a = (*homeBefore)["sx"], b = (*homeAfter)["sx"];
    EXPECT_NE(a, b) << "the home button pulses";
    for (float s : {a, b}) {
        EXPECT_GE(s, 0.77f - 1e-4f);
        EXPECT_LE(s, 0.87f + 1e-4f);
    }

    int shots = 0;
    for (const auto& f : fs::directory_iterator(dir / "shots"))
        shots += f.path().extension() == ".png" && f.path().filename().string().rfind("phase3_", 0) == 0;
    EXPECT_EQ(shots, 8);
}

TEST_F(Phase3Playthrough, TheDemonstrationPlaysTheDeliveryAfterPhaseTwo) {
    ASSERT_EQ(host("--screenshots '" + (dir / "shots").string() + "'"), 0) << output;
    ASSERT_TRUE(state.is_object()) << output;
    EXPECT_EQ(state["store"].value("Completlevel", -1), 2);
    for (const char* shot : {"phase3_01_crying.png", "phase3_02_clamp1.png", "phase3_04_cut.png",
                             "phase3_05_bandaid.png", "phase3_06_towel.png", "phase3_08_complete.png"}) {
        const fs::path p = dir / "shots" / shot;
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_GT(fs::file_size(p), 1000u) << p;
    }
}

}  // namespace
