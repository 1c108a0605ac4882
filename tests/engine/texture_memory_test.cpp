// What the texture cache keeps: the images of a scene that went are let go, what a live
// scene holds stays.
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

class TextureMemory : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Director::get().setRenderer(&rec);
    }
    void TearDown() override {
        eng::Director::get().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // A scene showing `shown` with a layer holding `ahead`.
    static eng::Scene* screen(const std::string& shown, const std::vector<std::string>& ahead = {}) {
        eng::Scene* s = eng::Scene::create();
        s->addChild(eng::Sprite::create(shown));
        s->addChild(Holder::create(ahead));
        return s;
    }
    RecordingRenderer rec;
};

TEST_F(TextureMemory, AReplacedScenesImagesGoWhatTheNextOneHoldsStays) {
    for (const char* f : {"old.png", "old_ahead.png", "new.png", "new_ahead.png", "kept.png", "loose.png"}) png(f, 4, 4);
    eng::TextureCache& cache = eng::TextureCache::get();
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

}  // namespace
}  // namespace enginetest
