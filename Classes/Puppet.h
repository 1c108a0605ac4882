// What the mother and the baby puppets share: a face and a body assembled from separate
// sprites on three part layers (body, head, face) under one root layer, the expression
// library, breathing, and gaze and head tracking. mom_character and baby_character add
// their own parts; PuppetRig.cpp holds the operations, written once for both.
//
// Scenes hold a puppet through this class, so a tool's reaction is one member-function
// type (void (Puppet::*)()) whichever puppet the phase shows. Fields are non-owning
// references into the puppet's own node tree; scenes may hang props on face_layer or
// body_layer, which then move with the puppet's breathing and head.
#pragma once
#include <memory>

#include "engine/engine.h"

namespace puppet_rig {
class FrameAnimations;
}

class Puppet : public eng::Layer {
public:
    Puppet();
    ~Puppet() override;

    // --- expressions ---
    virtual void NormalExpression() = 0;
    virtual void HappyExpression() = 0;
    virtual void SadExpression() = 0;
    virtual void tiredExpression() = 0;
    virtual void LeftEyeExpression() = 0;
    virtual void RightEyeExpression() = 0;
    virtual void BlinkingEyeExpression() = 0;
    virtual void NackExpression_L() = 0;
    virtual void NackExpression_R() = 0;
    virtual void EyeBlink() = 0;
    virtual void Ease_Happy() = 0;
    virtual void HurtExpression() = 0;
    virtual void SkewExpression() = 0;
    virtual void RandomExpression() = 0;

    // --- breathing, gaze and head tracking ---
    virtual void Character_Breathing() = 0;
    virtual void fun_eyeRotateInit() = 0;               // eyes follow last_touch
    virtual void fun_eyeRotateStop() = 0;
    virtual void fun_faceRotateStart(eng::Vec2 p) = 0;  // p in design points, used unconverted
    virtual void fun_faceRotateStop() = 0;              // then breathing every 3 s, random every 8 s

    // The expression's own name (its timer key when a scene schedules it); null for an
    // operation that is not an expression.
    static const char* nameOf(void (Puppet::*expression)());

    float gaze_factor = 0;

    eng::Sprite* face = nullptr;
    eng::Sprite* body = nullptr;
    eng::Sprite* left_ear = nullptr;
    eng::Sprite* right_ear = nullptr;
    eng::Sprite* left_eye_white = nullptr;
    eng::Sprite* right_eye_white = nullptr;
    eng::Sprite* left_eyeball = nullptr;
    eng::Sprite* right_eyeball = nullptr;
    eng::Sprite* nose = nullptr;
    eng::Sprite* mouth = nullptr;
    eng::Sprite* left_eyelid = nullptr;
    eng::Sprite* right_eyelid = nullptr;
    eng::Sprite* left_brow = nullptr;
    eng::Sprite* right_brow = nullptr;
    eng::Sprite* hair = nullptr;

    eng::Layer* root_layer = nullptr;
    eng::Layer* body_layer = nullptr;
    eng::Layer* head_layer = nullptr;
    eng::Layer* face_layer = nullptr;

    eng::Vec2 rest_body_layer, rest_head_layer, rest_face_layer;

    eng::Vec2 last_touch;  // where the puppet's own touch handler saw the finger last

    // The lid and mouth frames the expressions show, decoded with the puppet.
    eng::TextureRefs decoded_ahead;

    // Idle blinks made by NormalExpression (held here so they outlive a stopped eyelid).
    eng::RefPtr<eng::Animation> left_blink, right_blink;

    // The frame animations the expressions play, each made once (PuppetRig.cpp).
    std::unique_ptr<puppet_rig::FrameAnimations> frame_animations;

    eng::Vec2 rest_body, rest_right_ear, rest_left_ear, rest_face, rest_left_eye_white,
        rest_right_eye_white, rest_left_eyeball, rest_right_eyeball, rest_left_eyelid,
        rest_right_eyelid, rest_nose, rest_mouth;
};

// The operations written once for both puppets (PuppetRig.cpp), over the puppet's own
// class P, which adds its parts and its constants (puppet_rig::traitsOf).
template <class P>
class PuppetOf : public Puppet {
public:
    static P* create();
    bool init() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;

    void NormalExpression() override;
    void HappyExpression() override;
    void SadExpression() override;
    void tiredExpression() override;
    void LeftEyeExpression() override;
    void RightEyeExpression() override;
    void BlinkingEyeExpression() override;
    void NackExpression_L() override;
    void NackExpression_R() override;
    void EyeBlink() override;
    void Ease_Happy() override;
    void HurtExpression() override;
    void SkewExpression() override;
    void RandomExpression() override;

    void Character_Breathing() override;
    void fun_eyeRotateInit() override;
    void fun_eyeRotateStop() override;
    void fun_faceRotateStart(eng::Vec2 p) override;
    void fun_faceRotateStop() override;
};

