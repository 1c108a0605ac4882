// The mixer backend on SDL's dummy and disk audio drivers: effects really play, paused
// effects never block new ones, and missing files are reported once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <thread>

#include "engine/engine.h"
#include "engine/sdl_platform.h"
#include "host_helpers.h"
#include "sdl/mixer_audio.h"

using namespace hosttest;

namespace {

// Sets an environment variable for the life of the object.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const std::string& value) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        if (had) old = o;
        setenv(n, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Every log line while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        eng::setLogSink([this](eng::LogLevel, const char*, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeSineWav(dir_ / "tone.wav", 0.05);
        writeSineWav(dir_ / "long.wav", 2.0);
        eng::assets::setFolder(dir_.path.string());  // the mixer reads sounds by asset name
    }
    // The engine's audio front end, reset, on a fresh mixer (null when none opens).
    eng::sdl::MixerAudio* engineOnMixer() {
        auto backend = std::make_unique<eng::sdl::MixerAudio>();
        eng::sdl::MixerAudio* mixer = backend.get();
        if (!mixer->isOpen()) return nullptr;
        eng::Audio::get().reset();
        eng::Audio::get().setBackend(std::move(backend));
        return mixer;
    }
    TempDir dir_;
};

TEST_F(MixerTest, EffectsPlayOnceOrLoopingOnTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    eng::sdl::MixerAudio audio;
    ASSERT_TRUE(audio.isOpen());
    EXPECT_GE(audio.channelCount(), 32);
    int once = audio.playEffect("tone.wav", false, 1.0f);
    int looped = audio.playEffect("tone.wav", true, 1.0f);
    ASSERT_GT(once, 0);
    ASSERT_GT(looped, 0);
    EXPECT_NE(once, looped);
    EXPECT_EQ(audio.cachedChunks(), 1) << "one chunk per file";
    EXPECT_TRUE(audio.isEffectPlaying(looped));
    sleepMs(400);  // eight times the tone's length
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPlaying(looped));
    audio.stopEffect(looped);
    EXPECT_FALSE(audio.isEffectPlaying(looped));

    // Volumes reach the channels (0..128).
    int id = audio.playEffect("long.wav", false, 0.5f);
    EXPECT_EQ(Mix_Volume(audio.channelOf(id), -1), 64);
    audio.setEffectsVolume(0.25f);
    EXPECT_EQ(Mix_Volume(audio.channelOf(id), -1), 32);
    audio.setMusicVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
}

TEST_F(MixerTest, PausedEffectsNeverKeepANewOneFromPlaying) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    eng::sdl::MixerAudio audio;
    ASSERT_TRUE(audio.isOpen());
    const int channels = audio.channelCount();
    std::vector<int> ids;
    for (int i = 0; i < channels; ++i) ids.push_back(audio.playEffect("long.wav", true, 1.0f));
    audio.pauseAllEffects();
    int fresh = audio.playEffect("tone.wav", true, 1.0f);
    ASSERT_GT(fresh, 0);
    EXPECT_TRUE(audio.isEffectPlaying(fresh)) << "plays, not paused";
    EXPECT_EQ(audio.channelCount(), channels) << "a paused channel was reused";
    EXPECT_EQ(audio.channelOf(ids.front()), -1) << "the oldest paused effect gave up its channel";
    ASSERT_NE(audio.channelOf(ids.back()), -1);
    EXPECT_TRUE(Mix_Paused(audio.channelOf(ids.back()))) << "the others really are paused";
    EXPECT_FALSE(audio.isEffectPlaying(ids.back()));

    // All channels busy and none paused: more channels, nothing cut off.
    audio.resumeAllEffects();
    int more = audio.playEffect("long.wav", true, 1.0f);
    EXPECT_TRUE(audio.isEffectPlaying(more));
    EXPECT_GT(audio.channelCount(), channels);
    EXPECT_TRUE(audio.isEffectPlaying(ids.back()));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(more));
}

// The disk driver writes the mixed output to a file: a played tone leaves sound in it.
TEST_F(MixerTest, DiskDriverRecordsTheMixedTone) {
    std::string raw = dir_ / "out.raw";
    int peak = 0;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", raw);
        eng::sdl::MixerAudio audio;
        ASSERT_TRUE(audio.isOpen());
        ASSERT_GT(audio.playEffect("long.wav", false, 1.0f), 0);
        sleepMs(500);
    }
    std::string data = readFile(raw);
    ASSERT_GT(data.size(), 4096u);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, &data[i], 2);
        peak = std::max(peak, std::abs(int(s)));
    }
    EXPECT_GT(peak, 2000) << "the recorded output is silent";
}

// At the end of the process the device is left open (the system closes it with the
// process, with no wait for SDL to drain it), but nothing goes on sounding: every effect
// and the music are stopped, and an ordinary close still closes the device.
TEST_F(MixerTest, AMixerLeftOpenForTheProcessEndStopsEverySound) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    int freq = 0, channels = 0;
    Uint16 format = 0;
    {
        eng::sdl::MixerAudio audio;
        ASSERT_TRUE(audio.isOpen());
        ASSERT_GT(audio.playEffect("long.wav", true, 1.0f), 0);
        audio.leaveDeviceOnClose();
    }
    EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1) << "the device was closed";
    EXPECT_EQ(Mix_Playing(-1), 0) << "an effect still plays on the device left open";
    EXPECT_FALSE(Mix_PlayingMusic());
    Mix_CloseAudio();  // what the end of the process would do, so the next test starts afresh
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    { eng::sdl::MixerAudio audio; }
    EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 0) << "an ordinary close left the device open";
}

// MP3 music through the mixer's MP3 decoder (lame makes a real MP3 when available).
TEST_F(MixerTest, Mp3MusicPlays) {
    std::string mp3 = dir_ / "music.mp3";
    std::string cmd = "lame --quiet " + (dir_ / "long.wav") + " " + mp3 + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "lame is not installed; no MP3 to play";
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    eng::sdl::MixerAudio audio;
    ASSERT_TRUE(audio.isOpen());
    ASSERT_TRUE(audio.playMusic("music.mp3", true)) << Mix_GetError();
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio.resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    audio.stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

// A missing or unreadable sound plays nothing, returns a failure and logs once per file,
// with or without a sound device.
TEST_F(MixerTest, MissingSoundsAreLoggedOnce) {
    writeFile(dir_ / "junk.wav", "not a sound");
    for (const char* drv : {"dummy", "no-such-driver"}) {
        ScopedEnv driver("SDL_AUDIODRIVER", drv);
        LogCapture log;
        eng::sdl::MixerAudio audio;
        const std::string missing = "nope.mp3";
        EXPECT_LT(audio.playEffect(missing, false, 1), 0) << drv;
        EXPECT_LT(audio.playEffect(missing, true, 1), 0) << drv;
        EXPECT_FALSE(audio.playMusic(missing, true)) << drv;
        EXPECT_EQ(log.count("nope.mp3"), 1) << drv;
        if (audio.isOpen()) {
            EXPECT_LT(audio.playEffect("junk.wav", false, 1), 0);
            EXPECT_FALSE(audio.playMusic("junk.wav", false));
            EXPECT_EQ(log.count("junk.wav"), 1);
            EXPECT_GT(audio.playEffect("tone.wav", false, 1), 0) << "the next good one still plays";
        }
    }
}

// Through the engine's audio front end, as the game calls it: the real mixer plays the
// effect and the trace records it.
TEST_F(MixerTest, EngineAudioPlaysThroughTheMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    eng::sdl::MixerAudio* mixer = engineOnMixer();
    ASSERT_NE(mixer, nullptr);
    eng::Audio& audio = eng::Audio::get();
    int id = audio.playEffect("long.wav", true);
    EXPECT_GE(id, 0);
    EXPECT_EQ(mixer->cachedChunks(), 1);
    bool anyPlaying = false;
    for (int ch = 0; ch < mixer->channelCount(); ++ch) anyPlaying = anyPlaying || (Mix_Playing(ch) && !Mix_Paused(ch));
    EXPECT_TRUE(anyPlaying);
    ASSERT_FALSE(audio.trace().empty());
    EXPECT_EQ(audio.trace().back().op, "effect");
    EXPECT_EQ(audio.trace().back().file, "long.wav");
    audio.stopAllEffects();
    audio.setBackend(nullptr);
    audio.reset();
}

// A scene's sounds decoded ahead, at once, on the mixer's own thread or between frames: the
// mixer holds them before any plays, the trace and the log say nothing of it, and what
// cannot be decoded is reported only when it is played, as before.
TEST_F(MixerTest, PreloadedEffectsAreDecodedSilentlyBeforeTheyPlay) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::FILE* junk = std::fopen((dir_ / "junk.wav").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    std::fputs("not a sound", junk);
    std::fclose(junk);
    for (eng::DecodeMode mode : {eng::DecodeMode::Now, eng::DecodeMode::Workers, eng::DecodeMode::Slices}) {
        eng::TextureCache::get().setDecodeMode(mode);
        eng::sdl::MixerAudio* mixer = engineOnMixer();
        ASSERT_NE(mixer, nullptr);
        eng::Audio& audio = eng::Audio::get();
        LogCapture log;
        audio.preloadEffects({"tone.wav", "long.wav", "junk.wav", "gone.wav", "tone.wav"});
        if (mode == eng::DecodeMode::Workers) {
            EXPECT_EQ(mixer->cachedChunks(), 0) << "nothing decoded on the frame thread";
            mixer->waitForDecodes();
        }
        if (mode == eng::DecodeMode::Slices) {
            EXPECT_EQ(mixer->cachedChunks(), 0) << "nothing decoded as they are asked for";
            audio.pump(0);
            EXPECT_EQ(mixer->pendingDecodes(), 3) << "none in a pump with no time left";
            for (int pumps = 0; mixer->pendingDecodes() > 0 && pumps < 100; ++pumps) audio.pump(eng::Audio::kPumpBudget);
            EXPECT_EQ(mixer->pendingDecodes(), 0);
        }
        EXPECT_EQ(audio.frameThreadDecodes(), mode == eng::DecodeMode::Now ? 3 : 0) << "mode " << int(mode);
        EXPECT_EQ(mixer->cachedChunks(), 2) << "each good file decoded once, mode " << int(mode);
        // 2.05 s of mono 16-bit samples at 44.1 kHz, kept so: not widened to stereo.
        EXPECT_NEAR(double(mixer->cachedBytes()), 2.05 * 44100 * 2, 64.0);
        EXPECT_TRUE(audio.trace().empty());
        EXPECT_TRUE(log.lines.empty());

        EXPECT_GT(audio.playEffect("tone.wav"), 0);
        EXPECT_EQ(mixer->cachedChunks(), 2) << "played from the decoded chunk";
        EXPECT_LT(audio.playEffect("junk.wav"), 0);
        EXPECT_LT(audio.playEffect("gone.wav"), 0);
        EXPECT_EQ(log.count("junk.wav"), 1);
        EXPECT_EQ(log.count("gone.wav"), 1);
        EXPECT_EQ(audio.trace().size(), 3u);
        audio.stopAllEffects();
        audio.setBackend(nullptr);
        audio.reset();
    }
    eng::TextureCache::get().setDecodeMode(eng::DecodeMode::Now);
}

// An effect played while its decode is still under way waits for it (or is decoded then,
// ahead of its turn between frames) and plays, with the id it would have had.
TEST_F(MixerTest, AnEffectPlayedBeforeItsDecodeEndsWaitsForIt) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    for (eng::DecodeMode mode : {eng::DecodeMode::Workers, eng::DecodeMode::Slices}) {
        eng::TextureCache::get().setDecodeMode(mode);
        eng::sdl::MixerAudio* mixer = engineOnMixer();
        ASSERT_NE(mixer, nullptr);
        eng::Audio& audio = eng::Audio::get();
        audio.preloadEffects({"long.wav", "tone.wav"});
        const int id = audio.playEffect("tone.wav");
        EXPECT_EQ(id, 1) << "mode " << int(mode);
        EXPECT_TRUE(mixer->isEffectPlaying(id));
        if (mode == eng::DecodeMode::Slices) {
            EXPECT_EQ(audio.frameThreadDecodes(), 1);
            EXPECT_EQ(mixer->pendingDecodes(), 1) << "the other still waits for a pump";
            audio.pump(1);
            EXPECT_EQ(mixer->pendingDecodes(), 0);
            EXPECT_EQ(mixer->cachedChunks(), 2);
        }
        audio.stopAllEffects();
        audio.setBackend(nullptr);
        audio.reset();
    }
    eng::TextureCache::get().setDecodeMode(eng::DecodeMode::Now);
}

}  // namespace
