// Whole-file reads that refuse what is no plain file, writes that report every failure,
// and whole numbers from numbers read in files.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <cmath>
#include <csignal>

#include "engine/files.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

class Files : public EngineTest {};

// Each is refused at once (a FIFO with no writer would block open() for good) with its
// reason; only a regular file within the limit is read.
TEST_F(Files, OnlyARegularFileWithinTheLimitIsRead) {
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    file("ten", "0123456789");
    struct Case {
        std::string path;
        size_t limit;
        bool ok;
        const char* why;
        eng::ReadFailure failure;
    } cases[] = {
        {(dir_ / "ten").string(), 10, true, "", eng::ReadFailure::None},
        {(dir_ / "ten").string(), 9, false, "larger than 9 bytes", eng::ReadFailure::TooLarge},
        {(dir_ / "absent").string(), 10, false, "no such file", eng::ReadFailure::Missing},
        {(dir_ / "ten" / "below").string(), 10, false, "no such file", eng::ReadFailure::Missing},
        {"", 10, false, "no such file", eng::ReadFailure::Missing},
        {(dir_ / "folder").string(), 10, false, "not a regular file (a directory)", eng::ReadFailure::NotRegular},
        {(dir_ / "fifo").string(), 10, false, "not a regular file (a FIFO)", eng::ReadFailure::NotRegular},
        {"/dev/zero", size_t(1) << 40, false, "not a regular file (a character device)", eng::ReadFailure::NotRegular},
        {"/dev/null", 10, false, "not a regular file (a character device)", eng::ReadFailure::NotRegular},
    };
    for (const Case& c : cases) {
        std::string out = "stale", why;
        eng::ReadFailure failure = eng::ReadFailure::Unreadable;
        EXPECT_EQ(eng::readRegularFile(c.path, c.limit, &out, &why, &failure), c.ok) << c.path;
        EXPECT_EQ(failure, c.failure) << c.path;
        if (c.ok) {
            EXPECT_EQ(out, "0123456789");
        } else {
            EXPECT_EQ(why, c.why) << c.path;
            EXPECT_TRUE(out.empty()) << c.path;
        }
    }
}

// A full device fails the write with its reason; a regular file that could not be
// finished is removed rather than left short (here the file-size limit plays the full disk).
TEST_F(Files, AFailedWriteSaysWhyAndLeavesNoShortFile) {
    std::string why;
    EXPECT_FALSE(eng::writeWholeFile("/dev/full", "bytes", &why));
    EXPECT_EQ(why, "No space left on device");
    EXPECT_FALSE(eng::writeWholeFile((dir_ / "no" / "folder").string(), "x", &why));
    EXPECT_EQ(why, "No such file or directory");

    const std::string path = (dir_ / "big.png").string();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string w;
        bool wrote = eng::writeWholeFile(path, std::string(100000, 'x'), &w);
        ::_exit(!wrote && w == "File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(path)) << "the short file is gone";

    ASSERT_TRUE(eng::writeWholeFile(path, "whole", &why)) << why;
    std::string back;
    ASSERT_TRUE(eng::readRegularFile(path, 100, &back, &why));
    EXPECT_EQ(back, "whole");
}

TEST(SaturatingInt, NaNFallsBackAndTheRestClampsToTheRange) {
    const double inf = INFINITY;
    struct Case {
        double v;
        int lo, hi, want;
    } cases[] = {
        {NAN, INT_MIN, INT_MAX, -7},          {inf, INT_MIN, INT_MAX, INT_MAX},
        {-inf, INT_MIN, INT_MAX, INT_MIN},    {1e30, INT_MIN, INT_MAX, INT_MAX},
        {-1e30, INT_MIN, INT_MAX, INT_MIN},   {2147483647.5, INT_MIN, INT_MAX, INT_MAX},
        {-2147483648.5, INT_MIN, INT_MAX, INT_MIN}, {1.9, INT_MIN, INT_MAX, 1},
        {-1.9, INT_MIN, INT_MAX, -1},         {1e9, 0, 2000, 2000},
        {-3, 0, 2000, 0},                     {770, 0, 2000, 770},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::saturatingInt(c.v, c.lo, c.hi, -7), c.want) << c.v << " in [" << c.lo << ", " << c.hi << "]";
}

}  // namespace
}  // namespace enginetest
