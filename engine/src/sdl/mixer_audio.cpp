#include "sdl/mixer_audio.h"

#include <SDL.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/assets.h"
#include "engine/platform.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"

namespace eng::sdl {

namespace {
// ALSA prints its own lines ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'",
// eight of them with no sound card) straight to standard error as SDL probes it. They say
// nothing our one warning does not; they become debug lines, shown with --verbose.
#ifdef __linux__
void alsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));
void alsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    eng::log("audio: ALSA %s:%d (%s): %s%s%s", file ? file : "?", line, function ? function : "?", text,
             err ? ": " : "", err ? std::strerror(err < 0 ? -err : err) : "");
}
#endif

// SDL loads ALSA itself when it probes for a device; the handler goes into the same
// library first. It stays loaded (never closed) so the handler outlives every use. ALSA
// is Linux's: elsewhere (a browser) there is nothing to quieten.
void quietAlsa() {
#ifdef __linux__
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA: nothing will print
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&alsaLine);
#endif
}

int toMixVolume(float v) {
    if (!(v >= 0)) v = 0;  // NaN too
    return int(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

// The effect decoded from its file's bytes at the device's format; thread-safe (SDL keeps
// its error text per thread). The mixer leaks the stream of a file it cannot decode when
// told to close it; we close it ourselves. The chunk holds its own decoded copy.
Mix_Chunk* decodeChunk(AssetSource& source, const std::string& file, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!assets::checkName(file, why) || !source.read(file, &bytes, why)) return nullptr;
    Mix_Chunk* c = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()))) {
        c = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!c) *why = Mix_GetError();
    return c;
}
}  // namespace

MixerAudio::MixerAudio() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::logWarning("audio: no sound device (%s); sound is off", SDL_GetError());
        return;
    }
    initDone_ = true;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        eng::logWarning("audio: no MP3 support in SDL_mixer (%s)", Mix_GetError());
    // The mixer decodes each effect into the device's format, and keeps it so while it is
    // cached. Every sound of the game is mono 16-bit at 44.1 kHz (assets/src/audio.py):
    // a mono device at that rate holds them at their own, half what a stereo one takes;
    // SDL makes what the hardware plays of it.
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        eng::logWarning("audio: cannot open the sound device (%s); sound is off", Mix_GetError());
        return;
    }
    open_ = true;
    // The mixer marks a paused channel with the tick count of the pause, so a pause in
    // SDL's first millisecond would not hold: let that millisecond pass.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    channels_.resize(size_t(Mix_AllocateChannels(kMinChannels)));
    Mix_Volume(-1, toMixVolume(effectsVolume_));
    Mix_VolumeMusic(toMixVolume(musicVolume_));
}

MixerAudio::~MixerAudio() {
    if (decoder_) {
        {
            std::lock_guard<std::mutex> lock(decodeMutex_);
            stopDecoding_ = true;
        }
        decodeWork_.notify_all();
        SDL_WaitThread(decoder_, nullptr);
    }
    for (auto& [file, d] : decoding_)
        if (d->chunk) Mix_FreeChunk(d->chunk);
    decoding_.clear();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    freeMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    // Left open, the device goes on mixing silence (every channel and the music halted)
    // until the process ends.
    if (leaveDevice_) return;
    if (open_) Mix_CloseAudio();
    if (initDone_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Order matters: the music reads from the stream and the stream reads from the bytes, so they go
// in that order. Calling it with nothing loaded does nothing.
void MixerAudio::freeMusic() {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    if (musicRw_) SDL_RWclose(musicRw_);
    musicRw_ = nullptr;
    musicBytes_.clear();
}

// Keyed by file alone: a second failure of the same file stays quiet even if the reason differs.
void MixerAudio::logOnce(const std::string& file, const std::string& what) {
    if (reported_.insert(file).second) eng::logWarning("audio: cannot play '%s': %s", file.c_str(), what.c_str());
}

Mix_Chunk* MixerAudio::chunkFor(const std::string& file, bool report) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (auto d = decoding_.find(file); d != decoding_.end()) {
        {
            std::lock_guard<std::mutex> lock(decodeMutex_);
            if (!d->second->done) ++frameThreadDecodes_;  // waited for, or decoded here
        }
        return takeDecode(d, report);
    }
    std::string why;
    ++frameThreadDecodes_;
    Mix_Chunk* c = decodeChunk(assets::source(), file, &why);
    if (!c) {
        if (report) logOnce(file, why);
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

void MixerAudio::decodeInto(Decode& d) {
    d.chunk = decodeChunk(*d.source, d.file, &d.why);
    d.done = true;
}

Mix_Chunk* MixerAudio::takeDecode(std::map<std::string, std::shared_ptr<Decode>>::iterator it, bool report) {
    std::shared_ptr<Decode> d = it->second;
    if (d->sliced) {
        if (!d->done) {  // wanted before its pump came: decoded here
            sliced_.erase(std::find(sliced_.begin(), sliced_.end(), d));
            decodeInto(*d);
        }
    } else {
        std::unique_lock<std::mutex> lock(decodeMutex_);
        decodeDone_.wait(lock, [&] { return d->done; });
    }
    decoding_.erase(it);
    if (!d->chunk) {
        if (report) logOnce(d->file, d->why);
        return nullptr;
    }
    chunks_[d->file] = d->chunk;
    return d->chunk;
}

void MixerAudio::serveDecodes() {
    std::unique_lock<std::mutex> lock(decodeMutex_);
    for (;;) {
        decodeWork_.wait(lock, [&] { return stopDecoding_ || !decodeQueue_.empty(); });
        if (stopDecoding_) return;
        std::shared_ptr<Decode> d = std::move(decodeQueue_.front());
        decodeQueue_.pop_front();
        lock.unlock();
        std::string why;
        Mix_Chunk* c = decodeChunk(*d->source, d->file, &why);
        lock.lock();
        d->chunk = c;
        d->why = why;
        d->done = true;
        decodeDone_.notify_all();
    }
}

size_t MixerAudio::cachedBytes() const {
    size_t n = 0;
    for (const auto& [file, chunk] : chunks_) n += chunk->alen;
    return n;
}

void MixerAudio::preloadEffect(const std::string& file) {
    if (!open_ || chunks_.count(file) || decoding_.count(file)) return;
    const DecodeMode mode = TextureCache::get().decodeMode();
    if (mode == DecodeMode::Now) {
        chunkFor(file, false);
        return;
    }
    auto d = std::make_shared<Decode>();
    d->file = file;
    d->source = assets::sharedSource();
    decoding_[file] = d;
    if (mode == DecodeMode::Slices) {  // no threads: between frames, a few a pump
        d->sliced = true;
        sliced_.push_back(std::move(d));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(decodeMutex_);
        decodeQueue_.push_back(std::move(d));
    }
    // An SDL thread: SDL frees what it keeps per thread (its error text) when it ends.
    if (!decoder_)
        decoder_ = SDL_CreateThread(
            [](void* self) {
                static_cast<MixerAudio*>(self)->serveDecodes();
                return 0;
            },
            "effect decoder", this);
    if (!decoder_) {  // no thread to be had: decoded when played
        eng::logWarning("audio: no thread to decode effects on (%s); each is decoded when first played", SDL_GetError());
        std::lock_guard<std::mutex> lock(decodeMutex_);
        decodeQueue_.clear();
        decoding_.erase(file);
        return;
    }
    decodeWork_.notify_one();
}

void MixerAudio::pump(double budget) {
    const auto t0 = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    while (!sliced_.empty() && spent() < budget) {
        std::shared_ptr<Decode> d = std::move(sliced_.front());
        sliced_.pop_front();
        decodeInto(*d);
        auto it = decoding_.find(d->file);
        if (it != decoding_.end() && it->second == d) takeDecode(it, false);
    }
}

int MixerAudio::pendingDecodes() {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    int n = 0;
    for (const auto& [file, d] : decoding_) n += !d->done;
    return n;
}

void MixerAudio::waitForDecodes() {
    while (!decoding_.empty()) takeDecode(decoding_.begin(), false);
}

int MixerAudio::pickChannel() {
    int n = int(channels_.size());
    for (int i = 0; i < n; ++i)
        if (!Mix_Playing(i)) return i;
    int best = -1;
    // The mixer counts a paused channel as playing, so the first scan passed over these; the
    // lowest started value is the oldest.
    for (int i = 0; i < n; ++i)
        if (channels_[size_t(i)].paused && (best < 0 || channels_[size_t(i)].started < channels_[size_t(best)].started)) best = i;
    if (best >= 0) return best;
    if (n < kMaxChannels) {
        // Grows by 16 at a time, 32 to 48 and so on up to 256. The mixer may grant fewer; if it
        // adds none, the oldest effect gives way below.
        int grown = Mix_AllocateChannels(std::min(kMaxChannels, n + 16));
        channels_.resize(size_t(grown));
        // New channels begin at the mixer's full volume, not at the current effects volume.
        for (int i = n; i < grown; ++i) Mix_Volume(i, toMixVolume(effectsVolume_));
        if (grown > n) return n;
    }
    best = 0;
    for (int i = 1; i < n; ++i)
        if (channels_[size_t(i)].started < channels_[size_t(best)].started) best = i;
    return best;
}

int MixerAudio::playEffect(const std::string& file, bool loop, float volume) {
    if (!open_) {
        // No device: the effect "plays" silently, but a missing file is still reported.
        if (!assets::exists(file)) {
            logOnce(file, "no such file");
            return -1;
        }
        return nextId_++;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    // The volume of the latest effect also becomes the one given to channels added later,
    // including any that pickChannel adds now.
    effectsVolume_ = volume;
    int ch = pickChannel();
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
    Mix_Volume(ch, toMixVolume(volume));
    // For channels the count is of extra repeats: 0 plays once, -1 loops without end.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        eng::logWarning("audio: cannot play '%s' on channel %d: %s", file.c_str(), ch, Mix_GetError());
        return -1;
    }
    int id = nextId_++;
    // Replaces the whole record: the id of an effect that was cut off stops resolving, and its
    // paused mark goes with it.
    channels_[size_t(ch)] = Channel{id, ++serial_};
    return id;
}

// A finished effect leaves its id in the record, so the mixer must confirm that the channel is
// still playing. Ids of 0 and below are refused because 0 marks an unused channel and -1 a failed
// play.
int MixerAudio::channelOf(int id) const {
    if (id <= 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == id) return Mix_Playing(int(i)) ? int(i) : -1;
    return -1;
}

bool MixerAudio::isEffectPlaying(int id) const {
    int ch = channelOf(id);
    return ch >= 0 && !channels_[size_t(ch)].paused;
}

void MixerAudio::stopEffect(int id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

// Marks only the channels in use now; effects started afterwards play normally.
void MixerAudio::pauseAllEffects() {
    if (!open_) return;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (Mix_Playing(int(i))) channels_[i].paused = true;
    Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (!open_) return;
    for (Channel& c : channels_) c.paused = false;
    Mix_Resume(-1);
}

// Applies to sounding effects too, replacing the volume each was started with.
void MixerAudio::setEffectsVolume(float v) {
    effectsVolume_ = v;
    if (open_) Mix_Volume(-1, toMixVolume(v));
}

bool MixerAudio::playMusic(const std::string& file, bool loop) {
    if (!open_) {
        if (!assets::exists(file)) {
            logOnce(file, "no such file");
            return false;
        }
        return true;
    }
    // The old piece must stop before its stream and bytes are freed.
    Mix_HaltMusic();
    freeMusic();
    std::string why;
    if (!assets::read(file, &musicBytes_, &why)) {
        logOnce(file, why);
        return false;
    }
    // Music decodes from its bytes while it plays: they and the stream stay until the next
    // piece; the stream is ours to close (see chunkFor).
    musicRw_ = SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size()));
    if (musicRw_) music_ = Mix_LoadMUS_RW(musicRw_, 0);
    if (!music_) {
        freeMusic();
        logOnce(file, Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    // Music counts plays, not repeats: 1 plays once, where a channel takes 0 for that.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        eng::logWarning("audio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

// The piece stays loaded until the next playMusic or destruction.
void MixerAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void MixerAudio::setMusicVolume(float v) {
    musicVolume_ = v;
    if (open_) Mix_VolumeMusic(toMixVolume(v));
}

std::unique_ptr<AudioBackend> createMixerAudio() { return std::make_unique<MixerAudio>(); }

}  // namespace eng::sdl
