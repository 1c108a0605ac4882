// The JNI path in a desktop JVM: SDL_image decodes the images and SDL_mixer plays the
// sounds, with no SDL window and no SDL renderer (drawing is the GLES2 renderer's).
// Desktop only: SDL_mixer needs SDL's own activity on Android.
#include "device_services.h"

#include "engine/sdl_platform.h"

void mivolune_install_device_services() { eng::sdl::installDecoderAndMixer(); }
