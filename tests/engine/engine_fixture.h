// A fresh, headless engine for each test: reset director and clock, captured log, images
// made on the fly in a temporary asset directory, and a renderer that records draw calls.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render.h"
#include "texture_backend.h"

namespace enginetest {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60;  // s

// Every triangle batch the engine submits, with vertices as given (window pixels).
class RecordingRenderer : public eng::Renderer {
public:
    struct Call {
        eng::Texture* texture;
        std::vector<eng::Vertex> v;
        eng::Blend blend;
    };
    std::vector<Call> calls;
    int frames = 0, uploads = 0, releases = 0;
    eng::Affine view;  // design points to window pixels

    RecordingRenderer() {
        // 768 x 1024 design points onto the same number of pixels, y flipped.
        view.d = -1;
        view.ty = 1024;
    }
    void beginFrame(eng::Color3B) override {
        calls.clear();
        ++frames;
    }
    void drawTriangles(eng::Texture* t, const eng::Vertex* v, int n, eng::Blend b) override {
        calls.push_back({t, std::vector<eng::Vertex>(v, v + n), b});
    }
    void endFrame() override {}
    eng::Affine viewTransform() const override { return view; }
    void uploadTexture(eng::Texture* t) override {
        ++uploads;
        eng::TextureBackend::setHandle(*t, t);
    }
    void releaseTexture(eng::Texture* t) override {
        ++releases;
        eng::TextureBackend::setHandle(*t, nullptr);
    }
    bool readPixels(int*, int*, std::vector<uint8_t>*) override { return false; }
};

inline bool decodeWithSdlImage(const std::vector<unsigned char>& bytes, int* w, int* h,
                               std::vector<unsigned char>* rgba) {
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(s);
    if (!c) return false;
    *w = c->w;
    *h = c->h;
    rgba->resize(size_t(c->w) * c->h * 4);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(rgba->data() + size_t(y) * c->w * 4, (const uint8_t*)c->pixels + size_t(y) * c->pitch,
                    size_t(c->w) * 4);
    SDL_FreeSurface(c);
    return true;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("engine_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        eng::Director& d = eng::Director::get();
        d.setRenderer(nullptr);
        d.reset();
        d.setFrameSize(eng::Size(768, 1024));
        d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        eng::TextureCache::get().purge();
        eng::assets::setFolder(dir_.string());
        eng::TextureCache::get().setDecoder(&decodeWithSdlImage);
        eng::Audio::get().setBackend(nullptr);
        eng::Audio::get().reset();
        eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});  // keep lines, quiet stderr
        eng::clearLog();
        eng::seedRandom(7);
    }
    void TearDown() override {
        eng::Director::get().setRenderer(nullptr);
        eng::Director::get().reset();
        eng::TextureCache::get().purge();
        eng::drainReleasePool();
        eng::setLogSink(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A w x h PNG of one colour in the asset directory.
    std::string png(const std::string& name, int w, int h, SDL_Color c = {200, 100, 50, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        std::string path = (dir_ / name).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return name;
    }
    std::string file(const std::string& name, const std::string& text) {
        std::FILE* f = std::fopen((dir_ / name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return name;
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::get().mainLoop(kFrame);
    }
    // Runs a fresh scene (the director takes it at once) and returns it.
    static eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        eng::Director::get().runWithScene(s);
        return s;
    }
    static eng::TouchSet touchAt(eng::Vec2 design, int id = 0) {
        eng::Touch t;
        t.id = id;
        t.view = eng::Director::get().convertToView(design);
        return {t};
    }
    static int countLog(const std::string& needle) {
        int n = 0;
        for (const std::string& l : eng::logLines())
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    fs::path dir_;
};

// The same with the recording renderer as the director's: textures are uploaded to it.
class RecordedTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Director::get().setRenderer(&rec);
    }
    void TearDown() override {
        eng::Director::get().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    RecordingRenderer rec;
};

// One plain node on a running scene, for actions and timers.
class NodeOnScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = eng::Node::create();
        scene->addChild(node);
    }
    long frame() const { return eng::Director::get().getFrameCount(); }
    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;
};

}  // namespace enginetest
