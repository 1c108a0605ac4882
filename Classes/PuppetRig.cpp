// The puppets' shared operations: rig builder, expressions, breathing, gaze and head
// tracking, written once as templates over the puppet class and instantiated for the
// mother and the baby at the bottom of this file. Each puppet's own constants come from
// puppet_rig::traitsOf (mom_character.cpp, baby_character.cpp).
#include "PuppetRig.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "baby_character.h"
#include "engine/engine.h"
#include "mom_character.h"

using namespace eng;

namespace {
// The puppet as its own class, from inside PuppetOf<P>.
template <class P>
P& self(PuppetOf<P>& p) {
    // The downcast holds because each P derives from PuppetOf<P> and create() makes a P, never a
    // bare PuppetOf<P>.
    return static_cast<P&>(p);
}
}  // namespace

namespace puppet_rig {
namespace {

// Tested with if constexpr where a branch names parts only the baby has, such as left_leg: the
// branch is then not compiled for the mother, whose class need not declare them.
template <class P>
constexpr bool kBaby = std::is_same_v<P, baby_character>;

// Mother only, on the tall-phone class: some face scalings are left as they are.
template <class P>
bool momOnTallPhone() {
    return !kBaby<P> && isIphone5 == 1;
}

// Timer keys: re-scheduling a pending key keeps one timer (the scheduler's rule).
constexpr const char* kNormalKey = "NormalExpression";
// fun_faceRotateStop starts the timers under this key and the next. fun_faceRotateStart cancels
// both, fun_eyeRotateInit only this one.
constexpr const char* kRandomKey = "RandomExpression";
constexpr const char* kBreathingKey = "Character_Breathing";

// The limb swings of the baby's BlinkingEyeExpression run forever; the tag lets a later
// call restart a limb's swing instead of stacking a second one that fights the first.
constexpr int kLimbSwingTag = 0x5157;

// A null line logs nothing, so a puppet's traits can leave a message out.
void logLine(const char* line) {
    if (line) eng::log("%s", line);
}

// The pattern must take exactly one int. A name longer than 95 characters is cut to fit the
// buffer.
std::string frameFile(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Keeps order and repeats: a number listed twice gives two entries, which holds that frame for
// twice the delay.
std::vector<std::string> frameFiles(const char* pattern, const std::vector<int>& numbers) {
    std::vector<std::string> files;
    files.reserve(numbers.size());
    for (int n : numbers) files.push_back(frameFile(pattern, n));
    return files;
}

// Makes a new action on each call, but over an animation shared through frame_animations, so
// replaying an expression does not build its frame list again.
template <class P>
Action* frames(P& p, const char* pattern, const std::vector<int>& numbers, float delay, int loops = 1) {
    return Animate::create(p.frame_animations->get(pattern, numbers, delay, loops));
}

// 1, 2, ..., 10, 9, ..., 1: a full close and reopen of an eyelid.
const std::vector<int>& closeAndOpen() {
    // 19 frames: at EyeBlink's 0.07 s each they last 1.33 s, and three loops at NackExpression_R's
    // 0.04 s last 2.28 s. Check the expression's scheduleNormal delay when changing either.
    static const std::vector<int> f = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    return f;
}

// Ends on frame 5, the frame the idle blink starts from. The 11 entries at 0.03 s take 0.33 s once
// (tired) or 0.66 s twice (Blinking), both inside the 0.8 s before scheduleNormal brings the
// neutral face back.
const std::vector<int> kTiredLids = {6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5};

// NormalExpression's idle blink, every 3 s.
const std::vector<int> kIdleBlink = {5, 6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5};
// 12 frames at 0.05 s make a blink of 0.6 s, after which NormalExpression adds its 3 s pause.
constexpr float kIdleBlinkDelay = 0.05f;

// Every eyelid and mouth frame the expressions below show.
const std::vector<int> kLidFramesShown = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15};
// A frame number newly used by an expression belongs in this list or the one above; otherwise it
// is not among the files framesAhead names for decoding.
const std::vector<int> kMouthFramesShown = {5, 6, 7, 8, 9, 10, 14, 15, 16, 17};

// How a passing expression ends: the neutral face is requested for a moment when its own actions
// are done or may be cut short. All expressions share the one key, so their requests do not pile
// up. The timer sits on the puppet itself, which the callback refers to.
template <class P>
void scheduleNormal(P& p, float after) {
    p.scheduleOnce(kNormalKey, after, [&p] { p.NormalExpression(); });
}

// Targets are offsets from the rest places, not from where the ears are now, so repeated calls do
// not make them drift. With stop false the new move runs beside one still in progress.
template <class P>
void moveEars(P& p, Vec2 leftBy, Vec2 rightBy, bool stop) {
    const std::pair<Sprite*, Vec2> ears[] = {{p.left_ear, p.rest_left_ear + leftBy},
                                             {p.right_ear, p.rest_right_ear + rightBy}};
    for (const auto& [ear, to] : ears) {
        if (stop) ear->stopAllActions();
        ear->runAction(EaseBackInOut::create(MoveTo::create(0.2f, to)));
    }
}

// Both eyelids play the same frame numbers, each from its own series.
template <class P>
void lidFrames(P& p, const std::vector<int>& numbers, float delay, int loops = 1) {
    // Stops nothing itself. A caller that needs the lids to itself must stop them first, as
    // faceReset does, because the idle blink repeats forever.
    const PuppetTraits<P>& k = traitsOf(p);
    p.left_eyelid->runAction(frames(p, k.left_lid_frames, numbers, delay, loops));
    p.right_eyelid->runAction(frames(p, k.right_lid_frames, numbers, delay, loops));
}

// Sets the picture at once, without an action; a frame animation started afterwards takes over
// from it.
template <class P>
void mouthShows(P& p, int n) {
    p.mouth->setTexture(frameFile(traitsOf(p).mouth_frames, n));
}

// Where a part was built (for parts that keep no rest field).
template <class P>
Vec2 builtAt(const P& p, Sprite* P::*part) {
    // Matches on the member pointer and recomputes the place from the traits table, so the answer
    // is the same while the part is moving. Only a part without a row falls back to its current
    // position.
    for (const PartRow<P>& row : traitsOf(p).parts)
        if (row.sprite == part) return design::pos(row.pos);
    return (p.*part)->getPosition();
}

// The baby's brows lift and settle (BlinkingEyeExpression, EyeBlink). They settle onto
// where they were built rather than moving back by the same amount, so a second lift
// that starts while the first is still moving cannot leave them off their place.
template <class P>
void browLift(P& p) {
    // No face reset puts the brows back, so this sequence has to bring them home itself. It takes
    // 0.5 + 1 = 1.5 s, the same time EyeBlink waits before NormalExpression.
    const std::pair<Sprite* P::*, Vec2> brows[] = {{&P::left_brow, {5, -5}},
                                                   {&P::right_brow, {-5, -5}}};
    for (const auto& [brow, lift] : brows) {
        const Vec2 home = builtAt(p, brow);
        (p.*brow)->runAction(Sequence::create(
            {MoveTo::create(0.5f, home + lift), MoveTo::create(1.f, home)}));
    }
}

// Swings the limb between angles a and b, one second each way, without end. Stopping by tag leaves
// any other action on the limb running.
void swing(Sprite* limb, float a, float b) {
    limb->stopActionByTag(kLimbSwingTag);
    Action* s = RepeatForever::create(
        Sequence::create({RotateTo::create(1.f, a), RotateTo::create(1.f, b)}));
    s->setTag(kLimbSwingTag);
    limb->runAction(s);
}

// ---------------------------------------------------------------------------------
// Face reset: the shared sequence of Normal, Happy, Sad, tired and BlinkingEye.

enum class Reset { Normal, Happy, Sad, Tired, Blinking };

// One expression's settings for faceReset. The ear, nose and eyeball_dy values are vertical
// offsets in points from the rest places, the scales are absolute, and lids and mouth are frame
// numbers in playing order.
struct ResetRow {
    float face_y;  // Blinking takes the puppet's own value
    std::vector<int> mouth;
    float mouth_delay, mouth_scale;
    float ear_left, ear_right, nose;
    std::vector<int> lids;
    float lid_delay;
    int lid_loops;
    float eyeball_scale, eyeball_dy;
};

// The enumerator's value is the row index, so rows must stay in the order of Reset, and a new kind
// needs its row at the matching place. The table is static, so the returned reference stays valid.
const ResetRow& resetRow(Reset r) {
    static const ResetRow rows[] = {
        /* Normal   */ {1.f, {14}, 0.1f, 1.f, 0, 0, 0, {2, 3, 4, 5}, 0.01f, 1, 1.f, 0},
        /* Happy    */ {1.02f, {15, 16, 17}, 0.1f, 0.9f, 5, 5, 3, {5, 4, 3, 2, 1}, 0.1f, 1, 1.f, 0},
        /* Sad      */ {1.015f, {5}, 0.1f, 1.f, -5, -5, 0, {1, 2, 3, 4, 5, 6}, 0.01f, 1, 1.f, -5},
        /* Tired    */ {0.995f, {7, 8, 9, 10}, 0.05f, 1.f, -5, -5, 0, kTiredLids, 0.03f, 1, 1.f, 0},
        /* Blinking */ {1.f, {14}, 0.1f, 1.f, 0, 2, 0, kTiredLids, 0.03f, 2, 1.f, 0},
    };
    return rows[static_cast<int>(r)];
}

// Puts every facial part except the brows into the look of the given row, starting from the rest
// places. Offsets are added to rest, never to the current position, so one expression can
// interrupt another without the parts wandering. Ears, nose and scales mostly glide over 0.1 to
// 0.2 s, while the mouth, eye whites, eyelids and eyeballs are placed at once.
template <class P>
void faceReset(P& p, Reset kind) {
    const PuppetTraits<P>& k = traitsOf(p);
    const ResetRow& row = resetRow(kind);
    const bool normal = kind == Reset::Normal, tired = kind == Reset::Tired;
    // Happy stops only the eye whites and eyelids; its other moves start over the old ones.
    const bool stop = kind != Reset::Happy;
    // On this device class the mother keeps some current scales: the face when tired, the mouth in
    // Normal, the eye whites in both, and both eyeballs when tired. Positions and frames are still
    // reset.
    const bool tall = momOnTallPhone<P>();

    // 1. face
    if (normal) {
        // Normal sets the scale outright instead of easing to it, and leaves actions on the face
        // sprite running.
        p.face->setScale(1.f, 1.f);
    } else {
        if (stop) p.face->stopAllActions();
        const float fy = kind == Reset::Blinking ? k.blinking_face_y : row.face_y;
        if (!(tall && tired)) p.face->runAction(ScaleTo::create(0.1f, 1.f, fy));
    }
    // 2. mouth
    if (stop) p.mouth->stopAllActions();
    if (!(tall && normal)) p.mouth->setScale(row.mouth_scale);
    p.mouth->setPosition(p.rest_mouth);
    p.mouth->runAction(frames(p, k.mouth_frames, row.mouth, row.mouth_delay));
    if (normal) {
        // Brings the head and face back from an expression's shift. For the baby, NormalExpression
        // then calls Character_Breathing, which stops these two moves and takes the layers to the
        // origin itself.
        p.head_layer->stopAllActions();
        p.head_layer->runAction(MoveTo::create(0.1f, p.rest_head_layer));
        p.face_layer->stopAllActions();
        p.face_layer->runAction(MoveTo::create(0.1f, p.rest_face_layer));
    }
    // 3. ears, 4. nose
    moveEars(p, {0, row.ear_left}, {0, row.ear_right}, stop);
    if (stop) p.nose->stopAllActions();
    p.nose->runAction(MoveTo::create(0.1f, p.rest_nose + Vec2(0, row.nose)));
    // 5. eye whites
    const std::pair<Sprite*, Vec2> whites[] = {{p.left_eye_white, p.rest_left_eye_white},
                                               {p.right_eye_white, p.rest_right_eye_white}};
    for (const auto& [white, rest] : whites) {
        // Done for every kind, Happy included, so an older scale action cannot run against the new
        // one.
        white->stopAllActions();
        if (!(tall && (normal || tired))) white->runAction(ScaleTo::create(0.1f, 1.f, 1.f));
        white->setPosition(rest);
    }
    // 6. eyelids
    p.left_eyelid->stopAllActions();
    p.right_eyelid->stopAllActions();
    p.left_eyelid->setPosition(p.rest_left_eyelid);
    p.right_eyelid->setPosition(p.rest_right_eyelid);
    lidFrames(p, row.lids, row.lid_delay, row.lid_loops);
    if constexpr (kBaby<P>) {
        if (kind == Reset::Blinking) browLift(p);
    }
    // 7. eyeballs (the mother's tired look keeps the right eyeball's scale)
    const std::pair<Sprite*, Vec2> balls[] = {{p.left_eyeball, p.rest_left_eyeball},
                                              {p.right_eyeball, p.rest_right_eyeball}};
    for (const auto& [ball, rest] : balls) {
        if (stop) ball->stopAllActions();
        const bool left = ball == p.left_eyeball;
        // Traced for the tired mother: off the tall-phone class the left eyeball gives false and
        // is set to scale 1, the right gives true and is left alone; on it both are left alone.
        // For the baby this is false throughout.
        const bool keepScale = tired && !kBaby<P> && (!left || tall);
        if (!keepScale) ball->setScale(row.eyeball_scale);
        ball->setPosition(rest + Vec2(0, row.eyeball_dy));
    }
    if constexpr (kBaby<P>) {
        if (kind == Reset::Blinking) {
            // Once started these swing through every later expression.
            swing(p.left_leg, 360.f, 20.f);
            swing(p.right_leg, 10.f, 355.f);
            swing(p.right_hand_2, 355.f, 3.f);
            swing(p.left_hand_1, 5.f, 355.f);
        }
    }
}

// ---------------------------------------------------------------------------------
// Rig

// The expression frames a puppet decodes as it is built.
template <class P>
std::vector<std::string> framesAhead(const PuppetTraits<P>& k) {
    // The address of the traits field tells the mouth series from the two lid series. With the
    // lists above that makes 11 + 11 + 10 = 32 files.
    std::vector<std::string> ahead;
    for (const auto* series : {&k.left_lid_frames, &k.right_lid_frames, &k.mouth_frames}) {
        const std::vector<std::string> f =
            frameFiles(*series, series == &k.mouth_frames ? kMouthFramesShown : kLidFramesShown);
        ahead.insert(ahead.end(), f.begin(), f.end());
    }
    return ahead;
}

// Builds the node tree, records the rest places the expressions work from, and prepares textures
// and animations. It returns false as soon as a layer or sprite cannot be made, and initOrRelease
// then releases the half-built puppet. frame_animations must exist before this runs.
template <class P>
bool build(P& p) {
    const PuppetTraits<P>& k = traitsOf(p);
    p.gaze_factor = 0.02f;
    // A global rewritten by each puppet built. isIphone5 has to be settled before then;
    // momOnTallPhone reads it again later, on every use.
    I5_Height = isIphone5 == 1 ? 44 : 0;
    p.setTouchEnabled(true);

    p.root_layer = Layer::create();
    if (!p.root_layer) return false;
    p.root_layer->setName("root_layer");
    p.root_layer->setAnchorPoint({0, 0});
    p.addChild(p.root_layer, 1);
    const struct {
        Layer* P::*layer;
        Vec2 P::*rest;
        const char* name;
    } layers[] = {{&P::body_layer, &P::rest_body_layer, "body_layer"},
                  {&P::head_layer, &P::rest_head_layer, "head_layer"},
                  {&P::face_layer, &P::rest_face_layer, "face_layer"}};
    for (const auto& l : layers) {
        Layer* layer = Layer::create();
        if (!layer) return false;
        layer->setName(l.name);
        // Scaling and rotation pivot on the bottom centre, so breathing grows the layer upward
        // from its base. Some expressions set another pivot later.
        layer->setAnchorPoint({0.5f, 0});
        p.root_layer->addChild(layer, 0);
        p.*l.layer = layer;
        // Recorded before any action can move the layer. Character_Breathing and several
        // expressions move to (0, 0) outright rather than to this value, so the layers are
        // expected to rest at the origin.
        p.*l.rest = layer->getPosition();
    }
    if constexpr (!kBaby<P>) eng::log("positon is %f", p.rest_head_layer.x);

    // Indexed by the value of part.parent, so this order must match that enum: body, head, face.
    Layer* parents[] = {p.body_layer, p.head_layer, p.face_layer};
    for (const PartRow<P>& part : k.parts) {
        Sprite* s = Sprite::create(part.image);
        if (!s) return false;
        s->setName(part.field);
        s->setPosition(design::pos(part.pos));
        if (k.uniform_scale)
            design::setScale(s, 1.f);
        else
            design::setStretch(s, 1.f, 1.f);
        p.*part.sprite = s;
        // Taken after placing, so it holds the scaled design position. Parts with no rest field
        // have a null pointer here; builtAt can still find their place in the table.
        if (part.rest) p.*part.rest = s->getPosition();
        parents[static_cast<int>(part.parent)]->addChild(s, part.z);
    }
    // Decoded with the puppet, not on the frame an expression first shows them.
    p.decoded_ahead = TextureCache::get().preload(framesAhead(k));
    // The face resets and the idle blink run on most touches: their animations are made
    // now, the other expressions' the first time each plays.
    FrameAnimations& anims = *p.frame_animations;
    // These calls must use the same series, numbers, delay and loops as faceReset, or the cache
    // would hold an entry nobody asks for. Tired and Blinking share their lid frames and delay but
    // loop once and twice, so they get separate animations; Normal and Blinking share one mouth
    // animation.
    for (Reset r : {Reset::Normal, Reset::Happy, Reset::Sad, Reset::Tired, Reset::Blinking}) {
        const ResetRow& row = resetRow(r);
        anims.get(k.mouth_frames, row.mouth, row.mouth_delay);
        for (const char* series : {k.left_lid_frames, k.right_lid_frames})
            anims.get(series, row.lids, row.lid_delay, row.lid_loops);
    }
    for (const char* series : {k.left_lid_frames, k.right_lid_frames}) anims.get(series, kIdleBlink, kIdleBlinkDelay);
    // The mother breathes from the start. The baby's breathing begins with its first
    // NormalExpression, which calls it at the end.
    if constexpr (!kBaby<P>) p.Character_Breathing();
    return true;
}


// Stores the touch in the director's GL coordinates, without conversion to a node's space. An
// empty set leaves the last point as it was. fun_eyeRotateInit reads it to aim the eyeballs.
template <class P>
void storeTouch(P& p, const TouchSet& touches) {
    if (touches.empty()) return;
    p.last_touch = Director::get().convertToGL(touches.front().getLocationInView());
    logTouchPoint(p.last_touch);
}

// ---------------------------------------------------------------------------------
// Expressions

template <class P>
void NormalExpression(P& p) {
    // The state the timed expressions return to. It may arrive while their actions are still
    // running, so it stops the layers and the facial parts before setting its own values and
    // starting the idle blink.
    const PuppetTraits<P>& k = traitsOf(p);
    logLine(k.logs.normal);
    p.setTouchEnabled(true);
    for (Layer* l : {p.body_layer, p.face_layer, p.head_layer}) {
        l->stopAllActions();
        // Needed because a tilt can be cut off midway: sideLook rotates for 1 s, but its return to
        // Normal comes after 0.8 s.
        l->setRotation(0);
    }
    faceReset(p, Reset::Normal);
    p.left_blink = p.frame_animations->get(k.left_lid_frames, kIdleBlink, kIdleBlinkDelay);
    p.right_blink = p.frame_animations->get(k.right_lid_frames, kIdleBlink, kIdleBlinkDelay);
    const std::pair<Sprite*, Animation*> lids[] = {{p.left_eyelid, p.left_blink.get()},
                                                   {p.right_eyelid, p.right_blink.get()}};
    // This starts beside the reset's short lid animation, which runs frames 2 to 5 in 4 x 0.01 =
    // 0.04 s. The blink shows frame 5 for its first 0.05 s, so the two agree when the short one
    // ends.
    for (const auto& [lid, anim] : lids) {
        lid->runAction(RepeatForever::create(
            Sequence::create({Animate::create(anim), DelayTime::create(3.f)})));
    }
    if constexpr (kBaby<P>) p.Character_Breathing();
}

// The baby's return after 0.5 s matches the lids' five frames at 0.1 s; the mouth's three are done
// by 0.3 s.
template <class P>
void HappyExpression(P& p) {
    eng::log("happy...");
    faceReset(p, Reset::Happy);
    // The mother keeps her smile until another expression runs.
    if constexpr (kBaby<P>) scheduleNormal(p, 0.5f);
}

// Sets no timer of its own for either puppet, so the look lasts until another expression runs or
// an earlier request for Normal comes due.
template <class P>
void SadExpression(P& p) {
    logLine(traitsOf(p).logs.sad_first);
    eng::log("sad...");
    faceReset(p, Reset::Sad);
}

// Mouth (4 x 0.05 = 0.2 s) and lids (0.33 s) finish well before Normal at 0.8 s, which leaves the
// tired look standing for a moment.
template <class P>
void tiredExpression(P& p) {
    eng::log("tiered...");
    faceReset(p, Reset::Tired);
    scheduleNormal(p, 0.8f);
}

template <class P>
void BlinkingEyeExpression(P& p) {
    eng::log("blinking...");
    faceReset(p, Reset::Blinking);
    // The mother returns by timer after her two lid loops. The baby gets no timer here, and its
    // limbs go on swinging whatever comes next.
    if constexpr (!kBaby<P>) scheduleNormal(p, 0.8f);
}

// LeftEyeExpression and RightEyeExpression differ in a handful of values.
struct SideLook {
    // lift is the height the head and face layers move to; tilt is the first angle they turn to,
    // followed by its negative. eyeball_scale reaches the right eyeball only for the baby.
    const char* log;
    float lift, tilt;
    float white_dy, mouth_dy;
    float left_lid_delay;
    float eyeball_scale;
};

template <class P>
void sideLook(P& p, const SideLook& s) {
    eng::log("%s", s.log);
    const bool tall = momOnTallPhone<P>();
    for (Layer* l : {p.face_layer, p.head_layer}) {
        // The move and the turn are separate actions and run together on each layer. Neither stops
        // what the layer was already doing; RandomExpression clears the layers before it picks a
        // look.
        l->runAction(EaseBackIn::create(MoveTo::create(0.5f, {0, s.lift})));
        l->runAction(Sequence::create({EaseBackOut::create(RotateTo::create(0.5f, s.tilt)),
                                       EaseBackIn::create(RotateTo::create(0.5f, -s.tilt))}));
    }
    if constexpr (kBaby<P>) {
        p.face->stopAllActions();
        p.face->runAction(ScaleTo::create(0.2f, 1.f, 1.05f));
    }
    // Two hops of 2 points with no net movement, so the body ends where it began.
    p.body_layer->runAction(Sequence::create(
        {JumpBy::create(0.5f, {0, 0}, 2.f, 1), JumpBy::create(0.5f, {0, 0}, 2.f, 1)}));
    moveEars(p, {0, 2}, {0, 2}, true);
    const std::pair<Sprite*, Vec2> whites[] = {{p.left_eye_white, p.rest_left_eye_white},
                                               {p.right_eye_white, p.rest_right_eye_white}};
    for (const auto& [white, rest] : whites) {
        white->stopAllActions();
        white->runAction(ScaleTo::create(0.1f, 1.f, 1.f));
        white->setPosition(rest + Vec2(0, s.white_dy));
    }
    p.left_eyelid->stopAllActions();
    p.right_eyelid->stopAllActions();
    p.left_eyelid->setPosition(p.rest_left_eyelid);
    p.right_eyelid->setPosition(p.rest_right_eyelid);
    const PuppetTraits<P>& k = traitsOf(p);
    p.mouth->stopAllActions();
    if (!tall) p.mouth->setScale(1.f);
    p.mouth->setPosition(p.rest_mouth + Vec2(0, s.mouth_dy));
    p.mouth->runAction(frames(p, k.mouth_frames, {15}, 0.1f));
    p.left_eyelid->runAction(frames(p, k.left_lid_frames, {1}, s.left_lid_delay));
    p.right_eyelid->runAction(frames(p, k.right_lid_frames, {1}, 0.05f));
    p.left_eyeball->stopAllActions();
    p.right_eyeball->stopAllActions();
    // NormalExpression's reset sets both eyeballs back to scale 1, which undoes the 0.9 of
    // RightEyeExpression.
    if (!tall) p.left_eyeball->setScale(s.eyeball_scale);
    if constexpr (kBaby<P>) p.right_eyeball->setScale(s.eyeball_scale);
    scheduleNormal(p, 0.8f);
}

template <class P>
void LeftEyeExpression(P& p) {
    sideLook(p, {"left eye expression...", 2.f, 1.f, 2.f, 0.f, 0.1f, 1.f});
}

template <class P>
void RightEyeExpression(P& p) {
    sideLook(p, {"right eye expressions...", 5.f, -1.f, -2.f, -2.f, 0.05f, 0.9f});
}

// Ten slow nods of the head and face layers: rotate by tilt and back, and shift by
// (-5, -1) and back, one second each.
void nod(Layer* l, float tilt, Vec2 shift, int times) {
    // Turn and shift run side by side. Each round adds an amount and takes it away again, so a
    // full run ends where it started, but one cut short does not; NormalExpression therefore
    // zeroes the rotation and sends the layers home. Ten rounds last 10 s.
    l->runAction(Repeat::create(
        Sequence::create({RotateBy::create(0.5f, tilt), RotateBy::create(0.5f, -tilt)}), times));
    l->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.5f, shift), MoveBy::create(0.5f, shift * -1.f)}),
        times));
}

void breatheOut(Layer* body) {
    // Absolute scales, so the body is back at 1 after each one-second round.
    body->runAction(Repeat::create(
        Sequence::create({ScaleTo::create(0.5f, 0.99f, 0.99f), ScaleTo::create(0.5f, 1.f)}), 10));
}

// The neutral mouth at once, then a smile after 0.2 s.
template <class P>
void nackMouth(P& p) {
    mouthShows(p, 14);
    p.mouth->runAction(Sequence::create(
        {DelayTime::create(0.2f), frames(p, traitsOf(p).mouth_frames, {14, 15, 16, 17}, 0.1f)}));
}

template <class P>
void NackExpression_L(P& p) {
    eng::log("nack expression left......");
    // Moves the pivots off centre for this nod. NormalExpression leaves pivots alone, so an
    // expression that depends on one sets it itself, as Ease_Happy and SkewExpression do.
    p.head_layer->setAnchorPoint({0.55f, 0});
    p.body_layer->setAnchorPoint({1, 0});
    nod(p.head_layer, -1.f, {-5, -1}, 10);
    breatheOut(p.body_layer);
    nod(p.face_layer, -1.f, {-5, -1}, 10);
    nackMouth(p);
    // Leaves 2 s after the ten-second nod and body movement before the neutral face.
    scheduleNormal(p, 12.f);
}

template <class P>
void NackExpression_R(P& p) {
    logLine(traitsOf(p).logs.nack_right);
    p.head_layer->setAnchorPoint({0.45f, 0});
    p.body_layer->setAnchorPoint({0, 0});
    lidFrames(p, closeAndOpen(), 0.04f, 3);
    if constexpr (kBaby<P>) {
        nod(p.head_layer, 1.f, {-5, -1}, 10);
        breatheOut(p.body_layer);
        nod(p.face_layer, 1.f, {-5, -1}, 10);
    } else {
        // The mother nods less: 0.4 degrees and 1 point for 5 s, with no body movement.
        nod(p.head_layer, 0.4f, {-1, 0}, 5);
        nod(p.face_layer, 0.4f, {-1, 0}, 5);
    }
    nackMouth(p);
    scheduleNormal(p, 12.f);
}

template <class P>
void EyeBlink(P& p) {
    logLine(traitsOf(p).logs.eye_blink);
    lidFrames(p, closeAndOpen(), 0.07f);
    if constexpr (kBaby<P>) browLift(p);
    scheduleNormal(p, 1.5f);
}

template <class P>
void Ease_Happy(P& p) {
    // All parts start together and keep time by their own delays. The longest, the mouth, takes
    // 0.5 + 0.4 + 1 + 0.4 = 2.3 s, so everything is finished before Normal at 4 s.
    const PuppetTraits<P>& k = traitsOf(p);
    logLine(k.logs.ease_happy);
    p.body_layer->setAnchorPoint({0.5f, 0});
    for (Layer* l : {p.head_layer, p.face_layer}) {
        // The turn goes to -ease_tilt and then back by the same amount, ending at 0, and the last
        // jump lands on the origin, so the layers finish at home whatever ease_jump is.
        l->runAction(Sequence::create({
            EaseBackInOut::create(JumpTo::create(0.3f, k.ease_jump, 3.f, k.ease_jumps)),
            RotateTo::create(0.2f, -k.ease_tilt),
            RotateBy::create(0.2f, k.ease_tilt),
            EaseBackIn::create(JumpTo::create(0.9f, {0, 0}, 1.f, 1)),
        }));
    }
    p.body_layer->runAction(Sequence::create({
        EaseBackInOut::create(ScaleTo::create(0.5f, 1.f, 0.98f)),
        DelayTime::create(0.7f),
        EaseBackInOut::create(ScaleTo::create(0.5f, 1.f, 1.f)),
    }));
    const std::pair<Sprite*, Vec2> glances[] = {{p.left_eyeball, k.ease_left_glance},
                                                {p.right_eyeball, k.ease_right_glance}};
    for (const auto& [ball, v] : glances) {
        // A relative glance out and back: the eyeball returns to where it was when the glance
        // began, which need not be its rest place.
        ball->runAction(Sequence::create({
            DelayTime::create(0.3f),
            EaseExponentialInOut::create(MoveBy::create(0.2f, v)),
            EaseExponentialInOut::create(MoveBy::create(0.2f, v * -1.f)),
        }));
    }
    mouthShows(p, 14);
    p.mouth->runAction(Sequence::create({
        DelayTime::create(0.5f),
        frames(p, k.mouth_frames, {14, 15, 16, 17}, 0.1f),
        DelayTime::create(1.f),
        frames(p, k.mouth_frames, {17, 16, 15, 14}, 0.1f),
    }));
    const char* lidSeries[] = {k.left_lid_frames, k.right_lid_frames};
    Sprite* lids[] = {p.left_eyelid, p.right_eyelid};
    for (int i = 0; i < 2; ++i) {
        lids[i]->runAction(Sequence::create({
            DelayTime::create(0.5f),
            frames(p, lidSeries[i], {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.01f),
            DelayTime::create(0.5f),
            frames(p, lidSeries[i], {9, 8, 7, 6, 5, 4, 3, 2, 1}, 0.01f),
        }));
    }
    scheduleNormal(p, 4.f);
}

template <class P>
void HurtExpression(P& p) {
    const PuppetTraits<P>& k = traitsOf(p);
    logLine(k.logs.hurt);
    // Bounce up and back to the root layer's home at (0, 0), not by a relative move: a
    // hurt that cuts off an earlier one would otherwise leave the puppet lifted for good.
    p.root_layer->stopAllActions();
    // The two halves take 1 s each, so the puppet has just landed when scheduleNormal fires at 2
    // s. Using the root layer lifts body, head and face together.
    p.root_layer->runAction(Sequence::create({
        EaseBounceOut::create(MoveTo::create(1.f, {0, 3})),
        EaseBounceOut::create(MoveTo::create(1.f, {0, 0})),
    }));
    for (Layer* l : {p.head_layer, p.face_layer}) {
        l->stopAllActions();
        l->runAction(ScaleTo::create(0.1f, 1.f, 0.995f));
    }
    p.mouth->runAction(frames(p, k.mouth_frames, {5, 6}, 0.1f));
    moveEars(p, {0, -7}, {0, -7}, true);
    p.nose->runAction(MoveTo::create(0.1f, p.rest_nose + Vec2(0, -4)));
    lidFrames(p, {15}, 0.1f);
    // Set at once rather than by a move; the faceReset behind NormalExpression puts the eyeballs
    // back at rest.
    p.left_eyeball->setPosition(p.rest_left_eyeball + Vec2(0, -3));
    p.right_eyeball->setPosition(p.rest_right_eyeball + Vec2(0, -3));
    scheduleNormal(p, 2.f);
}

template <class P>
void SkewExpression(P& p) {
    const PuppetTraits<P>& k = traitsOf(p);
    logLine(k.logs.skew);
    const float a = k.skew_angle;
    for (Layer* l : {p.head_layer, p.face_layer}) {
        // Pivots a fifth of the way up the layer, so the head rocks about a point above its base.
        l->setAnchorPoint({0.5f, 0.2f});
        // A round is 4 x 0.2 = 0.8 s and five make 4 s, but Normal arrives at 2 s, stops the
        // layers and sets the rotation to 0.
        l->runAction(Repeat::create(Sequence::create({RotateTo::create(0.2f, a),
                                                      RotateTo::create(0.2f, 0.f),
                                                      RotateTo::create(0.2f, -a),
                                                      RotateTo::create(0.2f, 0.f)}),
                                    5));
    }
    lidFrames(p, closeAndOpen(), k.skew_lid_delay, 3);
    scheduleNormal(p, 2.f);
}

template <class P>
void RandomExpression(P& p) {
    // Only this pick is skipped while the flag is set; the repeating timer that calls here stays
    // scheduled.
    if constexpr (kBaby<P>) {
        if (Expression_stop_flag) return;
    }
    eng::log("random...");
    p.left_eyelid->stopAllActions();
    p.right_eyelid->stopAllActions();
    // Clears breathing and any unfinished expression, and puts the layers at rest, because nod and
    // other relative moves count from wherever the layer stands.
    const std::pair<Layer*, Vec2> layers[] = {{p.body_layer, p.rest_body_layer},
                                              {p.face_layer, p.rest_face_layer},
                                              {p.head_layer, p.rest_head_layer}};
    for (const auto& [l, rest] : layers) {
        l->stopAllActions();
        l->setPosition(rest);
    }
    static constexpr void (P::*kPick[12])() = {
        &P::HappyExpression,       &P::SadExpression,    &P::tiredExpression,
        &P::LeftEyeExpression,     &P::RightEyeExpression, &P::BlinkingEyeExpression,
        &P::NackExpression_L,      &P::NackExpression_R, &P::EyeBlink,
        &P::Ease_Happy,            &P::HurtExpression,   &P::SkewExpression,
    };
    // The remainder runs from 0 to 11 and must match the table's length.
    const uint32_t r = eng::randomU32() % 12;
    // Entry 10 is HurtExpression. On this device class the baby plays nothing for that pick,
    // though its lids and layers have already been stopped.
    if (kBaby<P> && isIphone5 == 1 && r == 10) return;
    (p.*kPick[r])();
}

// ---------------------------------------------------------------------------------
// Breathing, gaze and head tracking

template <class P>
void Character_Breathing(P& p) {
    // One breath is 2 s up to 3 points and scale 1.01, then 3 s back. Since it never ends by
    // itself, stopping old actions first keeps breaths from stacking when a timer calls again.
    // That also ends whatever an expression has running on these three layers.
    eng::log("Breathing....");
    for (Layer* l : {p.body_layer, p.face_layer, p.head_layer}) {
        l->stopAllActions();
        l->runAction(RepeatForever::create(Sequence::create({
            Spawn::create({MoveTo::create(2.f, {0, 3}), ScaleTo::create(2.f, 1.01f, 1.01f)}),
            Spawn::create({MoveTo::create(3.f, {0, 0}), ScaleTo::create(3.f, 1.f, 1.f)}),
        })));
    }
}

template <class P>
void fun_eyeRotateInit(P& p) {
    logLine(traitsOf(p).logs.eye_rotate_init);
    // Stops random expressions while the eyes follow the finger. The breathing timer, if set,
    // stays.
    p.unschedule(kRandomKey);
    const std::pair<Layer*, Vec2> layers[] = {{p.body_layer, p.rest_body_layer},
                                              {p.face_layer, p.rest_face_layer},
                                              {p.head_layer, p.rest_head_layer}};
    for (const auto& [l, rest] : layers) {
        l->stopAllActions();
        l->runAction(MoveTo::create(1.f, rest));
    }
    const float g = p.gaze_factor;
    // Each eyeball goes a fraction g of the way from its rest place to the touch. With g = 0.02, a
    // touch 200 points to the right shifts it 4 points. Working from rest keeps repeated calls
    // from adding up.
    p.left_eyeball->setPosition(p.rest_left_eyeball + (p.last_touch - p.rest_left_eyeball) * g);
    p.right_eyeball->setPosition(p.rest_right_eyeball + (p.last_touch - p.rest_right_eyeball) * g);
}

// Glides both eyeballs home in 0.2 s; stopping first keeps an unfinished glance from pulling
// against the move.
template <class P>
void fun_eyeRotateStop(P& p) {
    logLine(traitsOf(p).logs.eye_rotate_stop);
    p.left_eyeball->stopAllActions();
    p.left_eyeball->runAction(MoveTo::create(0.2f, p.rest_left_eyeball));
    p.right_eyeball->stopAllActions();
    p.right_eyeball->runAction(MoveTo::create(0.2f, p.rest_right_eyeball));
}

template <class P>
void fun_faceRotateStart(P& p, Vec2 pt) {
    logLine(traitsOf(p).logs.face_rotate_start);
    // Both timers would start actions on the face layer and so override the position set below.
    p.unschedule(kRandomKey);
    p.unschedule(kBreathingKey);
    constexpr float kParallax = 0.005f;
    p.face_layer->stopAllActions();
    // At 0.005 a point 200 to the right of rest moves the layer by 1 point, and each ear by a
    // similar small amount the other way.
    p.face_layer->setPosition(p.rest_face_layer + (pt - p.rest_face_layer) * kParallax);
    p.face->stopAllActions();
    p.face->setPosition(p.rest_face);
    // The ears move away from the point while the face layer moves toward it.
    p.right_ear->stopAllActions();
    p.right_ear->setPosition(p.rest_right_ear - (pt - p.rest_right_ear) * kParallax);
    p.left_ear->stopAllActions();
    p.left_ear->setPosition(p.rest_left_ear - (pt - p.rest_left_ear) * kParallax);
}

template <class P>
void fun_faceRotateStop(P& p) {
    logLine(traitsOf(p).logs.face_rotate_stop);
    // The face layer's 1 s move home is over before the first breathing call at 3 s, which would
    // stop it.
    p.face_layer->stopAllActions();
    p.face_layer->runAction(MoveTo::create(1.f, p.rest_face_layer));
    p.face->stopAllActions();
    p.face->runAction(MoveTo::create(1.f, p.rest_face));
    // Cancel first so the intervals count from this touch end, not from an older request.
    p.unschedule(kBreathingKey);
    p.schedule(kBreathingKey, 3.f, [&p] { p.Character_Breathing(); });
    p.unschedule(kRandomKey);
    p.schedule(kRandomKey, 8.f, [&p] { p.RandomExpression(); });
}

}  // namespace

// Returns the animation already made for the same four values, or makes and keeps one. The cache
// owns the result, so callers must not release it. The search is linear, and the number lists are
// compared last because that costs most.
Animation* FrameAnimations::get(const char* pattern, const std::vector<int>& numbers, float delay, int loops) {
    for (const Made& m : made_)
        if (m.pattern == pattern && m.delay == delay && m.loops == loops && m.numbers == numbers)
            return m.animation.get();
    Animation* a = Animation::create(frameFiles(pattern, numbers), delay, loops);
    made_.push_back({pattern, numbers, delay, loops, a});
    return a;
}

// Names a puppet's images from its traits alone, so they can be listed before a puppet exists.
template <class P>
std::vector<std::string> imagesOf(const PuppetTraits<P>& k) {
    std::vector<std::string> files = framesAhead(k);
    for (const PartRow<P>& part : k.parts) files.push_back(part.image);
    return files;
}

std::vector<std::string> babyImages() { return imagesOf(babyTraits()); }
std::vector<std::string> momImages() { return imagesOf(momTraits()); }

}  // namespace puppet_rig

// Both puppets' operations forward to the shared templates above.
template <class P>
P* PuppetOf<P>::create() {
    return initOrRelease(new (std::nothrow) P());
}
template <class P>
bool PuppetOf<P>::init() {
    // The base must be initialised first; if that fails, build is not run.
    return eng::Layer::init() && puppet_rig::build(self(*this));
}
template <class P>
void PuppetOf<P>::onTouchesBegan(const eng::TouchSet& t) {
    puppet_rig::storeTouch(self(*this), t);
}
template <class P>
void PuppetOf<P>::onTouchesMoved(const eng::TouchSet& t) {
    puppet_rig::storeTouch(self(*this), t);
}
template <class P>
void PuppetOf<P>::onTouchesEnded(const eng::TouchSet& t) {
    // Eyes and face go home even when the set is empty; only storing the touch is skipped then.
    fun_eyeRotateStop();
    fun_faceRotateStop();
    puppet_rig::storeTouch(self(*this), t);
}

// The puppet_rig:: prefix picks the template of the same name instead of calling the member again.
// Only operations without arguments fit this macro, so fun_faceRotateStart is written out below.
#define PUPPET_OPERATION(op) \
    template <class P>       \
    void PuppetOf<P>::op() { puppet_rig::op(self(*this)); }
PUPPET_OPERATION(NormalExpression)
PUPPET_OPERATION(HappyExpression)
PUPPET_OPERATION(SadExpression)
PUPPET_OPERATION(tiredExpression)
PUPPET_OPERATION(LeftEyeExpression)
PUPPET_OPERATION(RightEyeExpression)
PUPPET_OPERATION(BlinkingEyeExpression)
PUPPET_OPERATION(NackExpression_L)
PUPPET_OPERATION(NackExpression_R)
PUPPET_OPERATION(EyeBlink)
PUPPET_OPERATION(Ease_Happy)
PUPPET_OPERATION(HurtExpression)
PUPPET_OPERATION(SkewExpression)
PUPPET_OPERATION(RandomExpression)
PUPPET_OPERATION(Character_Breathing)
PUPPET_OPERATION(fun_eyeRotateInit)
PUPPET_OPERATION(fun_eyeRotateStop)
PUPPET_OPERATION(fun_faceRotateStop)
#undef PUPPET_OPERATION

template <class P>
void PuppetOf<P>::fun_faceRotateStart(eng::Vec2 p) {
    puppet_rig::fun_faceRotateStart(self(*this), p);
}

// The member templates are defined only in this source file, so the compiler must be told here to
// produce them for each puppet class. Another puppet class without such a line would fail to link.
template class PuppetOf<mom_character>;
template class PuppetOf<baby_character>;
