// The menus end to end through the host: launch, title, phase selection and back, read
// from the state dumps a script writes on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store.h"

#include "host/host_helpers.h"

namespace {

using nlohmann::json;

const json* findNode(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    const auto children = node.find("children");
    if (children == node.end()) return nullptr;
    for (const json& child : *children)
        if (const json* hit = findNode(child, name)) return hit;
    return nullptr;
}

int countLog(const json& dump, const std::string& line) {
    int n = 0;
    for (const json& l : dump["log"]) n += l.get<std::string>() == line;
    return n;
}

TEST(MenuScript, PlayBagThenBackKeyRoundTrip) {
    hosttest::TempDir dir;
    // The bag hangs from its top-centre anchor at (427, 307); by 6.7 s (splash 1.5 s,
    // slide 2.0 s, swing 3.2 s) it rests upright, so just under the anchor is the bag.
    hosttest::writeFile(dir / "round.txt",
                        "store Completlevel 1\n"
                        "wait 7\n"
                        "dump " + dir / "title.json" + "\n"
                        "tap 427 295\n"
                        "wait 0.5\n"
                        "dump " + dir / "levels.json" + "\n"
                        "back\n"
                        "wait 0.2\n"
                        "dump " + dir / "fading.json" + "\n"
                        "wait 0.5\n"
                        "dump " + dir / "back.json" + "\n");
    const hosttest::HostRun run =
        hosttest::runHost({"--script", dir / "round.txt", "--store", dir / "store", "--seed", "3"});
    ASSERT_EQ(run.status, 0) << run.err;

    const json title = json::parse(hosttest::readFile(dir / "title.json"));
    EXPECT_EQ(title["scene"], "main_screen");
    EXPECT_FLOAT_EQ(title["audio"]["music"]["volume"].get<float>(), 0.3f);

    const json levels = json::parse(hosttest::readFile(dir / "levels.json"));
    ASSERT_EQ(levels["scene"], "level_screen") << "the play bag opens phase selection";
    EXPECT_EQ(countLog(levels, "case 1"), 1);
    const json* phase2 = findNode(levels["nodes"], "phase2");
    const json* phase3 = findNode(levels["nodes"], "phase3");
    ASSERT_TRUE(phase2 && phase3);
    EXPECT_EQ((*phase2)["opacity"], 255);
    EXPECT_EQ((*phase3)["opacity"], 150);

    // The back key fades back to the title over 0.5 s with the lower-case click.
    const json fading = json::parse(hosttest::readFile(dir / "fading.json"));
    EXPECT_EQ(fading["scene"], "main_screen");
    bool click = false;
    for (const json& e : fading["audio"]["events"])
        click |= e.value("op", "") == "effect" && e.value("file", "") == "other button.mp3";
    EXPECT_TRUE(click);
    const json back = json::parse(hosttest::readFile(dir / "back.json"));
    EXPECT_EQ(back["scene"], "main_screen");
    ASSERT_NE(findNode(back["nodes"], "play_bag"), nullptr);
}

// A store file may hold any float under "Completlevel" (a line "f inf Completlevel"):
// phase selection reads it as an int, defined whatever it is, and opens only what the
// nearest int says.
TEST(MenuScript, PhaseSelectionReadsAnyStoredFloat) {
    const struct {
        float stored;
        int phase2;  // opacity: 255 open, 150 locked
    } cases[] = {{INFINITY, 150}, {-INFINITY, 150}, {NAN, 150}, {1e30f, 150}, {1.5f, 255}};
    for (const auto& c : cases) {
        hosttest::TempDir dir;
        eng::Store& store = eng::Store::get();
        store.open(dir / "store");
        store.setFloat("Completlevel", c.stored);
        ASSERT_TRUE(store.flush());
        hosttest::writeFile(dir / "levels.txt", "wait 7\ntap 427 295\nwait 0.5\ndump " + dir / "levels.json" + "\n");
        const hosttest::HostRun run =
            hosttest::runHost({"--script", dir / "levels.txt", "--store", dir / "store", "--seed", "3"});
        ASSERT_EQ(run.status, 0) << c.stored << ": " << run.err;
        const json levels = json::parse(hosttest::readFile(dir / "levels.json"));
        ASSERT_EQ(levels["scene"], "level_screen") << c.stored;
        const json* phase2 = findNode(levels["nodes"], "phase2");
        ASSERT_TRUE(phase2) << c.stored;
        EXPECT_EQ((*phase2)["opacity"], c.phase2) << c.stored;
    }
}

}  // namespace
