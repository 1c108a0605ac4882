// The audio backend on SDL2_mixer.
//
// Channel choice: a channel that is not playing (never used, finished or stopped) first;
// else the oldest paused effect's; else more channels (up to kMaxChannels); else the
// oldest effect's. So paused effects never keep a new one from playing.
// Files are asset names, read through the asset source. Effects asked for ahead
// (preloadEffect) are decoded as the texture cache decodes images: on a thread of the
// mixer's own where it decodes on workers, between frames (pump) where it decodes in slices,
// at once where it decodes now. An effect played before its decode is done waits for it, or
// is decoded then.
// Effect ids count up from 1 whatever the channel, so they do not depend on how fast the
// sound device drains (headless runs stay deterministic).
#pragma once
#include <SDL_mixer.h>
#include <SDL_thread.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"

namespace eng::sdl {

class MixerAudio : public AudioBackend {
public:
    static constexpr int kMinChannels = 32;
    static constexpr int kMaxChannels = 256;
    static constexpr int kRate = 44100;  // Hz, mono: what every sound of the game is made at

    MixerAudio();  // opens the default device (or SDL_AUDIODRIVER's); silent if none
    ~MixerAudio() override;

    int playEffect(const std::string& file, bool loop, float volume) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    bool playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void preloadEffect(const std::string& file) override;
    void pump(double budget) override;
    int frameThreadDecodes() const override { return frameThreadDecodes_; }

    bool isOpen() const { return open_; }
    // Closing then stops every sound and frees what the mixer holds, but leaves the device
    // open and the mixer's own state with it: for the end of the process, which closes the
    // device without SDL waiting for it to drain.
    void leaveDeviceOnClose() { leaveDevice_ = true; }
    int channelCount() const { return int(channels_.size()); }
    int channelOf(int id) const;  // -1 when the effect is no longer on a channel
    bool isEffectPlaying(int id) const;  // on a channel, playing and not paused
    int cachedChunks() const { return int(chunks_.size()); }
    size_t cachedBytes() const;  // the decoded samples the cached chunks hold
    // Effects asked for ahead and not decoded yet (tests); waitForDecodes() finishes them.
    int pendingDecodes();
    void waitForDecodes();

private:
    struct Channel {
        int id = 0;             // effect id on the channel, 0 when none
        uint64_t started = 0;   // order of play
        bool paused = false;    // by pauseAllEffects, until resumed or replaced
    };
    Mix_Chunk* chunkFor(const std::string& file, bool report = true);  // report: log a failure once
    // One effect decoded off the frame thread.
    struct Decode {
        std::string file;
        std::shared_ptr<AssetSource> source;  // the one it was asked for from
        Mix_Chunk* chunk = nullptr;  // null on failure, with `why`
        std::string why;
        bool done = false;
        bool sliced = false;  // left for a pump on the frame thread, not for the decoding thread
    };
    static void decodeInto(Decode& d);
    void serveDecodes();
    // Hands a finished decode over to chunks_ (waiting for it first); false when it failed.
    Mix_Chunk* takeDecode(std::map<std::string, std::shared_ptr<Decode>>::iterator it, bool report);
    int pickChannel();
    void freeMusic();
    void logOnce(const std::string& file, const std::string& what);

    bool open_ = false;
    bool initDone_ = false;
    bool leaveDevice_ = false;
    std::vector<Channel> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
    uint64_t serial_ = 0;
    int nextId_ = 1;
    float effectsVolume_ = 1, musicVolume_ = 1;
    Mix_Music* music_ = nullptr;
    SDL_RWops* musicRw_ = nullptr;
    std::vector<unsigned char> musicBytes_;  // what music_ decodes from

    std::mutex decodeMutex_;
    std::condition_variable decodeWork_, decodeDone_;
    std::deque<std::shared_ptr<Decode>> decodeQueue_;
    std::map<std::string, std::shared_ptr<Decode>> decoding_;  // frame thread only
    std::deque<std::shared_ptr<Decode>> sliced_;  // in decoding_ too, for pump(), oldest first
    int frameThreadDecodes_ = 0;
    SDL_Thread* decoder_ = nullptr;
    bool stopDecoding_ = false;
};

}  // namespace eng::sdl
