// Sprites and the texture cache: sharing, purge and reload, the placeholder, and what a
// sprite hands the renderer.
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using eng::Rect;

// Each test draws into rec, the recording renderer from the base class, and reads back the calls
// it stored. The helper below empties that record, so a test that still needs earlier calls must
// copy them before drawing again.
class Textures : public RecordedTest {
protected:
    // Draws `n` on its own and returns its vertices.
    std::vector<eng::Vertex> drawOne(eng::Node* n) {
        rec.calls.clear();
        n->visit(rec);
        if (rec.calls.empty()) return {};
        // An empty result means that nothing was drawn, which callers test for. More than one call
        // is reported as a failure, yet the first call's vertices still come back, as a copy that
        // later clearing does not touch.
        EXPECT_EQ(rec.calls.size(), 1u);
        return rec.calls[0].v;
    }
};

TEST_F(Textures, CacheSharesThenPurgeDropsEntriesButNotLiveTextures) {
    png("a.png", 16, 8);
    auto& cache = eng::TextureCache::get();
    // The counts below are differences from this starting value, so decodes made earlier through
    // the same cache do not matter.
    const int loads = cache.loadCount();
    eng::Sprite* s1 = eng::Sprite::create("a.png");
    eng::Sprite* s2 = eng::Sprite::create("a.png");
    EXPECT_EQ(s1->getTexture(), s2->getTexture());
    EXPECT_EQ(cache.loadCount() - loads, 1);
    EXPECT_EQ(s1->getContentSize(), eng::Size(16, 8));

    // This reference keeps s1, and with it the old texture, alive past the purge. The address
    // comparison with s3's texture depends on that: a freed texture's address could be handed out
    // again for the new one.
    eng::RefPtr<eng::Sprite> keep(s1);
    eng::Texture* old = s1->getTexture();
    cache.purge();
    EXPECT_FALSE(cache.contains("a.png"));
    EXPECT_EQ(s1->getTexture(), old) << "the sprite keeps its image";
    EXPECT_EQ(old->pixelWidth(), 16);

    // The purge dropped the entry, so this request takes the difference from 1 to 2. The create
    // after it finds the new entry and leaves it at 2.
    eng::Sprite* s3 = eng::Sprite::create("a.png");
    EXPECT_EQ(cache.loadCount() - loads, 2) << "the next request loads from disk again";
    EXPECT_NE(s3->getTexture(), old);
    eng::Sprite::create("a.png");
    EXPECT_EQ(cache.loadCount() - loads, 2);

    // A recreated surface re-uploads every live texture, the purged one too.
    int before = rec.uploads;
    // The two uploads expected after these three calls are the purged texture that s1 still holds
    // and the one loaded again for s3.
    eng::gpu::invalidateStateCache();
    eng::gpu::reloadDefaultShaders();
    eng::gpu::initDrawPrimitives();
    EXPECT_EQ(rec.uploads - before, 2);
    EXPECT_GE(eng::gpu::reloadCount(), 1);
}

TEST_F(Textures, PreloadDecodesWhatIsNotCachedYetOnce) {
    png("p1.png", 4, 4);
    png("p2.png", 4, 4);
    eng::TextureCache& cache = eng::TextureCache::get();
    // Cached before the count is read, so p1 cannot add to the difference. Of the four names
    // preloaded, p1 is a hit, the second p2 repeats the first, and gone.png has nothing to decode,
    // which leaves 1.
    cache.addImage("p1.png");
    const int loads = cache.loadCount();
    const eng::TextureRefs held = cache.preload({"p1.png", "p2.png", "p2.png", "gone.png"});
    EXPECT_EQ(cache.loadCount() - loads, 1) << "p2 decoded, p1 already cached";
    EXPECT_TRUE(cache.contains("p2.png"));
    EXPECT_TRUE(cache.addImage("gone.png")->isPlaceholder());
    EXPECT_EQ(countLog("gone.png"), 1) << "a missing file is reported once, when preloaded";
    cache.addImage("p2.png");
    EXPECT_EQ(cache.loadCount() - loads, 1);
}

TEST_F(Textures, MissingOrUndecodableImageIsACheckerWithOneLogLine) {
    // This file exists but holds plain text, while nowhere.png is never written. Both must end in
    // the same placeholder.
    file("broken.png", "this is not a png");
    for (const char* name : {"nowhere.png", "broken.png"}) {
        eng::Sprite* s = eng::Sprite::create(name);
        eng::Texture* t = s->getTexture();
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->isPlaceholder()) << name;
        EXPECT_EQ(s->getContentSize(), eng::Size(64, 64)) << name;
        const auto& px = eng::TextureBackend::pixels(*t);
        // Four bytes a pixel. This is an ASSERT because the lines after it index into the buffer.
        ASSERT_EQ(px.size(), 64u * 64u * 4u);
        EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{255, 0, 255, 255})) << "magenta";
        // Row 0, column 8 gives byte offset 32, so bytes 32 to 34 are the red, green and blue of
        // that pixel.
        size_t white = (0 * 64 + 8) * 4;  // the next cell along
        EXPECT_EQ((std::vector<int>{px[white], px[white + 1], px[white + 2]}), (std::vector<int>{255, 255, 255}));
        // This create can be served from the cache, but the one after the purge has to look for
        // the file again. The count must still be 1, so the record of names already reported has
        // to outlast the cache's entries.
        eng::Sprite::create(name);
        eng::TextureCache::get().purge();
        eng::Sprite::create(name);
        EXPECT_EQ(countLog(name), 1) << "one line per file name";
    }
}

// The rectangle is in image points, whatever the image's pixels per point: a 128 x 64
// pixel image drawn at scale 2 is the same 64 x 32 sheet as a 64 x 32 one at scale 1.
TEST_F(Textures, SubRectangleIsClippedToTheImageInPoints) {
    png("sheet.png", 64, 32);
    png("sheet@2.png", 128, 64);
    file("manifest.json", R"({"assets": [{"name": "sheet@2.png", "kind": "image", "width": 64,
                                          "height": 32, "scale": 2}]})");
    struct Case {
        const char* what;
        // In image points with y running down from the top edge, unlike the quad below, whose y
        // runs up.
        Rect rect;
        // The second case asks for x 48 to 80 and y -8 to 16 of a 64 x 32 image. Only x 48 to 64
        // and y 0 to 16 exist, so 16 points are cut on the right and 8 at the top, leaving a quad
        // from 0,0 to 16,16. The third loses 10 on the left and 8 at the bottom, so its quad
        // starts at 10,8 and still ends at 20,20.
        float x0, y0, x1, y1;  // expected quad in node space
        // Fractions of the whole image, with v running down. In the third case the visible part is
        // x 0 to 10 and y 20 to 32, so u ends at 10/64 and v runs from 20/32 = 0.625 to 1.
        float u0, v0, u1, v1;
    } cases[] = {
        {"inside", Rect(16, 8, 32, 16), 0, 0, 32, 16, 0.25f, 0.25f, 0.75f, 0.75f},
        {"hanging off the right and top", Rect(48, -8, 32, 24), 0, 0, 16, 16, 0.75f, 0, 1, 0.5f},
        {"hanging off the left and bottom", Rect(-10, 20, 20, 20), 10, 8, 20, 20, 0, 0.625f, 10 / 64.f, 1},
    };
    rec.view = eng::Affine();  // identity: vertices in node space, y up
    for (const char* image : {"sheet.png", "sheet@2.png"}) {
        SCOPED_TRACE(image);
        eng::Sprite* s = eng::Sprite::create(image);
        EXPECT_EQ(s->getContentSize(), eng::Size(64, 32)) << "points, not pixels";
        // With the anchor and the position both at zero, the content's lower-left corner is the
        // origin and the expected quads need no offset.
        s->setAnchorPoint(eng::Vec2(0, 0));
        s->setPosition(0, 0);
        for (const Case& c : cases) {
            s->setTextureRect(c.rect);
            // Clipping changes what is drawn but not the size: the second case still reports 32 x
            // 24 while its quad covers 16 x 16.
            EXPECT_EQ(s->getContentSize(), c.rect.size) << c.what;
            EXPECT_EQ(s->getBoundingBox().size, c.rect.size) << c.what;
            auto v = drawOne(s);
            ASSERT_EQ(v.size(), 6u) << c.what;
            // The order of the six vertices is left open by comparing only their extremes. The
            // starting values lie outside anything a vertex can hold here, so the first one
            // replaces them. Which corner gets which image point is checked in the flip test.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            float u0 = 9, v0 = 9, u1 = -9, v1 = -9;
            for (auto& p : v) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                u0 = std::min(u0, p.u), u1 = std::max(u1, p.u), v0 = std::min(v0, p.v), v1 = std::max(v1, p.v);
            }
            EXPECT_NEAR(x0, c.x0, 1e-4) << c.what;
            EXPECT_NEAR(y0, c.y0, 1e-4) << c.what;
            EXPECT_NEAR(x1, c.x1, 1e-4) << c.what;
            EXPECT_NEAR(y1, c.y1, 1e-4) << c.what;
            EXPECT_NEAR(u0, c.u0, 1e-6) << c.what;
            EXPECT_NEAR(v0, c.v0, 1e-6) << c.what;
            EXPECT_NEAR(u1, c.u1, 1e-6) << c.what;
            EXPECT_NEAR(v1, c.v1, 1e-6) << c.what;
        }
        s->setTextureRect(Rect(100, 0, 10, 10));
        EXPECT_TRUE(drawOne(s).empty()) << "wholly outside: nothing drawn";
        // Naming the image the sprite already shows must also drop the 10 x 10 rectangle set above
        // and return to the full 64 x 32 points.
        s->setTexture(image);
        EXPECT_EQ(s->getTextureRect().size, eng::Size(64, 32)) << "a new image resets the rectangle";
    }
}

TEST_F(Textures, ContentScaleComesFromTheManifestAndOnlyASaneOne) {
    eng::Director::get().setFrameSize(eng::Size(1536, 2048));  // the output has every pixel of the art
    png("big.png", 40, 20);
    struct Case {
        const char* what;
        std::string manifest;
        // The 40 x 20 pixels divided by the scale: 20 x 10 at scale 2. A scale that is missing or
        // unusable counts as 1.
        eng::Size points;
        // A number out of range or a file that does not parse is logged once. A name that is not
        // listed, or a scale written as text, falls back without a line.
        bool logs;
    } cases[] = {
        {"no manifest", "", eng::Size(40, 20), false},
        {"listed at 2", R"({"assets": [{"name": "big.png", "kind": "image", "scale": 2}]})", eng::Size(20, 10),
         false},
        {"not listed", R"({"assets": [{"name": "other.png", "kind": "image", "scale": 2}]})", eng::Size(40, 20),
         false},
        {"scale 0", R"({"assets": [{"name": "big.png", "kind": "image", "scale": 0}]})", eng::Size(40, 20), true},
        {"scale 1e9", R"({"assets": [{"name": "big.png", "kind": "image", "scale": 1e9}]})", eng::Size(40, 20),
         true},
        {"scale as text", R"({"assets": [{"name": "big.png", "kind": "image", "scale": "2"}]})",
         eng::Size(40, 20), false},
        {"not JSON", "{\"assets\": [", eng::Size(40, 20), true},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // The cases share one folder, so the previous manifest has to go first. Passing ec keeps a
        // failed removal from throwing.
        fs::remove(dir_ / "manifest.json", ec);
        if (!c.manifest.empty()) file("manifest.json", c.manifest);
        // Without the purge the sprite could be given the previous case's texture, with the scale
        // that texture was made with.
        eng::TextureCache::get().purge();
        eng::assets::setFolder(dir_.string());
        // Cleared after the folder is set, so the line counted below has to be logged while the
        // sprite is being made.
        eng::clearLog();
        eng::Sprite* s = eng::Sprite::create("big.png");
        EXPECT_EQ(s->getContentSize(), c.points) << c.what;
        EXPECT_EQ(s->getTexture()->pixelWidth(), 40) << c.what << ": the pixels stay as decoded";
        EXPECT_EQ(countLog("manifest.json"), c.logs ? 1 : 0) << c.what;
    }
}

TEST_F(Textures, FlipTintOpacityAndVisibility) {
    png("p.png", 10, 10);
    rec.view = eng::Affine();
    eng::Sprite* s = eng::Sprite::create("p.png");
    s->setAnchorPoint(eng::Vec2(0, 0));
    s->setColor(eng::Color3B(10, 20, 30));
    // Above the range, so it is held at 255. The value 77 set next is the one the vertices must
    // carry.
    s->setOpacity(300);
    EXPECT_EQ(s->getOpacity(), 255);
    s->setOpacity(77);
    // Finds the vertex at a given corner and returns its texture coordinates. If no vertex is
    // there it returns -1, -1, which no expectation equals, so a misplaced corner fails too.
    auto uAt = [](const std::vector<eng::Vertex>& v, float x, float y) {
        for (auto& p : v)
            if (std::fabs(p.x - x) < 1e-4 && std::fabs(p.y - y) < 1e-4) return std::make_pair(p.u, p.v);
        return std::make_pair(-1.f, -1.f);
    };
    auto v = drawOne(s);
    ASSERT_EQ(v.size(), 6u);
    // The colour reaches the vertices unmixed with the opacity: red stays 10 at alpha 77.
    for (auto& p : v) EXPECT_EQ((std::vector<int>{p.r, p.g, p.b, p.a}), (std::vector<int>{10, 20, 30, 77}));
    // Here y runs up, so the top-left corner of the 10 x 10 sprite is 0, 10. Flipping x makes its
    // u 1, and flipping y as well then makes its v 1, since the first flip stays on.
    EXPECT_EQ(uAt(v, 0, 10), std::make_pair(0.f, 0.f)) << "top-left of the image at the top-left corner";
    s->setFlippedX(true);
    EXPECT_EQ(uAt(drawOne(s), 0, 10), std::make_pair(1.f, 0.f));
    s->setFlippedY(true);
    EXPECT_EQ(uAt(drawOne(s), 0, 10), std::make_pair(1.f, 1.f));

    // z < 0 draws before the parent's own content; hidden subtrees draw nothing.
    png("q.png", 4, 4);
    eng::Sprite* back = eng::Sprite::create("q.png");
    eng::Sprite* front = eng::Sprite::create("q.png");
    eng::Sprite* hidden = eng::Sprite::create("q.png");
    // This child is visible itself, so the count of three calls below holds only if hiding a node
    // drops its whole branch.
    hidden->addChild(eng::Sprite::create("q.png"));
    hidden->setVisible(false);
    s->addChild(front, 1);
    s->addChild(back, -1);
    s->addChild(hidden, 2);
    rec.calls.clear();
    s->visit(rec);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].texture, back->getTexture());
    EXPECT_EQ(rec.calls[1].texture, s->getTexture());
    EXPECT_EQ(rec.calls[2].texture, front->getTexture());
}


// What a sprite drew is kept for frames where nothing it comes from changed: after any
// change, what it hands over is what a sprite made afresh in that state hands over.
TEST_F(Textures, RedrawnSpriteFollowsEveryChange) {
    png("p.png", 16, 8);
    png("q.png", 4, 4);
    eng::Node* parent = eng::Node::create();
    eng::Sprite* s = eng::Sprite::create("p.png");
    parent->addChild(s);
    struct State {
        eng::Vec2 pos{100, 200}, parentPos;
        float rotation = 30, parentScale = 1;
        eng::Color3B color{255, 255, 255};
        int opacity = 255;
        bool flipX = false;
        std::string file = "p.png";
        Rect rect{0, 0, 16, 8};
    } now;
    // Only what differs is set, so each change reaches the sprite on its own.
    auto apply = [](const State& st, eng::Node* p, eng::Sprite* sp) {
        if (p->getPosition() != st.parentPos) p->setPosition(st.parentPos);
        if (p->getScale() != st.parentScale) p->setScale(st.parentScale);
        // The image must be set before the rectangle, because a new image resets the rectangle to
        // its full size and would undo one set earlier.
        if (sp->getFile() != st.file) sp->setTexture(st.file);
        if (sp->getPosition() != st.pos) sp->setPosition(st.pos);
        if (sp->getRotation() != st.rotation) sp->setRotation(st.rotation);
        const eng::Color3B c = sp->getColor();
        if (c.r != st.color.r || c.g != st.color.g || c.b != st.color.b) sp->setColor(st.color);
        if (sp->getOpacity() != st.opacity) sp->setOpacity(st.opacity);
        if (sp->isFlippedX() != st.flipX) sp->setFlippedX(st.flipX);
        const Rect r = sp->getTextureRect();
        if (r.origin != st.rect.origin || !(r.size == st.rect.size)) sp->setTextureRect(st.rect);
    };
    auto fresh = [&](const State& st) {
        // A new pair of nodes has no earlier drawing to reuse, so its vertices are the reference
        // for the state.
        eng::Node* p = eng::Node::create();
        eng::Sprite* sp = eng::Sprite::create(st.file);
        p->addChild(sp);
        apply(st, p, sp);
        return drawOne(p);
    };
    const std::vector<std::pair<const char*, std::function<void(State&)>>> changes = {
        {"nothing", [](State&) {}},
        {"position", [](State& st) { st.pos = eng::Vec2(101, 200); }},
        {"rotation", [](State& st) { st.rotation = 31; }},
        {"parent moved", [](State& st) { st.parentPos = eng::Vec2(0, 5); }},
        {"parent scaled", [](State& st) { st.parentScale = 2; }},
        {"colour", [](State& st) { st.color = eng::Color3B(255, 0, 0); }},
        {"opacity", [](State& st) { st.opacity = 254; }},
        {"flip", [](State& st) { st.flipX = true; }},
        {"texture rectangle", [](State& st) { st.rect = Rect(2, 0, 8, 8); }},
        {"image", [](State& st) { st.file = "q.png"; st.rect = Rect(0, 0, 4, 4); }},
    };
    apply(now, parent, s);
    // Draws once before the loop, so that the first step, which changes nothing, already compares
    // a repeated frame.
    drawOne(parent);
    for (const auto& [what, change] : changes) {
        // The state is never set back, so changes pile up: the last step, the new image, is still
        // rotated, tinted and flipped.
        change(now);
        apply(now, parent, s);
        const std::vector<eng::Vertex> got = drawOne(parent), want = fresh(now);
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            // Compared byte for byte, without tolerance, so kept vertices must equal freshly
            // computed ones exactly.
            EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(eng::Vertex)), 0) << what << ", vertex " << i;
        }
    }
    // The view changing (a resized window) moves every vertex too.
    const std::vector<eng::Vertex> before = drawOne(parent);
    // No node is touched here, so a sprite that watched only its own and its parents' changes
    // would hand over stale vertices.
    rec.view.a = 2;
    const std::vector<eng::Vertex> after = drawOne(parent), want = fresh(now);
    ASSERT_EQ(after.size(), want.size());
    EXPECT_NE(after[0].x, before[0].x);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &want[i], sizeof(eng::Vertex)), 0);
}

// A scene keeps what it drew and makes again only what changed: through any run of
// edits (moves of a node or of a whole branch, z-order, hiding and showing, tint, images,
// children taken away and added elsewhere, a node that draws itself), each frame hands
// over exactly what a walk of the whole tree in drawing order hands over.
TEST_F(Textures, KeptDrawingFollowsEveryEditOfTheTree) {
    png("a.png", 16, 8);
    png("b.png", 4, 4, {0, 0, 255, 255});
    // Draws one triangle of its own, its colour counting its draws: it runs every frame.
    struct Custom : eng::Node {
        int draws = 0;
        void draw(eng::Renderer& r, const eng::Affine& m) override {
            const eng::Vec2 p = m.apply({0, 0});
            // Kept to 8 bits, so it wraps from 255 to 0 over the 400 frames. A frame that reused
            // the old triangle would show the previous number.
            const auto k = uint8_t(++draws);
            const eng::Vertex v[3] = {{p.x, p.y, 0, 0, k, 0, 0, 255}, {p.x + 1, p.y, 0, 0, k, 0, 0, 255},
                                      {p.x, p.y + 1, 0, 0, k, 0, 0, 255}};
            r.drawTriangles(nullptr, v, 3, eng::Blend::Additive);
        }
    };
    eng::RefPtr<eng::Node> root(eng::Node::create());
    // These references keep a node alive while it is out of the tree, so a later edit can still
    // change it or add it back.
    std::vector<eng::RefPtr<eng::Node>> nodes;  // every node but the root, in the tree or not
    std::vector<Custom*> customs;
    for (int l = 0; l < 3; ++l) {
        eng::Node* layer = eng::Node::create();
        root->addChild(layer, l - 1);
        nodes.emplace_back(layer);
        for (int i = 0; i < 6; ++i) {
            eng::Sprite* s = eng::Sprite::create(i % 2 ? "a.png" : "b.png");
            s->setPosition(float(10 * i), float(20 * l));
            // The z-orders run -1, 0, 1, -1, 0, 1, so children tie and the order among equals is
            // tested as well.
            layer->addChild(s, i % 3 - 1);
            nodes.emplace_back(s);
            if (i == 2) {
                eng::Sprite* kid = eng::Sprite::create("a.png");
                s->addChild(kid, -1);
                nodes.emplace_back(kid);
            }
        }
        // Made by hand because create() would give a plain node. The raw pointers in customs stay
        // valid through the references in nodes.
        auto* c = new Custom();
        c->init();
        c->autorelease();
        layer->addChild(c, 0);
        nodes.emplace_back(c);
        customs.push_back(c);
    }
    // The reference: the whole tree walked in drawing order, every node drawing itself.
    std::function<void(eng::Node*, const eng::Affine&)> walk = [&](eng::Node* n, const eng::Affine& parent) {
        if (!n->isVisible()) return;
        const eng::Affine m = n->nodeToParent().then(parent);
        const std::vector<eng::Node*>& kids = n->getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z-order: it stops at the first one that is not
        // negative, the node then draws itself, and the second loop goes on from the same index.
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i], m);
        n->draw(rec, m);
        for (; i < kids.size(); ++i) walk(kids[i], m);
    };

    // A fixed seed, so that a failing frame comes back when the same build is run again.
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    // Looks only for a direct parent, so it also holds for a child inside a branch that was taken
    // away whole.
    auto inTree = [&](eng::Node* n) { return n->getParent() != nullptr; };
    // Small ranges make repeats and edge values common: scale is 0, 0.5, 1 or 1.5, z-order runs
    // from -2 to 2, and opacity is 0, 127 or 254.
    const std::vector<std::pair<const char*, std::function<void(eng::Node*)>>> edits = {
        {"nothing", [](eng::Node*) {}},
        {"move", [&](eng::Node* n) { n->setPosition(float(pick(700)), float(pick(1000))); }},
        {"turn", [&](eng::Node* n) { n->setRotation(float(pick(360))); }},
        {"scale", [&](eng::Node* n) { n->setScale(float(pick(4)) / 2); }},
        {"z-order", [&](eng::Node* n) { n->setLocalZOrder(int(pick(5)) - 2); }},
        {"hide or show", [&](eng::Node* n) { n->setVisible(!n->isVisible()); }},
        {"opacity", [&](eng::Node* n) { n->setOpacity(int(pick(3)) * 127); }},
        {"colour", [&](eng::Node* n) { n->setColor(eng::Color3B(uint8_t(pick(256)), 255, 0)); }},
        {"flip", [&](eng::Node* n) { n->setFlippedY(!n->isFlippedY()); }},
        {"image", [&](eng::Node* n) {
             // Layers and self-drawing nodes have no image, so the cast gives null and the edit
             // does nothing.
             if (auto* s = dynamic_cast<eng::Sprite*>(n)) s->setTexture(s->getFile() == "a.png" ? "b.png" : "a.png");
         }},
        {"take away", [&](eng::Node* n) { n->removeFromParent(); }},
        {"add elsewhere", [&](eng::Node* n) {
             eng::Node* to = root.get();
             for (int tries = 0; tries < 4; ++tries) {
                 eng::Node* c = nodes[pick(nodes.size())].get();
                 // A node must not go under itself or its own descendant, since that would make a
                 // loop that the walk never leaves. The last acceptable pick of the four wins, and
                 // the root stands in when there is none.
                 if (c != n && !n->isAncestorOf(c) && inTree(c)) to = c;
             }
             n->removeFromParent();
             to->addChild(n, int(pick(3)) - 1);
         }},
    };
    for (int frame = 0; frame < 400; ++frame) {
        // Most frames change a node or two; some change nothing.
        const int count = int(pick(3));
        std::string what;
        for (int e = 0; e < count; ++e) {
            const auto& [name, edit] = edits[pick(edits.size())];
            eng::Node* n = nodes[pick(nodes.size())].get();
            edit(n);
            what += std::string(name) + " " + std::to_string(reinterpret_cast<uintptr_t>(n) % 4096) + "; ";
        }
        std::vector<int> draws;  // the reference draws them again, with the same colours
        // Saved before the visit and put back before the walk, so both number their draws alike:
        // from 5, the visit draws 6, the count returns to 5, and the walk draws 6 again.
        for (Custom* c : customs) draws.push_back(c->draws);
        rec.calls.clear();
        root->visit(rec);
        // A copy, because the walk records into the same list.
        const std::vector<RecordingRenderer::Call> got = rec.calls;
        for (size_t i = 0; i < customs.size(); ++i) customs[i]->draws = draws[i];
        rec.calls.clear();
        walk(root.get(), rec.viewTransform());
        // An ASSERT ends the test at the first frame that differs, and the message names the edits
        // made just before it.
        ASSERT_EQ(got.size(), rec.calls.size()) << "frame " << frame << ": " << what;
        for (size_t i = 0; i < got.size(); ++i) {
            const RecordingRenderer::Call &g = got[i], &w = rec.calls[i];
            ASSERT_EQ(g.texture, w.texture) << "frame " << frame << ", call " << i << ": " << what;
            ASSERT_EQ(g.blend, w.blend) << "frame " << frame << ", call " << i;
            ASSERT_EQ(g.v.size(), w.v.size()) << "frame " << frame << ", call " << i;
            ASSERT_EQ(std::memcmp(g.v.data(), w.v.data(), g.v.size() * sizeof(eng::Vertex)), 0)
                << "frame " << frame << ", call " << i << ": " << what;
        }
    }
}

// An image's header is read before anything is decoded: a size above 8192 pixels a side
// or 16 megapixels is refused (a 1,000,000 x 1,000,000 header once made the decoder try
// for terabytes), and so is what is no PNG or JPEG, or no regular file.
TEST_F(Textures, ImagesAreCheckedBeforeDecoding) {
    auto be32 = [](uint32_t v) {
        // Highest byte first, as PNG stores its numbers: 8193 becomes the bytes 0, 0, 32, 1.
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto pngHeader = [&](uint32_t w, uint32_t h) {
        // The length 13 is two 4-byte sizes plus the 5 bytes after them. Literals holding zero
        // bytes need their length spelled out, or the string would end at the first zero. The
        // checksum is left at 0, so the size has to be refused without relying on it.
        return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
               std::string("\x08\x06\0\0\0", 5) + be32(0);
    };
    // Start of image, then a baseline frame header: length 17, precision 8, height, width.
    auto jpegHeader = [](int w, int h) {
        // Height comes before width, the reverse of PNG, and each has 16 bits, so 65535 is the
        // largest size it can claim.
        return std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x11\x08", 13) + char(h >> 8) + char(h & 255) +
               char(w >> 8) + char(w & 255) + std::string(12, '\x01');
    };
    fs::create_directory(dir_ / "folder.png");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // check the file type first could hang here.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
    SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SaveBMP(bmp, (dir_ / "real.bmp").c_str()), 0);
    SDL_FreeSurface(bmp);
    struct Case {
        // The wide image breaks only the side limit, by one pixel. The 4097 x 4097 one is within
        // it on both sides but has 16,785,409 pixels. Cutting at 20 bytes leaves the signature,
        // the chunk's length and name, and the width, but no height.
        std::string name;
        const char* says;
    } cases[] = {
        {file("huge.png", pngHeader(1000000, 1000000)), "claims 1000000 x 1000000 pixels"},
        {file("wide.png", pngHeader(8193, 1)), "claims 8193 x 1 pixels"},
        {file("many.png", pngHeader(4097, 4097)), "claims 4097 x 4097 pixels"},
        {file("huge.jpeg", jpegHeader(65535, 65535)), "claims 65535 x 65535 pixels"},
        {file("cut.png", pngHeader(10, 10).substr(0, 20)), "no image size in its header"},
        {"real.bmp", "not a PNG or JPEG"},
        {"folder.png", "not a regular file (a directory)"},
        {"fifo.png", "not a regular file (a FIFO)"},
    };
    auto& cache = eng::TextureCache::get();
    const int loads = cache.loadCount();
    for (const Case& c : cases) {
        eng::Sprite* s = eng::Sprite::create(c.name);
        EXPECT_TRUE(s->getTexture()->isPlaceholder()) << c.name;
        EXPECT_EQ(countLog(c.says), 1) << c.name;
    }
    // Placeholders do not count as loads, so the number stands still through all the refusals.
    EXPECT_EQ(cache.loadCount(), loads) << "nothing was decoded";

    // Real files: the header gives the size the decoder then finds.
    png("real.png", 30, 20);
    // Width and height differ, so reading them in the wrong order would show. Only the size is
    // compared, as JPEG does not keep pixels exactly.
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(photo, (dir_ / "real.jpeg").c_str(), 90), 0);
    SDL_FreeSurface(photo);
    EXPECT_EQ(eng::Sprite::create("real.png")->getContentSize(), eng::Size(30, 20));
    EXPECT_EQ(eng::Sprite::create("real.jpeg")->getContentSize(), eng::Size(24, 12));
    EXPECT_EQ(cache.loadCount(), loads + 2);
}

}  // namespace
}  // namespace enginetest
