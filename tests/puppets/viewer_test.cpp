// The host's puppet viewer, run headless as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Leak checks stay with the in-process tests: the GL driver the host loads keeps a few
// allocations of its own to the end.
int viewer(const std::string& args, const fs::path& dir) {
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + MIVOLUNE_HOST + "' --headless --store '" +
                            (dir / "store").string() + "' --screenshots '" + dir.string() + "' " + args +
                            " > '" + (dir / "output.txt").string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(PuppetViewer, WritesThePeakOfOneExpressionAndRefusesUnknownNames) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("mivolune_puppet_viewer_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EQ(viewer("--puppet mom --expression SadExpression", dir), 0);
    EXPECT_TRUE(fs::exists(dir / "mom_rest.png"));
    EXPECT_TRUE(fs::exists(dir / "mom_SadExpression.png"));
    EXPECT_FALSE(fs::exists(dir / "mom_HappyExpression.png"));
    EXPECT_EQ(viewer("--puppet baby --expression Grin", dir), 2);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
