#include "SplashScreen.h"

#include <new>

#include "demoClass.h"
#include "main_screen.h"

eng::Scene* SplashScreen::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (SplashScreen* layer = SplashScreen::create()) scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() {
    auto* layer = new (std::nothrow) SplashScreen();
    if (!layer) return nullptr;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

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

    scheduleOnce("RunMyScene", 1.5f, [this] { RunMyScene(); });
    return true;
}

void SplashScreen::RunMyScene() {
    eng::Audio& audio = eng::Audio::get();
    audio.playBackgroundMusic("MAIN SCREEN.mp3", true);
    audio.setBackgroundMusicVolume(0.3f);
    eng::Director::get().replaceScene(main_screen::scene());
}
