/*
 * Builds layers and scenes as window-sized nodes with a centred anchor, handed out autoreleased. A
 * layer marks itself as a touch receiver; a scene counts itself and tells the texture cache when
 * it begins and ends.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/texture.h"
#include "node_access.h"

namespace eng {

Layer::Layer() { NodeAccess::makeLayer(this); }

Layer* Layer::create() {
    Layer* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The window size is read at this moment, so the director must know it before the layer is
    // made.
    setContentSize(Director::get().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

namespace {
int g_scenesMade = 0;
int g_scenesReleased = 0;
}  // namespace

// What the cache hands out from here on is held by this scene, until it goes.
Scene::Scene() {
    ++g_scenesMade;
    TextureCache::get().setNewestScene(this);
}
Scene::~Scene() {
    ++g_scenesReleased;
    TextureCache::get().sceneReleased(this);
}
int Scene::madeCount() { return g_scenesMade; }
int Scene::releasedCount() { return g_scenesReleased; }

Scene* Scene::create() {
    Scene* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::get().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

}  // namespace eng
