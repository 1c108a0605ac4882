// Sound effects and background music, with a trace of every call.
//
// Effects play once or looping and return an id; effects share one volume, music has
// its own. Paused effects never keep a new effect from playing (at least 32 channels;
// when none is free the oldest paused or finished one is reused). A missing sound file
// logs once and plays nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioEvent {
    double t = 0;      // director time
    std::string op;    // "effect", "stop_effect", "stop_all_effects", "pause_all_effects",
                       // "resume_all_effects", "music", "stop_music", "pause_music",
                       // "resume_music", "music_volume", "effects_volume"
    std::string file;  // empty when the call names none
    bool loop = false;
    float volume = 0;  // for the volume calls; the current volume otherwise
};

// What actually makes sound (the SDL mixer, or nothing). Files are asset names, read
// through the asset source (engine/assets.h).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int playEffect(const std::string& file, bool loop, float volume) = 0;  // <0: failed
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual bool playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    // Makes the effect ready to play (decoded) before its first play: now, on a thread of
    // its own, or between frames (pump), as the texture cache decodes images. Says nothing
    // when it cannot: the play reports it. An effect played before it is ready is decoded
    // (or waited for) then, and plays just the same.
    virtual void preloadEffect(const std::string& file) { (void)file; }
    // Between frames: effects asked for ahead, decoded while `budget` seconds last (none
    // when it is spent already; one started may end after it).
    virtual void pump(double budget) { (void)budget; }
    // Effects the frame thread decoded, or waited for, outside pump(): each a stall.
    virtual int frameThreadDecodes() const { return 0; }
};

class Audio {
public:
    static Audio& get();
    void setBackend(std::unique_ptr<AudioBackend> backend);  // null: silent

    // Decodes these effects ahead (a scene's sounds, as the scene is made or before), so no
    // touch waits for a first play's decode. Neither traced nor logged: a missing sound is
    // reported when it is played.
    void preloadEffects(const std::vector<std::string>& files);
    // Between frames (the director, after each frame): see AudioBackend::pump.
    void pump(double budget = kPumpBudget);
    static constexpr double kPumpBudget = 0.001;  // s: about one voice a pump
    int frameThreadDecodes() const { return backend_ ? backend_->frameThreadDecodes() : 0; }
    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }
    const std::string& backgroundMusicFile() const { return musicFile_; }

    // The recent calls: at least the last 50 000, all of a short run.
    const std::vector<AudioEvent>& trace() const { return trace_; }
    void clearTrace() { trace_.clear(); }
    void reset();  // stop everything, default volumes (1.0), clear the trace

private:
    Audio() = default;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioEvent> trace_;
    float effectsVolume_ = 1, musicVolume_ = 1;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool musicLoop_ = true;
    int nextSilentId_ = 1;
    std::string musicFile_;
};

}  // namespace eng
