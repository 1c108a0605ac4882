// The mother puppet (Puppet.h): shown on the title screen and in care phases 1 and 2;
// she starts breathing as soon as she is built, and stays happy after HappyExpression
// until another expression runs. Her own part is the back hair behind her body.
#pragma once
#include "Puppet.h"

class mom_character : public PuppetOf<mom_character> {
public:
    eng::Sprite* back_hair = nullptr;
};
