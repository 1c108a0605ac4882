// The splash: the studio image for 1.5 s, then the title music and the title screen.
#pragma once
#include "engine/engine.h"

class SplashScreen : public eng::Layer {
public:
    static eng::Scene* scene();
    static SplashScreen* create();
    bool init() override;

    // Once, 1.5 s after creation: title music, then the title screen at once.
    void RunMyScene();

    eng::Sprite* splash_sprite = nullptr;  // non-owning: the layer owns it
};
