// What phase 1 keeps decoded: the images it decoded ahead for later frames live as long as
// its scene, and go from the cache with it, so a long session holds only the running
// screens' images.
#include "level_screen.h"
#include "phase1/phase1_fixture.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

using namespace eng;

namespace {

class ImageCache : public Phase1Fixture {
protected:
    void TearDown() override {
        TextureCache::get().setUnusedBudget(TextureCache::kUnusedBudget);
        Phase1Fixture::TearDown();
    }
};

// Shown by no sprite when phase 1 opens: only the scene's own references keep them.
const char* const kAhead[] = {"h2.png", "phase_1_moni_4.png", "phase_1_bld_anim3.png", "meye_ani_L_15.png",
                              "mlips_17.png"};

TEST_F(ImageCache, PhaseOnesDecodedAheadImagesLiveWithItsSceneAndGoWithIt) {
    TextureCache& cache = TextureCache::get();
    cache.setUnusedBudget(0);  // nothing left over is kept
    ASSERT_NE(startPhase1(), nullptr);
    runFor(0.5f);
    // Another screen replacing the first lets go of nothing phase 1 holds.
    Director::get().replaceScene(level_1::scene());
    runFor(2.0f);
    for (const char* f : kAhead) EXPECT_TRUE(cache.contains(f)) << f << " is still to be shown";
    EXPECT_TRUE(cache.contains("phase_1_Tray.png"));

    const int loads = cache.loadCount();
    dragTo({90, 180}, {300, 420});  // the stethoscope, held over the mother: its frames play
    runFor(1.0f);
    EXPECT_EQ(cache.loadCount(), loads) << "nothing decoded while phase 1 plays";

    Director::get().replaceScene(level_screen::scene());
    runFor(0.1f);
    for (const char* f : kAhead) EXPECT_FALSE(cache.contains(f)) << f << " outlived phase 1";
    EXPECT_FALSE(cache.contains("phase_1_Tray.png"));
}

TEST_F(ImageCache, AMagnifierHoldsPhaseOnesImagesSoTheWayBackDecodesNothing) {
    TextureCache& cache = TextureCache::get();
    for (const int tall : {0, 1}) {
        for (const bool sonography : {false, true}) {
            SCOPED_TRACE(std::string(sonography ? "sonography" : "blood sample") + (tall ? ", tall phone" : ""));
            resetWorld();
            isIphone5 = tall;
            cache.setUnusedBudget(0);  // only what a live scene holds stays decoded
            ASSERT_NE(startPhase1(), nullptr);
            runFor(0.5f);
            Director::get().replaceScene(sonography ? zoom_view2::scene() : zoom_view1::scene());
            runFor(1.0f);
            const int loads = cache.loadCount();
            if (sonography)
                tap(centreOf(runningLayer<zoom_view2>()->back_button));
            else
                runningLayer<zoom_view1>()->levelchange();
            runFor(1.5f);
            ASSERT_EQ(runningLayerName(), "level_1");
            EXPECT_EQ(cache.loadCount(), loads) << "phase 1 rebuilt from the images the magnifier held";
        }
    }
}

}  // namespace
