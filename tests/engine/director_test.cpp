// The director: deferred replacement, transitions, view conversion and input dispatch.
#include "engine_fixture.h"

namespace enginetest {
namespace {

using eng::Vec2;

// A layer that writes what reaches it into a shared journal.
struct Probe : eng::Layer {
    // Prefixes each journal entry, so one shared list shows both which layer was reached and in
    // what order.
    std::string tag;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onBegan, onBack;
    bool* destroyed = nullptr;
    // After autorelease the probe has no lasting owner, so the caller must add it to a parent, or
    // retain it, before the frame ends. Touches are switched on here; the back key is left to the
    // tests that want it.
    static Probe* make(const std::string& tag, std::vector<std::string>* journal) {
        auto* p = new Probe();
        p->init();
        p->autorelease();
        p->tag = tag;
        p->journal = journal;
        p->setTouchEnabled(true);
        return p;
    }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    // One entry per event, with the ids of the touches after it: touch 2 arriving at "layer" gives
    // "layer:began 2", and several touches would be listed in one entry, not one each.
    void note(const char* what, const eng::TouchSet& t) {
        std::string s = tag + ":" + what;
        for (const eng::Touch& x : t) s += " " + std::to_string(x.id);
        journal->push_back(s);
    }
    void onTouchesBegan(const eng::TouchSet& t) override {
        note("began", t);
        // Called after the entry is written, so anything the hook adds to the journal comes later
        // than the event that set it off. The hook may remove this very layer from the tree.
        if (onBegan) onBegan();
    }
    void onTouchesMoved(const eng::TouchSet& t) override { note("moved", t); }
    void onTouchesEnded(const eng::TouchSet& t) override { note("ended", t); }
    void onBackKey() override {
        journal->push_back(tag + ":back");
        if (onBack) onBack();
    }
};

struct SceneProbe : eng::Scene {
    bool* destroyed;
    // The scene registers itself for autorelease, so a plain new is enough in the tests: it lives
    // on once the director takes it and goes by itself if not. The flag pointed to must outlive
    // the scene.
    explicit SceneProbe(bool* d) : destroyed(d) { init(); autorelease(); }
    ~SceneProbe() override { *destroyed = true; }
};

class DirectorTest : public EngineTest {
protected:
    eng::Director& d = eng::Director::get();
    std::vector<std::string> journal;
    // Both events are queued before the one step, so the beginning and the end of the touch are
    // delivered within the same frame.
    void tap(Vec2 p, int id = 0) {
        d.queueTouchesBegan(touchAt(p, id));
        d.queueTouchesEnded(touchAt(p, id));
        step();
    }
};

TEST_F(DirectorTest, ReplacementIsDeferredTheLastRequestWinsAndTheOldSceneLivesToTheEndOfTheHandler) {
    bool oldGone = false, firstGone = false, lastGone = false;
    auto* old = new SceneProbe(&oldGone);
    d.runWithScene(old);
    Probe* asker = Probe::make("asker", &journal);
    Probe* after = Probe::make("after", &journal);
    old->addChild(asker);
    old->addChild(after);
    step();

    bool oldFiredTimer = false;
    // Due after three frames. Five are run from here on, so the timer would fire if the old scene
    // were still being updated.
    asker->scheduleOnce("late", 0.05f, [&] { oldFiredTimer = true; });
    // Kept outside the handler because the test goes on to use last once the handler has returned.
    // By then first has been destroyed, and its pointer must not be followed.
    SceneProbe* first = nullptr;
    SceneProbe* last = nullptr;
    asker->onBegan = [&] {
        first = new SceneProbe(&firstGone);
        last = new SceneProbe(&lastGone);
        d.replaceScene(first);
        d.replaceScene(last);
        // Still on the old scene, which stays whole until this handler returns.
        EXPECT_EQ(d.getRunningScene(), old);
        EXPECT_FALSE(oldGone);
        EXPECT_EQ(asker->getParent(), old);
        journal.push_back("asker:done");
    };
    d.queueTouchesBegan(touchAt(Vec2(5, 5)));
    d.queueTouchesEnded(touchAt(Vec2(5, 5)));
    step();
    // The other layers and the rest of the frame's input still saw the old scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"asker:began 0", "asker:done", "after:began 0",
                                                 "asker:ended 0", "after:ended 0"}));
    EXPECT_EQ(d.getRunningScene(), old) << "nothing changes before the next frame";
    EXPECT_FALSE(oldGone);
    EXPECT_TRUE(firstGone) << "the overridden request is dropped";

    bool oldGoneAtTimers = false;
    // A zero delay makes this run among the new scene's first timers. Copying the flag there
    // records whether the old scene was already gone at that moment, which a look after the steps
    // could not tell.
    last->scheduleOnce("check", 0, [&] { oldGoneAtTimers = oldGone; });
    step(4);
    EXPECT_EQ(d.getRunningScene(), last);
    EXPECT_TRUE(oldGoneAtTimers) << "released in step (1), before timers run";
    EXPECT_FALSE(oldFiredTimer) << "the old scene's timers went with it";
    EXPECT_FALSE(lastGone);
}

TEST_F(DirectorTest, ScenesAreCountedInTheFrameThatMakesOrReleasesThem) {
    bool oldGone = false, nextGone = false;
    auto* old = new SceneProbe(&oldGone);
    d.runWithScene(old);
    Probe* asker = Probe::make("asker", &journal);
    old->addChild(asker);
    step();
    asker->onBegan = [&] { d.replaceScene(new SceneProbe(&nextGone)); };
    struct Counts {
        int made, released;
    };
    // The counters cover the whole process, earlier tests included, so the checks compare
    // snapshots instead of fixed totals.
    auto counts = [] { return Counts{eng::Scene::madeCount(), eng::Scene::releasedCount()}; };
    const Counts before = counts();
    d.queueTouchesBegan(touchAt(Vec2(5, 5)));
    step();
    const Counts asked = counts();
    EXPECT_EQ(asked.made - before.made, 1) << "made by the touch handler, while the old scene still runs";
    EXPECT_EQ(asked.released, before.released);
    // The first frame ran the handler and made the new scene; this second one swaps the scenes and
    // releases the old one. The two counts therefore change in different frames.
    step();
    const Counts replaced = counts();
    EXPECT_EQ(replaced.made, asked.made);
    EXPECT_EQ(replaced.released - asked.released, 1) << "the old scene goes in the frame the new one runs";
    EXPECT_TRUE(oldGone);
    step(3);
    EXPECT_EQ(counts().made, replaced.made);
    EXPECT_EQ(counts().released, replaced.released);
    EXPECT_FALSE(nextGone);
}

TEST_F(DirectorTest, ViewPixelsConvertByTheInverseStretch) {
    // The design is 768 by 1024, so x is multiplied by 768/1536 = 0.5 and y by 1024/768 = 4/3,
    // then y is turned over. View (768, 192) gives x 384 and y 1024 - 256 = 768.
    d.setFrameSize(eng::Size(1536, 768));  // wider and shorter than the design: stretched
    struct {
        Vec2 view, gl;
    } cases[] = {{{0, 0}, {0, 1024}}, {{1536, 768}, {768, 0}}, {{768, 192}, {384, 768}}, {{153.6f, 76.8f}, {76.8f, 921.6f}}};
    for (auto& c : cases) {
        Vec2 g = d.convertToGL(c.view);
        EXPECT_NEAR(g.x, c.gl.x, 1e-3) << c.view.x << ", " << c.view.y;
        EXPECT_NEAR(g.y, c.gl.y, 1e-3) << c.view.x << ", " << c.view.y;
        // Goes back from the table's own value, not from the result just computed, so errors that
        // cancel out between the two conversions would still show.
        Vec2 v = d.convertToView(c.gl);
        EXPECT_NEAR(v.x, c.view.x, 1e-3);
        EXPECT_NEAR(v.y, c.view.y, 1e-3);
    }
    EXPECT_EQ(d.getWinSize(), eng::Size(768, 1024));
    // On into a scaled, moved layer's space.
    eng::Layer* l = eng::Layer::create();
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(100, 100);
    l->setScale(2);
    // The view point becomes (384, 768). Taking off the position leaves (284, 668), and dividing
    // by the scale of 2 gives (142, 334). The anchor at the corner keeps a pivot offset out of the
    // sum.
    std::optional<Vec2> p = l->convertToNodeSpace(d.convertToGL(Vec2(768, 192)));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 142, 1e-3);
    EXPECT_NEAR(p->y, 334, 1e-3);
}

// The order is parent first, then its children by rising z, with equal z in the order they were
// added. So l1 precedes l1b although l1b has z -1, and l0 comes first through its z of -5.
TEST_F(DirectorTest, TouchesAndBackKeyGoToLayersInTreeOrder) {
    eng::Scene* s = runScene();
    Probe* l1 = Probe::make("l1", &journal);
    Probe* l1a = Probe::make("l1a", &journal);
    Probe* l1b = Probe::make("l1b", &journal);
    Probe* l2 = Probe::make("l2", &journal);
    Probe* l0 = Probe::make("l0", &journal);
    s->addChild(l1);
    l1->addChild(l1a, 1);
    l1->addChild(l1b, -1);
    s->addChild(l2);
    s->addChild(l0, -5);
    l2->setVisible(false);  // visibility is the handler's business, not dispatch's
    // Set on three of the five layers, so the later back key also shows that this switch is
    // separate from the touch switch: l1b takes touches but no back key.
    for (Probe* p : {l0, l1a, l2}) p->setBackKeyEnabled(true);

    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"l0:began 0", "l1:began 0", "l1b:began 0", "l1a:began 0",
                                                 "l2:began 0", "l0:ended 0", "l1:ended 0", "l1b:ended 0",
                                                 "l1a:ended 0", "l2:ended 0"}));
    journal.clear();
    l1->setTouchEnabled(false);  // only l1 leaves; its child layers keep theirs
    // Two kinds of input in one frame: the touch makes its full round of the layers before the
    // back key starts its own.
    d.queueTouchesBegan(touchAt(Vec2(1, 1)));
    d.queueBackKey();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"l0:began 0", "l1b:began 0", "l1a:began 0", "l2:began 0",
                                                 "l0:back", "l1a:back", "l2:back"}));
}

TEST_F(DirectorTest, LayersAnywhereUnderSpritesGetTouchesUntilTheirBranchLeaves) {
    png("p.png", 4, 4);
    eng::Scene* s = runScene();
    eng::Sprite* branch = eng::Sprite::create("p.png");
    eng::Sprite* twig = eng::Sprite::create("p.png");
    Probe* deep = Probe::make("deep", &journal);
    twig->addChild(deep);  // a layer on a branch not yet in the scene
    branch->addChild(twig);
    s->addChild(eng::Sprite::create("p.png"));
    s->addChild(branch);
    Probe* top = Probe::make("top", &journal);
    s->addChild(top);
    // The walk goes down each branch before moving on to the next, so deep, two sprites down, is
    // reached before top, which was added to the scene later.
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"deep:began 0", "top:began 0", "deep:ended 0", "top:ended 0"}));

    journal.clear();
    // Removing the twig drops its parent's hold on it. Without this reference it could be
    // destroyed, with its layer, before being added again below.
    eng::RefPtr<eng::Node> keep(twig);
    twig->removeFromParent();
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began 0", "top:ended 0"})) << "the twig took its layer along";

    journal.clear();
    // Now deep hangs below top, so their order turns round: a parent is called before its
    // children.
    top->addChild(twig);  // the same branch, elsewhere
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began 0", "deep:began 0", "top:ended 0", "deep:ended 0"}));
}

TEST_F(DirectorTest, TreeEditsDuringDispatchAreSafe) {
    eng::Scene* s = runScene();
    Probe* a = Probe::make("a", &journal);
    Probe* b = Probe::make("b", &journal);
    Probe* c = Probe::make("c", &journal);
    s->addChild(a);
    s->addChild(b);
    s->addChild(c);
    bool bGone = false;
    b->destroyed = &bGone;
    Probe* added = nullptr;
    // Runs while the began event is being handed round. That event still reaches c, skips the
    // removed b and doesn't visit the layer just added; the ended event, queued for the same
    // frame, sees the new tree.
    a->onBegan = [&] {
        b->removeFromParent();  // takes effect at once for touch...
        EXPECT_FALSE(bGone);    // ...but is released only after the walk
        a->removeFromParent();
        added = Probe::make("added", &journal);
        s->addChild(added, -1);  // takes part from the next event
    };
    d.queueTouchesBegan(touchAt(Vec2(1, 1)));
    d.queueTouchesEnded(touchAt(Vec2(1, 1)));
    step();
    // The added layer has z -1, so it precedes c in the second event. It gets an end without a
    // beginning, as layers aren't paired with the touches they saw begin.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began 0", "c:began 0", "added:ended 0", "c:ended 0"}));
    EXPECT_TRUE(bGone);

    // A back-key handler that replaces the scene and clears it: the walk finishes on the old tree.
    journal.clear();
    c->setBackKeyEnabled(true);
    added->setBackKeyEnabled(true);
    // The added layer comes first in the walk, and clearing the scene takes c out before its turn,
    // so "c:back" must not appear. The scene can still be cleared after replaceScene because the
    // swap waits for the next frame.
    added->onBack = [&] {
        d.replaceScene(eng::Scene::create());
        s->removeAllChildren();
    };
    d.queueBackKey();
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"added:back"}));
    // Just the address of the old scene is compared, as the scene itself may be gone. The new one
    // was created while the old one existed, so the two can't share an address.
    EXPECT_NE(d.getRunningScene(), s);
}

class Menus : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        png("item.png", 100, 50);
        png("pressed.png", 100, 50);
        scene = runScene();
        under = Probe::make("layer", &journal);
        scene->addChild(under);
        menu = eng::Menu::create();
        // Writes the tag of the item it is handed, so "A:7" also shows that the callback receives
        // the very item that was tapped.
        a = eng::MenuItem::create("item.png", "pressed.png", [this](eng::MenuItem* m) { journal.push_back("A:" + std::to_string(m->getTag())); });
        b = eng::MenuItem::create("item.png", [this](eng::MenuItem*) { journal.push_back("B"); });
        a->setTag(7);
        a->setPosition(0, 0);     // at the menu's origin: the window centre
        // Relative to the menu, so the centre lies at (384, 312) in the window and the 100 by 50
        // box covers y 287 to 337, well clear of the first item.
        b->setPosition(0, -200);
        menu->addChild(a);
        menu->addChild(b);
        // The menu sits inside a layer that also wants touches, so the journal shows at once
        // whether the menu kept a touch or let it through to the layer.
        under->addChild(menu);
        step();
    }
    eng::Scene* scene = nullptr;
    Probe* under = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem* a = nullptr;
    eng::MenuItem* b = nullptr;
};

TEST_F(Menus, TakeATouchThatBeginsOnAnItemAndKeepItsWholeGesture) {
    EXPECT_EQ(menu->getPosition(), Vec2(384, 512));
    // A's box is x 334..434, y 487..537 in the window: its left edge counts.
    d.queueTouchesBegan(touchAt(Vec2(334, 512)));
    step();
    EXPECT_EQ(a->getFile(), "pressed.png") << "pressed while held";
    // The finger leaves the item and comes back before it lifts. The callback still fires, so
    // straying doesn't cancel the press; the end at (434, 537) also shows that the top right
    // corner counts as inside.
    d.queueTouchesMoved(touchAt(Vec2(600, 900)));
    d.queueTouchesMoved(touchAt(Vec2(400, 500)));
    d.queueTouchesEnded(touchAt(Vec2(434, 537)));
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:7"})) << "the layer saw none of the gesture";
    EXPECT_EQ(a->getFile(), "item.png");

    // Ending outside the item: no callback, and the layer still sees nothing.
    journal.clear();
    d.queueTouchesBegan(touchAt(Vec2(384, 312)));
    // The touch begins in the middle of the second item, but y 250 is below the item's lower edge
    // at 287.
    d.queueTouchesEnded(touchAt(Vec2(384, 250)));
    step();
    // front() is evaluated just when the check fails, and then the journal has an entry. Called on
    // an empty vector it would be undefined.
    EXPECT_TRUE(journal.empty()) << journal.front();

    // A touch beginning off every item is the layers'; two touches split between them.
    d.queueTouchesBegan({touchAt(Vec2(384, 512), 1)[0], touchAt(Vec2(10, 10), 2)[0]});
    d.queueTouchesEnded({touchAt(Vec2(384, 512), 1)[0], touchAt(Vec2(10, 10), 2)[0]});
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"layer:began 2", "A:7", "layer:ended 2"}));
}

TEST_F(Menus, DoNotTakeTouchesWhenHiddenOrDisabled) {
    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: make the menu unable to take the touch
    } cases[] = {
        {"menu hidden", [this](bool x) { menu->setVisible(!x); }},
        {"an ancestor hidden", [this](bool x) { under->setVisible(!x); }},
        {"menu disabled", [this](bool x) { menu->setEnabled(!x); }},
        {"item disabled", [this](bool x) { a->setEnabled(!x); }},
        {"item hidden", [this](bool x) { a->setVisible(!x); }},
        {"an ancestor at scale 0", [this](bool x) { under->setScale(x ? 0.f : 1.f); }},
        // The tap lands exactly on the item's position, where its empty box sits.
        {"item at scale 0", [this](bool x) { a->setScale(x ? 0.f : 1.f); }},
        {"item flat in y", [this](bool x) { a->setScaleY(x ? 0.f : 1.f); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        c.set(true);
        tap(Vec2(384, 512));
        // The layer gets the touch in each case, even when it is itself the hidden or zero-scaled
        // ancestor: those states stop the menu, not the dispatch to layers.
        EXPECT_EQ(journal, (std::vector<std::string>{"layer:began 0", "layer:ended 0"})) << c.what;
        // Undone before the next row so that each state is tested by itself. The tap after the
        // loop confirms that the menu works again once they are all undone.
        c.set(false);
    }
    journal.clear();
    tap(Vec2(384, 512));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:7"}));
}

TEST_F(Menus, ACallbackMayRemoveItsMenuAndReplaceTheScene) {
    a->setCallback([this](eng::MenuItem*) {
        // The item whose callback is running belongs to this menu, so the removal takes away its
        // place in the tree in the middle of the call. The menu and the item must stay alive until
        // the callback returns.
        menu->removeFromParent();
        d.replaceScene(eng::Scene::create(), eng::Transition::Fade, 0.5f);
        journal.push_back("A");
    });
    tap(Vec2(384, 512));
    // The tap's own frame makes the request and this one starts the transition. A fade of 0.5
    // seconds lasts about 30 frames, so it is still under way at the check.
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(d.isInTransition());
}

class Transitions : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        d.setRenderer(&rec);
        // Both pictures are as large as the window, so a sprite at the centre covers it exactly
        // and the drawn rows run from 0 to 1024.
        png("old.png", 768, 1024, {255, 0, 0, 255});
        png("new.png", 768, 1024, {0, 0, 255, 255});
        oldScene = new SceneProbe(&oldGone);
        d.runWithScene(oldScene);
        oldSprite = eng::Sprite::create("old.png");
        oldSprite->setPosition(384, 512);
        oldScene->addChild(oldSprite);
        oldLayer = Probe::make("old", &journal);
        oldScene->addChild(oldLayer);
        step();
        // Made after the step, because an autoreleased scene that nobody has taken is gone by the
        // end of a frame. A test must pass it to replaceScene before running another.
        newScene = eng::Scene::create();
        newSprite = eng::Sprite::create("new.png");
        newSprite->setPosition(384, 512);
        newScene->addChild(newSprite);
        newScene->addChild(Probe::make("new", &journal));
    }
    void TearDown() override {
        // The renderer is a member of this fixture, so the shared director must let go of its
        // address before the fixture is destroyed.
        d.setRenderer(nullptr);
        DirectorTest::TearDown();
    }
    // Draw calls of the last frame: which texture, with what alpha, over which rows.
    struct Drawn {
        std::string what;
        int alpha;
        float top, bottom;
    };
    std::vector<Drawn> drawn() const {
        std::vector<Drawn> out;
        for (auto& c : rec.calls) {
            // Start values beyond any real coordinate, so the first vertex replaces both. Rows
            // count downwards from the top of the window, which makes the smallest y the top edge.
            float top = 1e9f, bottom = -1e9f;
            for (auto& v : c.v) {
                top = std::min(top, v.y);
                bottom = std::max(bottom, v.y);
            }
            // A call without a texture is a plain colour and is listed as "fill". The alpha is
            // taken from the first vertex, so each call must have at least one.
            out.push_back({c.texture ? c.texture->file() : "fill", int(c.v[0].a), top, bottom});
        }
        return out;
    }
    RecordingRenderer rec;
    bool oldGone = false;
    SceneProbe* oldScene = nullptr;
    eng::Scene* newScene = nullptr;
    eng::Sprite *oldSprite = nullptr, *newSprite = nullptr;
    Probe* oldLayer = nullptr;
};

TEST_F(Transitions, FadeGoesThroughBlackWithTouchesOff) {
    d.replaceScene(newScene, eng::Transition::Fade, 1.0f);
    step();
    EXPECT_EQ(d.getRunningScene(), newScene) << "the incoming scene is the running one";
    EXPECT_TRUE(d.isInTransition());
    // The step before this starts the fade at p = 0, and 15 of its 60 frames make p = 0.25. Black
    // reaches full strength at the halfway point, so its alpha here is about 255 * 0.5 = 128.
    step(15);  // p = 0.25: the old scene under black at half strength
    auto f = drawn();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].what, "old.png");
    EXPECT_EQ(f[1].what, "fill");
    EXPECT_NEAR(f[1].alpha, 128, 2);
    tap(Vec2(5, 5));  // dropped: touch input is off during a transition
    // With the frame used by the tap this makes 45 in all, so p = 0.75. The black has to vanish by
    // p = 1 and is again at half strength, now over the new scene.
    step(29);         // p = 0.75: the new scene coming back out of black
    f = drawn();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].what, "new.png");
    EXPECT_NEAR(f[1].alpha, 128, 2);
    EXPECT_FALSE(oldGone);
    step(16);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_TRUE(oldGone);
    // Looked at after the transition has ended, so it shows that the tap was thrown away and not
    // held back for the new scene.
    EXPECT_TRUE(journal.empty()) << journal.front();
    tap(Vec2(5, 5));
    EXPECT_EQ(journal, (std::vector<std::string>{"new:began 0", "new:ended 0"}));
}

TEST_F(Transitions, CrossFadeDrawsTheOldSceneFadingOverTheNew) {
    d.replaceScene(newScene, eng::Transition::CrossFade, 1.0f);
    // One frame to start and 30 to advance. The new scene is drawn first at full alpha, with the
    // old one over it at about 255 * 0.5 = 128.
    step(31);  // p = 0.5
    auto f = drawn();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].what, "new.png");
    EXPECT_EQ(f[0].alpha, 255);
    EXPECT_EQ(f[1].what, "old.png");
    EXPECT_NEAR(f[1].alpha, 128, 2);
    // The fading is applied while drawing, so a scene's own opacity values don't have to be
    // restored afterwards.
    EXPECT_EQ(oldSprite->getOpacity(), 255) << "node opacity is untouched";
}

TEST_F(Transitions, FadeDownRemovesTheOldSceneInBandsFromTheTop) {
    d.replaceScene(newScene, eng::Transition::FadeDown, 1.0f);
    float lastTop = -1;
    for (int i = 0; i < 60; ++i) {
        step();
        auto f = drawn();
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f[0].what, "new.png");
        float top = 1e9f;
        // Entry 0 is the new scene's full picture, so the bands of the old one start at 1. Their
        // smallest y is the upper edge of what is left of it.
        for (size_t k = 1; k < f.size(); ++k) {
            EXPECT_EQ(f[k].what, "old.png");
            top = std::min(top, f[k].top);
        }
        for (auto& c : rec.calls)
            for (auto& v : c.v) {
                // A band shows part of a sprite, so its texture coordinates must be cut along with
                // its corners. A value outside 0 to 1 would sample beyond the picture.
                EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << v.u << ", " << v.v;
                EXPECT_GE(v.y, -1e-3);
                EXPECT_LE(v.y, 1024 + 1e-3);
            }
        // Once the last band has gone there is no edge to compare, and top would still hold its
        // huge start value.
        if (f.size() > 1) {
            EXPECT_GE(top, lastTop) << "the old scene's top edge only moves down (frame " << i << ")";
            lastTop = top;
        }
        // The first step starts the transition at p = 0, so at i = 30 it is half over.
        if (i == 30) {
            EXPECT_GT(top, 400) << "halfway, the upper part is gone";
            EXPECT_GT(f.size(), 2u) << "the rest is still drawn in bands";
        }
    }
    // The loop ran the starting frame and 59 more. Two further frames take it past the full
    // second, leaving the new scene's single picture.
    step(2);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(Transitions, ARequestDuringATransitionCutsItShort) {
    d.replaceScene(newScene, eng::Transition::Fade, 1.0f);
    step(10);
    eng::Scene* third = eng::Scene::create();
    d.replaceScene(third);
    // One frame is enough to end the fade, release the scene it was leaving and run the third
    // without a transition, although most of the second was still to go.
    step();
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getRunningScene(), third);

    // Going back to the scene a transition is leaving keeps it whole, timers and all.
    bool fired = false;
    // Due after 30 frames. Five pass during the crossfade and 40 after the return, so the timer
    // has time to fire even if the transition held it up, but not if the scene had been cleaned up
    // on leaving.
    third->scheduleOnce("still", 0.5f, [&] { fired = true; });
    d.replaceScene(eng::Scene::create(), eng::Transition::CrossFade, 1.0f);
    step(5);
    // The scene asked for is the one going out. The transition still holds it, so the pointer is
    // valid, and it must not be released as the old scene when the transition is cut.
    d.replaceScene(third);
    step(40);
    EXPECT_EQ(d.getRunningScene(), third);
    EXPECT_TRUE(fired);
}

TEST_F(Transitions, TheRunningScenesScaleIsAnimatable) {
    // Half a second is 30 frames, with one more to start the action. At scale 2 about y 512, the
    // edges move 1024 away from the centre, to -512 and 1536.
    oldScene->runAction(eng::ScaleTo::create(0.5f, 2));
    step(31);
    // Scaled about its centre pivot: the sprite now covers twice the window each way.
    auto f = drawn();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].top, -512, 0.5);
    EXPECT_NEAR(f[0].bottom, 1024 + 512, 0.5);
    // With the pivot at the lower left corner the bottom edge stays at 1024, and the doubled
    // height of 2048 puts the top at -1024.
    oldScene->setAnchorPoint(Vec2(0, 0));
    step();
    f = drawn();
    EXPECT_NEAR(f[0].top, 1024 - 2048, 0.5);
    EXPECT_NEAR(f[0].bottom, 1024, 0.5);
}

}  // namespace
}  // namespace enginetest
