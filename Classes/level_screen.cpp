#include "level_screen.h"

#include "LayerFactory.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "Navigation.h"


using namespace eng;

namespace {

// Each button's resting place: where it is put and where its hop lands.
const Vec2 kPhase1At(248, 679);
const Vec2 kPhase2At(539, 492);
const Vec2 kPhase3At(287, 260);

constexpr float kDecodeAheadDelay = 0.2f;  // s

Sprite* addSprite(Layer* layer, const char* file, Vec2 at, const char* name = nullptr) {
    Sprite* s = Sprite::create(file);
    s->setPosition(design::pos(at));
    design::setScale(s, 1);
    if (name) s->setName(name);
    layer->addChild(s, 0);
    return s;
}

}  // namespace

Scene* level_screen::scene() { return sceneWith<level_screen>(); }

level_screen* level_screen::create() { return initOrRelease(new (std::nothrow) level_screen()); }

bool level_screen::init() {
    if (!Layer::init()) return false;
    setName("level_screen");

    setTouchEnabled(true);
    setBackKeyEnabled(true);

    demoClass::KelPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Mivolune_level_screen");
    // The buttons' sounds, decoded now rather than on the first press.
    Audio::get().preloadEffects({"OTHER BUTTON.mp3", "particle 1.mp3", "Select Button.mp3", "other button.mp3"});

    // Entering phase 1 from here starts it afresh, with its entry voice.
    level1start = true;
    jeltoolused = false;
    injectionused = false;

    // Window points, not a design value; touches are shifted back by the same amount.
    if (isIphone5 == 1) setPositionY(getPositionY() + 44);

    Sprite* bg = Sprite::create("bg.png");
    bg->setPosition(design::pos(384, 512));
    design::setStretch(bg, 1, 1);
    addChild(bg, 0);

    demoClass::ShowFullScreenAd();
    demoClass::KelPromotion_ShowMoreButton();

    phase1 = addSprite(this, "phase1.png", kPhase1At, "phase1");
    phase1->setOpacity(kOpen);
    phase2 = addSprite(this, "phase2.png", kPhase2At, "phase2");
    phase2->setOpacity(kLocked);
    phase3 = addSprite(this, "phase3.png", kPhase3At, "phase3");
    phase3->setOpacity(kLocked);

    back_btn = Sprite::create("back.png");
    back_btn->setName("back_btn");
    back_btn->setPosition(design::pos(127, 923));
    design::setStretch(back_btn, 1, 0.8f);
    addChild(back_btn, 0);

    addSprite(this, "body1.png", Vec2(583, 874));
    addSprite(this, "face.png", Vec2(590, 912));

    schedule("random", 1.5f, [this] { random(); });

    // Values past the known ones keep everything after phase 1 locked, silently.
    switch (Store::get().getInt("Completlevel", 0)) {
        case 0:
            log("case 0");
            phase2->setOpacity(kLocked);
            phase3->setOpacity(kLocked);
            break;
        case 1:
            log("case 1");
            phase2->setOpacity(kOpen);
            phase3->setOpacity(kLocked);
            break;
        case 2:
            log("case 2");
            phase2->setOpacity(kOpen);
            phase3->setOpacity(kOpen);
            break;
        default:
            break;
    }

    // Phases 1 and 4 open with no fade to cover their first frame: the large images every
    // phase builds are decoded and uploaded while this screen waits for a touch, from a
    // moment after its own first frame, which uploads this screen's images.
    const bool phase4Open = phase3->getOpacity() == kOpen;
    scheduleOnce("decode_ahead", kDecodeAheadDelay, [phase4Open] {
        TextureCache& cache = TextureCache::get();
        cache.expect(navigation::carePhaseFrame(1).images);
        if (phase4Open) cache.expect(navigation::carePhaseFrame(4).images);
    });
    return true;
}

void level_screen::random() {
    // Locked buttons hop too: the pick only draws the eye.
    Sprite* button = nullptr;
    Vec2 target;
    switch (randomU32() % 3) {
        case 0: button = phase1; target = kPhase1At; break;
        case 1: button = phase2; target = kPhase2At; break;
        default: button = phase3; target = kPhase3At; break;
    }
    // Jump height in window points. A pick may land on a button still wobbling from the
    // last one; both sequences then run together.
    button->runAction(Sequence::create({
        JumpTo::create(0.5f, design::pos(target), 50, 1),
        RotateTo::create(1.0f, 20),
        RotateTo::create(1.0f, 0),
        RotateTo::create(1.0f, -20),
        RotateTo::create(1.0f, 0),
    }));
}

bool level_screen::takeTouch(const TouchSet& touches) {
    const std::optional<Vec2> local = firstTouchIn(*this, touches);
    if (!local) return false;
    touch_point = *local;
    if (isIphone5 == 1) touch_point.y -= 44;
    return true;
}

void level_screen::burst(float x, float y) {
    select_particle = ParticleSystem::create("levelselection.plist");
    select_particle->setName("select_particle");
    select_particle->setPosition(design::pos(x, y));
    addChild(select_particle, 0);
}

void level_screen::onTouchesBegan(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called began");
    logTouchPoint(touch_point);
    Audio& audio = Audio::get();
    Director& director = Director::get();

    // No early return: every test sees the touch; opacity is what keeps a locked
    // phase shut, and of two replacements asked for in one touch the last one wins.
    if (back_btn->getBoundingBox().containsPoint(touch_point)) {
        if (issound_on == 1) audio.playEffect("OTHER BUTTON.mp3");
        director.replaceScene(navigation::mainScreen());
    }

    if (phase1->getBoundingBox().containsPoint(touch_point) && phase1->getOpacity() == kOpen) {
        burst(259, 653);
        if (issound_on == 1) audio.playEffect("particle 1.mp3");
        director.replaceScene(navigation::level1());
    }

    if (phase2->getBoundingBox().containsPoint(touch_point) && phase2->getOpacity() == kOpen) {
        burst(560, 456);
        if (issound_on == 1) audio.playEffect("particle 1.mp3");
        director.replaceScene(navigation::level2(), isIphone5 == 1 ? Transition::FadeDown : Transition::Fade, 1.0f);
    }

    if (phase3->getBoundingBox().containsPoint(touch_point) && phase3->getOpacity() == kOpen) {
        // This one button's sparkle sound ignores the effects switch.
        audio.playEffect("particle 1.mp3");
        burst(283, 256);
        if (issound_on == 1) audio.playEffect("Select Button.mp3");
        director.replaceScene(navigation::level4());
    }
}

void level_screen::onTouchesMoved(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Moved");
}

void level_screen::onTouchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Ended");
}

void level_screen::onBackKey() {
    Audio& audio = Audio::get();
    audio.stopAllEffects();
    // Lower-case file, played whatever the effects switch says.
    audio.playEffect("other button.mp3");
    Director::get().replaceScene(navigation::mainScreen(), Transition::Fade, 0.5f);
}
