// The newborn puppet (Puppet.h): shown in care phases 3 and 4; it breathes once an
// expression or the scene starts it. Its own parts are the hands, diaper, legs and the
// extra sprite on its body.
#pragma once
#include "Puppet.h"

class baby_character : public Puppet {
public:
    static baby_character* create();
    bool init() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;

    // --- expressions ---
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
    void RandomExpression() override;  // does nothing while Expression_stop_flag is set

    // --- breathing, gaze and head tracking ---
    void Character_Breathing() override;
    void fun_eyeRotateInit() override;
    void fun_eyeRotateStop() override;
    void fun_faceRotateStart(eng::Vec2 p) override;
    void fun_faceRotateStop() override;

    eng::Sprite* left_hand_2 = nullptr;
    eng::Sprite* left_hand_1 = nullptr;
    eng::Sprite* right_hand_1 = nullptr;
    eng::Sprite* right_hand_2 = nullptr;
    eng::Sprite* diaper = nullptr;
    eng::Sprite* left_leg = nullptr;
    eng::Sprite* right_leg = nullptr;
    eng::Sprite* extra = nullptr;
};
