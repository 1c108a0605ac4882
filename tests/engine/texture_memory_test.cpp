// What the texture cache keeps and at how many pixels: the images of a scene that went
// are let go but for the latest asked for within a budget, what a live scene holds stays,
// and images carrying more pixels per point than the output shows are averaged down
// without moving anything in points.
#include <functional>

#include "engine_fixture.h"

namespace enginetest {
namespace {

// A layer keeping what it decoded ahead, as a game screen does.
class Holder : public eng::Layer {
public:
    static Holder* create(const std::vector<std::string>& ahead) {
        auto* h = new Holder();
        h->init();
        h->held = eng::TextureCache::get().preload(ahead);
        h->autorelease();
        return h;
    }
    eng::TextureRefs held;
};

class TextureMemory : public RecordedTest {
protected:
    void TearDown() override {
        eng::TextureCache::get().setUnusedBudget(eng::TextureCache::kUnusedBudget);
        RecordedTest::TearDown();
    }
    // A scene showing `shown` with a layer holding `ahead`.
    static eng::Scene* screen(const std::string& shown, const std::vector<std::string>& ahead = {}) {
        eng::Scene* s = eng::Scene::create();
        s->addChild(eng::Sprite::create(shown));
        s->addChild(Holder::create(ahead));
        return s;
    }
    // A w x h PNG whose pixel (x, y) is pixel(x, y).
    std::string pattern(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& pixel) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);  // bytes R, G, B, A
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = pixel(x, y);
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        const std::string path = (dir_ / name).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return name;
    }
    void sharpArt(const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + ("{\"name\": \"" + n + "\", \"scale\": 2}");
        file("manifest.json", "{\"assets\": [" + list + "]}");
        eng::assets::setFolder(dir_.string());  // read the manifest again
    }
};

TEST_F(TextureMemory, AReplacedScenesImagesGoWhatTheNextOneHoldsStays) {
    for (const char* f : {"old.png", "old_ahead.png", "new.png", "new_ahead.png", "kept.png", "loose.png"}) png(f, 4, 4);
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setUnusedBudget(0);
    eng::Director& d = eng::Director::get();
    d.runWithScene(screen("old.png", {"old_ahead.png"}));
    eng::RefPtr<eng::Sprite> kept(eng::Sprite::create("kept.png"));  // held by game code, in no scene
    step(2);
    EXPECT_TRUE(cache.contains("old_ahead.png")) << "decoded ahead, held by its scene";

    d.replaceScene(screen("new.png", {"new_ahead.png"}));
    step();
    for (const char* f : {"new.png", "new_ahead.png", "kept.png"}) EXPECT_TRUE(cache.contains(f)) << f;
    for (const char* f : {"old.png", "old_ahead.png"}) EXPECT_FALSE(cache.contains(f)) << f << " outlived its scene";
    step(30);
    EXPECT_TRUE(cache.contains("new_ahead.png")) << "it lives as long as its scene";

    // Through a transition: both scenes draw until it ends, then the old one's images go.
    d.replaceScene(screen("old.png"), eng::Transition::Fade, 0.5f);
    step(15);
    EXPECT_TRUE(cache.contains("new.png") && cache.contains("new_ahead.png")) << "the outgoing scene still draws";
    step(30);
    EXPECT_FALSE(cache.contains("new.png"));
    EXPECT_FALSE(cache.contains("new_ahead.png"));
    EXPECT_TRUE(cache.contains("old.png"));
    EXPECT_TRUE(cache.contains("kept.png"));

    // Without a scene change nothing goes, held or not.
    const int loads = cache.loadCount();
    cache.addImage("loose.png");
    step(5);
    EXPECT_TRUE(cache.contains("loose.png"));
    cache.addImage("loose.png");
    EXPECT_EQ(cache.loadCount(), loads + 1);
}

TEST_F(TextureMemory, UnusedImagesStayWhileTheyFitTheBudgetTheLatestAskedForFirst) {
    for (const char* f : {"a.png", "b.png", "c.png", "d.png", "e.png"}) png(f, 4, 4);  // 64 bytes each
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setUnusedBudget(3 * 64);  // the one shown and two left over
    eng::Director& d = eng::Director::get();
    d.runWithScene(screen("a.png"));
    cache.addImage("b.png");
    cache.addImage("c.png");
    step();
    d.replaceScene(screen("d.png"));
    step();
    EXPECT_TRUE(cache.contains("c.png") && cache.contains("b.png")) << "the latest two fit";
    EXPECT_FALSE(cache.contains("a.png")) << "the oldest does not";
    EXPECT_TRUE(cache.contains("d.png"));

    const int loads = cache.loadCount();
    cache.addImage("b.png");  // asked for again: now the latest
    EXPECT_EQ(cache.loadCount(), loads) << "kept, not decoded again";
    d.replaceScene(screen("e.png"));
    step();
    EXPECT_TRUE(cache.contains("b.png") && cache.contains("d.png"));
    EXPECT_FALSE(cache.contains("c.png"));

    // What is in use takes the room first, from the frame that asks for it: a screen of
    // three leaves none, even while the one it replaces still draws.
    d.replaceScene(screen("a.png", {"c.png", "d.png"}), eng::Transition::Fade, 0.5f);
    step();
    EXPECT_FALSE(cache.contains("b.png")) << "no room left beside four in use";
    EXPECT_TRUE(cache.contains("e.png")) << "the outgoing scene's stays while it draws";
    step(40);
    EXPECT_FALSE(cache.contains("e.png")) << "nor once it went";
}

TEST_F(TextureMemory, AnAnimationHoldsItsFramesWhileItRuns) {
    for (const char* f : {"a.png", "b.png", "c.png"}) png(f, 4, 4);
    eng::TextureCache& cache = eng::TextureCache::get();
    eng::Director& d = eng::Director::get();
    d.runWithScene(eng::Scene::create());
    eng::Scene* next = eng::Scene::create();
    eng::Sprite* s = eng::Sprite::create("a.png");
    next->addChild(s);
    s->runAction(eng::Animate::create(eng::Animation::create({"a.png", "b.png", "c.png"}, 1.f, eng::Animation::kForever)));
    d.replaceScene(next);
    step();
    EXPECT_TRUE(cache.contains("b.png") && cache.contains("c.png")) << "frames not shown yet stay decoded";
    const int loads = cache.loadCount();
    step(200);
    EXPECT_EQ(cache.loadCount(), loads) << "no frame decoded when it shows";
}

TEST_F(TextureMemory, TheFactorFollowsTheOutputsPixelsPerPoint) {
    eng::Director& d = eng::Director::get();
    struct Case {
        const char* what;
        eng::Size frame;
        int w, h;
        float scale;
        int factor;
    } cases[] = {
        {"art at 2, output at 1", {768, 1024}, 40, 20, 2, 2},
        {"art at 2, output at 2", {1536, 2048}, 40, 20, 2, 1},
        {"art at 2, output at 1.5", {1152, 1536}, 40, 20, 2, 1},
        {"art at 2, output at 0.5", {384, 512}, 40, 20, 2, 4},
        {"art at 4, output at 1", {768, 1024}, 40, 20, 4, 4},
        {"art at 4, output at 2", {1536, 2048}, 40, 20, 4, 2},
        {"art at 4, odd side", {768, 1024}, 40, 22, 4, 2},
        {"art at 2, odd side", {768, 1024}, 41, 20, 2, 1},
        {"stretched: the finer axis decides", {768, 2048}, 40, 20, 2, 1},
        {"art at 1 stays whole", {384, 512}, 40, 20, 1, 1},
    };
    for (const Case& c : cases) {
        d.setFrameSize(c.frame);
        EXPECT_EQ(eng::TextureCache::downsampleFactor(c.w, c.h, c.scale), c.factor) << c.what;
    }
    d.setFrameSize({768, 1024});
    d.setRenderer(nullptr);
    EXPECT_EQ(eng::TextureCache::downsampleFactor(40, 20, 2), 1) << "with nothing drawn, every pixel";
}

TEST_F(TextureMemory, SharpArtIsAveragedDownAtTheSameSizeInPointsAndDecodedAgainForALargerOutput) {
    // Each 2 x 2 block: red 0, 40, 80, 120 (mean 60); alpha 255 and 0 alternating by row.
    pattern("art.png", 8, 4, [](int x, int y) {
        return SDL_Color{uint8_t(40 * (x % 2 + 2 * (y % 2))), uint8_t(10 * x), 7, uint8_t(y % 2 ? 0 : 255)};
    });
    png("plain.png", 8, 4);
    sharpArt({"art.png"});
    eng::TextureCache& cache = eng::TextureCache::get();
    eng::Sprite* s = eng::Sprite::create("art.png");
    s->setTextureRect(eng::Rect(1, 0, 2, 2));  // points
    eng::RefPtr<eng::Sprite> keep(s);
    eng::Texture* t = s->getTexture();
    ASSERT_EQ(t->pixelWidth(), 4);
    EXPECT_EQ(t->pixelHeight(), 2);
    EXPECT_EQ(t->contentScale(), 1.f);
    EXPECT_EQ(t->contentSize(), eng::Size(4, 2)) << "the same points as all 8 x 4 pixels at 2";
    EXPECT_EQ(s->getContentSize(), eng::Size(2, 2));
    const std::vector<unsigned char>& px = eng::TextureBackend::pixels(*t);
    for (int x = 0; x < 4; ++x) {
        const unsigned char* p = &px[size_t(x) * 4];
        EXPECT_EQ(p[0], 60) << x;
        EXPECT_EQ(p[1], 20 * x + 5) << x;
        EXPECT_EQ(p[2], 7) << x;
        EXPECT_EQ(p[3], 128) << x << ": half the block opaque";
    }
    EXPECT_EQ(cache.addImage("plain.png")->pixelWidth(), 8) << "one pixel per point: nothing to average";

    // Surface loss decodes it again at the same factor.
    eng::TextureBackend::dropPixels(*t);
    cache.reloadAll();
    EXPECT_EQ(t->pixelWidth(), 4);
    EXPECT_EQ(eng::TextureBackend::pixels(*t)[0], 60);
    const int uploads = rec.uploads;

    // A larger output: every pixel again, the same texture, the same points.
    eng::Director::get().setFrameSize(eng::Size(1536, 2048));
    EXPECT_EQ(t->pixelWidth(), 8);
    EXPECT_EQ(t->contentScale(), 2.f);
    EXPECT_EQ(t->contentSize(), eng::Size(4, 2));
    EXPECT_EQ(s->getContentSize(), eng::Size(2, 2));
    EXPECT_EQ(eng::TextureBackend::pixels(*t)[4 * 3], 40) << "pixel (3, 0) as drawn";
    EXPECT_EQ(rec.uploads, uploads + 1) << "uploaded again at its new size, nothing else";
    EXPECT_EQ(cache.addImage("art.png"), t);
    // Growing smaller again keeps what is there; new images come at the output's factor.
    eng::Director::get().setFrameSize(eng::Size(768, 1024));
    EXPECT_EQ(t->pixelWidth(), 8);
    pattern("more.png", 8, 4, [](int, int) { return SDL_Color{1, 2, 3, 4}; });
    sharpArt({"art.png", "more.png"});
    EXPECT_EQ(cache.addImage("more.png")->pixelWidth(), 4);
}

}  // namespace
}  // namespace enginetest
