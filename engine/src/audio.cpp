/*
 * Plays effects and one piece of music through an optional backend, keeping volumes and music
 * state here so that they hold with no backend too. Play, stop, pause, resume and volume calls go
 * into a bounded trace before the backend is asked, and a sound to be played must first be found
 * in the asset source. Names found are remembered until the source changes or reset is called.
 */
#include "engine/audio.h"

#include <set>
#include <unordered_set>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "bounded_history.h"

namespace eng {

namespace {
// Names already logged as missing, so a sound asked for on every tap warns once until reset.
std::set<std::string>& reportedMissing() {
    static auto* s = new std::set<std::string>();
    return *s;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The sounds found in the current asset source: a sound is looked for once, not on every
// tap that plays it (a file-system call each time). A missing one is looked for again.
struct Found {
    std::unordered_set<std::string> files;
    unsigned generation = 0;
};
Found& found() {
    static auto* f = new Found();
    return *f;
}

// Sounds come from the same asset source as the images. *why says what is wrong.
bool lookFor(const std::string& file, std::string* why) {
    Found& f = found();
    // A new source may lack files the old one had, so everything remembered is dropped when the
    // counter has moved.
    if (f.generation != assets::generation()) {
        f.files.clear();
        f.generation = assets::generation();
    }
    if (f.files.count(file)) return true;
    if (!assets::checkName(file, why) || !assets::exists(file)) return false;
    f.files.insert(file);
    return true;
}

bool present(const std::string& file) {
    std::string why;
    if (lookFor(file, &why)) return true;
    // checkName gives a reason only for a bad name; none here means the name was fine but the
    // source has no such file.
    if (why.empty()) why = "no such file";
    if (reportedMissing().insert(file).second)
        logWarning("audio: missing sound '%s' (%s: %s); playing nothing", file.c_str(), assets::describe(file).c_str(),
            why.c_str());
    return false;
}
}  // namespace

Audio& Audio::get() {
    static auto* a = new Audio();
    return *a;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (backend_) {
        // A backend set late starts at the volumes already chosen.
        backend_->setEffectsVolume(effectsVolume_);
        backend_->setMusicVolume(musicVolume_);
    }
}

static AudioEvent event(const char* op, const std::string& file, bool loop, float volume) {
    return AudioEvent{Director::get().getTime(), op, file, loop, volume};
}

// Missing files are passed over without a warning; that comes when one is played.
void Audio::preloadEffects(const std::vector<std::string>& files) {
    if (!backend_) return;
    std::string why;
    for (const std::string& file : files)
        if (lookFor(file, &why)) backend_->preloadEffect(file);
}

void Audio::pump(double budget) {
    if (backend_) backend_->pump(budget);
}

int Audio::playEffect(const std::string& file, bool loop) {
    // Traced before the file is looked for, so the trace also shows calls that played nothing.
    appendBounded(trace_, event("effect", file, loop, effectsVolume_));
    if (!present(file)) return -1;
    // With no backend, a sound that exists still gets a new id on each call.
    if (!backend_) return nextSilentId_++;
    return backend_->playEffect(file, loop, effectsVolume_);
}

void Audio::stopEffect(int id) {
    appendBounded(trace_, event("stop_effect", std::string(), false, effectsVolume_));
    // A negative id, such as the -1 playEffect returns for a missing sound, is traced but goes no
    // further.
    if (backend_ && id >= 0) backend_->stopEffect(id);
}

void Audio::stopAllEffects() {
    appendBounded(trace_, event("stop_all_effects", std::string(), false, effectsVolume_));
    if (backend_) backend_->stopAllEffects();
}

void Audio::pauseAllEffects() {
    appendBounded(trace_, event("pause_all_effects", std::string(), false, effectsVolume_));
    if (backend_) backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
    appendBounded(trace_, event("resume_all_effects", std::string(), false, effectsVolume_));
    if (backend_) backend_->resumeAllEffects();
}

void Audio::setEffectsVolume(float v) {
    // Clamped before it is stored, traced and passed on: 1.5 becomes 1 and -0.2 becomes 0.
    effectsVolume_ = clamp01(v);
    appendBounded(trace_, event("effects_volume", std::string(), false, effectsVolume_));
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    appendBounded(trace_, event("music", file, loop, musicVolume_));
    // Kept even if the file proves missing: later stop, pause and resume entries in the trace
    // carry this name.
    musicFile_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
    if (!present(file)) {
        musicPlaying_ = false;
        // A missing file still ends the music before it, so the old tune does not play on.
        if (backend_) backend_->stopMusic();
        return;
    }
    // With no backend the music counts as playing, so pause and resume still change the state.
    musicPlaying_ = backend_ ? backend_->playMusic(file, loop) : true;
    if (!musicPlaying_) logWarning("audio: cannot play music '%s'", file.c_str());
}

void Audio::stopBackgroundMusic() {
    appendBounded(trace_, event("stop_music", musicFile_, false, musicVolume_));
    musicPlaying_ = false;
    musicPaused_ = false;
    if (backend_) backend_->stopMusic();
}

void Audio::pauseBackgroundMusic() {
    appendBounded(trace_, event("pause_music", musicFile_, false, musicVolume_));
    // Only playing music becomes paused, so a resume after a stop does not mark it as playing; a
    // second pause leaves the state as it is.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
    if (backend_) backend_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    appendBounded(trace_, event("resume_music", musicFile_, false, musicVolume_));
    if (musicPaused_) {
        musicPaused_ = false;
        musicPlaying_ = true;
    }
    if (backend_) backend_->resumeMusic();
}

void Audio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clamp01(v);
    appendBounded(trace_, event("music_volume", std::string(), false, musicVolume_));
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

// The backend stays set, back at full volume. Since found and reported names are forgotten, sounds
// are looked for afresh and missing ones warn again.
void Audio::reset() {
    if (backend_) {
        backend_->stopAllEffects();
        backend_->stopMusic();
        backend_->setEffectsVolume(1);
        backend_->setMusicVolume(1);
    }
    effectsVolume_ = musicVolume_ = 1;
    musicPlaying_ = musicPaused_ = false;
    musicLoop_ = true;
    musicFile_.clear();
    trace_.clear();
    reportedMissing().clear();
    found().files.clear();
}

}  // namespace eng
