// The host as a subprocess: script timing, errors that name the line, screenshots, the
// state dump's shape, the monkey, and window mode without a display.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>

#include "host_helpers.h"

using namespace hosttest;
using nlohmann::json;

namespace {

class HostTest : public ::testing::Test {
protected:
    // Runs a script headless with a private store; extra args follow.
    HostRun script(const std::string& text, std::vector<std::string> extra = {}) {
        writeFile(dir_ / "run.txt", text);
        std::vector<std::string> args{"--script", dir_ / "run.txt", "--store", dir_ / "store"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runHost(args);
    }
    json load(const std::string& name) {
        std::string text = readFile(dir_ / name);
        EXPECT_FALSE(text.empty()) << name << " was not written";
        return json::parse(text, nullptr, false);
    }
    TempDir dir_;
};

// Each input command takes one frame (a tap two: began, then ended a frame later), waits
// whole frames rounded up, a drag one frame down, one per move over S seconds and one up;
// screenshots and dumps take none.
TEST_F(HostTest, ScriptCommandsTakeTheirFrames) {
    std::string d = dir_.path.string() + "/";
    HostRun r = script("dump " + d + "d0.json\n"
                       "tap 100 100\n"
                       "dump " + d + "d1.json\n"
                       "wait 0.5   # thirty frames\n"
                       "dump " + d + "d2.json\n"
                       "wait 0.01\n"
                       "screenshot " + d + "s.png\n"
                       "dump " + d + "d3.json\n"
                       "drag 100 100 300 300\n"
                       "dump " + d + "d4.json\n"
                       "drag 100 100 300 300 0.1\n"
                       "down 10 10\nmove 20 20\nup 30 30\n"
                       "dump " + d + "d5.json\n"
                       "back\nbackground\nforeground\nstore k 1\n"
                       "wait 0\n"
                       "dump " + d + "d6.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const long steps[] = {2, 30, 1, 32, 8 + 3, 4};
    long frame = load("d0.json")["frame"].get<long>();
    for (int i = 1; i <= 6; ++i) {
        json j = load("d" + std::to_string(i) + ".json");
        frame += steps[i - 1];
        EXPECT_EQ(j["frame"].get<long>(), frame) << "after step " << i;
        EXPECT_NEAR(j["time"].get<double>(), frame / 60.0, 1e-3) << "after step " << i;
    }
    EXPECT_TRUE(fs::exists(dir_ / "s.png"));
}

// Bad lines stop the run with a message naming the file, line number and the line.
TEST_F(HostTest, BadLinesAreNamed) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"tap 100", "takes X Y"},
        {"tap 100 2x0", "'2x0' is not a number"},
        {"tap 100 200 300", "takes X Y"},
        {"wait nan", "not a number"},
        {"wait 1e999", "'1e999' is too large a number"},
        {"wait -1", "negative"},
        {"drag 1 2 3 4 0x10", "not a number"},
        {"tap 769 100", "outside the window"},
        {"tap 100 -0.5", "outside the window"},
        {"drag 10 10 100 1025", "outside the window"},
        {"store k maybe", "not a value"},
        {"store k 99999999999", "does not fit"},
        {"callback Nope", "unknown callback"},
        {"surface 0 100", "whole number"},
        {"back now", "takes nothing"},
    };
    for (const Case& c : cases) {
        HostRun r = script("wait 0.1\n# a comment\n" + std::string(c.line) + "\nwait 0.1\n");
        EXPECT_NE(r.status, 0) << c.line;
        EXPECT_NE(r.err.find("run.txt:3:"), std::string::npos) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << ": " << r.err;
    }
}

// Numbers nearer zero than a normal double (strtod's underflow) are the tiny numbers
// they are, not errors.
TEST_F(HostTest, TinyNumbersAreNumbers) {
    HostRun r = script("dump " + (dir_ / "d0.json") + "\nwait 1e-320\ntap 1e-320 4.9e-324\n"
                       "drag 1e-400 1 2 3 1e-310\nstore tiny 1.0e-320\n",
                       {"--state", dir_ / "s.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    json s = load("s.json");
    // No frame for the wait, two for the tap, a down and an up for the drag, one store.
    EXPECT_EQ(s["frame"].get<long>() - load("d0.json")["frame"].get<long>(), 0 + 2 + 2 + 1);
    EXPECT_EQ(s["store"]["tiny"], 0.0) << "a float holds no such tiny number";
}

// A message quotes at most a line's first 80 characters and says how long it was: a
// 1 MB line once gave a 2 MB message, the line in it twice.
TEST_F(HostTest, MessagesAboutLongLinesStayShort) {
    const std::string digits(1 << 20, '7');
    const struct {
        std::string line;
        const char* says;
        std::string starts;  // how the quote begins
    } cases[] = {
        {"wait " + digits + "x", "is not a number", "(`wait 777"},
        {"jump" + digits, "unknown command 'jump777", "(`jump777"},
        {"store k " + digits, "does not fit a stored int", "(`store k 777"},
        {"tap 1 1 \x01" + digits, "byte 9 is a control character", "(`tap 1 1 \\x01777"},
        {"# \xc3\xa9" + std::string(1 << 20, '\xe9'), "is not UTF-8 text", "(`# \xc3\xa9\\xE9\\xE9"},
    };
    for (const auto& c : cases) {
        HostRun r = script("wait 0.1\n" + c.line + "\n");
        EXPECT_EQ(r.status, 1) << c.says;
        EXPECT_LT(r.err.size(), 800u) << c.says << ": " << r.err.substr(0, 400);
        EXPECT_NE(r.err.find("run.txt:2: "), std::string::npos) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find("(" + std::to_string(c.line.size()) + " bytes)"), std::string::npos)
            << c.says << ": " << r.err.substr(0, 400);
        EXPECT_NE(r.err.find(c.starts), std::string::npos) << "the line's start is quoted: " << r.err.substr(0, 400);
    }
}

// A script costs about its own size, however many lines it holds (a record kept for each
// line once made a 64 MB script peak at 2.5 GB).
TEST_F(HostTest, AScriptCostsAboutItsOwnSize) {
    const size_t size = 16u << 20;
    std::string lines;
    lines.reserve(size + 8);
    while (lines.size() < size) lines += "wait 0\n";
    writeFile(dir_ / "big.txt", lines);
    writeFile(dir_ / "small.txt", "wait 0\n");
    // Under AddressSanitizer, freed memory waits in a quarantine (256 MB by default) that
    // would count as the script's.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::vector<std::string> env{std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":quarantine_size_mb=4"};
    HostRun small = runHost({"--script", dir_ / "small.txt", "--store", dir_ / "store"}, env);
    HostRun big = runHost({"--script", dir_ / "big.txt", "--store", dir_ / "store"}, env);
    ASSERT_EQ(small.status, 0) << small.err;
    ASSERT_EQ(big.status, 0) << big.err;
    const long extraKb = big.peakKb - small.peakKb;
    EXPECT_LT(extraKb, long(3 * size / 1024)) << "a " << size / 1024 << " kB script peaked " << extraKb
                                              << " kB above an empty one (" << big.peakKb << " kB)";
}

// Every byte of a script is part of a command or an error naming its line: spaces and
// tabs separate words, and nothing else does (a vertical tab or a form feed once crashed
// the host); other control bytes and what is not UTF-8 are named too.
TEST_F(HostTest, EveryByteIsTextOrAnErrorNamingTheLine) {
    const struct {
        std::string line;
        const char* says;
    } cases[] = {
        {"\v", "byte 1 is a vertical tab (0x0B)"},
        {"\f", "byte 1 is a form feed (0x0C)"},
        {"  \v  tap 1 1", "byte 3 is a vertical tab"},
        {std::string("wait 0.1\0", 9), "byte 9 is a NUL byte (0x00)"},
        {"tap 1\x7f 2", "byte 6 is a delete (0x7F)"},
        {"\x1b[31mwait 1", "byte 1 is an escape (0x1B)"},
        {"wait 1\rwait 2", "byte 7 is a carriage return (0x0D)"},
        {"wait 1\x01", "byte 7 is a control character (0x01)"},
        {"# caf\xe9", "byte 6 (0xE9) is not UTF-8 text"},
        {"screenshot \xc0\xaf.png", "byte 12 (0xC0) is not UTF-8 text"},
        {"wait 1 # \xed\xa0\x80", "byte 10 (0xED) is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        HostRun r = script("wait 0.1\n# a comment\n" + c.line + "\nwait 0.1\n");
        EXPECT_EQ(r.status, 1) << c.says << ": " << r.err;
        EXPECT_NE(r.err.find("run.txt:3: " + std::string(c.says)), std::string::npos) << c.says << ": " << r.err;
        EXPECT_EQ(r.err.find('\0'), std::string::npos) << "the message shows the byte, not the byte itself";
    }
    // A byte-order mark, CR LF line ends, tabs and UTF-8 text are all fine.
    HostRun ok = script("\xEF\xBB\xBFwait 0.1\r\n\ttap\t10 10\t\r\n# caf\xc3\xa9 \xe2\x9c\x93\r\n"
                        "callback ScaleMyView \xc3\xa9t\xc3\xa9\r\nwait 0.1",
                        {"--state", dir_ / "s.json"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(load("s.json")["frame"], 6 + 2 + 1 + 6);
}

// --script names a regular file: a FIFO (whose open() would wait for good), a device or a
// folder is an error at once, before the game starts. A script with no command runs no
// frames; the demonstration plays only when no script is given.
TEST_F(HostTest, AScriptIsARegularFileAndOneWithoutCommandsRunsNoFrames) {
    const std::string shots = dir_ / "shots";
    for (const std::string text : {"", "# only a comment\n\n  \t \n"}) {
        HostRun r = script(text, {"--state", dir_ / "s.json", "--screenshots", shots});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("holds no command; no frames run"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("demonstration"), std::string::npos) << r.out;
        EXPECT_EQ(load("s.json")["frame"], 0);
        EXPECT_FALSE(fs::exists(shots)) << "no screenshots";
    }
    const std::string fifo = dir_ / "fifo", folder = dir_ / "folder";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    writeFile(dir_ / "big.txt", std::string(64 << 20, '#') + "\n");
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {fifo, "not a regular file (a FIFO)"},
        {folder, "not a regular file (a directory)"},
        {"/dev/null", "not a regular file (a character device)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {dir_ / "absent.txt", "no such file"},
        {dir_ / "big.txt", "larger than 67108864 bytes"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost({"--script", c.path, "--store", dir_ / "store", "--screenshots", shots});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_NE(r.err.find("cannot read the script '" + c.path + "': " + c.says), std::string::npos)
            << c.path << ": " << r.err;
        EXPECT_FALSE(fs::exists(shots)) << c.path;
    }
}

// Every write the host makes is checked: a full disk stops the run with an error naming
// the line, and leaves no empty or short file (a screenshot once reported success and
// left a 0-byte PNG).
TEST_F(HostTest, AFailedWriteStopsTheRunNamingTheLine) {
    const struct {
        std::string line;
        const char* says;
    } lines[] = {
        {"screenshot /dev/full", "cannot write the screenshot '/dev/full'"},
        {"dump /dev/full", "cannot write the state dump '/dev/full' (No space left on device)"},
        {"screenshot " + (dir_ / "plain") + "/shot.png", "cannot make the folder"},
    };
    writeFile(dir_ / "plain", "a file, not a folder");
    for (const auto& c : lines) {
        HostRun r = script("wait 0.1\n" + c.line + "\nwait 0.1\n", {"--state", dir_ / "s.json"});
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_NE(r.err.find("run.txt:2: " + std::string(c.says)), std::string::npos) << c.line << ": " << r.err;
    }

    // The disk fills up (a file-size limit stands in for it) while a screenshot is written.
    const std::string shot = dir_ / "shot.png";
    writeFile(dir_ / "run.txt", "wait 3\nscreenshot " + shot + "\n");
    HostRun full = runHost({"--script", dir_ / "run.txt", "--store", dir_ / "store"}, {}, false, "", [] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{32 << 10, 32 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_NE(full.err.find("File too large"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("run.txt:2: cannot write the screenshot"), std::string::npos) << full.err;
    EXPECT_FALSE(fs::exists(shot)) << "no short PNG left behind";

    // The store a script writes, the dump at the end, and what is printed.
    writeFile(dir_ / "run.txt", "wait 0.1\nstore Completlevel 1\n");
    HostRun store = runHost({"--script", dir_ / "run.txt", "--store", (dir_ / "plain") + "/store"});
    EXPECT_EQ(store.status, 1);
    EXPECT_NE(store.err.find("run.txt:2: cannot write the store"), std::string::npos) << store.err;
    // The game's own saves count too (every launch stores "Scale_Ratio"): a run whose
    // store was never written does not pass.
    writeFile(dir_ / "run.txt", "wait 0.1\n");
    HostRun launch = runHost({"--script", dir_ / "run.txt", "--store", (dir_ / "plain") + "/store"});
    EXPECT_EQ(launch.status, 1) << launch.err;
    EXPECT_NE(launch.err.find("the store '" + (dir_ / "plain") + "/store' could not be written"), std::string::npos)
        << launch.err;
    HostRun state = script("wait 0.1\n", {"--state", "/dev/full"});
    EXPECT_EQ(state.status, 1);
    EXPECT_NE(state.err.find("cannot write the state dump '/dev/full' (No space left on device)"), std::string::npos)
        << state.err;
    HostRun printed = runHost({"--monkey", "3", "--store", dir_ / "store"}, {}, false, "",
                              [] { std::freopen("/dev/full", "w", stdout); });
    EXPECT_EQ(printed.status, 1);
    EXPECT_NE(printed.err.find("cannot write to standard output"), std::string::npos) << printed.err;
}

// The edges of the window are inside; a script is fully checked before it runs.
TEST_F(HostTest, WindowEdgesAreInsideAndBadScriptsDoNotRun) {
    HostRun ok = script("tap 0 0\ntap 768 1024\ndrag 0 1024 768 0 0.05\n", {"--state", dir_ / "s.json"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    HostRun bad = script("wait 1\ndump " + (dir_ / "early.json") + "\ntap 800 10\n");
    EXPECT_NE(bad.status, 0);
    EXPECT_FALSE(fs::exists(dir_ / "early.json")) << "nothing before the bad line ran";
}

// Screenshots are PNGs of the window's size; with --screenshots they stay in that folder.
TEST_F(HostTest, ScreenshotsGoWhereTheyMay) {
    std::string shots = dir_ / "shots";
    HostRun r = script("wait 0.05\nscreenshot a.png\nscreenshot sub/b.png\n",
                       {"--screenshots", shots, "--window", "384x512"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"a.png", "sub/b.png"}) {
        SDL_Surface* s = IMG_Load((fs::path(shots) / name).c_str());
        ASSERT_TRUE(s) << name << ": " << IMG_GetError();
        EXPECT_EQ(s->w, 384);
        EXPECT_EQ(s->h, 512);
        SDL_FreeSurface(s);
    }
    HostRun full = script("screenshot " + (dir_ / "full.png") + "\n");
    ASSERT_EQ(full.status, 0) << full.err;
    SDL_Surface* s = IMG_Load((dir_ / "full.png").c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 768);
    EXPECT_EQ(s->h, 1024);
    SDL_FreeSurface(s);

    for (const std::string& escape : {std::string("../out.png"), std::string("sub/../../out.png"), dir_ / "abs.png"}) {
        HostRun e = script("screenshot " + escape + "\n", {"--screenshots", shots});
        EXPECT_NE(e.status, 0) << escape;
        EXPECT_NE(e.err.find("inside the --screenshots folder"), std::string::npos) << e.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out.png"));
    EXPECT_FALSE(fs::exists(dir_ / "abs.png"));
}

// A layout goes beside each screenshot into --layouts, under the screenshot's file name
// only, wherever the screenshot itself went; the first sprite drawn is the backdrop.
TEST_F(HostTest, LayoutsLandInTheirFolderUnderTheScreenshotsName) {
    const std::string layouts = dir_ / "layouts";
    HostRun r = script("wait 4\nscreenshot sub/a.png\n", {"--screenshots", dir_ / "shots", "--layouts", layouts});
    ASSERT_EQ(r.status, 0) << r.err;
    r = script("wait 4\nscreenshot " + (dir_ / "b.png") + "\n", {"--layouts", layouts});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "shots/sub/a.png") && fs::exists(dir_ / "b.png"));
    for (const char* name : {"a.json", "b.json"}) {
        json j = json::parse(readFile((fs::path(layouts) / name).string()), nullptr, false);
        ASSERT_TRUE(j.is_object()) << name;
        EXPECT_EQ(j["scene"], "main_screen");
        ASSERT_FALSE(j["sprites"].empty());
        const json& backdrop = j["sprites"][0];
        EXPECT_EQ(backdrop["image"], "mainbg-Ipad.png");
        EXPECT_EQ(backdrop["x"], 384);
        EXPECT_EQ(backdrop["y"], 512);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(layouts), fs::directory_iterator()), 2);

    HostRun bad = script("screenshot sub/..\n", {"--layouts", layouts});
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("a file name for its layout"), std::string::npos) << bad.err;
}

void expectNodeShape(const json& n, const std::string& path) {
    ASSERT_TRUE(n.is_object()) << path;
    for (const char* k : {"x", "y", "w", "h", "sx", "sy", "rot", "ax", "ay"})
        EXPECT_TRUE(n[k].is_number()) << path << "." << k;
    EXPECT_TRUE(n["name"].is_string()) << path;
    EXPECT_TRUE(n["type"].is_string()) << path;
    EXPECT_TRUE(n["opacity"].is_number_integer()) << path;
    EXPECT_TRUE(n["visible"].is_boolean()) << path;
    EXPECT_TRUE(n["z"].is_number_integer()) << path;
    EXPECT_TRUE(n["image"].is_null() || n["image"].is_string()) << path;
    ASSERT_TRUE(n["box"].is_array() && n["box"].size() == 4) << path;
    for (const json& v : n["box"]) EXPECT_TRUE(v.is_number()) << path << ".box";
    ASSERT_TRUE(n["children"].is_array()) << path;
    for (size_t i = 0; i < n["children"].size(); ++i)
        expectNodeShape(n["children"][i], path + "/" + n["children"][i].value("name", "?"));
}

// The dump has every documented key with its type, stored values typed by their form,
// and the whole node tree.
TEST_F(HostTest, StateDumpHasTheDocumentedShape) {
    HostRun r = script("store flag true\nstore count 3\nstore ratio 1.5\nstore whole 2.0\nstore neg -2\nwait 0.2\n",
                       {"--state", dir_ / "state.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    json j = load("state.json");
    ASSERT_TRUE(j.is_object());
    EXPECT_TRUE(j["time"].is_number());
    EXPECT_TRUE(j["frame"].is_number_integer());
    EXPECT_TRUE(j["scene"].is_string());
    EXPECT_FALSE(j["scene"].get<std::string>().empty());
    EXPECT_TRUE(j["globals"].is_object());
    ASSERT_TRUE(j["store"].is_object());
    EXPECT_TRUE(j["store"]["flag"].is_boolean());
    EXPECT_EQ(j["store"]["flag"], true);
    EXPECT_TRUE(j["store"]["count"].is_number_integer());
    EXPECT_EQ(j["store"]["count"], 3);
    EXPECT_EQ(j["store"]["neg"], -2);
    EXPECT_TRUE(j["store"]["ratio"].is_number_float());
    EXPECT_DOUBLE_EQ(j["store"]["ratio"].get<double>(), 1.5);
    EXPECT_TRUE(j["store"]["whole"].is_number_float()) << "a whole float stays a float: " << j["store"]["whole"];
    for (const char* name : {"ScalePixels", "GlobalSizeX"}) {
        EXPECT_TRUE(j["globals"][name].is_number_float()) << name << " " << j["globals"][name];
    }
    const json& audio = j["audio"];
    ASSERT_TRUE(audio.is_object());
    EXPECT_TRUE(audio["music"].is_object());
    EXPECT_TRUE(audio["music"]["file"].is_null() || audio["music"]["file"].is_string());
    EXPECT_TRUE(audio["music"]["playing"].is_boolean());
    EXPECT_TRUE(audio["music"]["volume"].is_number());
    EXPECT_TRUE(audio["effects_volume"].is_number());
    ASSERT_TRUE(audio["events"].is_array());
    for (const json& e : audio["events"]) {
        EXPECT_TRUE(e["t"].is_number());
        EXPECT_TRUE(e["op"].is_string());
    }
    ASSERT_TRUE(j["bridge"].is_array());
    for (const json& b : j["bridge"]) {
        EXPECT_TRUE(b["t"].is_number());
        EXPECT_TRUE(b["call"].is_string());
    }
    ASSERT_TRUE(j["log"].is_array());
    for (const json& l : j["log"]) EXPECT_TRUE(l.is_string());
    expectNodeShape(j["nodes"], j["scene"].get<std::string>());
    EXPECT_EQ(j["nodes"]["name"].get<std::string>().empty(), false);

    // The store file holds them too: a later run reads them back.
    HostRun again = script("wait 0.05\n", {"--state", dir_ / "again.json"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(load("again.json")["store"]["count"], 3);
}

// Callbacks and the surface entry go to the game (or are reported as missing), and the
// run goes on.
TEST_F(HostTest, CallbacksAndSurfaceRun) {
    HostRun r = script("callback ScaleMyView 50\ncallback isAdColonyAdAvailable\ncallback AdColonyVideoShown\n"
                       "surface 768 1024\nwait 0.1\n",
                       {"--state", dir_ / "s.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(load("s.json")["frame"].get<long>() >= 4 + 6, true);
}

// The same seed gives the same run: the same screens, frames and final node tree.
TEST_F(HostTest, MonkeySurvivesAndRepeatsItself) {
    std::vector<json> trees;
    std::vector<std::string> outs;
    for (int i = 0; i < 2; ++i) {
        std::string state = dir_ / ("m" + std::to_string(i) + ".json");
        HostRun r = runHost({"--monkey", "150", "--seed", "7", "--window", "192x256", "--store",
                             dir_ / ("store" + std::to_string(i)), "--state", state});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_NE(r.out.find("screens reached:"), std::string::npos) << r.out;
        outs.push_back(r.out);
        trees.push_back(load("m" + std::to_string(i) + ".json")["nodes"]);
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(trees[0], trees[1]);
}

// After a script the monkey goes on from where it left the game: here phase 4.
TEST_F(HostTest, MonkeyGoesOnFromWhereAScriptLeavesTheGame) {
    writeFile(dir_ / "into_phase4.txt", "store Completlevel 2\nwait 4\ntap 500 100\nwait 0.5\ntap 287 260\nwait 1\n");
    HostRun r = runHost({"--script", dir_ / "into_phase4.txt", "--monkey", "40", "--store", dir_ / "store"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("monkey: 40 events"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("screens reached: level_4"), std::string::npos) << r.out;
}

// --start plays the built-in playthrough until the screen runs, as a player reaches it
// (phase 3 only through phase 2's hand-over), and the script or monkey goes on from there;
// a screen it never reaches is an error naming the ones it passed.
TEST_F(HostTest, StartBeginsOnAnyScreenReachedAsAPlayerWould) {
    HostRun magnifier = script("dump " + (dir_ / "d.json") + "\n", {"--start", "zoom_view2"});
    ASSERT_EQ(magnifier.status, 0) << magnifier.err;
    EXPECT_EQ(load("d.json")["scene"], "zoom_view2");
    HostRun delivery = runHost({"--start", "level_3", "--monkey", "20", "--store", dir_ / "store"});
    ASSERT_EQ(delivery.status, 0) << delivery.err;
    EXPECT_NE(delivery.out.find("screens reached: level_3"), std::string::npos) << delivery.out;
    EXPECT_EQ(delivery.out.find("demonstration:"), std::string::npos) << "no demonstration after a start";
    HostRun nowhere = runHost({"--start", "level_5", "--store", dir_ / "store"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("never reaches 'level_5' (it passes through: SplashScreen main_screen level_screen "
                               "level_1 zoom_view1"),
              std::string::npos)
        << nowhere.err;
}

// The terminal shows warnings and errors only; the game's own lines stay in the dump,
// and --verbose prints them as well.
TEST_F(HostTest, TheTerminalShowsWarningsAndErrorsUnlessVerbose) {
    const std::string play = "wait 2\ntap 384 300\nwait 0.5\n";  // the splash, the title, a tap
    HostRun quiet = script(play, {"--state", dir_ / "quiet.json"});
    HostRun verbose = script(play, {"--state", dir_ / "verbose.json", "--verbose"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    const json log = load("quiet.json")["log"];
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log, load("verbose.json")["log"]) << "the dump keeps every line either way";
    // Engine lines name their module ("platform: no headless OpenGL ..."), and a warning
    // of this machine's may be among them; every other line is the game's.
    auto engines = [](const std::string& text) {
        size_t colon = text.find(": ");
        return colon != std::string::npos && colon > 0 &&
               text.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") == colon;
    };
    size_t from = 0;
    for (const json& line : log) {
        const std::string text = line.get<std::string>();
        if (!engines(text)) {
            EXPECT_EQ(quiet.err.find(text), std::string::npos) << "printed without --verbose: " << text;
        }
        size_t at = verbose.err.find(text, from);
        EXPECT_NE(at, std::string::npos) << "not printed in order with --verbose: " << text;
        if (at != std::string::npos) from = at + text.size();
    }

    // A fallback is a warning: it reaches the terminal without --verbose.
    fs::create_directories(dir_ / "no-assets");
    HostRun bare = script(play, {"--assets", dir_ / "no-assets"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find("texture: no such file 'splash_tarvelio.png'"), std::string::npos) << bare.err;
    EXPECT_NE(bare.err.find("showing a checker instead"), std::string::npos) << bare.err;
    EXPECT_EQ(bare.err.find("posx->384,posy->300"), std::string::npos) << bare.err;
}

// With no sound device, the terminal shows the game's one line about it, not the sound
// library's own; --verbose and the dump keep those. ALSA is given an empty configuration,
// so it has no device on any machine.
TEST_F(HostTest, NoSoundDeviceIsOneClearLine) {
    writeFile(dir_ / "empty.conf", "");
    writeFile(dir_ / "run.txt", "wait 0.1\n");
    const std::vector<std::string> env = {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + (dir_ / "empty.conf")};
    HostRun quiet = runHost({"--script", dir_ / "run.txt", "--state", dir_ / "quiet.json"}, env);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("ALSA lib"), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find("audio: cannot open the sound device"), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find("sound is off"), std::string::npos) << quiet.err;
    HostRun verbose = runHost({"--script", dir_ / "run.txt", "--verbose"}, env);
    EXPECT_NE(verbose.err.find("audio: ALSA pcm.c"), std::string::npos) << verbose.err;
    EXPECT_NE(load("quiet.json")["log"].dump().find("Unknown PCM default"), std::string::npos);
}

// A session played in a window and written down by --record replays headless to the same
// state dump. The window here is driven by a script, whose input goes through the window's
// own event path as synthetic SDL events; it is letterboxed (600 x 700 shows a 525 x 700
// picture), so every point is mapped through the bars and back.
TEST_F(HostTest, ARecordedWindowSessionReplaysToTheSameState) {
    writeFile(dir_ / "play.txt",
              "wait 4\ntap 427 180\nwait 0.5\ntap 248 679\nwait 1\n"  // the title, the phase selection, phase 1
              "down 90 180\nmove 200 250\nmove 350 350\nmove 477 390\nup 477 390\nwait 0.5\n"  // the stethoscope
              "background\nwait 0.2\nforeground\nback\nwait 0.6\ntap 248 679\nwait 0.5\n"
              // The barrel is still held when the window closes: it follows the finger to the
              // fraction of a point, so the last state shows any point the replay gets wrong.
              "down 255 180\nmove 255.3 240.7\n");
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "MIVOLUNE_OFFSCREEN_WINDOW=1",
                                          "ASAN_OPTIONS=detect_leaks=0"};
    HostRun window = runHost({"--script", dir_ / "play.txt", "--record", dir_ / "session.txt", "--state",
                              dir_ / "window.json", "--lang", "en", "--window", "600x700"},
                             env, /*window=*/true);
    ASSERT_EQ(window.status, 0) << window.err;
    const std::string recorded = readFile(dir_ / "session.txt");
    for (const char* line : {"\nwait 4\n", "\ndown ", "\nmove ", "\nup ", "\nbackground\n", "\nforeground\n", "\nback\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " not in:\n" << recorded;
    EXPECT_NE(recorded.find("# Replay: mivolune --headless --script"), std::string::npos) << recorded;

    HostRun replay = runHost({"--script", dir_ / "session.txt", "--state", dir_ / "replay.json", "--lang", "en"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    const json played = load("window.json"), replayed = load("replay.json");
    EXPECT_EQ(played["globals"]["tool1used"], 1) << "the stethoscope reached the heart in the window";
    EXPECT_EQ(played["scene"], "level_1");
    EXPECT_EQ(played["frame"].get<long>(), 454) << "the window closes when its script ends";
    EXPECT_EQ(played.size(), replayed.size());
    for (const auto& [key, value] : played.items())
        if (value != replayed[key])
            ADD_FAILURE() << "'" << key << "' differs in the replay: " << json::diff(value, replayed[key]).dump().substr(0, 1500);
}

// A script played in a window is watched by a person: its waits and drags take real
// time, whatever the frame rate, and the window closes when the script ends.
TEST_F(HostTest, AWindowedScriptTakesRealTimeAndEnds) {
    writeFile(dir_ / "watch.txt", "wait 4\ntap 427 180\nwait 1.5\ndrag 100 100 300 300 1\n");
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "MIVOLUNE_OFFSCREEN_WINDOW=1",
                                          "ASAN_OPTIONS=detect_leaks=0"};
    const auto start = std::chrono::steady_clock::now();
    HostRun window = runHost({"--script", dir_ / "watch.txt", "--state", dir_ / "watched.json", "--window", "300x400"},
                             env, /*window=*/true);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(window.status, 0) << window.err;
    const json state = load("watched.json");
    const double game = state["time"].get<double>();
    // 6.5 s of waits and drag, and a frame for each touch; each frame's step is capped.
    EXPECT_GE(game, 6.5);
    EXPECT_LT(game, 6.5 + 4 * 0.5);
    EXPECT_GE(wall, game - 0.5) << "game time ran ahead of the clock";
    EXPECT_EQ(state["scene"], "level_screen") << "the tap on the title's play button went through";
}

// The README opens with the game's name and the two commands, names every option the
// host takes, and names a contact-sheet target the build has.
TEST(Readme, OpensWithTheTwoCommandsAndNamesEveryOptionAndTarget) {
    const std::string readme = readFile(std::string(MIVOLUNE_SOURCE_DIR) + "/README.md");
    EXPECT_EQ(readme.rfind("# Mivolune Hall\n\n```\n./scripts/play.sh\n./scripts/test.sh\n```\n", 0), 0u)
        << readme.substr(0, 200);
    HostRun help = runHost({"--help"});
    ASSERT_EQ(help.status, 0);
    for (size_t at = help.out.find("--"); at != std::string::npos; at = help.out.find("--", at + 2)) {
        size_t end = help.out.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        const std::string option = help.out.substr(at, end - at);
        bool named = false;  // as a whole word: "--store" is not named by "--stored"
        for (size_t i = readme.find(option); i != std::string::npos && !named; i = readme.find(option, i + 1)) {
            const char next = i + option.size() < readme.size() ? readme[i + option.size()] : ' ';
            named = !std::isalnum((unsigned char)next) && next != '-';
        }
        EXPECT_TRUE(named) << option << " is not in the README";
    }
    const std::string target = "mivolune_contact_sheet";
    EXPECT_NE(readme.find(target), std::string::npos);
    EXPECT_NE(readFile(std::string(MIVOLUNE_SOURCE_DIR) + "/assets/CMakeLists.txt").find("add_custom_target(" + target),
              std::string::npos);
}

TEST_F(HostTest, UsageAndWindowWithoutDisplay) {
    HostRun help = runHost({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    HostRun bad = runHost({"--bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown option '--bogus'"), std::string::npos) << bad.err;
    EXPECT_NE(runHost({"--window", "12x5000"}).status, 0);
    HostRun record = runHost({"--record", dir_ / "r.txt"});  // headless: nothing to record
    EXPECT_EQ(record.status, 2);
    EXPECT_NE(record.err.find("--record writes down a session played in the window"), std::string::npos) << record.err;

    // No display: x11 without DISPLAY, or a driver that shows nothing.
    for (std::vector<std::string> env : {std::vector<std::string>{"SDL_VIDEODRIVER=x11", "-DISPLAY", "-WAYLAND_DISPLAY"},
                                         std::vector<std::string>{"SDL_VIDEODRIVER=offscreen"}}) {
        HostRun w = runHost({"--store", dir_ / "store"}, env, /*window=*/true);
        EXPECT_NE(w.status, 0) << env[0];
        EXPECT_NE(w.err.find("no display"), std::string::npos) << w.err;
        EXPECT_NE(w.err.find("--headless"), std::string::npos) << w.err;
    }
}

}  // namespace
