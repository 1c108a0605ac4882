// The newborn puppet: a face and a body assembled from separate sprites on three part
// layers (body, head, face) under one root layer, so expressions, breathing and gaze can
// move every part on its own. Shown in care phases 3 and 4.
//
// Fields are non-owning references into the puppet's own node tree; scenes use them
// directly (for example to hang props on face_layer or body_layer).
#pragma once
#include "engine/engine.h"

class baby_character : public eng::Layer {
public:
    static baby_character* create();
    bool init() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;

    // --- expressions ---
    void NormalExpression();
    void HappyExpression();
    void SadExpression();
    void tiredExpression();
    void LeftEyeExpression();
    void RightEyeExpression();
    void BlinkingEyeExpression();
    void NackExpression_L();
    void NackExpression_R();
    void EyeBlink();
    void Ease_Happy();
    void HurtExpression();
    void SkewExpression();
    void RandomExpression();  // does nothing while Expression_stop_flag is set

    // --- breathing, gaze and head tracking ---
    void Character_Breathing();
    void fun_eyeRotateInit();               // eyes follow last_touch
    void fun_eyeRotateStop();
    void fun_faceRotateStart(eng::Vec2 p);  // p in design points, used unconverted
    void fun_faceRotateStop();              // then breathing every 3 s, random every 8 s

    float gaze_factor = 0;

    eng::Sprite* face = nullptr;
    eng::Sprite* body = nullptr;
    eng::Sprite* left_hand_2 = nullptr;
    eng::Sprite* left_hand_1 = nullptr;
    eng::Sprite* right_hand_1 = nullptr;
    eng::Sprite* right_hand_2 = nullptr;
    eng::Sprite* diaper = nullptr;
    eng::Sprite* left_leg = nullptr;
    eng::Sprite* right_leg = nullptr;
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

    // Idle blinks made by NormalExpression (held here so they outlive a stopped eyelid).
    eng::RefPtr<eng::Animation> left_blink, right_blink;

    eng::Sprite* extra = nullptr;

    eng::Vec2 rest_body, rest_right_ear, rest_left_ear, rest_face, rest_left_eye_white,
        rest_right_eye_white, rest_left_eyeball, rest_right_eyeball, rest_left_eyelid,
        rest_right_eyelid, rest_nose, rest_mouth;
};
