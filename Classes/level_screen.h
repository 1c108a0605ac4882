// Phase selection: three phase buttons that unlock with "Completlevel", a back
// button, and a random button hopping every 1.5 s to draw the eye.
#pragma once
#include "engine/engine.h"

class level_screen : public eng::Layer {
public:
    static eng::Scene* scene();
    static level_screen* create();
    bool init() override;

    void random();  // the attention hop, every 1.5 s

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // Opacity of a phase button is its lock state.
    static constexpr int kOpen = 255;
    static constexpr int kLocked = 150;

    // Non-owning: the layer's children own the nodes.
    eng::Vec2 touch_point;
    eng::Sprite* phase1 = nullptr;
    eng::Sprite* phase2 = nullptr;
    eng::Sprite* phase3 = nullptr;  // opens care phase 4
    eng::Sprite* back_btn = nullptr;
    eng::ParticleSystem* select_particle = nullptr;

protected:
    level_screen() = default;

private:
    bool takeTouch(const eng::TouchSet& touches);
    void burst(float x, float y);
};
