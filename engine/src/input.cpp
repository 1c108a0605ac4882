/*
 * Turns a touch or back-key event into calls on the menus and layers under a scene. A beginning
 * touch is offered to the menus first, and the item that takes it is stored in tracks_ under the
 * touch id, so later phases of that id go straight to it. Touches without a track are gathered and
 * handed to the layers as one set. Receivers are collected as strong references before handlers
 * run, and layers are checked again just before their call, because a handler can change the tree.
 */
#include "input.h"

#include <type_traits>
#include <vector>

#include "engine/director.h"
#include "node_access.h"

namespace eng::detail {

namespace {

// The layers (or menus) under n in tree order: parents before children, siblings in
// drawing order.
template <class T, class Pred>
void collect(Node* n, Pred pred, std::vector<RefPtr<T>>* out) {
    static_assert(std::is_same_v<T, Layer> || std::is_same_v<T, Menu>);
    // The count covers the whole subtree, so a branch of plain sprites is skipped here without
    // being walked.
    if (NodeAccess::reachesNoReceiver(n)) return;
    if (std::is_same_v<T, Layer> ? NodeAccess::isLayer(n) : NodeAccess::isMenu(n)) {
        T* t = static_cast<T*>(n);
        // The predicate judges this node alone and the walk goes on below it, so a layer with
        // touch switched off doesn't hide an enabled one among its children.
        if (pred(t)) out->push_back(RefPtr<T>(t));
    }
    const std::vector<Node*>& kids = NodeAccess::children(n);
    for (size_t i = 0; i < kids.size(); ++i) collect<T>(kids[i], pred, out);
}

// The item under a design point, topmost first; null when none (or the menu can't be hit).
MenuItem* itemAt(Menu* menu, Vec2 gl) {
    std::optional<Vec2> p = menu->convertToNodeSpace(gl);
    if (!p) return nullptr;
    const std::vector<Node*>& kids = NodeAccess::children(menu);
    // The topmost child is last, so the walk runs backwards; testing before the decrement keeps
    // the unsigned index from wrapping, also for an empty menu.
    for (size_t i = kids.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(kids[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(*p)) return item;
    }
    return nullptr;
}

// Hit test for an item already tracked. An item moved to another parent fails it, since its box
// would then be in a different space from p.
bool inside(Menu* menu, MenuItem* item, Vec2 gl) {
    std::optional<Vec2> p = menu->convertToNodeSpace(gl);
    return p && item->getParent() == menu && item->getBoundingBox().containsPoint(*p);
}

void deliver(Layer* l, TouchPhase phase, const TouchSet& set) {
    switch (phase) {
        case TouchPhase::Began: l->onTouchesBegan(set); break;
        case TouchPhase::Moved: l->onTouchesMoved(set); break;
        case TouchPhase::Ended: l->onTouchesEnded(set); break;
        case TouchPhase::Cancelled: l->onTouchesCancelled(set); break;
    }
}

}  // namespace

bool InputDispatcher::offerToMenus(Scene* scene, const Touch& t) {
    std::vector<RefPtr<Menu>> menus;
    collect<Menu>(scene, [](Menu* m) { return m->isEnabled() && m->isVisibleInTree(); }, &menus);
    Vec2 gl = Director::get().convertToGL(t.view);
    for (size_t i = menus.size(); i-- > 0;) {  // topmost in drawing order first
        Menu* m = menus[i].get();
        if (MenuItem* item = itemAt(m, gl)) {
            tracks_[t.id] = Track{menus[i], RefPtr<MenuItem>(item)};
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

void InputDispatcher::toMenu(Scene* scene, TouchPhase phase, const Touch& t, Track track) {
    Menu* m = track.menu.get();
    MenuItem* item = track.item.get();
    // A menu removed mid-gesture keeps the touch (nobody else saw it begin) but does nothing.
    bool live = NodeAccess::isUnder(m, scene) && item->getParent() == m;
    Vec2 gl = Director::get().convertToGL(t.view);
    switch (phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
            if (live) item->setSelected(inside(m, item, gl));
            break;
        case TouchPhase::Ended:
            if (!live) break;
            // Deselecting comes before activate(), whose callback may take the item or its scene
            // away.
            item->setSelected(false);
            // The states are read again at release, so a menu or item disabled or hidden during
            // the gesture doesn't fire.
            if (m->isEnabled() && m->isVisibleInTree() && item->isEnabled() && item->isVisible() &&
                inside(m, item, gl))
                item->activate();
            break;
        case TouchPhase::Cancelled:
            if (live) item->setSelected(false);
            break;
    }
}

void InputDispatcher::touches(Scene* scene, TouchPhase phase, const TouchSet& set) {
    if (!scene) return;
    RefPtr<Scene> keep(scene);
    TouchSet rest;
    for (const Touch& t : set) {
        auto it = tracks_.find(t.id);
        if (phase == TouchPhase::Began) {
            if (it != tracks_.end()) tracks_.erase(it);  // a new gesture on a reused id
            if (offerToMenus(scene, t)) continue;
            rest.push_back(t);
            continue;
        }
        if (it == tracks_.end()) {
            rest.push_back(t);
            continue;
        }
        // A copy, because the entry is erased before toMenu runs and a callback may reach reset().
        // Its references keep the menu and item alive until the call returns.
        Track track = it->second;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) tracks_.erase(it);
        toMenu(scene, phase, t, track);
    }
    if (rest.empty()) return;
    std::vector<RefPtr<Layer>> layers;
    collect<Layer>(scene, [](Layer* l) { return l->isTouchEnabled(); }, &layers);
    for (auto& l : layers) {
        if (!NodeAccess::isUnder(l.get(), scene) || !l->isTouchEnabled()) continue;
        deliver(l.get(), phase, rest);
    }
}

void InputDispatcher::backKey(Scene* scene) {
    if (!scene) return;
    RefPtr<Scene> keep(scene);
    std::vector<RefPtr<Layer>> layers;
    collect<Layer>(scene, [](Layer* l) { return l->isBackKeyEnabled(); }, &layers);
    for (auto& l : layers) {
        // An earlier handler may have removed this layer or switched its back key off. No handler
        // can stop the event: the remaining layers still get it.
        if (!NodeAccess::isUnder(l.get(), scene) || !l->isBackKeyEnabled()) continue;
        l->onBackKey();
    }
}

}  // namespace eng::detail
