// The particle-description reader: any bytes as a .plist. The emitter made from it runs
// for half a second and is drawn every frame through the real SDL renderer (software,
// so no GPU is needed), with a texture beside it that a description may name.
//
// Descriptions are cached by name for as long as their asset source stands, so each
// input gets a fresh source of its own: otherwise every input after the first would
// run the first one's description. The target checks that the input was read.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sdl_platform.h"
#include "fuzz_target.h"

namespace {

std::unique_ptr<eng::sdl::Platform> g_platform;
eng::Scene* g_scene = nullptr;
std::vector<unsigned char> g_spark;  // a PNG a description may name
size_t g_inputsRead = 0;

// This input as "fuzz.plist", the spark image under any name, nothing else.
class InputAssets : public eng::AssetSource {
public:
    InputAssets(const uint8_t* data, size_t size) : input_(data, data + size) {}
    bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) override {
        if (name == "fuzz.plist") {
            ++g_inputsRead;
            *bytes = input_;
            return true;
        }
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            *bytes = g_spark;
            return true;
        }
        *why = "no such file";
        return false;
    }
    bool exists(const std::string& name) override {
        return name == "fuzz.plist" || (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0);
    }
    std::string describe(const std::string& name) const override { return "fuzz:" + name; }

private:
    std::vector<unsigned char> input_;
};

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
    const std::string png = std::string(fuzz::scratchDir()) + "/spark.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 200, 40, 255));
    IMG_SavePNG(s, png.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(png, std::ios::binary);
    g_spark.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    FUZZ_CHECK(!g_spark.empty(), "no spark image at %s", png.c_str());
    g_scene = eng::Scene::create();
    g_scene->retain();
    eng::Director::get().runWithScene(g_scene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::assets::setSource(std::make_unique<InputAssets>(data, size));
    const size_t before = g_inputsRead;
    eng::seedRandom(1);
    eng::ParticleSystem* ps = eng::ParticleSystem::create("fuzz.plist");
    FUZZ_CHECK(ps, "no emitter");
    FUZZ_CHECK(g_inputsRead == before + 1, "the description was read %zu times, not once, from this input",
               g_inputsRead - before);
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

extern "C" size_t FuzzInputsRead() { return g_inputsRead; }
