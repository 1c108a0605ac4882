/*
 * Runs a magnifier scene where a dragged lens uncovers cells and germs, and the germs must be
 * found, then tapped. init commits the phase-1 progress on entry and builds the sprites, with the
 * picture, cells and germs first parked at z -1, behind the dark backdrop. Each touch passes
 * through takeTouch, which stores touch_point; moveLens then places the glass, and reveal tests
 * the glass's new bounds against fixed spots, so that order matters. A germ climbs through hinted,
 * found and killed, one flag array per stage. Once all four are killed, checkCompletion shows the
 * full picture and schedules the change of scene.
 */
#include "zoom_view1.h"

#include <iterator>
#include <new>
#include <optional>

#include "AppShell.h"
#include "DesignSpace.h"
#include "LayerFactory.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "CarePhase.h"
#include "DesignSpace.h"
#include "Navigation.h"

using namespace eng;

namespace {

const char* const kPicture = "BLOOD _ZoomView-_Background_I_Pad_Size_new.png";
const char* const kBackdrop = "Background_Black_I_Pad_Size.png";
const char* const kGlass = "Magnifying-Glass.png";
const char* const kLensFrame = "black-bg(1).png";
const char* const kBursts[] = {"jermsparticle.plist", "zoomveiwcompletion.plist"};
const char* const kLaterSounds[] = {"7 germs.mp3", "ribbon tap.mp3", "particle 2.mp3", "other button.mp3"};
const char* const kOpeningSounds[] = {"get read of the jerms.mp3", "4.Blood Inspection.mp3"};

// Position and spot are separate: x, y place the sprite, and so its tap area, while sx, sy serve
// only the test against the glass. The fourth cell uses this: drawn at (239, 449), spot origin
// (232, 442).
struct Item {
    const char* image;
    const char* frame2;  // germs only: the second animation frame
    float x, y;          // sprite position
    float sx, sy;        // spot origin
};

// Cell 1 sits at the window centre.
const Item kCellItems[zoom_view1::kCells] = {
    {"Bluad_(1).png", nullptr, 384, 512, 384, 512},
    {"Bluad_(2).png", nullptr, 492, 497, 492, 497},
    {"Bluad_(3).png", nullptr, 232, 742, 232, 742},
    {"Bluad_(4).png", nullptr, 239, 449, 232, 442},
    {"Bluad_(5).png", nullptr, 155, 196, 155, 196},
    {"Bluad_(6).png", nullptr, 373, 320, 373, 320},
    {"Bluad_(7).png", nullptr, 585, 199, 585, 199},
    {"Bluad_(8).png", nullptr, 168, 664, 168, 664},
    {"Bluad_(9).png", nullptr, 500, 642, 500, 642},
};

const Item kGermItems[zoom_view1::kGerms] = {
    {"Guams_(1)..png", "Guams_(1).png", 257, 700, 257, 700},
    {"Guams_(2)..png", "Guams_(2).png", 552, 600, 552, 600},
    {"Guams_(3)..png", "Guams_(3).png", 422, 278, 422, 278},
    {"Guams_(4)..png", "Guams_(4).png", 163, 391, 163, 391},
};

// The per-germ log prefixes, trailing blanks included.
const char* const kGermLog[zoom_view1::kGerms] = {"g1...", "g2... ", "g3...", "g4... "};

// Passes null through, so a failed create can be named at once and tested later by the caller.
Sprite* named(Sprite* s, const char* name) {
    if (s) s->setName(name);
    return s;
}

}  // namespace

Scene* zoom_view1::scene() { return sceneWith<zoom_view1>(); }

zoom_view1* zoom_view1::create() { return initOrRelease(new (std::nothrow) zoom_view1()); }

// Walks the same tables and constants that init uses, so a new cell, germ or effect added there is
// announced here too. The background music is named only in init and isn't listed.
navigation::Ahead zoom_view1::ahead() {
    navigation::Ahead a;
    a.images = {kBackdrop, kGlass, kLensFrame, kPicture};
    for (const Item& cell : kCellItems) a.images.push_back(cell.image);
    for (const Item& germ : kGermItems) {
        a.images.push_back(germ.image);
        if (germ.frame2) a.images.push_back(germ.frame2);
    }
    a.emitters.assign(std::begin(kBursts), std::end(kBursts));
    a.sounds.assign(std::begin(kOpeningSounds), std::end(kOpeningSounds));
    a.sounds.insert(a.sounds.end(), std::begin(kLaterSounds), std::end(kLaterSounds));
    return a;
}

bool zoom_view1::init() {
    if (!Layer::init()) return false;
    setName("zoom_view1");
    win_size = Director::get().getWinSize();
    tap_ready = true;
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    demoClass::KelPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Mivolune_zoom_view1");
    // The kill burst and the completion stars come later: read them now.
    decoded_ahead = ParticleSystem::preload({std::begin(kBursts), std::end(kBursts)});
    phase_images = navigation::holdLevel1();
    Audio::get().preloadEffects({std::begin(kLaterSounds), std::end(kLaterSounds)});

    // The flags must be set before commitPhase1ToolProgress runs. All this happens on entry:
    // killing the germs sets no progress flag, and leaving with the back key takes none back.
    injectionused = true;
    for (bool& k : killed) k = false;
    injection_complete = true;
    level1start = false;
    commitPhase1ToolProgress();

    if (issound_on == 1) {
        Audio::get().playBackgroundMusic("LEVEL SCREEN.mp3", false);
        for (const char* voice : kOpeningSounds) Audio::get().playEffect(voice);
    }

    dark_backdrop = named(Sprite::create(kBackdrop), "dark_backdrop");
    if (!dark_backdrop) return false;
    dark_backdrop->setColor(Color3B(0, 0, 0));
    // insideBackdrop tests this sprite's bounding box, so stretch and position also decide where a
    // touch moves the lens, not just what is dark.
    if (isIphone5 == 1) {
        design::setStretch(dark_backdrop, 1, 5);
        dark_backdrop->setPosition(design::pos(368, 512));
    } else {
        design::setStretch(dark_backdrop, 1, 1);
        dark_backdrop->setPosition(win_size.width / 2, win_size.height / 2);
    }

    main_background();
    // main_background reports failure through a null zoom_image, even when only full_view failed,
    // because checkCompletion uses full_view without a null test.
    if (!zoom_image) return false;

    glass = named(Sprite::create(kGlass), "glass");
    lens_frame = named(Sprite::create(kLensFrame), "lens_frame");
    if (!glass || !lens_frame) return false;
    // The resting places match what moveLens gives for a touch at (200, 200): glass at 200 - 13 =
    // 187, and the frame below at 200 - 5 = 195.
    glass->setPosition(design::pos(187, 200));
    design::setStretch(glass, 1.1f, 1);
    design::setStretch(lens_frame, 1, 1);
    lens_frame->setColor(Color3B(0, 0, 0));
    lens_frame->setPosition(design::pos(195, 200));

    zoom_image->setLocalZOrder(1);
    const float hc = zoom_image->getContentSize().height;
    // lensWindow's formula for a touch at (0, 0), with a smaller 185 x 171 window; the first touch
    // inside the backdrop switches to 260 x 230.
    zoom_image->setTextureRect(Rect(0 - 130, hc + 700 - 0, 185, 171));
    zoom_image->setPosition(design::pos(200, 200));

    addChild(dark_backdrop, 1);
    addChild(glass, 2);
    addChild(lens_frame, 3);
    return true;
}

void zoom_view1::main_background() {
    full_view = named(Sprite::create(kPicture), "full_view");
    zoom_image = named(Sprite::create(kPicture), "zoom_image");
    if (!full_view || !zoom_image) {
        zoom_image = nullptr;
        return;
    }
    const Vec2 centre(win_size.width / 2, win_size.height / 2);
    design::setStretch(full_view, 1.5f, 1.5f);
    full_view->setPosition(centre);
    // Stays hidden until checkCompletion. Its z of 500 then puts it over the lens parts, which sit
    // at 1 to 3.
    full_view->setVisible(false);
    addChild(full_view, 500);

    design::setStretch(zoom_image, 1.5f, 1.5f);
    zoom_image->setPosition(centre);

    static const char* const kCellNames[kCells] = {"cell1", "cell2", "cell3", "cell4", "cell5",
                                                  "cell6", "cell7", "cell8", "cell9"};
    static const char* const kGermNames[kGerms] = {"germ1", "germ2", "germ3", "germ4"};
    for (int i = 0; i < kCells; ++i) {
        Sprite* cell = named(Sprite::create(kCellItems[i].image), kCellNames[i]);
        // A missing image leaves a null slot instead of failing init, which is why the loops over
        // cells and germs test each pointer.
        if (!cell) continue;
        cell->setPosition(design::pos(kCellItems[i].x, kCellItems[i].y));
        design::setStretch(cell, 1, 1);
        cells[i] = cell;
    }
    for (int j = 0; j < kGerms; ++j) {
        Sprite* germ = named(Sprite::create(kGermItems[j].image), kGermNames[j]);
        if (!germ) continue;
        germ->setPosition(design::pos(kGermItems[j].x, kGermItems[j].y));
        design::setStretch(germ, 1, 1);
        Animation* wriggle =
            Animation::create({kGermItems[j].image, kGermItems[j].frame2}, 1.0f, Animation::kForever);
        germ->runAction(Animate::create(wriggle));
        germs[j] = germ;
    }
    for (Sprite* germ : germs)
        if (germ) addChild(germ, -1);
    for (Sprite* cell : cells)
        if (cell) addChild(cell, -1);
    addChild(zoom_image, -1);
}

// Only the origin follows the touch; y is subtracted because texture rows count downwards. A touch
// at (384, 512) gives origin (254, hc + 188), and one 100 higher gives hc + 88. Since hc is read
// at each call, a change to the sprite's content height shifts the window.
Rect zoom_view1::lensWindow(float x, float y) const {
    const float hc = zoom_image->getContentSize().height;
    return Rect(x - 130, hc + 700 - y, 260, 230);
}

Rect zoom_view1::cellSpot(int i) {
    return Target{kCellItems[i].sx, kCellItems[i].sy, 10, 10}.rect();
}

Rect zoom_view1::germSpot(int j) {
    return Target{kGermItems[j].sx, kGermItems[j].sy, 1, 1}.rect();
}

// On false, touch_point keeps the previous touch's value, so the handlers return before using it.
bool zoom_view1::takeTouch(const TouchSet& touches) {
    const std::optional<Vec2> local = firstTouchIn(*this, touches);
    if (!local) return false;  // the scene is scaled to nothing: no point to test
    touch_point = *local;
    return true;
}

bool zoom_view1::insideBackdrop() const {
    return dark_backdrop->getBoundingBox().containsPoint(touch_point);
}

// For a touch at (300, 400) the glass goes to x 287, the frame to 295 (290 with isIphone5 set),
// and the window's origin is (170, hc + 300). These are raw layer coordinates, not passed through
// design::pos as in init.
void zoom_view1::moveLens(bool raiseImage) {
    const float x = touch_point.x, y = touch_point.y;
    glass->setPosition(x - 13, y);
    lens_frame->setPosition(isIphone5 == 1 ? x - 10 : x - 5, y);
    if (raiseImage) zoom_image->setLocalZOrder(1);
    zoom_image->setTextureRect(lensWindow(x, y));
    zoom_image->setPosition(touch_point);
}

void zoom_view1::reveal(bool began) {
    const Rect lens = glass->getBoundingBox();
    // At most one cell ends up raised: each covered cell sends the others back to -1, so with
    // cells 2 and 4 both under the glass, the later one in the array wins.
    for (int i = 0; i < kCells; ++i) {
        if (!cells[i]) continue;
        if (lens.intersectsRect(cellSpot(i))) {
            for (Sprite* other : cells)
                if (other && other != cells[i]) other->setLocalZOrder(-1);
            cells[i]->setLocalZOrder(1);
        } else {
            cells[i]->setLocalZOrder(-1);
        }
    }
    // Runs after the cell loop so that germs win: one covered germ sends every cell back to -1.
    // Germs don't hide each other, so several can show together.
    for (int j = 0; j < kGerms; ++j) {
        if (!germs[j]) continue;
        if (!lens.intersectsRect(germSpot(j))) {
            germs[j]->setLocalZOrder(-1);
            continue;
        }
        germs[j]->setLocalZOrder(1);
        for (Sprite* cell : cells)
            if (cell) cell->setLocalZOrder(-1);
        // A tap never advances hinted or found; only drags do. The first drag over a germ starts
        // its 0.5 s timer, a later drag event over it with hinted set marks it found, and only
        // then does a tap within its bounding box kill it.
        if (began) {
            if (!germs[j]->getBoundingBox().containsPoint(touch_point)) continue;
            log("%s", kGermLog[j]);
            if (found[j] && !killed[j]) killGerm(j);
        } else if (!hinted[j]) {
            germSchedule(j);
        } else {
            found[j] = true;
        }
    }
}

// The germ's sprite stays in germs after it shrinks, so killed[j] is what stops a second kill;
// checkCompletion reads the same flag.
void zoom_view1::killGerm(int j) {
    killed[j] = true;
    // After this sound, tap_ready stays false for 1 s. A second kill 0.4 s later skips it but
    // still gets its burst and the call for the ribbon sound.
    if (issound_on == 1 && tap_ready) {
        Audio::get().playEffect("7 germs.mp3");
        tap_ready = false;
        scheduleOnce("tapsound", 1.0f, [this] { tapsound(); });
    }
    log("g%d... killed", j + 1);
    const Vec2 gone = design::stretch(0, 0);
    germs[j]->runAction(Spawn::create({RotateBy::create(0.1f, 20), RotateBy::create(0.1f, -20),
                                       ScaleTo::create(0.2f, gone.x, gone.y)}));
    if (ParticleSystem* burst = ParticleSystem::create("jermsparticle.plist")) {
        burst->setPosition(touch_point);
        // z 25 draws the burst over the lens parts, but under full_view at 500.
        addChild(burst, 25);
    }
    CarePhase::playGated("ribbon tap.mp3");
}

void zoom_view1::germSchedule(int j) {
    switch (j) {
        case 0: germs1_sch(); break;
        case 1: germs2_sch(); break;
        case 2: germs3_sch(); break;
        case 3: germs4_sch(); break;
    }
}

// Each germ has its own timer key, so the four timers stay apart. Names count from 1 and flags
// from 0: germs1_hint sets hinted[0]. The timer repeats, but later calls just set the same flag
// again.
void zoom_view1::germs1_sch() { schedule("germs1_hint", 0.5f, [this] { germs1_hint(); }); }
void zoom_view1::germs2_sch() { schedule("germs2_hint", 0.5f, [this] { germs2_hint(); }); }
void zoom_view1::germs3_sch() { schedule("germs3_hint", 0.5f, [this] { germs3_hint(); }); }
void zoom_view1::germs4_sch() { schedule("germs4_hint", 0.5f, [this] { germs4_hint(); }); }
void zoom_view1::germs1_hint() { hinted[0] = true; }
void zoom_view1::germs2_hint() { hinted[1] = true; }
void zoom_view1::germs3_hint() { hinted[2] = true; }
void zoom_view1::germs4_hint() { hinted[3] = true; }

void zoom_view1::tapsound() { tap_ready = true; }

// Called at the end of each usable touch began, after reveal, so the tap that kills the fourth
// germ also ends the scene. One living germ is enough to return early.
void zoom_view1::checkCompletion() {
    for (bool k : killed)
        if (!k) return;
    CarePhase::playGated("ribbon tap.mp3");
    full_view->setVisible(true);
    CarePhase::playGated("particle 2.mp3");
    if (ParticleSystem* stars = ParticleSystem::create("zoomveiwcompletion.plist")) {
        stars->setPosition(design::pos(384, 512));
        // Must stay above full_view's 500, or the picture just made visible would cover the stars.
        addChild(stars, 560);
    }
    // The delay leaves the full picture on screen for a moment before the transition starts.
    scheduleOnce("levelchange", 0.3f, [this] { levelchange(); });
}

void zoom_view1::levelchange() {
    Scene* next = navigation::level1();
    // With no next scene, the current one simply stays up.
    if (!next) return;
    Director::get().replaceScene(next, isIphone5 == 1 ? Transition::FadeDown : Transition::Fade, 1.0f);
}

void zoom_view1::onTouchesBegan(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called began");
    logTouchPoint(touch_point);
    if (insideBackdrop()) {
        log("hello1");
        lens_frame->setLocalZOrder(3);
        moveLens(true);
        reveal(true);
    } else {
        log("bye1");
        zoom_image->setLocalZOrder(-1);
    }
    checkCompletion();
}

void zoom_view1::onTouchesMoved(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Moved");
    if (insideBackdrop()) {
        log("hello");
        moveLens(true);
        reveal(false);
    } else {
        log("bye");
        // Dropping below the backdrop's z hides the picture, and the cells follow, while the glass
        // stays where the last inside touch put it.
        zoom_image->setLocalZOrder(-1);
        for (Sprite* cell : cells)
            if (cell) cell->setLocalZOrder(-1);
    }
}

void zoom_view1::onTouchesEnded(const TouchSet& touches) {
    if (!takeTouch(touches)) return;
    log("called Ended");
    // Lifting the finger only settles the lens: false leaves the picture's z alone, and without
    // reveal a lift neither starts a hint timer nor marks a germ found.
    if (insideBackdrop()) moveLens(false);
}

void zoom_view1::onBackKey() {
    // Must come before the button sound, which it would otherwise cut off.
    Audio::get().stopAllEffects();
    Audio::get().playEffect("other button.mp3");
    if (Scene* next = navigation::levelScreen()) Director::get().replaceScene(next, Transition::Fade, 0.5f);
}
