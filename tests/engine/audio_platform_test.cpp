// The audio front-end's trace and delegation, and the small platform services.
#include "engine_fixture.h"

namespace enginetest {
namespace {

// Stands in for real playback by writing each call it receives as a line of text, so a test can
// compare what eng::Audio passed on, and in which order, with a list of strings. Volumes are
// written as whole percents, cut rather than rounded: 0.5 becomes "50".
struct FakeBackend : eng::AudioBackend {
    // Belongs to the test, because the backend itself is moved into eng::Audio and the test still
    // has to read the calls afterwards.
    std::vector<std::string>* calls;
    explicit FakeBackend(std::vector<std::string>* c) : calls(c) {}
    int playEffect(const std::string& file, bool loop, float volume) override {
        calls->push_back("effect " + file + (loop ? " loop " : " once ") + std::to_string(int(volume * 100)));
        // A fixed id that the test looks for again, to show that the front-end returns the
        // backend's id and not one of its own.
        return 41;
    }
    void stopEffect(int id) override { calls->push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls->push_back("stop all"); }
    void pauseAllEffects() override { calls->push_back("pause all"); }
    void resumeAllEffects() override { calls->push_back("resume all"); }
    void setEffectsVolume(float v) override { calls->push_back("effects volume " + std::to_string(int(v * 100))); }
    bool playMusic(const std::string& file, bool loop) override {
        calls->push_back("music " + file + (loop ? " loop" : " once"));
        return true;
    }
    void stopMusic() override { calls->push_back("stop music"); }
    void pauseMusic() override { calls->push_back("pause music"); }
    void resumeMusic() override { calls->push_back("resume music"); }
    void setMusicVolume(float v) override { calls->push_back("music volume " + std::to_string(int(v * 100))); }
};

class AudioTest : public EngineTest {
protected:
    void TearDown() override {
        // eng::Audio is reached through a global get(), so a fake left in place would still
        // receive calls from later tests.
        eng::Audio::get().setBackend(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(AudioTest, TracesEveryCallAndDelegatesToTheBackend) {
    eng::Audio& a = eng::Audio::get();
    // Both names have to exist as assets: a missing sound is stopped in the front-end and never
    // reaches the backend, as the next test shows.
    file("beep.mp3", "not really an mp3; the fake backend doesn't care");
    file("MAIN SCREEN.mp3", "x");
    std::vector<std::string> calls;
    a.setBackend(std::make_unique<FakeBackend>(&calls));
    // Drops anything the backend was told while being installed, so the list starts with the calls
    // made below.
    calls.clear();
    runScene();
    // Moves the director's clock to 0.5 s (30 frames of 1/60 s), so the trace times checked below
    // cannot pass by being zero.
    step(30);
    a.setEffectsVolume(0.5f);
    EXPECT_EQ(a.playEffect("beep.mp3", true), 41);
    // Looping is the default for music, hence "loop" in the expected call.
    a.playBackgroundMusic("MAIN SCREEN.mp3");
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.backgroundMusicFile(), "MAIN SCREEN.mp3");
    // The clamp comes before the backend is told: it receives "music volume 100", not 170.
    a.setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(a.getBackgroundMusicVolume(), 1.f) << "volumes clamp to 0..1";
    a.stopAllEffects();
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    // The backend is handed asset names; it reads them through the asset source.
    EXPECT_EQ(calls, (std::vector<std::string>{"effects volume 50", "effect beep.mp3 loop 50",
                                               "music MAIN SCREEN.mp3 loop", "pause music",
                                               "resume music", "music volume 100", "stop all", "stop music"}));
    const auto& t = a.trace();
    // Eight calls that change something give eight entries; the questions asked in between, such
    // as isBackgroundMusicPlaying, leave none.
    ASSERT_EQ(t.size(), 8u);
    std::vector<std::string> ops;
    for (auto& e : t) ops.push_back(e.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"effects_volume", "effect", "music", "pause_music", "resume_music",
                                             "music_volume", "stop_all_effects", "stop_music"}));
    // Entry 1 is the effect. No frame has run since it was played, so its stamp must equal the
    // director's present time exactly.
    EXPECT_DOUBLE_EQ(t[1].t, eng::Director::get().getTime());
    EXPECT_NEAR(t[1].t, 0.5, 1e-6);
    EXPECT_EQ(t[1].file, "beep.mp3");
    EXPECT_TRUE(t[1].loop);
    EXPECT_FLOAT_EQ(t[1].volume, 0.5f);
}

TEST_F(AudioTest, MissingSoundLogsOnceAndPlaysNothing) {
    eng::Audio& a = eng::Audio::get();
    std::vector<std::string> calls;
    a.setBackend(std::make_unique<FakeBackend>(&calls));
    calls.clear();
    // A negative id means that nothing was started. The second, identical request is there for the
    // log check: two failures, one line.
    EXPECT_LT(a.playEffect("i need some check up.mp3"), 0);
    EXPECT_LT(a.playEffect("i need some check up.mp3"), 0);
    a.playBackgroundMusic("gone.mp3");
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(countLog("i need some check up.mp3"), 1);
    EXPECT_EQ(countLog("gone.mp3"), 1);
    EXPECT_EQ(a.trace().size(), 3u) << "still traced";
    // The two missing effects never reach the backend, but a request for missing music still stops
    // whatever was playing.
    EXPECT_EQ(calls, std::vector<std::string>{"stop music"});

    // No backend: silent, but the game still gets ids and the trace.
    a.setBackend(nullptr);
    file("ok.mp3", "x");
    EXPECT_GE(a.playEffect("ok.mp3"), 0);
    a.playBackgroundMusic("ok.mp3", false);
    // The playing state is the front-end's own, so it holds without a backend to ask.
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
}

TEST(Platform, RandomIsSeededAndInRange) {
    // Seeds afresh and takes eight numbers, so two runs can be compared as whole sequences.
    auto draw = [](uint32_t seed) {
        eng::seedRandom(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(eng::randomU32());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    eng::seedRandom(1);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float f = eng::randomFloat01();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
        sum += f;
    }
    // The mean of 10,000 even draws strays by about 0.003, so 0.02 leaves ample room; with the
    // seed fixed, the result is the same on each run.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Platform, LanguageMessageBoxLogAndNotifications) {
    // An empty code removes the override, which leaves the environment to decide the language.
    eng::setDeviceLanguageCode("");
    struct {
        const char* lang;
        const char* code;
    } envs[] = {{"de_DE.UTF-8", "de"}, {"C", "en"}, {"POSIX", "en"}, {"FR", "fr"}};
    // Copied into a string, since the pointer getenv returns may not survive the setenv calls
    // below.
    std::string keep = std::getenv("LANG") ? std::getenv("LANG") : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LC_ALL and LC_MESSAGES outrank LANG in the usual locale order, so they are removed first and
    // LANG alone decides here.
    for (auto& e : envs) {
        ::setenv("LANG", e.lang, 1);
        EXPECT_EQ(eng::deviceLanguageCode(), e.code) << e.lang;
    }
    ::setenv("LANG", keep.c_str(), 1);
    eng::setDeviceLanguageCode("PT-br");
    EXPECT_EQ(eng::deviceLanguageCode(), "pt");
    eng::setDeviceLanguageCode("");

    std::vector<std::pair<std::string, std::string>> sunk;
    eng::setLogSink([&](eng::LogLevel, const char* tag, const std::string& line) { sunk.push_back({tag, line}); });
    eng::clearLog();
    // With no handler set, the message goes to the log; the later "real dialog" goes to the
    // handler instead, which is why only two lines reach the sink.
    eng::messageBox("Please rate us", "Mivolune");
    eng::logTagged("game", "posx->%3.0f,posy->%3.0f", 412.f, 300.f);
    std::string shown;
    eng::setMessageBoxHandler([&](const std::string& text, const std::string&) { shown = text; });
    eng::messageBox("real dialog", "t");
    // The handler writes to a local variable by reference, so it must be gone before this test
    // returns.
    eng::setMessageBoxHandler(nullptr);
    EXPECT_EQ(shown, "real dialog");
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_NE(sunk[0].second.find("Please rate us"), std::string::npos);
    EXPECT_EQ(sunk[1], (std::pair<std::string, std::string>{"game", "posx->412,posy->300"}));
    EXPECT_EQ(eng::logLines().back(), "posx->412,posy->300") << "kept untagged for the dump";
    eng::setLogSink(nullptr);

    int a = 0, b = 0;
    // Declared before the first observer because that lambda captures it by reference; it gets its
    // real value before post runs the lambda.
    int idB = 0;
    int idA = eng::notifications::addObserver(eng::notifications::kComeToForeground, [&] {
        ++a;
        eng::notifications::removeObserver(idB);  // removing a later observer mid-post is safe
    });
    idB = eng::notifications::addObserver(eng::notifications::kComeToForeground, [&] { ++b; });
    eng::notifications::post(eng::notifications::kComeToForeground);
    eng::notifications::post("something else");
    EXPECT_EQ(a, 1);
    // Observers run in the order they were added, so the first removes the second before its turn
    // comes.
    EXPECT_EQ(b, 0);
    eng::notifications::removeObserver(idA);
}

// The game's lines are debug lines; the engine's fallbacks and failures say so. The text
// kept for the dump is the same whatever the severity.
TEST(Platform, LogLinesCarryTheirSeverity) {
    std::vector<std::pair<eng::LogLevel, std::string>> sunk;
    eng::setLogSink([&](eng::LogLevel level, const char*, const std::string& line) { sunk.push_back({level, line}); });
    eng::clearLog();
    eng::log("called Moved");
    eng::logTagged("bridge", "hideMore");
    eng::logWarning("audio: missing sound '%s'; playing nothing", "x.mp3");
    eng::logError("store: cannot write");
    // Text with a percent sign goes in as an argument, because the first parameter is a printf
    // format.
    eng::log("%s", "100% passed through");
    eng::Director::get().replaceScene(nullptr);  // refused by the engine, with an error
    eng::setLogSink(nullptr);
    using L = eng::LogLevel;
    const std::vector<std::pair<L, std::string>> want = {
        {L::Debug, "called Moved"},
        {L::Debug, "hideMore"},
        {L::Warning, "audio: missing sound 'x.mp3'; playing nothing"},
        {L::Error, "store: cannot write"},
        {L::Debug, "100% passed through"},
        {L::Error, "director: replaceScene with no scene; ignored"},
    };
    EXPECT_EQ(sunk, want);
    std::vector<std::string> texts;
    for (auto& w : want) texts.push_back(w.second);
    EXPECT_EQ(eng::logLines(), texts);
}

// Long runs (a monkey of 200 000 events) keep the recent past for the dump, not all of it.
TEST(Platform, HistoriesKeepTheRecentPastOnLongRuns) {
    // Swallows the output of several hundred thousand lines; the kept history is filled all the
    // same.
    eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
    eng::clearLog();
    eng::clearBridgeTrace();
    eng::Audio::get().reset();
    // Well above the largest count any of the histories may keep, so each of them has to discard
    // old entries.
    const int n = 120000;
    // The log keeps 50,000 to 62,500 lines, fewer when they take more than 5 MiB: the
    // newest last and none missing between the first kept and the last.
    const struct {
        // The second case reaches the size limit first: 5 MiB is 5,242,880 bytes, and at 433 bytes
        // a line that is about 12,100 lines.
        size_t width;
        size_t minLines, maxLines;
    } cases[] = {{8, 50000, 62500}, {400, 9000, 12500}};  // 400 characters take 433 bytes
    for (const auto& c : cases) {
        eng::clearLog();
        // Pads the number with zeros to the wanted width: at width 8 the last line is "00119999",
        // which stoi reads back as 119999.
        for (int i = 0; i < n; ++i) eng::log("%0*d", int(c.width), i);
        const std::vector<std::string>& lines = eng::logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(std::stoi(lines.back()), n - 1) << c.width;
        // Shows that there is no gap: if 50,000 lines are kept, the first must be number 70,000.
        // One line lost in between would make the first number smaller than this.
        EXPECT_EQ(std::stoi(lines.front()), n - int(lines.size())) << c.width;
        EXPECT_GE(lines.size(), c.minLines) << c.width << "-character lines";
        EXPECT_LE(lines.size(), c.maxLines) << c.width << "-character lines";
    }
    for (int i = 0; i < n; ++i) {
        eng::recordBridgeCall("sendScreen", std::to_string(i));
        eng::Audio::get().setEffectsVolume(float(i % 2));
    }
    eng::setLogSink(nullptr);
    for (size_t kept : {eng::bridgeTrace().size(), eng::Audio::get().trace().size()}) {
        EXPECT_GE(kept, 10000u) << "the audio and bridge traces keep fewer: a session makes fewer";
        EXPECT_LE(kept, 12500u);
    }
    EXPECT_EQ(eng::bridgeTrace().back().arg, std::to_string(n - 1));
    // These histories are global, so they are emptied here for the tests that follow.
    eng::clearLog();
    eng::clearBridgeTrace();
    eng::Audio::get().reset();
}


}  // namespace
}  // namespace enginetest
