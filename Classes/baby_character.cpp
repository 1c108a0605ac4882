// What makes the baby the baby: its parts and constants. The operations it shares with
// the mother are in PuppetRig.cpp.
#include "baby_character.h"

#include "PuppetRig.h"

namespace puppet_rig {

// The argument only selects the overload by its type and is never read, so code templated on the
// puppet class can reach the right table through any instance.
const PuppetTraits<baby_character>& traitsOf(const baby_character&) { return babyTraits(); }

// Works without a baby, so image names and constants can be read before one exists. Each part row
// carries pointers to members, which name the baby fields for the sprite and its rest position; a
// null rest, as for the hands and legs, means no position is kept.
const PuppetTraits<baby_character>& babyTraits() {
    using B = baby_character;
    using L = PartLayer;
    // Built once, on the first call; the lambda allows field-by-field filling while the finished
    // table stays const.
    static const PuppetTraits<B> traits = [] {
        // The plain numbers and pointers start out indeterminate here, so a field added to
        // PuppetTraits must also be set below.
        PuppetTraits<B> s;
        // The number fills %d: 17 gives blips_17.png, the image the mouth part starts with.
        s.mouth_frames = "blips_%d.png";
        s.left_lid_frames = "beye_ani_L_%d.png";
        s.right_lid_frames = "beye_ani_R_%d.png";
        s.uniform_scale = true;
        // Filled by position in the order PuppetLogs declares, so the nulls matter: the second
        // leaves out sad_first, the last four the eye and face rotation lines.
        s.logs = {"normal.....", nullptr, "nack expression right......", "eye blink.....",
                  "ease happy......", "hurt expression....", "skew expression ...",
                  nullptr, nullptr, nullptr, nullptr};
        s.blinking_face_y = 1.f;
        // Design y grows upward (hair at 865, body at 391), so a negative y points down.
        s.ease_jump = {0, -15};
        s.ease_jumps = 3;
        s.ease_tilt = 1.f;
        // Both eyeballs get the same offset, which keeps the glance parallel.
        s.ease_left_glance = {5, 0};
        s.ease_right_glance = {5, 0};
        s.skew_angle = 2.f;
        // Seconds per frame, so five frames would last 0.35 s.
        s.skew_lid_delay = 0.07f;
        // Creation order is drawing order among equal z: right_hand_2 goes over right_hand_1.
        s.parts = {
            {"face", "bface.png", L::Head, {383, 663}, 4, &B::face, &B::rest_face},
            {"body", "bbody.png", L::Body, {382, 391}, 3, &B::body, &B::rest_body},
            {"left_hand_2", "blhand_2.png", L::Body, {278, 448}, 2, &B::left_hand_2, nullptr},
            {"left_hand_1", "blhand_1.png", L::Body, {274, 449}, 3, &B::left_hand_1, nullptr},
            {"right_hand_2", "brhand_2.png", L::Body, {507, 449}, 3, &B::right_hand_2, nullptr},
            {"right_hand_1", "brhand_1.png", L::Body, {505, 448}, 2, &B::right_hand_1, nullptr},
            {"diaper", "bdyper.png", L::Body, {382, 304}, 3, &B::diaper, nullptr},
            {"left_leg", "bleg_L.png", L::Body, {264, 289}, 3, &B::left_leg, nullptr},
            {"right_leg", "bleg_R.png", L::Body, {505, 289}, 3, &B::right_leg, nullptr},
            {"left_ear", "bear_L.png", L::Head, {180, 647}, 3, &B::left_ear, &B::rest_left_ear},
            {"right_ear", "bear_R.png", L::Head, {597, 647}, 3, &B::right_ear, &B::rest_right_ear},
            {"left_eye_white", "bwhite_part_L.png", L::Face, {285, 677}, 0, &B::left_eye_white,
             &B::rest_left_eye_white},
            {"right_eye_white", "bwhite_part_R.png", L::Face, {481, 677}, 0, &B::right_eye_white,
             &B::rest_right_eye_white},
            {"left_eyeball", "beyeball_L.png", L::Face, {285, 673}, 0, &B::left_eyeball,
             &B::rest_left_eyeball},
            {"right_eyeball", "beyeball_R.png", L::Face, {481, 673}, 0, &B::right_eyeball,
             &B::rest_right_eyeball},
            {"nose", "bnose.png", L::Face, {385, 618}, 0, &B::nose, &B::rest_nose},
            {"mouth", "blips_17.png", L::Face, {385, 547}, 0, &B::mouth, &B::rest_mouth},
            {"left_eyelid", "beye_ani_L_1.png", L::Face, {290, 674}, 1, &B::left_eyelid,
             &B::rest_left_eyelid},
            {"right_eyelid", "beye_ani_R_1.png", L::Face, {481, 674}, 1, &B::right_eyelid,
             &B::rest_right_eyelid},
            {"left_brow", "beyebrow_L_5.png", L::Face, {274, 770}, 0, &B::left_brow, nullptr},
            {"right_brow", "beyebrow_R_5.png", L::Face, {487, 770}, 0, &B::right_brow, nullptr},
            {"hair", "bhair.png", L::Face, {383, 865}, 0, &B::hair, nullptr},
            {"extra", "EXTRA.png", L::Body, {387, 376}, 10, &B::extra, nullptr},
        };
        return s;
    }();
    // The reference stays valid until static objects are destroyed at exit.
    return traits;
}

}  // namespace puppet_rig
