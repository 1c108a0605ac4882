// What the playthrough benchmarks share: the game started as a launch finds it, on the
// real platform and mixer, with its store in memory.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AppShell.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "native_entry.h"
#include "sdl/mixer_audio.h"

namespace playthrough_bench {

// The store in memory where there is some: a flush waits for the disk to sync, and that
// is no frame's work for the engine or the game.
inline std::string storePath(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm/" + name;
    return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name;
}

// The game as a launch finds it: fresh globals, an empty store of that name, a fresh audio
// trace, nothing decoded or read. The real mixer, on SDL_AUDIODRIVER (dummy in CI): a
// sound's first play decodes it, and that is a frame's work unless done before.
inline void launch(eng::sdl::Platform* p, const std::string& storeName) {
    eng::Director& d = eng::Director::get();
    d.reset();
    eng::TextureCache::get().purge();
    eng::ParticleSystem::forgetDescriptions();
    eng::drainReleasePool();
    resetGlobalState();
    eng::Audio::get().setBackend(nullptr);
    eng::Audio::get().setBackend(std::make_unique<eng::sdl::MixerAudio>());
    eng::Audio::get().reset();
    const std::string store = storePath(storeName);
    std::remove(store.c_str());
    eng::Store::get().open(store);
    eng::assets::setFolder(bench::gameAssets());
    eng::clearLog();
    eng::clearBridgeTrace();
    eng::seedRandom(1);
    if (eng::Application* app = eng::Application::instance()) app->didFinishLaunching();
    else mivolune_surface_created(p->width(), p->height());
}

}  // namespace playthrough_bench
