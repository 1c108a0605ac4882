// The durable key-value store.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"

namespace enginetest {
namespace {

class StoreTest : public EngineTest {
protected:
    eng::Store& store = eng::Store::get();
    std::string path() const { return (dir_ / "data" / "store").string(); }
    void TearDown() override {
        store.open((dir_ / "unused").string());  // leave no handle on this test's files
        EngineTest::TearDown();
    }
    static std::string slurp(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

TEST_F(StoreTest, TypedValuesRoundTripWithDefaults) {
    store.open(path());
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(store.getInt("Completlevel", 5), 5);
    store.setInt("Completlevel", -2147483647 - 1);
    store.setFloat("Scale_Ratio", 0.1f);
    store.setFloat("tiny", 1e-30f);
    store.setBool("IsLocalAppLanguage", true);
    store.setBool("off", false);
    store.setInt("key with spaces", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    store.clear();
    store.open(path());
    EXPECT_EQ(store.getInt("Completlevel"), -2147483647 - 1);
    EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.1f) << "floats come back bit for bit";
    EXPECT_EQ(store.getFloat("tiny"), 1e-30f);
    EXPECT_TRUE(store.getBool("IsLocalAppLanguage"));
    EXPECT_FALSE(store.getBool("off", true));
    EXPECT_EQ(store.getInt("key with spaces"), 3);
    EXPECT_TRUE(std::holds_alternative<float>(store.values().at("Scale_Ratio")));
    EXPECT_TRUE(std::holds_alternative<bool>(store.values().at("off")));
    EXPECT_FALSE(store.has("absent"));
    EXPECT_FLOAT_EQ(store.getFloat("absent", 2.5f), 2.5f);
}

// A child writes, flushes and is killed at once; the parent finds the value on disk.
TEST_F(StoreTest, AFlushedValueSurvivesAKillRightAfter) {
    store.open(path());
    store.setInt("before", 1);
    ASSERT_TRUE(store.flush());
    for (int sig : {SIGKILL, 0}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            eng::Store& s = eng::Store::get();
            s.setInt("Completlevel", 2);
            s.setFloat("Scale_Ratio", 1.25f);
            bool ok = s.flush();
            s.setInt("Completlevel", 99);  // written but never flushed: may be lost
            if (sig) ::raise(sig);
            ::_exit(ok ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (sig) ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        else ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        store.open(path());
        EXPECT_EQ(store.getInt("before"), 1);
        EXPECT_EQ(store.getInt("Completlevel"), 2) << "signal " << sig;
        EXPECT_EQ(store.getFloat("Scale_Ratio"), 1.25f);
    }
}

TEST_F(StoreTest, DamagedFilesReadAsEmptyAndAreKeptAside) {
    store.open(path());
    store.setInt("Completlevel", 1);
    store.setFloat("Scale_Ratio", 1.5f);
    ASSERT_TRUE(store.flush());
    const std::string good = slurp(path());

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated mid-line", good.substr(0, good.size() / 2)},
        {"truncated before the end line", good.substr(0, good.find("end "))},
        {"one byte changed", [&] { std::string s = good; s[s.find("1.5")] = '7'; return s; }()},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text that is not ours", "Completlevel=1\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path() + ".corrupt");
        { std::ofstream(path(), std::ios::binary) << c.bytes; }
        eng::clearLog();
        store.open(path());
        EXPECT_TRUE(store.values().empty()) << c.what;
        EXPECT_EQ(store.getInt("Completlevel", 0), 0) << c.what;
        EXPECT_EQ(slurp(path() + ".corrupt"), c.bytes) << c.what << ": kept aside as .corrupt";
        EXPECT_FALSE(std::filesystem::exists(path())) << c.what;
        EXPECT_EQ(countLog("corrupt"), 1) << c.what;
        // The game goes on: the next write makes a good file again.
        store.setInt("Completlevel", 1);
        ASSERT_TRUE(store.flush()) << c.what;
        store.open(path());
        EXPECT_EQ(store.getInt("Completlevel"), 1) << c.what;
    }
    // A missing file is simply empty: nothing to keep aside, nothing to report.
    std::filesystem::remove(path());
    std::filesystem::remove(path() + ".corrupt");
    eng::clearLog();
    store.open(path());
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(std::filesystem::exists(path() + ".corrupt"));
    EXPECT_TRUE(eng::logLines().empty());
}

// Nothing beside the store but the store (and what a test put there itself).
static std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreTest, AFailedWriteIsLoggedAndThePreviousFileStays) {
    int written = 0;  // the handler hears of writes that reached the file only
    store.setFlushedHandler([&written] { ++written; });
    store.open(path());
    store.setInt("Completlevel", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(written, 1);
    const std::string before = slurp(path());

    // A file size limit fails the write even for root; it runs in a child so the limit
    // stays there.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {10, 10};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        eng::Store& s = eng::Store::get();
        s.setInt("Completlevel", 2);
        eng::clearLog();
        bool ok = s.flush();
        ::_exit(ok ? 1 : countLog("cannot write") == 1 && s.failedFlushes() == 1 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the flush said it worked; 2: not logged or counted once";
    EXPECT_EQ(slurp(path()), before);
    EXPECT_EQ(namesIn(dir_ / "data"), std::vector<std::string>{"store"}) << "no temporary file is left";

    // A parent that is a regular file: nothing can be created beneath it.
    std::string blocked = file("plain", "x") ;
    store.open((dir_ / blocked / "store").string());
    store.setBool("x", true);
    eng::clearLog();
    EXPECT_EQ(store.failedFlushes(), 0);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(countLog("cannot write"), 1);
    EXPECT_EQ(store.failedFlushes(), 1);
    EXPECT_EQ(written, 1);
    store.setFlushedHandler(nullptr);
}

// Whatever holds "<store>.tmp" (a folder, a file, a link left by anyone) does not block
// a save, and stays as it was.
TEST_F(StoreTest, LeftoversBesideTheStoreDoNotBlockASave) {
    store.open(path());
    store.setInt("Completlevel", 0);
    ASSERT_TRUE(store.flush());
    const auto data = dir_ / "data";
    std::filesystem::create_directory(data / "store.tmp");
    { std::ofstream(data / "store.tmp.XXXXXX") << "stale"; }
    std::filesystem::create_symlink("elsewhere", data / "store.tmp.link");
    const auto leftovers = namesIn(data);
    for (int level : {1, 2}) {
        store.setInt("Completlevel", level);
        eng::clearLog();
        ASSERT_TRUE(store.flush()) << eng::logLines().size();
        EXPECT_EQ(store.failedFlushes(), 0);
        store.open(path());
        EXPECT_EQ(store.getInt("Completlevel"), level);
    }
    EXPECT_EQ(namesIn(data), leftovers);
    EXPECT_EQ(slurp((data / "store.tmp.XXXXXX").string()), "stale");
}

// A store that is a symbolic link (into a synced folder, say) is written through to the
// file it names, in that file's folder; the link stays a link. A dangling link gets its
// file made.
TEST_F(StoreTest, AStoreThatIsALinkIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    const fs::path synced = dir_ / "synced", links = dir_ / "links";
    fs::create_directories(synced);
    fs::create_directories(links);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> chain;  // link -> target, in order made
        std::string real;                                        // the file at the end
        bool dangling;
    } cases[] = {
        {"relative link", {{"links/a", "../synced/a"}}, "synced/a", false},
        {"absolute link", {{"links/b", (synced / "b").string()}}, "synced/b", false},
        {"link to a link", {{"links/c2", "../synced/c"}, {"links/c", "c2"}}, "synced/c", false},
        {"dangling link", {{"links/d", "../synced/d"}}, "synced/d", true},
        {"dangling into a missing folder", {{"links/e", "../synced/new/e"}}, "synced/new/e", true},
    };
    for (const Case& c : cases) {
        for (const auto& [link, to] : c.chain) fs::create_symlink(to, dir_ / link);
        const std::string storePath = (dir_ / c.chain.back().first).string();
        const fs::path real = dir_ / c.real;
        if (!c.dangling) {
            store.open(real.string());
            store.setInt("Completlevel", 0);
            ASSERT_TRUE(store.flush()) << c.what;
        }
        store.open(storePath);
        EXPECT_EQ(store.getInt("Completlevel", 7), c.dangling ? 7 : 0) << c.what;
        store.setInt("Completlevel", 1);
        ASSERT_TRUE(store.flush()) << c.what;
        for (const auto& link : c.chain) EXPECT_TRUE(fs::is_symlink(dir_ / link.first)) << c.what;
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(real))) << c.what << ": " << real;
        store.open(real.string());
        EXPECT_EQ(store.getInt("Completlevel"), 1) << c.what << ": the file the link names has the value";
    }
    EXPECT_EQ(namesIn(synced), (std::vector<std::string>{"a", "b", "c", "d", "new"}));
    EXPECT_EQ(namesIn(synced / "new"), std::vector<std::string>{"e"});
    EXPECT_EQ(namesIn(links), (std::vector<std::string>{"a", "b", "c", "c2", "d", "e"}));

    // A damaged file behind a link is the one kept aside; the link stays for the next save.
    { std::ofstream(synced / "a") << "garbage"; }
    store.open((links / "a").string());
    EXPECT_TRUE(fs::is_symlink(links / "a"));
    EXPECT_EQ(slurp((synced / "a.corrupt").string()), "garbage");
    store.setInt("Completlevel", 2);
    ASSERT_TRUE(store.flush());
    store.open((synced / "a").string());
    EXPECT_EQ(store.getInt("Completlevel"), 2);

    // A loop of links is an error, and replaces nothing.
    fs::create_symlink("loop2", links / "loop1");
    fs::create_symlink("loop1", links / "loop2");
    store.open((links / "loop1").string());
    store.setInt("Completlevel", 1);
    eng::clearLog();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(countLog("follow link"), 1);
    EXPECT_TRUE(fs::is_symlink(links / "loop1"));
}

// Whatever float a file held, an int read of it is defined: the nearest int for inf and
// out-of-range values, the default for NaN (level_screen reads "Completlevel" this way).
TEST_F(StoreTest, AFloatReadAsAnIntSaturates) {
    store.open(path());
    const struct {
        const char* key;
        float value;
        int want;
    } cases[] = {{"inf", INFINITY, INT_MAX}, {"minus_inf", -INFINITY, INT_MIN}, {"nan", NAN, 5},
                 {"huge", 1e30f, INT_MAX}, {"minus_huge", -1e30f, INT_MIN}, {"plain", -2.9f, -2}};
    for (const auto& c : cases) store.setFloat(c.key, c.value);
    ASSERT_TRUE(store.flush());
    store.open(path());
    for (const auto& c : cases) {
        EXPECT_TRUE(std::holds_alternative<float>(store.values().at(c.key))) << c.key;
        EXPECT_EQ(store.getInt(c.key, 5), c.want) << c.key;
    }
    EXPECT_TRUE(store.getBool("nan")) << "NaN is not zero";
}

// A FIFO (whose open() would wait for a writer) or a directory as the store: read as
// empty at once with a log line, and never kept aside or replaced by a flush.
TEST_F(StoreTest, APathThatIsNoFileIsNeverReadNorReplaced) {
    const std::string fifo = (dir_ / "fifo").string(), folder = (dir_ / "folder").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    for (const std::string& p : {fifo, folder}) {
        eng::clearLog();
        store.open(p);
        EXPECT_TRUE(store.values().empty()) << p;
        EXPECT_EQ(countLog("is not a regular file"), 1) << p;
        store.setInt("Completlevel", 1);
        EXPECT_FALSE(store.flush()) << p;
        EXPECT_EQ(countLog("not a regular file"), 2) << p;
        EXPECT_FALSE(std::filesystem::exists(p + ".corrupt")) << p;
        EXPECT_FALSE(std::filesystem::exists(p + ".tmp")) << p;
        EXPECT_EQ(store.getInt("Completlevel"), 1) << "the value stays in memory";
    }
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(StorePath, DefaultFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string keepXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(eng::Store::defaultPath(), "/xdg/data/mivolune/store");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(eng::Store::defaultPath(), std::string(std::getenv("HOME")) + "/.local/share/mivolune/store");
    if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
}

}  // namespace
}  // namespace enginetest
