// The title screen: the mother in her room, the ringing phone, the spinning title
// with its voice clip, the music toggle and the play bag that opens phase selection.
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

class mom_character;

class main_screen : public eng::Layer {
public:
    static eng::Scene* scene();
    static main_screen* create();
    // The sounds it plays: the title's voice as it is made, the buttons' click
    // (navigation::mainScreenSounds, for the screen before it to decode ahead).
    static std::vector<std::string> sounds();
    bool init() override;

    // Room background and chair; also puts I5_Height to 0 on every display class.
    void main_background();

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // Scheduled callbacks.
    void ring();              // every 3.0 s
    void baby_anim();         // every 1.0 s
    void set_touch_on();      // once, 2.0 s after creation
    void iphone5touch();      // once, 2.0 s after creation on tall phones
    void titleflagchanged();  // once, 1.5 s after an accepted title tap

    // Non-owning: the layer's children own the nodes.
    eng::Vec2 touch_point;
    mom_character* mom = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* Sound_btn = nullptr;
    eng::Sprite* play_bag = nullptr;
    eng::Sprite* handset = nullptr;
    eng::Sprite* phone_base = nullptr;
    eng::Sprite* bay_item = nullptr;
    eng::Sprite* baby_icon = nullptr;
    bool titlevocalflag = false;  // a title tap is locked out while true

protected:
    main_screen() = default;

private:
    // Stores the first touch in layer space; false when the layer cannot be touched.
    bool takeTouch(const eng::TouchSet& touches);
};
