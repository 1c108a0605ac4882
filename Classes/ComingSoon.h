// Stands in for the title screen until it is built: the splash hands over to it.
#pragma once
#include "engine/engine.h"

class ComingSoon : public eng::Layer {
public:
    static eng::Scene* scene();
    static ComingSoon* create();
    bool init() override;
};
