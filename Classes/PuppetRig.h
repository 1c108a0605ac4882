// What the mother and baby puppets share: the rig builder, the expression library,
// breathing, gaze and head tracking. The two puppets differ only in their part tables
// and a few constants (PuppetTraits), which each puppet's own source file supplies; the
// operations themselves are written once in PuppetRig.cpp for both classes.
#pragma once
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/geometry.h"

namespace eng {
class Sprite;
}
class mom_character;
class baby_character;

namespace puppet_rig {

enum class PartLayer { Body, Head, Face };

// One row of a puppet's part table, in creation order.
template <class P>
struct PartRow {
    const char* field;  // also the node's name
    const char* image;
    PartLayer parent;
    eng::Vec2 pos;  // design points
    int z;
    eng::Sprite* P::*sprite;
    eng::Vec2 P::*rest;  // null when the part keeps no rest position
};

// Log lines that differ between the puppets (null: the puppet writes none).
struct PuppetLogs {
    const char* normal;
    const char* sad_first;  // extra line before "sad..."
    const char* nack_right;
    const char* eye_blink;
    const char* ease_happy;
    const char* hurt;
    const char* skew;
    const char* eye_rotate_init;
    const char* eye_rotate_stop;
    const char* face_rotate_start;
    const char* face_rotate_stop;
};

template <class P>
struct PuppetTraits {
    // Image series, printf patterns with one %d.
    const char* mouth_frames;
    const char* left_lid_frames;
    const char* right_lid_frames;
    // Parts take the uniform design scale 1 (baby) or the design stretch (1, 1) (mother).
    bool uniform_scale;
    PuppetLogs logs;
    float blinking_face_y;  // face squash of BlinkingEyeExpression
    // Ease_Happy: the head hop, its tilt and each eyeball's glance.
    eng::Vec2 ease_jump;
    int ease_jumps;
    float ease_tilt;
    eng::Vec2 ease_left_glance, ease_right_glance;
    // SkewExpression: head sway angle and the eyelids' seconds per frame.
    float skew_angle;
    float skew_lid_delay;
    std::vector<PartRow<P>> parts;
};

// A puppet's frame animations, each made once: an expression that plays the same frames
// again reuses its animation rather than building the file names and looking the images
// up anew. An animation never changes once made, so any number of eyelids can play it.
class FrameAnimations {
public:
    // The frames of `pattern` (printf, one %d) numbered `numbers`, `delay` seconds each.
    eng::Animation* get(const char* pattern, const std::vector<int>& numbers, float delay, int loops = 1);

private:
    struct Made {
        const char* pattern;
        std::vector<int> numbers;
        float delay;
        int loops;
        eng::RefPtr<eng::Animation> animation;
    };
    std::vector<Made> made_;
};

// Supplied by mom_character.cpp and baby_character.cpp.
const PuppetTraits<mom_character>& traitsOf(const mom_character&);
const PuppetTraits<baby_character>& traitsOf(const baby_character&);
const PuppetTraits<baby_character>& babyTraits();  // before any baby is made
const PuppetTraits<mom_character>& momTraits();
// The images a puppet asks for as it is built (its parts, the expression frames it decodes
// ahead), for another scene to decode or hold for it.
std::vector<std::string> babyImages();
std::vector<std::string> momImages();

}  // namespace puppet_rig

namespace puppet_rig {

// The thirteen expressions by name, for tools that pick one by its name (the host's
// puppet viewer, tests).
template <class P>
struct NamedExpression {
    const char* name;
    void (P::*run)();
};

template <class P>
const std::vector<NamedExpression<P>>& expressionList() {
    static const std::vector<NamedExpression<P>> list = {
        {"NormalExpression", &P::NormalExpression},
        {"HappyExpression", &P::HappyExpression},
        {"SadExpression", &P::SadExpression},
        {"tiredExpression", &P::tiredExpression},
        {"LeftEyeExpression", &P::LeftEyeExpression},
        {"RightEyeExpression", &P::RightEyeExpression},
        {"BlinkingEyeExpression", &P::BlinkingEyeExpression},
        {"NackExpression_L", &P::NackExpression_L},
        {"NackExpression_R", &P::NackExpression_R},
        {"EyeBlink", &P::EyeBlink},
        {"Ease_Happy", &P::Ease_Happy},
        {"HurtExpression", &P::HurtExpression},
        {"SkewExpression", &P::SkewExpression},
    };
    return list;
}

}  // namespace puppet_rig
