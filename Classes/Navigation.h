// How screens reach each other: each call builds a new scene holding a fresh screen of
// that class (the class's own scene()). Screens go through these instead of including
// one another, so a screen's header is read only by its own source and by this file.
#pragma once
#include <string>
#include <vector>

#include "engine/texture.h"

namespace eng {
class Scene;
}

namespace navigation {

eng::Scene* splashScreen();
eng::Scene* mainScreen();
std::vector<std::string> mainScreenSounds();  // the title plays the first as it is made
eng::Scene* levelScreen();
eng::Scene* level1();
eng::Scene* level2();
eng::Scene* level3();  // the delivery, reached from phase 2's hand-over

// What a screen asks for as it is made: decoded and read by the screen before it, where the
// new one comes with no fade to cover its decoding (phase 2's countdown before phase 3).
struct Ahead {
    std::vector<std::string> images, emitters, sounds;
};
// Phase 1's images and its emitters' images, taken from the cache while it is still up, for
// a magnifier over it to keep while shown: its way back builds phase 1 anew.
eng::TextureRefs holdLevel1();
Ahead level3Ahead();
Ahead zoomView1Ahead();
Ahead zoomView2Ahead();
eng::Scene* level4();
eng::Scene* zoomView1();  // the blood-sample magnifier
eng::Scene* zoomView2();  // the sonography magnifier

// Care phase n (1 to 4); none for any other n.
eng::Scene* carePhase(int n);
// What care phase 1 or 4 builds as every phase does (background, progress panel, corner
// menu, hands): the level screen opens either with no fade, so it decodes these ahead.
Ahead carePhaseFrame(int n);

}  // namespace navigation
