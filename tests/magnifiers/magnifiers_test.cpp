// The blood-sample and sonography magnifiers, built headless and driven frame by frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AppShell.h"
#include "level_1.h"
#include "magnifiers/magnifier_fixture.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

using namespace eng;

namespace {

// --- creation: what both magnifiers leave in the globals and tell the Java side ---

struct CreationCase {
    // It is compared with runningLayerName() and also becomes the test's suffix, so it must equal
    // the layer's reported name and stay a valid, unique identifier.
    const char* name;
    // A factory, not a built scene: creation reads and writes the globals, so the scene may only
    // be made after the test body has set them.
    Scene* (*scene)();
    bool sends_screen;
    bool sets_injection;    // injectionused, injection_complete
    bool sets_sonography;   // sonography_complete true, jeltoolused false
};

// GoogleTest finds this overload through argument-dependent lookup when it prints a parameter, so
// it has to stay in the namespace of CreationCase.
void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class MagnifierCreation : public MagnifierFixture,
                          public ::testing::WithParamInterface<CreationCase> {};

// Tools 1 and 3 are marked used but not committed, and tool 2 is committed without being marked,
// so one start() shows both that creation copies used flags into tools and that it does not clear
// a tool whose flag is 0.
TEST_P(MagnifierCreation, CommitsTheToolsAndClearsTheEntryVoice) {
    const CreationCase& c = GetParam();
    tool1used = 1;
    tool3used = 1;
    tool2 = 1;  // committed by an earlier visit
    level1start = true;
    // These two start opposite to what the owning magnifier writes. The blood sample must turn
    // injectionused true and leave jeltoolused true; the sonography must do the reverse, leaving
    // the first false and clearing the second.
    injectionused = false;
    jeltoolused = true;
    start(c.scene());
    ASSERT_EQ(runningLayerName(), c.name);

    EXPECT_FALSE(level1start);
    EXPECT_EQ(tool1, 1);
    EXPECT_EQ(tool2, 1) << "an earlier commit stays";
    EXPECT_EQ(tool3, 1);
    EXPECT_EQ(tool4, 0);
    EXPECT_EQ(tool5, 0);
    // 1 + 0 + 1 + 0 + 0 = 2: committing reads the used flags without consuming them.
    EXPECT_EQ(tool1used + tool2used + tool3used + tool4used + tool5used, 2) << "the used flags stay";

    EXPECT_EQ(injectionused, c.sets_injection);
    EXPECT_EQ(injection_complete, c.sets_injection);
    EXPECT_EQ(sonography_complete, c.sets_sonography);
    EXPECT_EQ(jeltoolused, !c.sets_sonography);

    EXPECT_TRUE(bridgeHas("mainScreenFalse"));
    EXPECT_EQ(bridgeHas("sendScreen", "Mivolune_zoom_view1"), c.sends_screen);
    EXPECT_EQ(bridgeHas("sendScreen"), c.sends_screen) << "the sonography view reports no screen";
}

INSTANTIATE_TEST_SUITE_P(
    Both, MagnifierCreation,
    ::testing::Values(CreationCase{"zoom_view1", &zoom_view1::scene, true, true, false},
                      CreationCase{"zoom_view2", &zoom_view2::scene, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- blood sample ---

class BloodSample : public MagnifierFixture {
protected:
    // ASSERT macros need a function returning void, so a wrong running layer is recorded with
    // EXPECT here.
    zoom_view1* open() {
        start(zoom_view1::scene());
        zoom_view1* z = runningLayer<zoom_view1>();
        EXPECT_NE(z, nullptr);
        return z;
    }
    static Vec2 germAt(zoom_view1* z, int j) { return z->germs[j]->getPosition(); }
    // A short drag that ends on the point, the lens passing over it on every move.
    void dragOver(Vec2 p) { drag({p + Vec2(-6, 0), p + Vec2(-3, 0), p}); }
};

TEST_F(BloodSample, StartsTheInspectionSoundsAndMusic) {
    start(zoom_view1::scene());
    EXPECT_EQ(Audio::get().backgroundMusicFile(), "LEVEL SCREEN.mp3");
    // It starts true so that a trace without any music event fails the check below. If there are
    // several, the last one decides.
    bool looped = true;
    for (const AudioEvent& e : Audio::get().trace())
        if (e.op == "music") looped = e.loop;
    EXPECT_FALSE(looped) << "the inspection music plays once";
    // The whole list is compared, so an extra effect or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(join(effects()), "[\"get read of the jerms.mp3\", \"4.Blood Inspection.mp3\"]");
}

TEST_F(BloodSample, GermNeedsADragAPauseAndAnotherDragBeforeATapKillsIt) {
    zoom_view1* z = open();
    const Vec2 g = germAt(z, 0);

    // Taps alone never find it, however long apart.
    for (int i = 0; i < 3; ++i) {
        // Each wait of 0.6 s is longer than the 0.5 s hint delay, so the germ staying covered is
        // due to the missing drag and not to a short wait.
        tap(g);
        runFor(0.6f);
    }
    EXPECT_FALSE(z->hinted[0]);
    EXPECT_FALSE(z->found[0]);
    EXPECT_EQ(countLog("g1..."), 3) << "a tap on a covered germ only logs";

    // The first drag only starts the hint; a second drag within 0.5 s finds nothing.
    dragOver(g);
    EXPECT_FALSE(z->hinted[0]);
    dragOver(g);
    EXPECT_FALSE(z->found[0]);
    tap(g);
    EXPECT_FALSE(z->killed[0]);

    // No touch happens during this wait: the hint started by the first drag matures by time alone,
    // while found still needs a later drag.
    runFor(0.5f);
    EXPECT_TRUE(z->hinted[0]);
    EXPECT_FALSE(z->found[0]) << "hinted, but not passed over since";
    tap(g);
    EXPECT_FALSE(z->killed[0]);

    dragOver(g);
    EXPECT_TRUE(z->found[0]);
    // This zero is the baseline that lets the count of 1 after the tap be credited to the kill and
    // not to the finding.
    EXPECT_EQ(countEffect("7 germs.mp3", false), 0);
    tap(g);
    EXPECT_TRUE(z->killed[0]);
    EXPECT_EQ(countLog("g1... killed"), 1);
    EXPECT_EQ(countEffect("7 germs.mp3", false), 1);
    EXPECT_EQ(countEffect("ribbon tap.mp3", false), 1);
    for (int j = 1; j < zoom_view1::kGerms; ++j) EXPECT_FALSE(z->killed[j]) << "germ " << j + 1;

    // Time for the killed germ's shrink to finish; the checks want exactly zero scale, not merely
    // a smaller germ.
    runFor(0.3f);
    EXPECT_FLOAT_EQ(z->germs[0]->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(z->germs[0]->getScaleY(), 0.f);

    tap(g);  // gone for good: no second kill
    EXPECT_EQ(countLog("g1... killed"), 1);
    EXPECT_FALSE(z->full_view->isVisible());
}

TEST_F(BloodSample, LastGermCompletesInTheSameTouchAndPhaseOneFollows) {
    zoom_view1* z = open();
    // The spots are collected before any germ is touched, and the same points then serve both
    // drags and the four kills.
    std::vector<Vec2> sweep;
    for (int j = 0; j < zoom_view1::kGerms; ++j) sweep.push_back(germAt(z, j));
    // One sweep starts the hints of all the germs, the 0.6 s wait outlasts the 0.5 s delay, and
    // the second sweep finds them all. Without the wait the second sweep would find nothing.
    drag(sweep);
    runFor(0.6f);
    drag(sweep);
    for (int j = 0; j < zoom_view1::kGerms; ++j) ASSERT_TRUE(z->found[j]) << "germ " << j + 1;

    for (int j = 0; j < 3; ++j) tap(sweep[j]);
    EXPECT_EQ(countEffect("7 germs.mp3", false), 1) << "the voice rests 1 s between kills";
    EXPECT_FALSE(z->full_view->isVisible());
    EXPECT_FALSE(z->isScheduled("levelchange"));

    // Only a press, with the lift held back until the checks are done, so completion is shown to
    // come from touch began and not from the release.
    press(sweep[3]);  // the same touch kills and completes
    EXPECT_TRUE(z->killed[3]);
    EXPECT_TRUE(z->full_view->isVisible());
    EXPECT_EQ(countEffect("particle 2.mp3", false), 1);
    EXPECT_TRUE(z->isScheduled("levelchange"));
    // The burst is looked up among the children by its particle file; counting instead of stopping
    // at the first match also catches a burst added twice.
    int bursts = 0;
    for (Node* n : z->getChildren()) {
        auto* e = dynamic_cast<ParticleSystem*>(n);
        if (e && e->file() == "zoomveiwcompletion.plist") {
            ++bursts;
            EXPECT_EQ(e->getLocalZOrder(), 560);
            EXPECT_EQ(e->getPosition(), Vec2(384, 512));
        }
    }
    EXPECT_EQ(bursts, 1);
    release(sweep[3]);

    runFor(0.3f);
    level_1* phase = runningLayer<level_1>();
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(Director::get().isInTransition()) << "a 1 s fade into phase 1";
    EXPECT_TRUE(injection_complete) << "phase 1 still owes the star burst";
    // About 2.15 s after the last kill in all. The flag set by the magnifier carries the
    // completion over to phase 1, which clears it once it has made the burst, so one completion
    // gives one burst.
    runFor(1.85f);
    ASSERT_NE(phase->star_emitter, nullptr) << "the blood sample's star burst";
    EXPECT_EQ(phase->star_emitter->getPosition(), Vec2(255, 378));
    EXPECT_FALSE(injection_complete);
}

TEST_F(BloodSample, LensFollowsTheFingerAndShowsWhatItCovers) {
    zoom_view1* z = open();
    const Vec2 p(100, 60);  // the glass covers cell 5's spot and no germ's
    press(p);
    EXPECT_EQ(z->glass->getPosition(), Vec2(p.x - 13, p.y));
    EXPECT_EQ(z->lens_frame->getPosition(), Vec2(p.x - 5, p.y));
    EXPECT_EQ(z->zoom_image->getPosition(), p);
    EXPECT_EQ(z->zoom_image->getLocalZOrder(), 1);
    const Rect w = z->zoom_image->getTextureRect();
    // 100 - 130 = -30: the window may begin left of the picture and is not clamped to it.
    EXPECT_FLOAT_EQ(w.origin.x, p.x - 130);
    // The window's y counts from the sprite's height as it was: 171 after creation.
    EXPECT_FLOAT_EQ(w.origin.y, 171 + 700 - p.y);
    EXPECT_FLOAT_EQ(w.size.width, 260);
    EXPECT_FLOAT_EQ(w.size.height, 230);
    // Index 4 is cell 5. Order 1 lifts a covered item into view and -1 puts it back behind, which
    // is how the lens reveals things without changing visibility.
    for (int i = 0; i < zoom_view1::kCells; ++i)
        EXPECT_EQ(z->cells[i]->getLocalZOrder(), i == 4 ? 1 : -1) << "only cell 5 shows, cell " << i + 1;

    // Over a germ every cell hides, the germ shows.
    move(germAt(z, 2));
    EXPECT_EQ(z->germs[2]->getLocalZOrder(), 1);
    for (int i = 0; i < zoom_view1::kCells; ++i) EXPECT_EQ(z->cells[i]->getLocalZOrder(), -1) << i + 1;

    // A spot away from the germ, so the move has to put germ 3 back behind; revealing is redone on
    // every move.
    move(Vec2(700, 950));
    EXPECT_EQ(z->germs[2]->getLocalZOrder(), -1);
    release(Vec2(700, 950));
    EXPECT_EQ(z->glass->getPosition(), Vec2(687, 950)) << "a lift inside still moves the lens";
}

TEST_F(BloodSample, TallPhoneLayout) {
    // Set before open(), because the layout is chosen while the scene is created.
    isIphone5 = 1;
    zoom_view1* z = open();
    EXPECT_EQ(z->dark_backdrop->getPosition(), Vec2(368, 512));
    EXPECT_FLOAT_EQ(z->dark_backdrop->getScaleY(), 5.f);
    press(Vec2(300, 500));
    // The frame trails the finger by 10 here instead of the usual 5, while the glass keeps its 13:
    // 300 - 10 = 290 and 300 - 13 = 287.
    EXPECT_EQ(z->lens_frame->getPosition(), Vec2(290, 500));
    EXPECT_EQ(z->glass->getPosition(), Vec2(287, 500));
}

// Draw order among z-siblings follows who was set last: the lens must land over the
// backdrop, and what it reveals over the lens picture.
int drawIndex(const Node* parent, const Node* child) {
    const auto& kids = parent->getChildren();
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == child) return int(i);
    // A node that is not a child gets -1, which sorts below every real index.
    return -1;
}

TEST_F(BloodSample, LensDrawsOverTheBackdropOnlyOnceTouched) {
    zoom_view1* z = open();
    EXPECT_LT(drawIndex(z, z->zoom_image), drawIndex(z, z->dark_backdrop))
        << "the backdrop, added after, hides the lens picture until the first touch";

    press(Vec2(100, 60));  // covers cell 5
    // From back to front the touched lens must stack as backdrop, lens picture, cell 5, glass,
    // frame. The indexes are looked up afresh for each check because setting an order moves nodes
    // within the child list.
    EXPECT_GT(drawIndex(z, z->zoom_image), drawIndex(z, z->dark_backdrop));
    EXPECT_GT(drawIndex(z, z->cells[4]), drawIndex(z, z->zoom_image)) << "the cell shows on the lens";
    EXPECT_GT(drawIndex(z, z->glass), drawIndex(z, z->cells[4]));
    EXPECT_GT(drawIndex(z, z->lens_frame), drawIndex(z, z->glass));

    move(germAt(z, 2));
    EXPECT_GT(drawIndex(z, z->germs[2]), drawIndex(z, z->zoom_image)) << "the germ shows on the lens";
}

// --- sonography ---

class Sonography : public MagnifierFixture {
protected:
    zoom_view2* open() {
        start(zoom_view2::scene());
        zoom_view2* z = runningLayer<zoom_view2>();
        EXPECT_NE(z, nullptr);
        return z;
    }
    static constexpr const char* kMachine = "7.Sonography machine Running.mp3";
};

TEST_F(Sonography, MachineSoundRunsWhileTheLensIsDragged) {
    zoom_view2* z = open();
    // This guards the next comparison: with no stop in the trace, lastOp gives -1 and any effect
    // at all would count as later. The order matters because a stop after the voice would cut it
    // off.
    EXPECT_GT(lastOp("stop_all_effects"), -1);
    EXPECT_GT(lastEffect("i'm expecting a baby.mp3"), lastOp("stop_all_effects"));

    press(Vec2(400, 500));
    EXPECT_EQ(countEffect(kMachine, true), 0) << "a touch alone does not start it";
    move(Vec2(410, 500));
    // The second move finds machine_sound_on already set, so the count stays at 1 instead of
    // layering another loop on each move.
    move(Vec2(420, 500));
    EXPECT_EQ(countEffect(kMachine, true), 1) << "started once, looping";
    EXPECT_TRUE(z->machine_sound_on);
    release(Vec2(420, 500));
    EXPECT_FALSE(z->machine_sound_on);
    EXPECT_GT(lastOp("stop_all_effects"), lastEffect(kMachine));

    drag({Vec2(300, 400), Vec2(310, 400)});
    EXPECT_EQ(countEffect(kMachine, true), 2) << "the next drag starts it again";

    // A finger lifted outside the backdrop leaves it running.
    press(Vec2(300, 400));
    move(Vec2(320, 400));
    // The position of the latest stop is remembered; if it is unchanged after the outside lift, no
    // new stop was issued.
    const int stops = lastOp("stop_all_effects");
    Touch outside;
    // This is a raw view coordinate, so the touch is queued by hand; it is delivered by the
    // following step().
    outside.view = Vec2(-200, -200);
    Director::get().queueTouchesEnded({outside});
    step();
    EXPECT_TRUE(z->machine_sound_on);
    EXPECT_EQ(lastOp("stop_all_effects"), stops);
}

TEST_F(Sonography, LensPictureShowsFromTheStart) {
    zoom_view2* z = open();
    // Unlike in the blood sample, no touch is needed before the lens picture lies over the
    // backdrop.
    EXPECT_GT(drawIndex(z, z->zoom_image), drawIndex(z, z->dark_backdrop));
    EXPECT_GT(drawIndex(z, z->glass), drawIndex(z, z->zoom_image));
    press(Vec2(300, 400));
    Touch outside;  // off the window, so outside the backdrop
    outside.view = Vec2(-200, -200);
    Director::get().queueTouchesMoved({outside});
    step();  // the lens picture drops behind
    EXPECT_LT(drawIndex(z, z->zoom_image), drawIndex(z, z->dark_backdrop));
    move(Vec2(320, 400));
    EXPECT_GT(drawIndex(z, z->zoom_image), drawIndex(z, z->dark_backdrop));
}

TEST_F(Sonography, SilentWhenSoundIsOff) {
    // It must be off before open(), since the voice played at creation is covered by the check
    // too.
    issound_on = 0;
    zoom_view2* z = open();
    drag({Vec2(300, 400), Vec2(320, 400)});
    EXPECT_FALSE(z->machine_sound_on);
    EXPECT_TRUE(effects().empty()) << join(effects());

    start(zoom_view1::scene());
    EXPECT_TRUE(effects().empty()) << join(effects());
    EXPECT_FALSE(Audio::get().isBackgroundMusicPlaying());
}

TEST_F(Sonography, BackButtonLeavesForPhaseOneAndFreezesTheLensOnTouchBegan) {
    zoom_view2* z = open();
    press(z->back_button->getPosition());
    EXPECT_TRUE(z->leaving);
    EXPECT_GT(lastEffect("it's so cute.mp3"), lastOp("stop_all_effects"));

    // Until the replacement lands: touch began leaves the lens, touch moved still moves it.
    const Vec2 glassBefore = z->glass->getPosition();
    // The handlers are called directly because a queued touch needs a frame, and that frame would
    // bring in the next scene first.
    z->onTouchesBegan(at(Vec2(500, 500)));
    EXPECT_EQ(z->glass->getPosition(), glassBefore);
    z->onTouchesMoved(at(Vec2(500, 500)));
    // 500 - 13 = 487: leaving blocks touch began only, so a move still places the glass.
    EXPECT_EQ(z->glass->getPosition(), Vec2(487, 500));

    step();
    EXPECT_EQ(runningLayerName(), "level_1");
    EXPECT_TRUE(Director::get().isInTransition()) << "a 0.1 s cross-fade";
}

TEST_F(Sonography, TallPhoneLayoutAndLens) {
    isIphone5 = 1;
    zoom_view2* z = open();
    EXPECT_FLOAT_EQ(z->dark_backdrop->getScaleY(), 1.35f);
    EXPECT_EQ(z->back_button->getPosition(), Vec2(75, 1125));
    EXPECT_FLOAT_EQ(z->zoom_image->getScaleX(), 1.2f);
    press(Vec2(300, 500));
    EXPECT_EQ(z->lens_frame->getPosition(), Vec2(290, 500));
    const Rect w = z->zoom_image->getTextureRect();
    EXPECT_FLOAT_EQ(w.origin.x, 300) << "no sideways shift on the tall phone";
    // The press height cancels out here and leaves 171. The sonography window counts from 500
    // where the blood sample's counts from 700.
    EXPECT_FLOAT_EQ(w.origin.y, 171 + 500 - 500);
}

// --- back key of both ---

struct BackKeyCase {
    const char* name;
    Scene* (*scene)();
    bool fades;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }

class MagnifierBackKey : public MagnifierFixture, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(MagnifierBackKey, ReturnsToThePhaseSelectionKeepingTheVisitCounted) {
    const BackKeyCase& c = GetParam();
    // Creation turns this into tool2 = 1, and leaving by the back key must not take it back.
    tool2used = 1;
    start(c.scene());
    // The test plants a looping sound itself, so in both magnifiers there is something for the
    // back key to stop.
    Audio::get().playEffect("7.Sonography machine Running.mp3", true);
    back();
    // Together the two checks fix the order loop, stop, click. A click played before the stop
    // would be silenced with everything else.
    EXPECT_GT(lastEffect("other button.mp3"), lastOp("stop_all_effects"));
    EXPECT_GT(lastOp("stop_all_effects"), lastEffect("7.Sonography machine Running.mp3"));
    step();
    EXPECT_EQ(runningLayerName(), "level_screen");
    EXPECT_EQ(Director::get().isInTransition(), c.fades);
    EXPECT_EQ(tool2, 1);
    EXPECT_EQ(tool2used, 1);
    // The completion flag was already set at creation, so it holds although no germ was killed and
    // no button pressed.
    if (std::string(c.name) == "zoom_view1") {
        EXPECT_TRUE(injection_complete);
    } else {
        EXPECT_TRUE(sonography_complete);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, MagnifierBackKey,
                         ::testing::Values(BackKeyCase{"zoom_view1", &zoom_view1::scene, true},
                                           BackKeyCase{"zoom_view2", &zoom_view2::scene, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
