/*
 * Runs a free-play magnifier over one picture, with a looping sound while the lens is dragged.
 * init sets and commits the phase-1 progress on entry, then builds the backdrop, picture, glass,
 * frame and back button in rising z. Each touch handler first calls takeTouch to store
 * touch_point, then insideBackdrop decides whether moveLens follows the finger or the picture
 * drops behind the backdrop. Two flags carry state between touches: machine_sound_on keeps a drag
 * to one loop, and leaving stops a touch on the back button from also moving the lens.
 */
#include "zoom_view2.h"

#include <iterator>
#include <new>
#include <optional>

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "demoClass.h"
#include "Navigation.h"

using namespace eng;

namespace {

const char* const kMachineSound = "7.Sonography machine Running.mp3";
const char* const kGreeting = "i'm expecting a baby.mp3";
const char* const kLaterSounds[] = {kMachineSound, "it's so cute.mp3", "other button.mp3"};
const char* const kPicture = "phase_1_tomy bg.png";
const char* const kBackdrop = "Background_Black_I_Pad_Size.png";
const char* const kGlass = "Magnifying-Glass.png";
const char* const kLensFrame = "black-bg(1).png";
const char* const kBackButton = "back.png";

// Accepts null, so init can create several sprites in a row and test them together.
Sprite* named(Sprite* s, const char* name) {
    if (s) s->setName(name);
    return s;
}

}  // namespace

Scene* zoom_view2::scene() { return sceneWith<zoom_view2>(); }

zoom_view2* zoom_view2::create() { return initOrRelease(new (std::nothrow) zoom_view2()); }

// Built from the constants init uses, so a renamed file stays in step. The greeting is listed here
// but not in kLaterSounds, since init plays it straight away and has no need to preload it.
navigation::Ahead zoom_view2::ahead() {
    navigation::Ahead a;
    a.images = {kBackdrop, kPicture, kGlass, kLensFrame, kBackButton};
    a.sounds = {kGreeting};
    a.sounds.insert(a.sounds.end(), std::begin(kLaterSounds), std::end(kLaterSounds));
    return a;
}

bool zoom_view2::init() {
    if (!Layer::init()) return false;
    setName("zoom_view2");

    level1start = false;
    win_size = Director::get().getWinSize();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    demoClass::KelPromotion_ShowHomeScreenPopup(false);
    // These flags must be in place before commitPhase1ToolProgress. Opening the scene is what sets
    // sonography_complete; no touch is needed.
    jeltoolused = false;
    sonography_complete = true;
    setTouchEnabled(true);
    log("helllo....");
    commitPhase1ToolProgress();

    // Runs before the greeting, so effects left over from the previous scene end without cutting
    // the greeting off.
    Audio::get().stopAllEffects();
    if (issound_on == 1) Audio::get().playEffect(kGreeting);
    // The sounds its touches play, decoded now.
    Audio::get().preloadEffects({std::begin(kLaterSounds), std::end(kLaterSounds)});
    phase_images = navigation::holdLevel1();

    const Vec2 centre(win_size.width / 2, win_size.height / 2);
    dark_backdrop = named(Sprite::create(kBackdrop), "dark_backdrop");
    if (!dark_backdrop) return false;
    // The taller stretch also enlarges the bounding box that insideBackdrop tests, and with it the
    // area where the lens follows a finger.
    design::setStretch(dark_backdrop, 1, isIphone5 == 1 ? 1.35f : 1);
    dark_backdrop->setColor(Color3B(0, 0, 0));
    dark_backdrop->setPosition(centre);
    addChild(dark_backdrop, 1);

    main_background();
    // A null zoom_image is main_background's only sign of failure, and the lines below use the
    // sprite unchecked.
    if (!zoom_image) return false;

    glass = named(Sprite::create(kGlass), "glass");
    lens_frame = named(Sprite::create(kLensFrame), "lens_frame");
    back_button = named(Sprite::create(kBackButton), "back_button");
    if (!glass || !lens_frame || !back_button) return false;
    design::setStretch(glass, 1, 1);
    glass->setPosition(centre);
    glass->setPosition(design::pos(187, 200));
    design::setStretch(glass, 1.02f, 1);
    addChild(glass, 2);

    design::setStretch(lens_frame, 1, 1);
    lens_frame->setPosition(centre);
    lens_frame->setColor(Color3B(0, 0, 0));
    addChild(lens_frame, 3);
    lens_frame->setPosition(design::pos(195, 200));

    zoom_image->setLocalZOrder(1);
    const float hc = zoom_image->getContentSize().height;
    // The window for a touch at (0, 0) with a 768-wide layer, but 185 x 171 instead of the 260 x
    // 230 that lensWindow returns.
    zoom_image->setTextureRect(Rect(0 - 90, hc + 700 - 0, 185, 171));
    zoom_image->setPosition(design::pos(200, 200));

    design::setStretch(back_button, 1, 1);
    back_button->setPosition(design::pos(75, isIphone5 == 1 ? 1125 : 925));
    // z 6 keeps the button above the glass at 2 and the frame at 3, so the lens can't cover it.
    addChild(back_button, 6);
    return true;
}

void zoom_view2::main_background() {
    zoom_image = named(Sprite::create(kPicture), "zoom_image");
    if (!zoom_image) return;
    if (isIphone5 == 1) {
        design::setScale(zoom_image, 1.2f);
        zoom_image->setPosition(design::pos(368, 650));
    } else {
        design::setStretch(zoom_image, 1, 1);
        zoom_image->setPosition(design::pos(384, 512));
    }
    addChild(zoom_image, -1);
}

// The left shift is 90 design units scaled to the layer: 90 at width 768, 180 at 1536. At width
// 768 a touch at (300, 400) gives origin (210, hc + 300); with isIphone5 set there is no shift and
// the origin is (300, hc + 100).
Rect zoom_view2::lensWindow(float x, float y) const {
    const float hc = zoom_image->getContentSize().height;
    if (isIphone5 == 1) return Rect(x, hc + 500 - y, 260, 230);
    return Rect(x - 90 * win_size.width / 768, hc + 700 - y, 260, 230);
}

bool zoom_view2::takeTouch(const TouchSet& touches) {
    const std::optional<Vec2> local = firstTouchIn(*this, touches);
    if (!local) return false;  // the scene is scaled to nothing: no point to test
    touch_point = *local;
    return true;
}

bool zoom_view2::insideBackdrop() const {
    return dark_backdrop->getBoundingBox().containsPoint(touch_point);
}

// Touch moved offsets the glass and frame by design widths, began and ended by raw points.
void zoom_view2::moveLens(bool fromMoved, bool raiseImage) {
    const float x = touch_point.x, y = touch_point.y;
    // At width 1536 unit is 2 during a drag, so the glass sits 26 left of the finger instead of
    // 13. The frame's offset scales only with isIphone5 set; otherwise it is a flat 5.
    const float unit = fromMoved ? win_size.width / 768 : 1;
    glass->setPosition(x - 13 * unit, y);
    if (raiseImage) zoom_image->setLocalZOrder(1);
    lens_frame->setPosition(isIphone5 == 1 ? x - 10 * unit : x - 5, y);
    zoom_image->setTextureRect(lensWindow(x, y));
    zoom_image->setPosition(touch_point);
}

void zoom_view2::onTouchesBegan(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called began");
    logTouchPoint(touch_point);
    if (back_button->getBoundingBox().containsPoint(touch_point)) {
        // Set before the backdrop test below, because the replacement scene only takes over later
        // and this same call would go on to move the lens.
        leaving = true;
        if (issound_on == 1) {
            Audio::get().stopAllEffects();
            Audio::get().playEffect("it's so cute.mp3");
        }
        if (Scene* next = navigation::level1()) {
            if (isIphone5 == 1)
                Director::get().replaceScene(next, Transition::Fade, 0.01f);
            else
                Director::get().replaceScene(next, Transition::CrossFade, 0.1f);
        }
    }
    if (insideBackdrop()) {
        if (leaving) return;
        log("hello");
        moveLens(false, true);
    } else {
        log("bye");
        zoom_image->setLocalZOrder(-1);
    }
}

void zoom_view2::onTouchesMoved(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Moved");
    logTouchPoint(touch_point);
    if (insideBackdrop()) {
        // Move events come in a stream, so without the flag each one would start another copy of
        // the loop. A touch that never moves stays silent.
        if (issound_on == 1 && !machine_sound_on) {
            Audio::get().playEffect(kMachineSound, true);
            machine_sound_on = true;
        }
        log("hello");
        moveLens(true, true);
    } else {
        log("bye");
        zoom_image->setLocalZOrder(-1);
    }
}

void zoom_view2::onTouchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Ended");
    if (insideBackdrop()) {
        // Stopping the loop and clearing the flag belong together: with the flag left set, the
        // next drag would be silent. The call stops every other effect too, including a greeting
        // still playing.
        Audio::get().stopAllEffects();
        machine_sound_on = false;
        moveLens(false, false);
    }
}

void zoom_view2::onBackKey() {
    // Stop first, then play, or the button sound would be silenced as well.
    Audio::get().stopAllEffects();
    Audio::get().playEffect("other button.mp3");
    if (Scene* next = navigation::levelScreen()) Director::get().replaceScene(next);
}
