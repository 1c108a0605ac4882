/*
 * Gives each puppet its own animation store and maps an expression's member pointer to its name.
 */
#include "Puppet.h"

#include "PuppetRig.h"

Puppet::Puppet() : frame_animations(std::make_unique<puppet_rig::FrameAnimations>()) {}
// Defaulted here because unique_ptr needs FrameAnimations complete to delete it.
Puppet::~Puppet() = default;

const char* Puppet::nameOf(void (Puppet::*expression)()) {
    for (const auto& e : puppet_rig::expressionList<Puppet>())
        if (e.run == expression) return e.name;
    if (expression == &Puppet::RandomExpression) return "RandomExpression";
    if (expression == &Puppet::Character_Breathing) return "Character_Breathing";
    return nullptr;
}
