// SDL_mixer's functions, opened with the first mixer instead of linked.
//
// With its codecs, SDL_mixer brings some thirty libraries (FluidSynth, GLib, JACK, ...).
// Linked, they sit in the process's global scope from exec on, and every later load searches
// them symbol by symbol: the GL driver and its shader compiler, loaded as the renderer
// starts, took about 10 ms longer with them there. Opened locally once the renderer is up,
// they cost only their own load, and that on a thread of its own while the renderer starts
// (startLoadingMixerLibrary once the GL driver is in). The web build links the mixer, so there the table holds
// the linked functions.
#pragma once
#include <SDL_mixer.h>

#include <string>

namespace eng::sdl {

#define MIVOLUNE_MIXER_FUNCTIONS(X)                                                                    \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(Volume) X(VolumeMusic) X(Playing) \
    X(HaltChannel) X(HaltMusic) X(Pause) X(Resume) X(PauseMusic) X(ResumeMusic) X(PlayChannelTimed)   \
    X(PlayMusic) X(LoadWAV_RW) X(LoadMUS_RW) X(FreeChunk) X(FreeMusic)

struct MixerLibrary {
#define MIVOLUNE_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    MIVOLUNE_MIXER_FUNCTIONS(MIVOLUNE_MIXER_POINTER)
#undef MIVOLUNE_MIXER_POINTER
};

// Loads the library on a thread of its own; the first mixerLibrary() waits for it. Once only.
void startLoadingMixerLibrary();

// The mixer's functions, loaded on the first call if nothing started it (thread-safe); null, with why, if the
// library or one of them is missing. Never unloaded.
const MixerLibrary* mixerLibrary(std::string* why = nullptr);

}  // namespace eng::sdl
