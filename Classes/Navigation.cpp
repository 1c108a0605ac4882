/*
 * Forwards each call to a static function of the screen class it concerns. Some calls return a
 * scene to show; others return what a scene will need, as names or, for phase 1, as textures
 * already held. Care phases can also be picked by number.
 */
#include "Navigation.h"

#include "SplashScreen.h"
#include "level_1.h"
#include "level_2.h"
#include "level_3.h"
#include "level_4.h"
#include "level_screen.h"
#include "main_screen.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

namespace navigation {

eng::Scene* splashScreen() { return SplashScreen::scene(); }
eng::Scene* mainScreen() { return main_screen::scene(); }
std::vector<std::string> mainScreenSounds() { return main_screen::sounds(); }
eng::Scene* levelScreen() { return level_screen::scene(); }
eng::Scene* level1() { return level_1::scene(); }
eng::TextureRefs holdLevel1() {
    const Ahead phase = level_1::ahead();
    eng::TextureRefs held = eng::TextureCache::get().preload(phase.images);
    // Emitter textures join the same list, so the caller keeps or drops all of them through one
    // object.
    for (eng::TextureHold& t : eng::ParticleSystem::preload(phase.emitters)) held.push_back(std::move(t));
    return held;
}
eng::Scene* level2() { return level_2::scene(); }
eng::Scene* level3() { return level_3::scene(); }
Ahead level3Ahead() { return level_3::ahead(); }
Ahead zoomView1Ahead() { return zoom_view1::ahead(); }
Ahead zoomView2Ahead() { return zoom_view2::ahead(); }
eng::Scene* level4() { return level_4::scene(); }
eng::Scene* zoomView1() { return zoom_view1::scene(); }
eng::Scene* zoomView2() { return zoom_view2::scene(); }

eng::Scene* carePhase(int n) {
    switch (n) {
        case 1: return level1();
        case 2: return level2();
        case 3: return level3();
        case 4: return level4();
        default: return nullptr;
    }
}

// Phases 2 and 3 give empty lists, as does a number outside 1 to 4.
Ahead carePhaseFrame(int n) {
    switch (n) {
        case 1: return level_1::frame();
        case 4: return level_4::frame();
        default: return {};
    }
}

}  // namespace navigation
