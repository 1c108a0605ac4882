/*
 * Builds a scene holding one layer that only names itself and logs a line.
 */
#include "ComingSoon.h"

#include <new>

eng::Scene* ComingSoon::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    // If the layer cannot be made, the caller still gets a valid but empty scene.
    if (ComingSoon* layer = ComingSoon::create()) scene->addChild(layer);
    return scene;
}

ComingSoon* ComingSoon::create() {
    auto* layer = new (std::nothrow) ComingSoon();
    if (!layer) return nullptr;
    if (!layer->init()) {
        // Not yet autoreleased, so the creation reference is dropped here.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ComingSoon::init() {
    if (!eng::Layer::init()) return false;
    setName("ComingSoon");
    eng::log("ComingSoon: the title screen comes here once it is built");
    return true;
}
