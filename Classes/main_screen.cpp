/*
 * Builds the whole screen in init, then leaves it to timers and touches. Repeating timers restart
 * the idle motion, and one-shot timers turn touch on and release the lock on the title's voice. A
 * touch is turned into layer space by takeTouch and then tested against the toggle, the title and
 * the bag in turn with no early return, so a single touch can also turn the mother's gaze. The
 * music switch is kept in SoundFlag, which init reads and the toggle flips.
 */
#include "main_screen.h"

#include "LayerFactory.h"

#include "AppShell.h"
#include "DesignSpace.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "Navigation.h"
#include "mom_character.h"

using namespace eng;

namespace {

// Sprite at a design point with a design scale, named after the field that keeps it.
Sprite* addSprite(Layer* layer, const char* file, float x, float y, const char* name = nullptr) {
    Sprite* s = Sprite::create(file);
    s->setPosition(design::pos(x, y));
    design::setScale(s, 1);
    if (name) s->setName(name);
    layer->addChild(s, 0);
    return s;
}

const char* const kTitleVoice = "mivolune hall.mp3";
const char* const kButtonClick = "OTHER BUTTON.mp3";

// Both creation steps restore the language the same way.
void restoreLanguage() {
    Store& store = Store::get();
    // With the flag unset, LanguageID keeps the value it already had. With the flag set but no id
    // stored, it becomes 0.
    if (store.getBool("IsLocalAppLanguage", false)) {
        LanguageID = store.getInt("MyMultiLanguageID", 0);
        log("LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        log("LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
}

}  // namespace

Scene* main_screen::scene() { return sceneWith<main_screen>(); }

main_screen* main_screen::create() { return initOrRelease(new (std::nothrow) main_screen()); }

// A clip this class plays belongs in this list: init preloads from it, and one left out would wait
// for its first play to be decoded.
std::vector<std::string> main_screen::sounds() { return {kTitleVoice, kButtonClick}; }

bool main_screen::init() {
    if (!Layer::init()) return false;
    setName("main_screen");

    restoreLanguage();

    // May be null, so each later use is guarded and the screen works without her. She is added
    // only after the background.
    mom = mom_character::create();
    if (mom) mom->setName("mom");
    setBackKeyEnabled(true);

    demoClass::KelPromotion_ShowHomeScreenPopup(true);
    GoogleAnalytics::sendScreen("Mivolune_main_screen");
    Audio::get().preloadEffects(sounds());  // the splash asked for them already, unless the title came first

    // Touches stay off while most of the title's intro plays.
    setTouchEnabled(false);
    scheduleOnce("set_touch_on", 2.0f, [this] { set_touch_on(); });
    // Both callbacks set the same state, so their order at 2.0 s does not matter.
    if (isIphone5 == 1) scheduleOnce("iphone5touch", 2.0f, [this] { iphone5touch(); });

    main_background();

    demoClass::KelPromotion_ShowMoreButton();
    demoClass::My_LanguageCodeIs(10);

    if (mom) {
        if (isIphone5 == 1) {
            mom->setPosition(design::pos(1000, -195));
            design::setScale(mom, 1.4f);
            // She starts off to the right, waits 1 s and slides for 1 s, so she is in place at 2.0
            // s, just as touches come on.
            mom->runAction(Sequence::create(
                {DelayTime::create(1.0f), MoveTo::create(1.0f, design::pos(18, -195))}));
        } else {
            mom->setPosition(design::pos(18, -155));
        }
        addChild(mom, 0);
    }

    ParticleSystem* idle = ParticleSystem::create("idelparticl.plist");
    idle->setPosition(design::pos(421, 194));
    addChild(idle, 1);

    addSprite(this, "panel.png", 381, 132);
    // The jump in ring lands on this same point, 169, 195. If the phone is moved here alone, its
    // first ring carries it back.
    phone_base = addSprite(this, "phon1.png", 169, 195, "phone_base");
    handset = addSprite(this, "phon.png", 139, 255, "handset");

    const Size win = design::winSize();
    play_bag = Sprite::create("play_bag.png");
    play_bag->setName("play_bag");
    // In a window of exactly the design size this gives (0.5, 1), the middle of the top edge, so
    // the bag hangs from its position and the rotations below swing it. Other window sizes move
    // the anchor in proportion.
    play_bag->setAnchorPoint(Vec2(0.5f * win.width / design::kWidth, win.height / design::kHeight));
    play_bag->setPosition(design::pos(1427, 307));
    design::setStretch(play_bag, 1, 1);
    addChild(play_bag, 0);
    const Vec2 bagStop = isIphone5 == 1 ? design::pos(350, 140) : design::pos(427, 307);
    // The bag reaches its stop at 2.0 s, when touches come on, and swings for another 3.2 s. 357
    // is the same heading as -3, a small tilt to the side opposite the 10 that follows.
    play_bag->runAction(Sequence::create({MoveTo::create(2.0f, bagStop), RotateTo::create(1.0f, 357),
                                          RotateTo::create(1.2f, 10), RotateTo::create(1.0f, 0)}));

    addSprite(this, "popup.png", 403, 978);
    bay_item = addSprite(this, "bay_item.png", 175, 958, "bay_item");
    baby_icon = addSprite(this, "baby.png", 420, 931, "baby_icon");
    addSprite(this, "body1.png", 578, 900);
    addSprite(this, "face.png", 587, 942);

    Sound_btn = Sprite::create("soundon.png");
    Sound_btn->setName("Sound_btn");
    Sound_btn->setPosition(design::pos(90, 550));
    design::setStretch(Sound_btn, 1, 0.8f);
    addChild(Sound_btn, 0);

    Audio& audio = Audio::get();
    // SoundFlag is only read here: picture and volume follow what it holds, and any value but 1
    // counts as off.
    if (SoundFlag == 1) {
        Sound_btn->setTexture("soundon.png");
        audio.setBackgroundMusicVolume(0.3f);
    } else {
        Sound_btn->setTexture("soundof.png");
        audio.setBackgroundMusicVolume(0);
    }
    audio.setEffectsVolume(1.0f);

    log("10");
    schedule("ring", 3.0f, [this] { ring(); });
    schedule("baby_anim", 1.0f, [this] { baby_anim(); });

    restoreLanguage();
    demoClass::My_LanguageCodeIs(10);
    log("id3 = %d", LanguageID);

    // Natural size, not a design scale: the intro scales it in design terms.
    title = Sprite::create("title_new.png");
    title->setName("title");
    title->setPosition(design::pos(384, 512));
    addChild(title, 3);
    // The spawn lasts as long as its longer part, so the intro takes 0.8 + 0.4 + 3 x 0.5 = 2.7 s.
    // A tap in its last 0.7 s starts a second pulse beside this one; both end at scale 1.
    title->runAction(Sequence::create({
        Spawn::create({ScaleTo::create(0.8f, design::scale(2)), RotateBy::create(0.5f, 360)}),
        MoveTo::create(0.4f, design::pos(314, 888)),
        ScaleTo::create(0.5f, design::scale(1)),
        ScaleTo::create(0.5f, design::scale(1.1f)),
        ScaleTo::create(0.5f, design::scale(1)),
    }));
    // titlevocalflag stays false here, so the first tap is accepted even while this clip is still
    // sounding.
    audio.playEffect(kTitleVoice);
    return true;
}

void main_screen::main_background() {
    I5_Height = 0;
    Sprite* bg = Sprite::create("mainbg-Ipad.png");
    // The backdrop shares order 0 with most of the sprites and stays behind them because init
    // calls this before adding the others.
    bg->setPosition(design::pos(384, 512));
    design::setStretch(bg, 1, 1);
    addChild(bg, 0);
    addSprite(this, "chair1.png", 326, 251);
}

void main_screen::ring() {
    // Rotations last 4 s against a 3 s ring, so consecutive rings overlap by 1 s.
    handset->runAction(Sequence::create({
        EaseBounceIn::create(RotateTo::create(1.0f, 10)),
        EaseBounceIn::create(RotateTo::create(1.0f, 0)),
        EaseBounceIn::create(RotateTo::create(1.0f, -10)),
        EaseBounceIn::create(RotateTo::create(1.0f, 0)),
    }));
    // Jump heights are window points, not design values.
    phone_base->runAction(JumpTo::create(0.5f, design::pos(169, 195), 7, 1));
}

void main_screen::baby_anim() {
    // The pulse fills the whole second between calls, 0.5 + 0.5, and the two hops below end 0.2 s
    // before the next one. The hops land on the point where init placed the icon, so change both
    // together.
    bay_item->runAction(Sequence::create(
        {ScaleTo::create(0.5f, design::scale(1.2f)), ScaleTo::create(0.5f, design::scale(1))}));
    baby_icon->runAction(JumpTo::create(0.8f, design::pos(420, 931), 20, 2));
}

void main_screen::set_touch_on() { setTouchEnabled(true); }

void main_screen::iphone5touch() { setTouchEnabled(true); }

void main_screen::titleflagchanged() {
    log("titlevocalflag=false;");
    titlevocalflag = false;
}

bool main_screen::takeTouch(const TouchSet& touches) {
    const std::optional<Vec2> local = firstTouchIn(*this, touches);
    // On failure touch_point keeps its old value, so a caller must return instead of testing it.
    if (!local) return false;
    touch_point = *local;
    return true;
}

void main_screen::onTouchesBegan(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called began");
    Audio& audio = Audio::get();

    // The toggle switches the music only; effects stay at full volume either way.
    if (Sound_btn->getBoundingBox().containsPoint(touch_point)) {
        log("Sound_btn  open form main screen");
        if (SoundFlag == 1) {
            Sound_btn->setTexture("soundof.png");
            // The click is heard only when switching off. It is an effect, so silencing the music
            // does not cut it.
            audio.playEffect(kButtonClick);
            audio.setEffectsVolume(1.0f);
            audio.setBackgroundMusicVolume(0);
            SoundFlag = 0;
        } else {
            Sound_btn->setTexture("soundon.png");
            audio.setEffectsVolume(1.0f);
            audio.setBackgroundMusicVolume(0.3f);
            SoundFlag = 1;
        }
    }

    // Runs wherever the touch lands, buttons included. onTouchesMoved makes the same two calls in
    // the same order, so keep the two alike.
    if (mom) {
        mom->fun_eyeRotateInit();
        mom->fun_faceRotateStart(touch_point);
    }

    // The voice clip is locked for 1.5 s so repeated taps do not stack it.
    if (title->getBoundingBox().containsPoint(touch_point) && !titlevocalflag) {
        log("title tapped");
        // The pulse takes 0.6 + 0.6 = 1.2 s, less than the 1.5 s lock, so it is over before
        // another tap is accepted. Taps during the lock are dropped and do not extend it.
        title->runAction(Sequence::create(
            {ScaleTo::create(0.6f, design::scale(1.2f)), ScaleTo::create(0.6f, design::scale(1))}));
        titlevocalflag = true;
        log("vocal for title_vocal");
        audio.playEffect(kTitleVoice);
        scheduleOnce("titleflagchanged", 1.5f, [this] { titleflagchanged(); });
    }

    logTouchPoint(touch_point);

    if (play_bag->getBoundingBox().containsPoint(touch_point)) {
        audio.playEffect(kButtonClick);
        // Kept last, so this handler uses none of the layer's nodes after asking for the
        // replacement. No transition is passed, so the next screen appears without a fade.
        Director::get().replaceScene(navigation::levelScreen());
    }
}

// Only the gaze follows a drag: buttons are tested in onTouchesBegan, so sliding onto one does not
// press it.
void main_screen::onTouchesMoved(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    if (mom) {
        mom->fun_eyeRotateInit();
        mom->fun_faceRotateStart(touch_point);
    }
    log("called Moved");
}

void main_screen::onTouchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Ended");
}

void main_screen::onBackKey() {
    log("Back Key Click in else main screen");
    // The activity decides what the back key means here; the screen stays. The returned
    // instance is dropped by the helper.
    demoClass::CallActivityStatic("getInstance", "()Lcom/tarvelio/mivolunehall/Mivolune;");
}
