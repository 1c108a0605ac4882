// The particle-description reader: any bytes as a .plist. The emitter made from it runs
// for half a second and is drawn every frame through the real SDL renderer (software,
// so no GPU is needed), with a texture beside it that a description may name.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/sdl_platform.h"
#include "fuzz_target.h"

namespace {

std::unique_ptr<eng::sdl::Platform> g_platform;
eng::Scene* g_scene = nullptr;
std::string g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
    setenv("MIVOLUNE_DRAW_EVERY_FRAME", "1", 1);
    eng::sdl::PlatformConfig config;
    config.headless = true;
    config.softwareRenderer = true;
    config.audio = false;
    config.width = 96;
    config.height = 128;
    std::string error;
    g_platform = eng::sdl::Platform::open(config, &error);
    FUZZ_CHECK(g_platform, "no headless platform: %s", error.c_str());
    eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    const std::string dir = fuzz::scratchDir();
    eng::assets::setFolder(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 200, 40, 255));
    IMG_SavePNG(s, (dir + "/spark.png").c_str());
    SDL_FreeSurface(s);
    g_scene = eng::Scene::create();
    g_scene->retain();
    eng::Director::get().runWithScene(g_scene);
    g_file = dir + "/fuzz.plist";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    eng::seedRandom(1);
    eng::ParticleSystem* ps = eng::ParticleSystem::create("fuzz.plist");
    FUZZ_CHECK(ps, "no emitter");
    g_scene->addChild(ps);
    for (int frame = 0; frame < 30; ++frame) {
        eng::Director::get().mainLoop(1.0f / 60);
        FUZZ_CHECK(ps->particleCount() <= 2000, "%d particles", ps->particleCount());
    }
    ps->removeFromParent();
    eng::drainReleasePool();
    eng::TextureCache::get().purge();  // a texture per name the inputs made up
    return 0;
}
