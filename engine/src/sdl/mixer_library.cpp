/*
 * Resolves the mixer's functions into one table, whose result is held in a static shared future.
 * Each lookup first passes through the once-flag that guards the future's creation, then waits on
 * it, so callers on several threads get the same table or the same failure.
 */
#include "sdl/mixer_library.h"

#include <future>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng::sdl {

namespace {
struct Loaded {
    MixerLibrary functions;
    bool ok = false;
    std::string why;
};

Loaded load() {
    Loaded l;
#ifdef __EMSCRIPTEN__
#define MIVOLUNE_MIXER_LINKED(name) l.functions.name = &::Mix_##name;
    MIVOLUNE_MIXER_FUNCTIONS(MIVOLUNE_MIXER_LINKED)
#undef MIVOLUNE_MIXER_LINKED
    l.ok = true;
#else
    // The soname the headers belong to: a mixer of another major version is not this one.
    void* so = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!so) {
        const char* e = dlerror();
        l.why = e ? e : "libSDL2_mixer-2.0.so.0 cannot be loaded";
        return l;
    }
// A miss does not stop the search: each one overwrites `why`, which ends up naming the last
// function missing, and stays empty only when all were found.
#define MIVOLUNE_MIXER_FOUND(name)                                                                 \
    if (!(l.functions.name = reinterpret_cast<decltype(&::Mix_##name)>(dlsym(so, "Mix_" #name)))) \
        l.why = "libSDL2_mixer-2.0.so.0 has no Mix_" #name;
    MIVOLUNE_MIXER_FUNCTIONS(MIVOLUNE_MIXER_FOUND)
#undef MIVOLUNE_MIXER_FOUND
    l.ok = l.why.empty();
#endif
    return l;
}

std::shared_future<Loaded>& pending() {
    static std::shared_future<Loaded> f;
    return f;
}
std::once_flag started;
}  // namespace

void startLoadingMixerLibrary() {
    std::call_once(started, [] {
#ifdef __EMSCRIPTEN__
        const auto how = std::launch::deferred;  // linked: nothing to wait for
#else
        const auto how = std::launch::async;
#endif
        pending() = std::async(how, load).share();
    });
}

const MixerLibrary* mixerLibrary(std::string* why) {
    startLoadingMixerLibrary();
    // Refers into the state the static future keeps alive, so the table's address stays valid
    // after this call returns.
    const Loaded& loaded = pending().get();
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace eng::sdl
