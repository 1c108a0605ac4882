// SDL's decoders for a process that draws without the SDL platform (the JNI path in a
// desktop JVM): images through SDL_image, sounds through the mixer.
#include <SDL.h>

#include "engine/audio.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"

namespace eng::sdl {

void installDecoderAndMixer() {
    // The process's signals belong to whoever hosts us (a JVM checks its handlers).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installImageDecoders();
    Audio::get().setBackend(createMixerAudio());
}

}  // namespace eng::sdl
