// Runs the host headless, as a player's automation would, and reads what it leaves: the
// state dump, the output, the screenshots. Each test gets its own folder and store.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace scenario {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline json readJson(const fs::path& p) {
    const std::string text = readText(p);
    return text.empty() ? json() : json::parse(text, nullptr, false);
}

// The node of that name in a dump's node tree (depth first), or none.
inline const json* node(const json& tree, const std::string& name) {
    if (tree.is_object() && tree.value("name", "") == name) return &tree;
    if (tree.is_object() && tree.contains("children"))
        for (const json& child : tree["children"])
            if (const json* found = node(child, name)) return found;
    return nullptr;
}

inline int countLog(const json& st, const std::string& line) {
    int n = 0;
    for (const json& l : st["log"]) n += l == line;
    return n;
}

inline int countEffect(const json& st, const std::string& file) {
    int n = 0;
    for (const json& e : st["audio"]["events"]) n += e.value("op", "") == "effect" && e.value("file", "") == file;
    return n;
}

// Whether the game reported that screen to analytics.
inline bool sentScreen(const json& st, const std::string& name) {
    for (const json& c : st["bridge"])
        if (c.value("call", "") == "sendScreen" && c.value("arg", "") == name) return true;
    return false;
}

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs in other clones on this machine out of the folder.
        dir = fs::path(::testing::TempDir()) /
              (std::string("mivolune_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);  // a failed run's files stay for a look
    }

    // Runs the host headless on a fresh store; returns its exit status.
    int host(const std::string& args) {
        const std::string cmd = std::string("'") + MIVOLUNE_HOST + "' --headless " + args +
                                " --store '" + (dir / "store").string() + "' --state '" +
                                (dir / "state.json").string() + "' > '" + (dir / "output.txt").string() +
                                "' 2>&1";
        const int raw = std::system(cmd.c_str());
        output = readText(dir / "output.txt");
        state = readJson(dir / "state.json");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir;
    std::string output;
    json state;
};

}  // namespace scenario
