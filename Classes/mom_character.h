// The mother puppet (Puppet.h): shown on the title screen and in care phases 1 and 2;
// she starts breathing as soon as she is built. Her own part is the back hair behind her
// body.
#pragma once
#include "Puppet.h"

class mom_character : public Puppet {
public:
    static mom_character* create();
    bool init() override;

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;

    // --- expressions ---
    void NormalExpression() override;
    void HappyExpression() override;  // stays happy until another expression runs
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

    // --- breathing, gaze and head tracking ---
    void Character_Breathing() override;
    void fun_eyeRotateInit() override;
    void fun_eyeRotateStop() override;
    void fun_faceRotateStart(eng::Vec2 p) override;
    void fun_faceRotateStop() override;

    eng::Sprite* back_hair = nullptr;
};
