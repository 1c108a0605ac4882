// The splash: its image, its 1.5 s hand-over to the title screen with the title music,
// and touches that change nothing.
#include "SplashScreen.h"
#include "launch_fixture.h"

using eng::Director;

TEST_F(LaunchTest, SplashIgnoresTouchesAndHandsOverToTheTitleWithMusicAfterOneAndAHalfSeconds) {
    ASSERT_TRUE(app().didFinishLaunching());
    const double created = Director::get().getTime();
    auto* splash = dynamic_cast<SplashScreen*>(runningLayer());
    ASSERT_NE(nullptr, splash);
    ASSERT_NE(nullptr, splash->splash_sprite);
    EXPECT_EQ("splash_tarvelio.png", splash->splash_sprite->getFile());
    EXPECT_EQ(eng::Vec2(384, 512), splash->splash_sprite->getPosition());
    EXPECT_EQ(1.f, splash->splash_sprite->getScaleX());
    EXPECT_EQ(1.f, splash->splash_sprite->getScaleY());

    const size_t callsAfterLaunch = eng::bridgeTrace().size();
    seconds(0.5);
    const eng::Vec2 centre = Director::get().convertToView(eng::Vec2(384, 512));
    Director::get().queueTouchesBegan({eng::Touch{1, centre}});
    frames(1);
    Director::get().queueTouchesEnded({eng::Touch{1, centre}});
    frames(1);
    EXPECT_EQ(callsAfterLaunch, eng::bridgeTrace().size());

    // Frame by frame until the title music starts.
    const auto musicEvent = [] {
        const auto& trace = eng::Audio::get().trace();
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i].op == "music") return int(i);
        return -1;
    };
    while (musicEvent() < 0 && Director::get().getTime() < created + 3) {
        EXPECT_EQ("SplashScreen", runningLayerName()) << "at " << Director::get().getTime() - created << " s";
        frames(1);
    }
    const int i = musicEvent();
    ASSERT_GE(i, 0) << "no title music within 3 s";
    const auto& trace = eng::Audio::get().trace();
    EXPECT_NEAR(1.5, trace[i].t - created, 1.0 / 60 + 1e-6);
    EXPECT_EQ("MAIN SCREEN.mp3", trace[i].file);
    EXPECT_TRUE(trace[i].loop);
    ASSERT_GT(trace.size(), size_t(i + 1));
    EXPECT_EQ("music_volume", trace[i + 1].op);
    EXPECT_FLOAT_EQ(0.3f, trace[i + 1].volume);

    frames(1);  // the replacement takes effect at the start of the next frame
    EXPECT_EQ("main_screen", runningLayerName());
}
