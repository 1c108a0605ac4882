// Breathing, gaze and head tracking, and the puppet's own touch handlers.
#include "puppet_fixture.h"

namespace {

class TrackingTest : public PuppetFixture {
protected:
    // A touch at a design point, as the view reports it (pixels, y down).
    static eng::TouchSet touchAt(float x, float y) {
        return {eng::Touch{0, eng::Director::get().convertToView({x, y})}};
    }
};

TEST_F(TrackingTest, GazeAndFaceNumbers) {
    baby_character* b = add<baby_character>();
    b->last_touch = {500, 700};
    b->fun_eyeRotateInit();
    EXPECT_AT(b->left_eyeball->getPosition(), 289.3f, 673.54f);
    EXPECT_AT(b->right_eyeball->getPosition(), 481.38f, 673.54f);

    b->fun_faceRotateStart({500, 700});
    EXPECT_AT(b->face_layer->getPosition(), 2.5f, 3.5f);
    EXPECT_AT(b->left_ear->getPosition(), 178.4f, 646.735f);
    EXPECT_AT(b->right_ear->getPosition(), 597.485f, 646.735f);
    EXPECT_AT(b->face->getPosition(), 383, 663);
}

TEST_F(TrackingTest, EyeRotateInitUsesThePuppetsOwnTouchAndCalmsTheLayers) {
    mom_character* m = add<mom_character>();
    step(1.f);  // mid-breath: the layers are lifted
    ASSERT_GT(m->head_layer->getPositionY(), 0.5f);
    m->onTouchesBegan(touchAt(100, 900));
    EXPECT_AT(m->last_touch, 100, 900);
    EXPECT_EQ(logged("posx->100,posy->900"), 1);
    m->fun_eyeRotateInit();
    EXPECT_EQ(logged("fun_eyeRotateInit...."), 1);
    EXPECT_AT(m->left_eyeball->getPosition(), 300 + (100 - 300) * 0.02f, 791 + (900 - 791) * 0.02f);
    step(1.05f);
    for (eng::Layer* l : {m->body_layer, m->head_layer, m->face_layer}) {
        EXPECT_AT(l->getPosition(), 0, 0);
        EXPECT_EQ(l->getNumberOfRunningActions(), 0) << l->getName();
    }
}

TEST_F(TrackingTest, TouchEndAnywhereSettlesAndStartsTheIdleSchedules) {
    baby_character* b = add<baby_character>();
    b->onTouchesBegan(touchAt(500, 700));
    b->fun_eyeRotateInit();
    b->fun_faceRotateStart({500, 700});
    b->onTouchesEnded(touchAt(5, 5));  // far from the puppet
    EXPECT_AT(b->last_touch, 5, 5);
    step(0.25f);
    EXPECT_AT(b->left_eyeball->getPosition(), 285, 673);
    EXPECT_GT(b->face_layer->getPositionX(), 0.1f);
    step(0.8f);
    EXPECT_AT(b->face_layer->getPosition(), 0, 0);
    EXPECT_AT(b->left_ear->getPosition(), 178.4f, 646.735f);  // the ears stay

    EXPECT_EQ(logged("Breathing...."), 0);
    step(2.f);  // 3.05 s after the touch end
    EXPECT_EQ(logged("Breathing...."), 1);
    step(3.f);
    EXPECT_EQ(logged("Breathing...."), 2);
    EXPECT_EQ(logged("random..."), 0);
    step(2.f);  // 8.05 s
    EXPECT_EQ(logged("random..."), 1);
    step(8.f);
    EXPECT_EQ(logged("random..."), 2);
}

TEST_F(TrackingTest, ASecondTouchEndRestartsTheIdleClock) {
    baby_character* b = add<baby_character>();
    b->onTouchesEnded(touchAt(300, 300));
    step(2.f);
    b->onTouchesEnded(touchAt(300, 300));
    step(2.9f);  // 4.9 s after the first end, 2.9 s after the second
    EXPECT_EQ(logged("Breathing...."), 0);
    step(0.2f);
    EXPECT_EQ(logged("Breathing...."), 1);
    step(4.8f);  // 7.9 s after the second
    EXPECT_EQ(logged("random..."), 0);
    step(0.2f);
    EXPECT_EQ(logged("random..."), 1);
}

TEST_F(TrackingTest, TrackingHoldsOffRandomExpressionsAndBreathing) {
    mom_character* m = add<mom_character>();
    m->onTouchesEnded(touchAt(300, 300));
    step(1.f);
    m->fun_eyeRotateInit();
    m->fun_faceRotateStart({300, 300});
    EXPECT_FALSE(m->isScheduled("RandomExpression"));
    EXPECT_FALSE(m->isScheduled("Character_Breathing"));
    step(20.f);
    EXPECT_EQ(logged("random..."), 0);
    EXPECT_EQ(logged("Breathing...."), 1);  // only the one at creation
}

TEST_F(TrackingTest, BreathingRestartCutsALongLayerMotion) {
    baby_character* b = add<baby_character>();
    b->onTouchesEnded(touchAt(300, 300));  // idle: breathing restarts every 3 s
    b->NackExpression_L();                  // a 10 s neck sway on the head and face layers
    step(2.9f);
    EXPECT_EQ(b->head_layer->getNumberOfRunningActions(), 2);
    step(0.2f);
    EXPECT_EQ(b->head_layer->getNumberOfRunningActions(), 1);  // the breath only
    const float tilt = b->head_layer->getRotation();
    step(1.f);
    EXPECT_EQ(b->head_layer->getRotation(), tilt);  // the sway does not go on
    EXPECT_EQ(b->body_layer->getNumberOfRunningActions(), 1);

    // A 5 s breath is cut after its first 3 s and begins again: the layer never sinks
    // back to rest while the restarts go on (up to the random expression at 8 s).
    float lowest = 10;
    for (int i = 0; i < 228; ++i) {
        step(kFrame);
        lowest = std::min(lowest, b->body_layer->getPositionY());
    }
    EXPECT_GT(lowest, 1.5f);
}

TEST_F(TrackingTest, BreathingLoopsFiveSecondBreaths) {
    baby_character* b = add<baby_character>();
    b->Character_Breathing();
    step(2.f);
    EXPECT_AT(b->face_layer->getPosition(), 0, 3);
    EXPECT_NEAR(b->face_layer->getScaleX(), 1.01f, 1e-4);
    step(3.f);
    EXPECT_AT(b->face_layer->getPosition(), 0, 0);
    EXPECT_NEAR(b->face_layer->getScaleY(), 1.f, 1e-4);
    step(2.f);
    EXPECT_AT(b->head_layer->getPosition(), 0, 3);
}

}  // namespace
