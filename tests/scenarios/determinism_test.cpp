// The same seed gives the same game: after N frames of the same random play, every node's
// transform, opacity and image hash the same, run after run; another seed does not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// FNV-1a over the fields that make up what the player sees, in tree order.
void hashTree(const json& n, uint64_t* h) {
    // The 0xff after each value marks its end. It cannot occur in the UTF-8 text that dump()
    // returns, so "1" then "23" hashes differently from "12" then "3".
    auto mix = [h](const std::string& s) {
        for (unsigned char c : s) *h = (*h ^ c) * 1099511628211ull;
        *h = (*h ^ 0xff) * 1099511628211ull;
    };
    // A missing field still mixes in a "-", so the later fields keep their places. A string field
    // holding a dash is dumped with its quotes, so the two stay distinct.
    for (const char* key : {"name", "x", "y", "sx", "sy", "rot", "opacity", "visible", "z", "image"})
        mix(n.contains(key) ? n[key].dump() : "-");
    if (n.contains("children"))
        for (const json& c : n["children"]) hashTree(c, h);
}

struct Outcome {
    int status = -1;
    long frame = 0;
    std::string scene;
    uint64_t hash = 1469598103934665603ull;
};

// Plays one monkey run in a folder of its own. The folder is emptied first, so the store starts
// blank and progress saved by an earlier run cannot change the game.
Outcome play(int seed, int events, const std::string& tag) {
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("mivolune_determinism_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string("'") + MIVOLUNE_HOST + "' --headless --window 96x128 --monkey " +
                            std::to_string(events) + " --seed " + std::to_string(seed) + " --store '" +
                            (dir / "store").string() + "' --state '" + (dir / "state.json").string() +
                            "' > /dev/null 2>&1";
    Outcome r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir / "state.json");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, an empty or broken dump parses to a value that is no object, and the
    // Outcome keeps its defaults: frame 0 and the starting hash.
    const json state = json::parse(text.str(), nullptr, false);
    if (state.is_object()) {
        r.frame = state.value("frame", 0L);
        r.scene = state.value("scene", "");
        hashTree(state["nodes"], &r.hash);
    }
    fs::remove_all(dir);
    return r;
}

TEST(Determinism, SameSeedSameFramesAnotherSeedAnotherGame) {
    const Outcome a = play(11, 1500, "a"), b = play(11, 1500, "b"), other = play(12, 1500, "c");
    // These checks come before the comparisons because runs that left no dump all carry the same
    // starting hash, and two of them would pass as equal.
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    ASSERT_EQ(other.status, 0);
    ASSERT_GT(a.frame, 0);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.hash, b.hash) << "seed 11 played twice ended on different trees in " << a.scene;
    EXPECT_NE(a.hash, other.hash) << "seeds 11 and 12 ended on the same tree: the hash sees too little";
}

}  // namespace
