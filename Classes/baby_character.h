// The newborn puppet (Puppet.h): shown in care phases 3 and 4; it breathes once an
// expression or the scene starts it, and its random expressions pause while
// Expression_stop_flag is set. Its own parts are the hands, diaper, legs and the extra
// sprite on its body.
#pragma once
#include "Puppet.h"

class baby_character : public PuppetOf<baby_character> {
public:
    eng::Sprite* left_hand_2 = nullptr;
    eng::Sprite* left_hand_1 = nullptr;
    eng::Sprite* right_hand_1 = nullptr;
    eng::Sprite* right_hand_2 = nullptr;
    eng::Sprite* diaper = nullptr;
    eng::Sprite* left_leg = nullptr;
    eng::Sprite* right_leg = nullptr;
    eng::Sprite* extra = nullptr;
};
