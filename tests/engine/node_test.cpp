// Transforms, bounding boxes, closed rectangles and node-space conversion.
#include <cmath>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using eng::Rect;
using eng::Vec2;

::testing::AssertionResult sameRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    // Origin and size are each compared within tol, so a box of the right size in the wrong place
    // still fails. A NaN makes its comparison false and counts as a mismatch.
    if (std::fabs(got.origin.x - want.origin.x) <= tol && std::fabs(got.origin.y - want.origin.y) <= tol &&
        std::fabs(got.size.width - want.size.width) <= tol && std::fabs(got.size.height - want.size.height) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.origin.x << ", " << got.origin.y << ", "
                                         << got.size.width << ", " << got.size.height << "), want ("
                                         << want.origin.x << ", " << want.origin.y << ", " << want.size.width
                                         << ", " << want.size.height << ")";
}

// The rectangle runs from x 10 to 40 and y 20 to 60 with all four edges included, so (40, 60) is
// inside while x = 9.999 is not.
TEST(Rect, IsClosed) {
    const Rect r(10, 20, 30, 40);
    struct {
        Vec2 p;
        bool inside;
    } points[] = {{{10, 20}, true}, {{40, 60}, true}, {{25, 20}, true}, {{40, 30}, true},
                  {{9.999f, 30}, false}, {{25, 60.001f}, false}};
    for (auto& c : points) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << ", " << c.p.y;

    struct {
        Rect other;
        bool meets;
    } boxes[] = {
        {Rect(40, 20, 5, 5), true},      // shares the right edge
        {Rect(40, 60, 1, 1), true},      // touches a corner
        {Rect(40.01f, 20, 5, 5), false},
        {Rect(0, 0, 10, 19.99f), false},
        // Boxes with no area are empty, wherever they lie.
        {Rect(25, 30, 0, 0), false},     // zero-sized, inside
        {Rect(40, 60, 0, 0), false},     // zero-sized, on the corner
        {Rect(20, 30, 0, 10), false},    // zero width, across the middle
        {Rect(0, 40, 100, 0), false},    // zero height, across the middle
        {Rect(20, 30, -5, 10), false},   // negative width
    };
    // Each pair is asked both ways round, since an emptiness test made on only one of the two
    // boxes would pass in one direction and fail in the other.
    for (auto& c : boxes) {
        EXPECT_EQ(r.intersectsRect(c.other), c.meets)
            << c.other.origin.x << ", " << c.other.origin.y << " " << c.other.size.width << " x "
            << c.other.size.height;
        EXPECT_EQ(c.other.intersectsRect(r), c.meets) << "symmetric";
    }
    // A target point as a 0.1-point rectangle meets a box whose corner is exactly there.
    EXPECT_TRUE(Rect(40, 60, 0.1f, 0.1f).intersectsRect(r));

    // An empty box contains not even its own origin, and meets not even itself.
    for (const Rect& empty : {Rect(10, 20, 0, 0), Rect(10, 20, 0, 40), Rect(10, 20, 30, 0)}) {
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_FALSE(empty.containsPoint(empty.origin)) << empty.size.width << " x " << empty.size.height;
        EXPECT_FALSE(empty.containsPoint(Vec2(empty.midX(), empty.midY())));
        EXPECT_FALSE(empty.intersectsRect(empty));
    }
    EXPECT_FALSE(r.isEmpty());
}

class Geometry : public EngineTest {};

// The expected boxes follow from origin = position - anchor * size * scale: scaled by (2, 0.5),
// the 40 x 20 sprite starts at 100 - 20 * 2 = 60 and 200 - 10 * 0.5 = 195. At 45 degrees each half
// extent is (20 + 10) * 0.7071 = 21.2132.
TEST_F(Geometry, SpriteBoxHasTheAnchorAtThePosition) {
    png("s.png", 40, 20);
    eng::Sprite* s = eng::Sprite::create("s.png");
    s->setPosition(100, 200);
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rot;
        Rect box;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, 1, 1, 0, Rect(80, 190, 40, 20)},
        {"corner anchor", {0, 0}, 1, 1, 0, Rect(100, 200, 40, 20)},
        {"scaled", {0.5f, 0.5f}, 2, 0.5f, 0, Rect(60, 195, 80, 10)},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, Rect(90, 180, 20, 40)},
        {"quarter turn about a corner", {0, 0}, 1, 1, 90, Rect(100, 160, 20, 40)},  // clockwise: +x goes down
        {"45 degrees", {0.5f, 0.5f}, 1, 1, 45, Rect(100 - 21.2132f, 200 - 21.2132f, 42.4264f, 42.4264f)},
        {"scale 0", {0.5f, 0.5f}, 0, 0, 0, Rect(100, 200, 0, 0)},
        {"scale 0, rotated, corner anchor", {0, 0}, 0, 0, 30, Rect(100, 200, 0, 0)},
        {"flat in y", {0.5f, 0.5f}, 1, 0, 0, Rect(80, 200, 40, 0)},
    };
    for (const Case& c : cases) {
        // One sprite serves all the cases, so each sets anchor, scale and rotation afresh; a
        // property left out would carry over from the case before.
        s->setAnchorPoint(c.anchor);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rot);
        EXPECT_TRUE(sameRect(s->getBoundingBox(), c.box)) << c.what;
    }
    // The scale-0 box sits at the position and is empty: not even the position is inside.
    for (Vec2 scale : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)}) {
        s->setScale(scale.x, scale.y);
        // Turned by 45 degrees, a sprite flat along one axis would get a box with area again, so
        // the emptiness checks need it upright.
        s->setRotation(0);
        s->setAnchorPoint({0.5f, 0.5f});
        const Rect box = s->getBoundingBox();
        EXPECT_TRUE(box.isEmpty()) << scale.x << " x " << scale.y;
        // With scale (0, 1) the box is the segment x = 100, y 190 to 210, and the position lies on
        // it; only the rule that a box without area contains nothing keeps it out.
        EXPECT_FALSE(box.containsPoint(Vec2(100, 200))) << scale.x << " x " << scale.y;
        EXPECT_FALSE(box.intersectsRect(Rect(90, 190, 20, 20))) << scale.x << " x " << scale.y;
    }
}

TEST_F(Geometry, EveryTransformPropertyTakesEffectAtOnce) {
    // One node changed a property at a time, each box read at once, against a node made
    // afresh with the same properties.
    struct Props {
        Vec2 pos, anchor{0.5f, 0.5f};
        float sx = 1, sy = 1, rot = 0, skewX = 0, skewY = 0;
        eng::Size size{40, 20};
    };
    auto apply = [](eng::Node* n, const Props& p) {
        n->setPosition(p.pos);
        n->setAnchorPoint(p.anchor);
        n->setScale(p.sx, p.sy);
        n->setRotation(p.rot);
        n->setSkewX(p.skewX);
        n->setSkewY(p.skewY);
        n->setContentSize(p.size);
    };
    struct Step {
        const char* what;
        // A change writes the new value to the node and, through the assignment inside the call,
        // to Props, so the reference node is built from the same values.
        std::function<void(eng::Node*, Props*)> change;
    } steps[] = {
        {"position", [](eng::Node* n, Props* p) { n->setPosition(p->pos = Vec2(30, 40)); }},
        {"x", [](eng::Node* n, Props* p) { n->setPositionX(p->pos.x = 35); }},
        {"y", [](eng::Node* n, Props* p) { n->setPositionY(p->pos.y = 45); }},
        {"scale", [](eng::Node* n, Props* p) { n->setScale(p->sx = p->sy = 2); }},
        {"scale x", [](eng::Node* n, Props* p) { n->setScaleX(p->sx = 3); }},
        {"scale y", [](eng::Node* n, Props* p) { n->setScaleY(p->sy = 0.5f); }},
        {"rotation", [](eng::Node* n, Props* p) { n->setRotation(p->rot = 30); }},
        {"skew x", [](eng::Node* n, Props* p) { n->setSkewX(p->skewX = 10); }},
        {"skew y", [](eng::Node* n, Props* p) { n->setSkewY(p->skewY = 5); }},
        {"anchor", [](eng::Node* n, Props* p) { n->setAnchorPoint(p->anchor = Vec2(0, 1)); }},
        {"content size", [](eng::Node* n, Props* p) { n->setContentSize(p->size = eng::Size(10, 60)); }},
        {"rotation back", [](eng::Node* n, Props* p) { n->setRotation(p->rot = 0); }},
    };
    eng::Node* n = eng::Node::create();
    Props props;
    apply(n, props);
    for (const Step& st : steps) {
        n->getBoundingBox();  // made before the change
        // If the node keeps a computed transform between reads, the read above has filled it, so a
        // setter that fails to mark it stale shows up as the old box.
        st.change(n, &props);
        eng::Node* fresh = eng::Node::create();
        apply(fresh, props);
        EXPECT_TRUE(sameRect(n->getBoundingBox(), fresh->getBoundingBox())) << st.what;
        // A box looks the same after a half turn; an off-centre point does not, so this catches
        // what the box can hide.
        EXPECT_EQ(n->convertToWorldSpace(Vec2(3, 4)), fresh->convertToWorldSpace(Vec2(3, 4))) << st.what;
    }
}

// The pivot is position + anchor * size, (394, 532) for the centre anchor. Halving the scale about
// it gives an origin of 394 - 192 = 202, which is 10 + 192, and a quarter turn swaps the sides, so
// x starts at 394 - 512.
TEST_F(Geometry, LayerAnchorIsOnlyThePivot) {
    eng::Layer* l = eng::Layer::create();
    EXPECT_EQ(l->getContentSize(), eng::Size(768, 1024));
    l->setPosition(10, 20);
    struct Case {
        const char* what;
        Vec2 anchor;
        float scale, rot;
        Rect box;
    } cases[] = {
        {"centre anchor does not move it", {0.5f, 0.5f}, 1, 0, Rect(10, 20, 768, 1024)},
        {"odd anchor does not move it", {0.2f, 0.9f}, 1, 0, Rect(10, 20, 768, 1024)},
        {"scaled about the centre", {0.5f, 0.5f}, 0.5f, 0, Rect(10 + 192, 20 + 256, 384, 512)},
        {"scaled about the corner", {0, 0}, 0.5f, 0, Rect(10, 20, 384, 512)},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 90, Rect(10 + 384 - 512, 20 + 512 - 384, 1024, 768)},
        {"scale 0: the pivot", {0.25f, 0.5f}, 0, 0, Rect(10 + 192, 20 + 512, 0, 0)},
    };
    for (const Case& c : cases) {
        l->setAnchorPoint(c.anchor);
        l->setScale(c.scale);
        l->setRotation(c.rot);
        EXPECT_TRUE(sameRect(l->getBoundingBox(), c.box)) << c.what;
    }
}

TEST_F(Geometry, ChildrenLiveInTheParentsCornerSpaceAndRotationIsClockwise) {
    eng::Layer* l = eng::Layer::create();
    l->setPosition(100, 50);
    eng::Node* child = eng::Node::create();
    child->setPosition(10, 0);
    l->addChild(child);
    // Child positions count from the layer's bottom-left corner, so the result is (100, 50) + (10,
    // 0), whatever the layer's anchor.
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(110, 50));

    eng::Node* spinner = eng::Node::create();  // zero size: rotates about its position
    spinner->setRotation(90);
    eng::Node* arm = eng::Node::create();
    arm->setPosition(10, 0);
    spinner->addChild(arm);
    Vec2 tip = arm->convertToWorldSpace(Vec2());
    EXPECT_NEAR(tip.x, 0, 1e-5);
    EXPECT_NEAR(tip.y, -10, 1e-5) << "90 degrees clockwise takes +x to -y";

    // Round trip through scale, rotation and skew.
    l->setScale(1.5f, 0.75f);
    l->setRotation(33);
    l->setSkewX(10);
    child->setRotation(-20);
    Vec2 p(37, -12);
    // Unequal scale, rotation and skew over two nodes do not undo with per-axis divisions, so the
    // way back needs the inverse of the combined transform; the result is empty when there is
    // none, hence the check before reading it.
    std::optional<Vec2> back = child->convertToNodeSpace(child->convertToWorldSpace(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x, p.x, 1e-3);
    EXPECT_NEAR(back->y, p.y, 1e-3);
}

TEST_F(Geometry, NoPointThroughAZeroScale) {
    eng::Layer* l = eng::Layer::create();
    eng::Node* mid = eng::Node::create();
    eng::Node* leaf = eng::Node::create();
    l->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(leaf->convertToNodeSpace(Vec2(5, 5)).has_value());
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and the list could not be deduced.
    for (auto set : {+[](eng::Node* n) { n->setScale(0); }, +[](eng::Node* n) { n->setScaleX(0); },
                     +[](eng::Node* n) { n->setScaleY(0); }}) {
        // The zero may sit on the leaf or on an ancestor, and on one axis or both; each is enough
        // to leave no way back.
        for (eng::Node* n : {(eng::Node*)l, mid, leaf}) {
            set(n);
            EXPECT_FALSE(leaf->convertToNodeSpace(Vec2(5, 5)).has_value());
            n->setScale(1);
        }
    }
    // Tiny but real scales still convert.
    mid->setScale(1e-4f);
    leaf->setScale(1e-4f);
    // The scales multiply to 1e-8, so 0.5 maps back to 0.5 / 1e-8 = 5e7. The determinant is only
    // 1e-16, so a cut-off for nearly zero values could wrongly refuse this.
    std::optional<Vec2> p = leaf->convertToNodeSpace(Vec2(0.5f, 0));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x / 5e7, 1.0, 1e-5);
}

TEST_F(Geometry, ChildrenSortByZThenArrival) {
    eng::Node* root = eng::Node::create();
    eng::Node* a = eng::Node::create();
    eng::Node* b = eng::Node::create();
    eng::Node* c = eng::Node::create();
    eng::Node* d = eng::Node::create();
    root->addChild(a, 1);
    root->addChild(b, -1);
    root->addChild(c, 1);
    root->addChild(d, 0, 42);
    EXPECT_EQ(root->getChildren(), (std::vector<eng::Node*>{b, d, a, c}));
    a->setLocalZOrder(0);  // re-ordered: it arrives after its new z-siblings
    // The same list for another reason: a now shares z 0 with d and counts as newer. Had it kept
    // its first arrival, it would stand before d.
    EXPECT_EQ(root->getChildren(), (std::vector<eng::Node*>{b, d, a, c}));
    d->setLocalZOrder(2);
    EXPECT_EQ(root->getChildren(), (std::vector<eng::Node*>{b, a, c, d}));
    eng::Node* e = eng::Node::create();
    root->addChild(e, 1);
    EXPECT_EQ(root->getChildren(), (std::vector<eng::Node*>{b, a, c, e, d}));
    c->setLocalZOrder(1);  // the same z still brings it above its equals
    EXPECT_EQ(root->getChildren(), (std::vector<eng::Node*>{b, a, e, c, d}));
    EXPECT_EQ(root->getChildByTag(42), d);
    EXPECT_TRUE(root->isAncestorOf(d));
    root->addChild(root);  // refused: a cycle
    a->addChild(root);
    // Root had no parent before, so a null here shows that both becoming its own child and going
    // under its descendant a were turned down.
    EXPECT_EQ(root->getParent(), nullptr);
}

}  // namespace
}  // namespace enginetest
