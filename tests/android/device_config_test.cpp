// What the activity says before the first surface: the files folder the store lives in,
// and the device language the language number is read from. No application object runs
// in this program, as none runs before an activity's first surface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppShell.h"
#include "device_config.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

namespace {

class DeviceConfig : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("mivolune_config_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
        eng::clearLog();
        eng::setDeviceLanguageCode("");
        eng::Store::get().open((dir / "default.store").string());
    }
    void TearDown() override {
        eng::setDeviceLanguageCode("");
        eng::setLogSink(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static int logged(const std::string& text) {
        int n = 0;
        for (const std::string& l : eng::logLines()) n += l.find(text) != std::string::npos;
        return n;
    }
    fs::path dir;
};

TEST_F(DeviceConfig, TheStoreLivesInTheFilesFolder) {
    const fs::path files = dir / "files";  // made when it is not there yet
    mivolune_configure(files.string() + "/", "");
    eng::Store& store = eng::Store::get();
    EXPECT_EQ(store.path(), (files / "store").string());
    store.setInt("Completlevel", 1);
    ASSERT_TRUE(store.flush());
    std::ifstream in(files / "store");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("i 1 Completlevel"), std::string::npos) << text;
}

// A folder that cannot be made or written: one line says so, the game keeps its progress in
// memory, and no write is tried (nor logged) after.
TEST_F(DeviceConfig, AFolderThatCannotBeWrittenKeepsProgressInMemory) {
    std::ofstream(dir / "a-file") << "x";
    mivolune_configure((dir / "a-file" / "files").string(), "");
    eng::Store& store = eng::Store::get();
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(logged("cannot be written; progress is kept in memory for this run only"), 1);
    store.setInt("Completlevel", 1);
    EXPECT_FALSE(store.flush()) << "nothing was written, and that is no success";
    EXPECT_EQ(store.getInt("Completlevel"), 1) << "the run still knows it";
    EXPECT_EQ(eng::logLines().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "a-file" / "files"));
}

TEST_F(DeviceConfig, FoldersThatAreNoAbsolutePathKeepTheDefault) {
    const std::string before = eng::Store::get().path();
    for (const std::string& bad : {std::string("relative/files"), std::string("/data\0/evil", 11)}) {
        eng::clearLog();
        mivolune_configure(bad, "");
        EXPECT_EQ(eng::Store::get().path(), before) << bad;
        EXPECT_EQ(logged("is not an absolute path"), 1) << bad;
    }
}

// The language part of what Java says is the device language; what is no language code
// is logged and changes nothing.
TEST_F(DeviceConfig, TheLanguageCodeGivesTheLanguageNumber) {
    const struct {
        std::string code;
        int number;
        bool refused;
    } cases[] = {
        {"fr", 19, false},    {"pt_BR", 38, false},   {"EN", 13, false},  {"zh-Hant-TW", 54, false},
        {"fil", 13, false},   {"sw", 13, false},      {"12", 13, true},   {"f", 13, true},
        {"fr\xc3\xa9", 13, true}, {std::string(40, 'a'), 13, true}, {"", 13, false},
    };
    for (const auto& c : cases) {
        eng::setDeviceLanguageCode("en");
        eng::clearLog();
        mivolune_configure("", c.code);
        EXPECT_EQ(AppShell::getCurrentLanguageID(), c.number) << '"' << c.code << '"';
        EXPECT_EQ(logged("is no language code"), c.refused ? 1 : 0) << '"' << c.code << '"';
    }
}

}  // namespace
