// The expression library: face-reset values, which expressions return to normal and
// when, the mother's tall-phone exceptions, the baby's limb swings, the random pick.
#include <functional>
#include <vector>

#include "puppet_fixture.h"

namespace {

using puppet_rig::expressionList;

// Finds the expression by name in the class's own list and calls it through the member pointer, so
// the tables below can name expressions as plain strings. The return inside the loop means FAIL is
// reached only when no entry matches. FAIL leaves just this helper, so the caller carries on after
// an unknown name.
template <class P>
void runExpression(P* p, const std::string& name) {
    for (const auto& e : expressionList<P>())
        if (name == e.name) return (p->*e.run)();
    FAIL() << "no expression " << name;
}

// What the face shows, relative to the rest pose.
struct FaceShot {
    // The dy values are offsets from the rest pose, while the two scales are absolute, so an
    // untouched face reads 0 for the offsets and 1 for the scales.
    float ear_left_dy, ear_right_dy, nose_dy, eyeball_dy;
    float face_sy, mouth_scale;
    std::string mouth, left_lid;  // image files; empty: not checked
};

// Reads the pose at this instant without advancing the clock, so the caller must step first. The
// eyes are sampled on the left side only, and the mouth scale on the x axis only.
template <class P>
FaceShot shoot(P* p) {
    FaceShot f;
    f.ear_left_dy = p->left_ear->getPositionY() - p->rest_left_ear.y;
    f.ear_right_dy = p->right_ear->getPositionY() - p->rest_right_ear.y;
    f.nose_dy = p->nose->getPositionY() - p->rest_nose.y;
    f.eyeball_dy = p->left_eyeball->getPositionY() - p->rest_left_eyeball.y;
    f.face_sy = p->face->getScaleY();
    f.mouth_scale = p->mouth->getScaleX();
    f.mouth = p->mouth->getFile();
    f.left_lid = p->left_eyelid->getFile();
    return f;
}

// One row of the table: an optional earlier expression, the one under test and the face it must
// give. The puppet class is picked at run time from the baby flag, because the two classes share
// their test body only through templates.
struct ResetCase {
    bool baby;
    const char* before;  // run first and let settle (null: none)
    const char* expression;
    FaceShot want;       // 0.45 s after the expression
};

// Most rows come in pairs that differ only in the image prefix, b or m. In the happy rows the ears
// sit 5 above rest, the nose 3 above, the face is stretched to 1.02 and the mouth shrunk to 0.9.
// Blinking is the pair whose numbers differ: the mother's face ends at 0.99, the baby's at 1.
const std::vector<ResetCase> kResetCases = {
    {true, nullptr, "HappyExpression", {5, 5, 3, 0, 1.02f, 0.9f, "blips_17.png", "beye_ani_L_1.png"}},
    {false, nullptr, "HappyExpression", {5, 5, 3, 0, 1.02f, 0.9f, "mlips_17.png", "meye_ani_L_1.png"}},
    {true, nullptr, "SadExpression", {-5, -5, 0, -5, 1.015f, 1, "blips_5.png", "beye_ani_L_6.png"}},
    {false, nullptr, "SadExpression", {-5, -5, 0, -5, 1.015f, 1, "mlips_5.png", "meye_ani_L_6.png"}},
    {true, nullptr, "tiredExpression", {-5, -5, 0, 0, 0.995f, 1, "blips_10.png", "beye_ani_L_5.png"}},
    {false, nullptr, "tiredExpression", {-5, -5, 0, 0, 0.995f, 1, "mlips_10.png", "meye_ani_L_5.png"}},
    {true, nullptr, "BlinkingEyeExpression", {0, 2, 0, 0, 1, 1, "blips_14.png", ""}},
    {false, nullptr, "BlinkingEyeExpression", {0, 2, 0, 0, 0.99f, 1, "mlips_14.png", ""}},
    // Normal undoes a sad face; its eyelids settle on frame 5 between idle blinks.
    {true, "SadExpression", "NormalExpression", {0, 0, 0, 0, 1, 1, "blips_14.png", ""}},
    {false, "SadExpression", "NormalExpression", {0, 0, 0, 0, 1, 1, "mlips_14.png", ""}},
};

class ExpressionTest : public PuppetFixture {
protected:
    // Plays one row on a new puppet and compares the settled face with the wanted one. It needs an
    // empty scene and a cleared log clock, which the caller provides through restart().
    template <class P>
    void checkReset(const ResetCase& c) {
        P* p = add<P>();
        if (c.before) {
            runExpression(p, c.before);
            // One second lets the first expression finish moving. The rows use SadExpression here,
            // which schedules no return, so the face is still sad when NormalExpression starts and
            // the zeros in the row prove a real undo.
            step(1.0f);
        }
        runExpression(p, c.expression);
        // This is 27 frames: long enough for the moves to end, yet before the baby's happy face
        // goes back to normal, which happens between 0.45 and 0.55 s. A longer wait would read the
        // normal face in that row.
        step(0.45f);
        const FaceShot got = shoot(p);
        EXPECT_NEAR(got.ear_left_dy, c.want.ear_left_dy, 1e-3);
        EXPECT_NEAR(got.ear_right_dy, c.want.ear_right_dy, 1e-3);
        EXPECT_NEAR(got.nose_dy, c.want.nose_dy, 1e-3);
        EXPECT_NEAR(got.eyeball_dy, c.want.eyeball_dy, 1e-3);
        EXPECT_NEAR(got.face_sy, c.want.face_sy, 1e-4);
        EXPECT_NEAR(got.mouth_scale, c.want.mouth_scale, 1e-4);
        EXPECT_EQ(got.mouth, c.want.mouth);
        // An empty name marks eyelids that may be in the middle of a blink, where the frame shown
        // depends on timing.
        if (!c.want.left_lid.empty()) {
            EXPECT_EQ(got.left_lid, c.want.left_lid);
        }
    }
};

TEST_F(ExpressionTest, FaceResetRows) {
    for (const ResetCase& c : kResetCases) {
        SCOPED_TRACE(std::string(c.baby ? "baby " : "mom ") + c.expression);
        // Each row gets its own scene, so a pending NormalExpression or a running action from the
        // previous row cannot reach this one.
        restart();
        if (c.baby)
            checkReset<baby_character>(c);
        else
            checkReset<mom_character>(c);
    }
}

// Both puppets share one scene and one clock, so the same steps show the difference: the baby's
// happy face is gone after about half a second and the mother's is still there at the end. The two
// classes log different lines on their return, which lets one log serve for both.
TEST_F(ExpressionTest, HappyStaysOnTheMotherButNotOnTheBaby) {
    mom_character* m = add<mom_character>();
    baby_character* b = add<baby_character>();
    m->HappyExpression();
    b->HappyExpression();
    EXPECT_FALSE(m->isScheduled("NormalExpression"));
    // The two steps bracket the baby's return: nothing logged at 0.45 s, one line at 0.55 s.
    step(0.45f);
    EXPECT_EQ(logged("normal....."), 0);
    step(0.1f);
    EXPECT_EQ(logged("normal....."), 1);
    step(3.0f);
    EXPECT_EQ(b->mouth->getFile(), "blips_14.png");
    EXPECT_NEAR(b->left_ear->getPositionY(), b->rest_left_ear.y, 1e-3);
    EXPECT_GT(b->left_eyelid->getNumberOfRunningActions(), 0);  // idle blinking
    EXPECT_EQ(logged("normal expressions..."), 0);
    EXPECT_EQ(m->mouth->getFile(), "mlips_17.png");
    EXPECT_NEAR(m->left_ear->getPositionY(), m->rest_left_ear.y + 5, 1e-3);
    EXPECT_NEAR(m->face->getScaleY(), 1.02f, 1e-4);
}

// The two 5 s moves stand in for motion already under way when the expression starts, and they are
// still far from done at the check three frames later. The nose must then hold the old move plus
// the new one, while the eyelid must have dropped the old move.
TEST_F(ExpressionTest, HappyKeepsRunningMovesExceptOnEyesAndLids) {
    baby_character* b = add<baby_character>();
    b->nose->runAction(eng::MoveBy::create(5.f, {0, 50}));
    b->left_eyelid->runAction(eng::MoveBy::create(5.f, {0, 50}));
    b->HappyExpression();
    step(0.05f);
    EXPECT_GT(b->nose->getNumberOfRunningActions(), 1);
    EXPECT_EQ(b->left_eyelid->getNumberOfRunningActions(), 1);  // only the new frames
}

TEST_F(ExpressionTest, SadNeverReturnsByItself) {
    mom_character* m = add<mom_character>();
    baby_character* b = add<baby_character>();
    m->SadExpression();
    b->SadExpression();
    // Log lines are matched whole, so "sad" does not also count the "sad..." lines. The mother
    // writes both and the baby only the second, which gives 1 and 2.
    EXPECT_EQ(logged("sad"), 1);  // the mother's extra line
    EXPECT_EQ(logged("sad..."), 2);
    EXPECT_FALSE(m->isScheduled("NormalExpression"));
    EXPECT_FALSE(b->isScheduled("NormalExpression"));
    // Twenty seconds is well past the longest return in the timing table below, 12 s.
    step(20.f);
    EXPECT_EQ(logged("normal....."), 0);
    EXPECT_EQ(logged("normal expressions..."), 0);
    EXPECT_EQ(m->mouth->getFile(), "mlips_5.png");
    EXPECT_EQ(b->mouth->getFile(), "blips_5.png");
    EXPECT_NEAR(b->left_eyeball->getPositionY(), b->rest_left_eyeball.y - 5, 1e-3);
}

// Which expressions bring NormalExpression back, and after how long.
TEST_F(ExpressionTest, ReturnToNormalTimes) {
    // The delays are checked through the log line of NormalExpression, not through the face, so a
    // row needs only the class, the name and the time.
    struct Case {
        bool baby;
        const char* expression;
        float after;  // < 0: never
    };
    const Case cases[] = {
        {true, "tiredExpression", 0.8f},     {false, "tiredExpression", 0.8f},
        {true, "LeftEyeExpression", 0.8f},   {false, "RightEyeExpression", 0.8f},
        {true, "BlinkingEyeExpression", -1}, {false, "BlinkingEyeExpression", 0.8f},
        {true, "NackExpression_L", 12.f},    {false, "NackExpression_R", 12.f},
        {true, "EyeBlink", 1.5f},            {false, "Ease_Happy", 4.f},
        {true, "HurtExpression", 2.f},       {false, "SkewExpression", 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.baby ? "baby " : "mom ") + c.expression);
        restart();
        // The line must belong to the class under test, since each class logs its own text on
        // return.
        const char* normal = c.baby ? "normal....." : "normal expressions...";
        if (c.baby)
            runExpression(add<baby_character>(), c.expression);
        else
            runExpression(add<mom_character>(), c.expression);
        // Rows that must not return are watched for about 15 s, longer than any delay in the
        // table. For the others the two steps form a window around the delay: with 0.8 the log
        // must be empty at 0.75 s and hold one line at 0.85 s.
        const float horizon = c.after < 0 ? 15.f : c.after;
        step(horizon - 0.05f);
        EXPECT_EQ(logged(normal), 0);
        step(0.1f);
        EXPECT_EQ(logged(normal), c.after < 0 ? 0 : 1);
    }
}

// The second request shortens the delay of the pending return but keeps the time already counted.
// At 0.75 s nothing is logged, and at 0.85 s the return has come. Counting from the second request
// would put it at 1.3 s instead.
TEST_F(ExpressionTest, TwoRequestsKeepOnePendingNormalFromTheFirst) {
    baby_character* b = add<baby_character>();
    b->HurtExpression();  // Normal after 2 s
    step(0.5f);
    b->tiredExpression();  // Normal after 0.8 s, counted from the first request
    step(0.25f);
    EXPECT_EQ(logged("normal....."), 0);
    step(0.1f);
    EXPECT_EQ(logged("normal....."), 1);
    // This runs on to 3.85 s, past both 1.3 s and the 2 s of the first request, so a second
    // pending return would show up here as another line.
    step(3.f);
    EXPECT_EQ(logged("normal....."), 1);
}

// The hurt bounce moves the root layer, which carries the whole puppet, so any offset left behind
// would shift every part. The test checks the way home after a complete hurt and after an
// interrupted one.
TEST_F(ExpressionTest, HurtReturnsTheRootLayer) {
    mom_character* m = add<mom_character>();
    m->HurtExpression();
    step(0.5f);
    EXPECT_GT(m->root_layer->getPositionY(), 1.f);
    EXPECT_NEAR(m->left_ear->getPositionY(), m->rest_left_ear.y - 7, 1e-3);
    EXPECT_NEAR(m->nose->getPositionY(), m->rest_nose.y - 4, 1e-3);
    EXPECT_EQ(m->left_eyelid->getFile(), "meye_ani_L_15.png");
    // Brings the total to 2.1 s, just past the 2 s return.
    step(1.6f);
    EXPECT_AT(m->root_layer->getPosition(), 0, 0);

    // A hurt that cuts off an earlier one mid-bounce still ends at home.
    baby_character* b = add<baby_character>();
    b->HurtExpression();
    step(0.7f);
    // Guards the case itself: unless the layer is off its home when the second hurt starts, the
    // final check would prove nothing. A hurt that took its starting height as home would end
    // above 0.
    ASSERT_GT(b->root_layer->getPositionY(), 1.f);
    b->HurtExpression();
    step(2.1f);
    EXPECT_AT(b->root_layer->getPosition(), 0, 0);
}

// The odd scales act as markers: a part that an expression leaves alone keeps its 0.5, 0.6 or 0.7,
// and a part it scales loses the marker. The exceptions differ from one expression to the next, so
// each block names its own parts.
TEST_F(ExpressionTest, MotherTallPhoneSkipsHerFaceScalings) {
    isIphone5 = 1;
    mom_character* m = add<mom_character>();
    m->mouth->setScale(0.5f);
    m->left_eye_white->setScale(0.5f);
    m->face->setScale(0.7f);
    m->NormalExpression();
    step(0.3f);
    EXPECT_FLOAT_EQ(m->mouth->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(m->left_eye_white->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(m->face->getScaleY(), 1.f);  // Normal still sets the face

    // The eyeballs get different markers so that a value copied from one to the other would show.
    m->left_eyeball->setScale(0.5f);
    m->right_eyeball->setScale(0.6f);
    m->tiredExpression();
    step(0.3f);
    EXPECT_FLOAT_EQ(m->face->getScaleY(), 1.f);  // no squash to 0.995
    EXPECT_FLOAT_EQ(m->mouth->getScaleX(), 1.f);  // the mouth is not among the exceptions
    EXPECT_FLOAT_EQ(m->left_eye_white->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(m->left_eyeball->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(m->right_eyeball->getScaleX(), 0.6f);

    // The mouth needs its marker again because the tired face has just set it to 1. The tired
    // face's return is due at 0.8 s and the last check comes at 0.6 s, so what is read here is the
    // work of RightEyeExpression alone.
    m->mouth->setScale(0.5f);
    m->RightEyeExpression();
    step(0.3f);
    EXPECT_FLOAT_EQ(m->mouth->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(m->left_eyeball->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(m->left_eye_white->getScaleX(), 1.f);

    // The baby's face scalings do not depend on the class.
    baby_character* b = add<baby_character>();
    b->mouth->setScale(0.5f);
    b->right_eyeball->setScale(0.5f);
    b->RightEyeExpression();
    step(0.3f);
    EXPECT_FLOAT_EQ(b->mouth->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(b->right_eyeball->getScaleX(), 0.9f);
}

// Runs without choosing the tall phone. The left eyeball goes back to 1 here, whereas in the test
// above it kept 0.5, but the right one keeps its 0.6 in both.
TEST_F(ExpressionTest, MotherTiredKeepsHerRightEyeballScaleOnEveryClass) {
    mom_character* m = add<mom_character>();
    m->left_eyeball->setScale(0.5f);
    m->right_eyeball->setScale(0.6f);
    m->tiredExpression();
    step(0.2f);
    EXPECT_FLOAT_EQ(m->left_eyeball->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(m->right_eyeball->getScaleX(), 0.6f);
}

// The swings start with BlinkingEyeExpression and must outlive the expressions that follow, so
// those must not stop actions on these limbs. The brows make a short move out and back that has to
// end at rest.
TEST_F(ExpressionTest, BabyLimbsKeepSwingingThroughLaterExpressions) {
    baby_character* b = add<baby_character>();
    b->BlinkingEyeExpression();
    step(0.5f);
    // The baby's brows rest at x 274 and 487, y 770, as listed in the rig table. Half a second in,
    // both have moved 5 inward.
    EXPECT_NEAR(b->left_brow->getPositionX(), 274 + 5, 1e-3);
    EXPECT_NEAR(b->left_brow->getPositionY(), 770 - 5, 1e-3);
    EXPECT_NEAR(b->right_brow->getPositionX(), 487 - 5, 1e-3);
    // A second call, while the brows are still settling, restarts the swings rather than
    // stacking them and still brings the brows home.
    b->BlinkingEyeExpression();
    for (const char* e : {"NormalExpression", "HurtExpression", "Ease_Happy", "SadExpression"}) {
        runExpression(b, e);
        step(1.3f);
    }
    // One running action on each limb shows two things at once: the later expressions did not stop
    // the swing, and the second call replaced it instead of adding another.
    eng::Sprite* limbs[] = {b->left_leg, b->right_leg, b->right_hand_2, b->left_hand_1};
    for (eng::Sprite* limb : limbs) EXPECT_EQ(limb->getNumberOfRunningActions(), 1) << limb->getName();
    // The range starts inside out, so the first sample sets both ends.
    float lo = 360, hi = -360;
    for (int i = 0; i < 240; ++i) {
        step(kFrame);
        // Folds the angle into 0 to 360. A swing that dipped to -5 would read 355 and break the
        // upper bound of 20, while 20 itself stays 20.
        const float a = std::fmod(b->left_leg->getRotation() + 360.f, 360.f);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_GE(lo, -1e-3);  // it swings between 0 and 20, never through the long way round
    EXPECT_LE(hi, 20.001f);
    // Without this a limb resting at 0 would satisfy both bounds.
    EXPECT_GT(hi, 15.f);
    EXPECT_AT(b->left_brow->getPosition(), 274, 770);
    // The hands and legs nobody swings stay put.
    EXPECT_EQ(b->left_hand_2->getRotation(), 0.f);
    EXPECT_EQ(b->right_hand_1->getRotation(), 0.f);
}

// The nod opens on the neutral mouth, image 14 with the class's own prefix, and by 0.7 s the
// mother shows image 17. It also moves the pivots of the layers it turns.
TEST_F(ExpressionTest, NackShowsEachPuppetsOwnNeutralMouthFirst) {
    mom_character* m = add<mom_character>();
    baby_character* b = add<baby_character>();
    m->NackExpression_L();
    b->NackExpression_L();
    step(0.1f);
    EXPECT_EQ(m->mouth->getFile(), "mlips_14.png");
    EXPECT_EQ(b->mouth->getFile(), "blips_14.png");
    // At creation both anchors are (0.5, 0), so these values come from the expression.
    EXPECT_EQ(m->head_layer->getAnchorPoint(), eng::Vec2(0.55f, 0));
    EXPECT_EQ(m->body_layer->getAnchorPoint(), eng::Vec2(1, 0));
    step(0.6f);
    EXPECT_EQ(m->mouth->getFile(), "mlips_17.png");
    // Anchors stay after the return to normal.
    step(12.f);
    // The return is due at 12 s and the clock now stands at 12.7 s. Rotation goes back to 0 while
    // the anchor does not, so later turns of this layer use the new pivot.
    EXPECT_EQ(logged("normal expressions..."), 1);
    EXPECT_EQ(m->head_layer->getAnchorPoint(), eng::Vec2(0.55f, 0));
    EXPECT_EQ(m->head_layer->getRotation(), 0.f);
}

TEST_F(ExpressionTest, AnExpressionPlayedAgainShowsItsFramesFromTheFirst) {
    // Both plays share one animation: the second still starts on its first frame.
    mom_character* m = add<mom_character>();
    // The mother's happy face schedules no return, so the second play starts straight from the
    // last frames of the first, mouth 17 and eyelid 1. Playback that resumed a shared position
    // would miss frames 15 and 5 at the start.
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        m->HappyExpression();
        step(0.05f);
        EXPECT_EQ(m->mouth->getFile(), "mlips_15.png");
        EXPECT_EQ(m->left_eyelid->getFile(), "meye_ani_L_5.png");
        step(0.4f);
        EXPECT_EQ(m->mouth->getFile(), "mlips_17.png");
        EXPECT_EQ(m->left_eyelid->getFile(), "meye_ani_L_1.png");
    }
}

// Checks the cache on its own, with no scene or clock. Two requests share an animation only when
// pattern, numbers, delay and loops are all equal.
TEST(FrameAnimations, OneAnimationForEachPatternNumbersDelayAndLoops) {
    puppet_rig::FrameAnimations anims;
    const std::vector<int> lids = {1, 2, 3};
    eng::Animation* a = anims.get("lid_%d.png", lids, 0.1f, 2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->files(), (std::vector<std::string>{"lid_1.png", "lid_2.png", "lid_3.png"}));
    EXPECT_FLOAT_EQ(a->delayPerFrame(), 0.1f);
    EXPECT_EQ(a->loops(), 2);
    // The numbers come from a separate list with the same contents, so the match must be by value.
    EXPECT_EQ(anims.get("lid_%d.png", {1, 2, 3}, 0.1f, 2), a) << "the same frames again";
    struct Other {
        const char* what;
        const char* pattern;
        std::vector<int> numbers;
        float delay;
        int loops;
    };
    // Each row changes one part of the first request and leaves the rest. The reversed list shows
    // that order counts, and {1, 2} that a shorter list is not taken for the longer one it begins.
    const Other others[] = {
        {"another series", "mouth_%d.png", {1, 2, 3}, 0.1f, 2},
        {"other numbers", "lid_%d.png", {3, 2, 1}, 0.1f, 2},
        {"fewer numbers", "lid_%d.png", {1, 2}, 0.1f, 2},
        {"another delay", "lid_%d.png", {1, 2, 3}, 0.05f, 2},
        {"other loops", "lid_%d.png", {1, 2, 3}, 0.1f, 1},
    };
    for (const Other& o : others) {
        eng::Animation* b = anims.get(o.pattern, o.numbers, o.delay, o.loops);
        EXPECT_NE(b, a) << o.what;
        EXPECT_EQ(b->files().size(), o.numbers.size()) << o.what;
        EXPECT_FLOAT_EQ(b->delayPerFrame(), o.delay) << o.what;
        EXPECT_EQ(b->loops(), o.loops) << o.what;
    }
}

class RandomTest : public PuppetFixture {
protected:
    // A seed whose first draw gives r.
    static uint32_t seedFor(uint32_t r) {
        // Tries seeds from 1 upwards and returns the first that fits. The value r must be below
        // 12, since no remainder reaches it otherwise and the loop would not end. The search
        // leaves the generator one draw on, so callers seed again with the result.
        for (uint32_t s = 1;; ++s) {
            eng::seedRandom(s);
            if (eng::randomU32() % 12 == r) return s;
        }
    }
};

// The flag must stop the baby before anything is touched: no log line, no scheduled return, and
// the body move still running. The mother logs her pick under the same flag.
TEST_F(RandomTest, StopFlagSilencesOnlyTheBaby) {
    Expression_stop_flag = true;
    baby_character* b = add<baby_character>();
    b->body_layer->runAction(eng::MoveBy::create(5.f, {0, 10}));
    b->RandomExpression();
    step(0.2f);
    EXPECT_EQ(logged("random..."), 0);
    EXPECT_EQ(b->body_layer->getNumberOfRunningActions(), 1);
    EXPECT_FALSE(b->isScheduled("NormalExpression"));
    add<mom_character>()->RandomExpression();
    EXPECT_EQ(logged("random..."), 1);
}

TEST_F(RandomTest, PicksByTheDrawModuloTwelve) {
    // The texts are compared whole with the log, so spelling, spaces and dots must match what the
    // expressions write.
    const std::pair<uint32_t, const char*> picks[] = {
        {0, "happy..."}, {2, "tiered..."}, {7, "nack expression right......"}, {11, "skew expression ..."}};
    for (const auto& [r, line] : picks) {
        SCOPED_TRACE(line);
        restart();
        baby_character* b = add<baby_character>();
        b->body_layer->runAction(eng::MoveBy::create(5.f, {0, 10}));
        // After one second the 5 s move has lifted the body layer by about 2, which gives the pick
        // something to undo.
        step(1.f);
        // Seeding right before the pick keeps earlier draws from shifting the result.
        eng::seedRandom(seedFor(r));
        b->RandomExpression();
        EXPECT_EQ(logged("random..."), 1);
        EXPECT_EQ(logged(line), 1);
        // No frame has passed since the pick, so the layer is put back at once and not by an
        // action.
        EXPECT_EQ(b->body_layer->getPosition(), eng::Vec2(0, 0));
    }
}

// Remainder 10 is the hurt expression. On a tall phone the baby still logs that it picks but then
// plays nothing, while the mother plays hurt from the same draw.
TEST_F(RandomTest, HurtIsNeverPickedForTheBabyOnTallPhones) {
    isIphone5 = 1;
    baby_character* b = add<baby_character>();
    mom_character* m = add<mom_character>();
    const uint32_t seed = seedFor(10);
    eng::seedRandom(seed);
    b->RandomExpression();
    EXPECT_EQ(logged("random..."), 1);
    EXPECT_EQ(logged("hurt expression...."), 0);
    EXPECT_FALSE(b->isScheduled("NormalExpression"));
    // The first pick used up the draw, so the seed is set again to give the mother the same
    // number.
    eng::seedRandom(seed);
    m->RandomExpression();
    EXPECT_EQ(logged("HurtExpression..."), 1);

    // The same baby now plays hurt, so the phone class is read at each pick and not kept from
    // creation.
    isIphone5 = 0;
    eng::seedRandom(seed);
    b->RandomExpression();
    EXPECT_EQ(logged("hurt expression...."), 1);
}

}  // namespace
