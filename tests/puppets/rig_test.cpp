// The rest pose: node tree, images, parents, positions, z-orders and scales.
#include <vector>

#include "puppet_fixture.h"

namespace {

// The expected state of one sprite. Position and z are local to the parent layer, so z values are
// comparable only between rows with the same parent.
struct PartRow {
    const char* name;
    const char* image;
    const char* parent;
    float x, y;
    int z;
};

// Rows are looked up by name, so their order here is free, but the count matters: the check
// compares it with the number of sprites in the layers. A part added to the baby needs a row here.
const std::vector<PartRow> kBabyParts = {
    {"face", "bface.png", "head_layer", 383, 663, 4},
    {"body", "bbody.png", "body_layer", 382, 391, 3},
    {"left_hand_2", "blhand_2.png", "body_layer", 278, 448, 2},
    {"left_hand_1", "blhand_1.png", "body_layer", 274, 449, 3},
    {"right_hand_2", "brhand_2.png", "body_layer", 507, 449, 3},
    {"right_hand_1", "brhand_1.png", "body_layer", 505, 448, 2},
    {"diaper", "bdyper.png", "body_layer", 382, 304, 3},
    {"left_leg", "bleg_L.png", "body_layer", 264, 289, 3},
    {"right_leg", "bleg_R.png", "body_layer", 505, 289, 3},
    {"left_ear", "bear_L.png", "head_layer", 180, 647, 3},
    {"right_ear", "bear_R.png", "head_layer", 597, 647, 3},
    {"left_eye_white", "bwhite_part_L.png", "face_layer", 285, 677, 0},
    {"right_eye_white", "bwhite_part_R.png", "face_layer", 481, 677, 0},
    {"left_eyeball", "beyeball_L.png", "face_layer", 285, 673, 0},
    {"right_eyeball", "beyeball_R.png", "face_layer", 481, 673, 0},
    {"nose", "bnose.png", "face_layer", 385, 618, 0},
    {"mouth", "blips_17.png", "face_layer", 385, 547, 0},
    {"left_eyelid", "beye_ani_L_1.png", "face_layer", 290, 674, 1},
    {"right_eyelid", "beye_ani_R_1.png", "face_layer", 481, 674, 1},
    {"left_brow", "beyebrow_L_5.png", "face_layer", 274, 770, 0},
    {"right_brow", "beyebrow_R_5.png", "face_layer", 487, 770, 0},
    {"hair", "bhair.png", "face_layer", 383, 865, 0},
    {"extra", "EXTRA.png", "body_layer", 387, 376, 10},
};

// The mother's eyelids share z 0 with her eyeballs, so they cover them only by being added later;
// the baby's have z 1. Her body has z 100 but sits in the body layer, and does not compete with
// the face at 40 in the head layer.
const std::vector<PartRow> kMomParts = {
    {"face", "mface.png", "head_layer", 363, 780, 40},
    {"body", "Boady.png", "body_layer", 375, 400, 100},
    {"left_ear", "mear_L.png", "head_layer", 213, 746, 3},
    {"right_ear", "mear_R.png", "head_layer", 510, 746, 3},
    {"left_eye_white", "mwhite_part_L.png", "face_layer", 300, 793, 0},
    {"right_eye_white", "mwhite_part_R.png", "face_layer", 439, 793, 0},
    {"left_eyeball", "meyeball_L.png", "face_layer", 300, 791, 0},
    {"right_eyeball", "meyeball_R.png", "face_layer", 440, 791, 0},
    {"nose", "mnose.png", "face_layer", 366, 728, 0},
    {"mouth", "mlips_15.png", "face_layer", 366, 679, 0},
    {"left_eyelid", "meye_ani_L_1.png", "face_layer", 310, 799, 0},
    {"right_eyelid", "meye_ani_R_1.png", "face_layer", 432, 799, 0},
    {"left_brow", "meyebrow_L_5.png", "face_layer", 300, 858, 0},
    {"right_brow", "meyebrow_R_5.png", "face_layer", 451, 852, 0},
    {"hair", "mhair.png", "face_layer", 359, 777, 5},
    {"back_hair", "hair-back-side-part_m1.png", "body_layer", 386, 745, -10},
};

// Holds the check shared by both puppets, a template because it reads the fields of each class
// directly.
class RigTest : public PuppetFixture {
protected:
    // Must run before the clock moves: the mother breathes from creation, and the positions below
    // are compared exactly. A failed ASSERT leaves only this helper, so the calling test
    // continues.
    template <class P>
    void expectRestPose(P* p, const std::vector<PartRow>& parts) {
        ASSERT_NE(p, nullptr);
        // The size is asserted first because the next line reads element 0.
        ASSERT_EQ(p->getChildren().size(), 1u);
        EXPECT_EQ(p->getChildren()[0], p->root_layer);
        EXPECT_EQ(p->root_layer->getName(), "root_layer");
        EXPECT_EQ(p->root_layer->getLocalZOrder(), 1);
        EXPECT_EQ(p->root_layer->getAnchorPoint(), eng::Vec2(0, 0));
        // Added in this order at equal z, so the face layer draws on top.
        const std::vector<eng::Node*> layers = {p->body_layer, p->head_layer, p->face_layer};
        EXPECT_EQ(p->root_layer->getChildren(), layers);
        for (eng::Node* l : layers) {
            // With equal z the drawing order rests on the order of adding alone. Anchor (0.5, 0)
            // on a 768 wide layer puts the pivot at x 384 on the bottom edge, so the layers turn
            // and scale about the same point.
            EXPECT_EQ(l->getLocalZOrder(), 0);
            EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(0.5f, 0)) << l->getName();
            EXPECT_EQ(l->getContentSize(), eng::Size(768, 1024)) << l->getName();
        }
        EXPECT_EQ(p->rest_body_layer, eng::Vec2(0, 0));
        EXPECT_EQ(p->rest_head_layer, eng::Vec2(0, 0));
        EXPECT_EQ(p->rest_face_layer, eng::Vec2(0, 0));
        EXPECT_FLOAT_EQ(p->gaze_factor, 0.02f);
        EXPECT_EQ(p->last_touch, eng::Vec2(0, 0));
        EXPECT_TRUE(p->isTouchEnabled());

        size_t sprites = 0;
        // Together with the lookup of each row, equal totals rule out sprites the table does not
        // list: 23 for the baby, 16 for the mother.
        for (eng::Node* l : layers) sprites += l->getChildren().size();
        EXPECT_EQ(sprites, parts.size());
        for (const PartRow& row : parts) {
            SCOPED_TRACE(row.name);
            eng::Node* parent = p->root_layer->getChildByName(row.parent);
            ASSERT_NE(parent, nullptr);
            // The cast gives null both for a missing name and for a node that is not a sprite, so
            // one assertion covers the two.
            auto* s = dynamic_cast<eng::Sprite*>(parent->getChildByName(row.name));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getFile(), row.image);
            EXPECT_EQ(s->getPosition(), eng::Vec2(row.x, row.y));
            EXPECT_EQ(s->getLocalZOrder(), row.z);
            EXPECT_EQ(s->getScaleX(), 1.f);
            EXPECT_EQ(s->getScaleY(), 1.f);
            EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
            EXPECT_TRUE(s->isVisible());
        }
        // The rest fields hold the table positions.
        const std::pair<eng::Vec2, const char*> rests[] = {
            {p->rest_body, "body"}, {p->rest_face, "face"},
            {p->rest_left_ear, "left_ear"}, {p->rest_right_ear, "right_ear"},
            {p->rest_left_eye_white, "left_eye_white"}, {p->rest_right_eye_white, "right_eye_white"},
            {p->rest_left_eyeball, "left_eyeball"}, {p->rest_right_eyeball, "right_eyeball"},
            {p->rest_left_eyelid, "left_eyelid"}, {p->rest_right_eyelid, "right_eyelid"},
            {p->rest_nose, "nose"}, {p->rest_mouth, "mouth"}};
        // Expressions measure their moves from these fields, so a field that disagreed with its
        // sprite would make the part settle in the wrong place.
        for (const auto& [rest, name] : rests) {
            // The name is turned into a string because comparing two char pointers would compare
            // addresses.
            auto row = std::find_if(parts.begin(), parts.end(),
                                    [&](const PartRow& r) { return std::string(r.name) == name; });
            // Stops before the end iterator could be read on the next line.
            ASSERT_NE(row, parts.end());
            EXPECT_EQ(rest, eng::Vec2(row->x, row->y)) << name;
        }
    }
};

TEST_F(RigTest, BabyRestPoseOnTheDesignWindow) {
    baby_character* b = add<baby_character>();
    expectRestPose(b, kBabyParts);
    // Fields point at the named nodes (scenes use them directly).
    EXPECT_EQ(b->right_hand_2, b->body_layer->getChildByName("right_hand_2"));
    EXPECT_EQ(b->extra, b->body_layer->getChildByName("extra"));
    // The later of two equal-z hands draws on top.
    const auto& kids = b->body_layer->getChildren();
    // Compares places in the child list, where a later entry is drawn later. Both hands have z 3,
    // so only the order of adding decides. A missing right hand would be found at the end and
    // pass, but the check of its field above covers that.
    EXPECT_LT(std::find(kids.begin(), kids.end(), b->left_hand_1),
              std::find(kids.begin(), kids.end(), b->right_hand_2));
}

TEST_F(RigTest, MomRestPoseOnTheDesignWindow) {
    mom_character* m = add<mom_character>();
    expectRestPose(m, kMomParts);
    EXPECT_EQ(m->back_hair, m->body_layer->getChildByName("back_hair"));
    // The line is written during creation, after the fixture has cleared the log.
    EXPECT_EQ(logged("positon is 0.000000"), 1);
}

// Both puppets are built, yet the breathing line appears once. The mother's three layers must rise
// and grow together, or the face would drift off the body.
TEST_F(RigTest, OnlyTheMotherBreathesFromCreation) {
    mom_character* m = add<mom_character>();
    baby_character* b = add<baby_character>();
    EXPECT_EQ(logged("Breathing...."), 1);
    step(2.0f);
    for (eng::Layer* l : {m->body_layer, m->head_layer, m->face_layer}) {
        // Lower bounds are enough here, as the breath is somewhere in its cycle after two seconds.
        EXPECT_GT(l->getPositionY(), 2.5f) << l->getName();
        EXPECT_GT(l->getScaleX(), 1.005f) << l->getName();
    }
    for (eng::Layer* l : {b->body_layer, b->head_layer, b->face_layer}) {
        EXPECT_EQ(l->getPosition(), eng::Vec2(0, 0)) << l->getName();
        // A zero position alone could be a moment in a cycle; no running actions shows the baby is
        // really still.
        EXPECT_EQ(l->getNumberOfRunningActions(), 0) << l->getName();
    }
}

// The offset is a global that creating either puppet sets again: the baby makes it 44, and the
// mother, built after the switch, returns it to 0. The rest pose uses the same table as on the
// design window.
TEST_F(RigTest, TallPhoneSetsTheOffsetButNotTheRig) {
    isIphone5 = 1;
    baby_character* b = add<baby_character>();
    EXPECT_EQ(I5_Height, 44);
    expectRestPose(b, kBabyParts);
    isIphone5 = 0;
    add<mom_character>();
    EXPECT_EQ(I5_Height, 0);
}

// Props are plain children of the face layer. With z 12 they come after the eyelids, which have z
// 1, and they move with the layer without any code of their own.
TEST_F(RigTest, PropOnTheFaceLayerDrawsOverTheEyelidsAndFollowsTheFace) {
    baby_character* b = add<baby_character>();
    eng::Sprite* prop = eng::Sprite::create("tool1.png");
    prop->setPosition(300, 700);
    b->face_layer->addChild(prop, 12);
    EXPECT_EQ(b->face_layer->getChildren().back(), prop);
    // World coordinates are needed because the prop's local position stays at (300, 700) while its
    // parent moves.
    const eng::Vec2 before = prop->convertToWorldSpace({0, 0});
    // No step follows, so the face must shift within the call itself.
    b->fun_faceRotateStart({500, 700});
    const eng::Vec2 after = prop->convertToWorldSpace({0, 0});
    EXPECT_NEAR(after.x - before.x, 2.5f, 1e-3);
    EXPECT_NEAR(after.y - before.y, 3.5f, 1e-3);
}

}  // namespace
