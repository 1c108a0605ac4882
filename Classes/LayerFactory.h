// How every screen and puppet is made, and how its touch handlers read a touch.
#pragma once
#include <new>
#include <optional>

#include "engine/engine.h"

// Finishes a fresh instance (made with new (std::nothrow) by the class's own create()):
// initialised and handed to the release pool; none when its initialisation fails.
template <class T>
T* initOrRelease(T* layer) {
    if (!layer) return nullptr;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A new scene whose only child is a fresh T.
template <class T>
eng::Scene* sceneWith() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

// The first touch of the set, from the view into the node's own space; nothing when the
// set is empty or the node cannot be touched (a zero scale on the way).
std::optional<eng::Vec2> firstTouchIn(const eng::Node& node, const eng::TouchSet& touches);

// The line every touch handler logs for its touch point (design points), as
// "posx->%3.0f,posy->%3.0f" gives it; formatted without printf, since it runs on every
// touch move.
void logTouchPoint(eng::Vec2 point);
