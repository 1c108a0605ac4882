// Touch and back-key dispatch over a scene's tree.
//
// A touch that begins inside a visible, enabled item of a visible, enabled menu belongs
// to that menu for its whole gesture (the topmost such menu in drawing order wins).
// Every other touch goes to each touch-enabled layer in tree order: parents before
// children, siblings in drawing order. The set of receivers is taken when the event
// starts: layers added by a handler receive from the next event, removed ones at once
// no longer.
#pragma once
#include <map>

#include "engine/layer.h"
#include "engine/menu.h"

namespace eng::detail {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class InputDispatcher {
public:
    void touches(Scene* scene, TouchPhase phase, const TouchSet& set);
    void backKey(Scene* scene);
    void reset() { tracks_.clear(); }

private:
    struct Track {
        RefPtr<Menu> menu;
        RefPtr<MenuItem> item;
    };
    bool offerToMenus(Scene* scene, const Touch& t);
    void toMenu(Scene* scene, TouchPhase phase, const Touch& t, Track track);
    std::map<int, Track> tracks_;  // touch id -> the menu that took it
};

}  // namespace eng::detail
