#include "SplashScreen.h"

#include "LayerFactory.h"

#include "demoClass.h"
#include "Navigation.h"

eng::Scene* SplashScreen::scene() { return sceneWith<SplashScreen>(); }

SplashScreen* SplashScreen::create() { return initOrRelease(new (std::nothrow) SplashScreen()); }

bool SplashScreen::init() {
    if (!eng::Layer::init()) return false;
    setName("SplashScreen");
    demoClass::KelPromotion_HideMoreButton();
    // On, but the splash handles no touches: a tap does nothing.
    setTouchEnabled(true);

    const eng::Size win = eng::Director::get().getWinSize();
    splash_sprite = eng::Sprite::create("splash_tarvelio.png");
    if (!splash_sprite) return false;
    splash_sprite->setName("splash_sprite");
    splash_sprite->setPosition(win.width / 2, win.height / 2);
    splash_sprite->setScale(win.width / 768, win.height / 1024);
    addChild(splash_sprite);

    // The title comes with no fade and speaks as it is made: its sounds are decoded now.
    eng::Audio::get().preloadEffects(navigation::mainScreenSounds());
    scheduleOnce("RunMyScene", 1.5f, [this] { RunMyScene(); });
    return true;
}

void SplashScreen::RunMyScene() {
    eng::Audio& audio = eng::Audio::get();
    audio.playBackgroundMusic("MAIN SCREEN.mp3", true);
    audio.setBackgroundMusicVolume(0.3f);
    eng::Director::get().replaceScene(navigation::mainScreen());
}
