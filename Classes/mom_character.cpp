// What makes the mother the mother: her parts and constants. The operations she shares
// with the baby are in PuppetRig.cpp.
#include "mom_character.h"

#include "PuppetRig.h"

namespace puppet_rig {

// The argument is never read; its type alone picks this overload, so code written for any puppet
// can reach the mother's table from the object it holds.
const PuppetTraits<mom_character>& traitsOf(const mom_character&) { return momTraits(); }

const PuppetTraits<mom_character>& momTraits() {
    using M = mom_character;
    using L = PartLayer;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Later calls return the same table without running the lambda again.
    static const PuppetTraits<M> traits = [] {
        PuppetTraits<M> s;
        // The frame number replaces %d in these three patterns. The starting pictures in the parts
        // table follow them too: the mouth begins at frame 15 and both eyelids at frame 1, so
        // renaming a set means changing both places.
        s.mouth_frames = "mlips_%d.png";
        s.left_lid_frames = "meye_ani_L_%d.png";
        s.right_lid_frames = "meye_ani_R_%d.png";
        s.uniform_scale = false;
        // These texts are matched by place, not by name: inserting or moving one shifts the
        // messages of those after it.
        s.logs = {"normal expressions...", "sad", "NackExpression_R...", "EyeBlink...",
                  "Ease_Happy...", "HurtExpression...", "SkewExpression...",
                  "fun_eyeRotateInit....", "fun_eyeRotateStop...", "fun_faceRotateStart...",
                  "fun_faceRotateStop..."};
        s.blinking_face_y = 0.99f;
        s.ease_jump = {0, -10};
        s.ease_jumps = 1;
        s.ease_tilt = 0.5f;
        s.ease_left_glance = {3, 0.5f};
        s.ease_right_glance = {5, 0.5f};
        s.skew_angle = 0.5f;
        s.skew_lid_delay = 0.7f;  // her eyelids roll slowly through the sway
        // Ears sit behind the face (3 under 40), the back hair behind the body (-10 under 100).
        s.parts = {
            {"face", "mface.png", L::Head, {363, 780}, 40, &M::face, &M::rest_face},
            {"body", "Boady.png", L::Body, {375, 400}, 100, &M::body, &M::rest_body},
            {"left_ear", "mear_L.png", L::Head, {213, 746}, 3, &M::left_ear, &M::rest_left_ear},
            {"right_ear", "mear_R.png", L::Head, {510, 746}, 3, &M::right_ear, &M::rest_right_ear},
            {"left_eye_white", "mwhite_part_L.png", L::Face, {300, 793}, 0, &M::left_eye_white,
             &M::rest_left_eye_white},
            {"right_eye_white", "mwhite_part_R.png", L::Face, {439, 793}, 0, &M::right_eye_white,
             &M::rest_right_eye_white},
            {"left_eyeball", "meyeball_L.png", L::Face, {300, 791}, 0, &M::left_eyeball,
             &M::rest_left_eyeball},
            {"right_eyeball", "meyeball_R.png", L::Face, {440, 791}, 0, &M::right_eyeball,
             &M::rest_right_eyeball},
            {"nose", "mnose.png", L::Face, {366, 728}, 0, &M::nose, &M::rest_nose},
            {"mouth", "mlips_15.png", L::Face, {366, 679}, 0, &M::mouth, &M::rest_mouth},
            {"left_eyelid", "meye_ani_L_1.png", L::Face, {310, 799}, 0, &M::left_eyelid,
             &M::rest_left_eyelid},
            {"right_eyelid", "meye_ani_R_1.png", L::Face, {432, 799}, 0, &M::right_eyelid,
             &M::rest_right_eyelid},
            {"left_brow", "meyebrow_L_5.png", L::Face, {300, 858}, 0, &M::left_brow, nullptr},
            {"right_brow", "meyebrow_R_5.png", L::Face, {451, 852}, 0, &M::right_brow, nullptr},
            {"hair", "mhair.png", L::Face, {359, 777}, 5, &M::hair, nullptr},
            {"back_hair", "hair-back-side-part_m1.png", L::Body, {386, 745}, -10, &M::back_hair,
             nullptr},
        };
        // The rows hold pointers to members, not to an object, so one table serves any number of
        // mothers. The brows, hair and back hair end in nullptr because they have no rest field,
        // so that pointer must be tested before it is used.
        return s;
    }();
    return traits;
}

}  // namespace puppet_rig
