// The Java side's view-scale request: how its text is read, and the scene fitted beside
// the banner about its top edge (or bottom edge), stored in "Scale_Ratio".
#include <algorithm>
#include <climits>
#include <cmath>

#include "callbacks.h"
#include "demoClass.h"
#include "launch_fixture.h"

using eng::Director;

TEST(ScaleText, ReadLikeStrtolAndClampedToInt) {
    const std::pair<const char*, int> cases[] = {
        {"84", 84},
        {"  42xyz", 42},
        {"\t\n 12", 12},
        {"+5", 5},
        {" -7", -7},
        {"-0", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(n, demoClass::parseScaleText(text)) << '"' << text << '"';
}

class ScaleView : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        eng::Store::get().setBool("Ad_Gravity_Bottom", true);  // as every launch stores
        scene_ = eng::Scene::create();
        Director::get().runWithScene(scene_);
        frames(1);
    }
    eng::Scene* scene_ = nullptr;
};

TEST_F(ScaleView, ScalesTheSceneAboutItsTopEdgeAndStoresTheRatio) {
    struct Case {
        const char* text;
        int n;
        float pixels, scale;
    } cases[] = {
        {"84", 84, 85, 0.86f},
        {"99", 99, 100, 1.01f},
        {"abc", 0, 1, 0.02f},
        {"99999999999", INT_MAX, 2147483648.0f, float(2147483648.0 / 100 + 0.01)},
        {" -7", -7, -6, -0.05f},
        {"-99999999999", INT_MIN, -2147483647.0f, float(-2147483647.0 / 100 + 0.01)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::clearLog();
        scene_->setScaleY(1);  // each case from the unscaled view
        mivolune_ScaleMyView(c.text);
        EXPECT_EQ(c.pixels, ScalePixels);
        EXPECT_EQ(eng::Vec2(0.5f, 1.0f), scene_->getAnchorPoint());
        seconds(0.5);
        frames(1);
        // The scale action's last step lands within float rounding of its target.
        EXPECT_NEAR(c.scale, scene_->getScaleY(), 1e-5 * std::max(1.f, std::fabs(c.scale)));
        EXPECT_EQ(1.0f, scene_->getScaleX());
        if (c.scale > 0 && c.scale < 2) {  // huge scales lose the edge to float rounding
            EXPECT_NEAR(1024, scene_->getBoundingBox().maxY(), 1e-3) << "the top edge stays put";
        }
        reopenStore();
        EXPECT_EQ(c.scale, eng::Store::get().getFloat("Scale_Ratio", -1));
        EXPECT_TRUE(logHas(std::to_string(c.n) + " View Scale"));
    }
}

TEST_F(ScaleView, LogsTheScaleThenTheStoredValueThenTheRequest) {
    mivolune_ScaleMyView("84");
    const std::vector<std::string> expected = {"Scale : 0.860000", "Scale : 0.860000", "84 View Scale"};
    EXPECT_EQ(expected, eng::logLines());
}

TEST_F(ScaleView, RepeatAfterTheActionEndedDoesNothingWhileARunningOneIsJoined) {
    mivolune_ScaleMyView("84");
    seconds(0.25);
    const float partway = scene_->getScaleY();
    EXPECT_LT(0.86f, partway);
    EXPECT_GT(1.0f, partway);

    // Mid-action: compared with the partly scaled value, so a new 0.5 s action starts.
    mivolune_ScaleMyView("84");
    seconds(0.3);
    EXPECT_NE(0.86f, scene_->getScaleY()) << "the second action has 0.2 s to go";
    seconds(0.25);
    EXPECT_EQ(0.86f, scene_->getScaleY());

    // Done: the same request changes and stores nothing.
    eng::Store::get().setFloat("Scale_Ratio", 0.5f);
    mivolune_ScaleMyView("84");
    EXPECT_EQ(0, scene_->getNumberOfRunningActions());
    EXPECT_EQ(0.5f, eng::Store::get().getFloat("Scale_Ratio"));
}

TEST_F(ScaleView, BannerAtTheTopScalesAboutTheBottomEdge) {
    eng::Store::get().setBool("Ad_Gravity_Bottom", false);
    mivolune_ScaleMyView("84");
    EXPECT_TRUE(logHas("Scale :e 85.000000"));
    EXPECT_EQ(eng::Vec2(0.5f, 0.0f), scene_->getAnchorPoint());
    seconds(0.5);
    frames(1);
    EXPECT_EQ(0.86f, scene_->getScaleY());
    EXPECT_NEAR(0, scene_->getBoundingBox().minY(), 1e-3);
}

TEST_F(LaunchTest, ScaleRequestWithNoRunningSceneOnlyLogs) {
    mivolune_ScaleMyView("84");
    EXPECT_EQ(85.f, ScalePixels);
    EXPECT_TRUE(logHas("84 View Scale"));
    EXPECT_FALSE(eng::Store::get().has("Scale_Ratio"));
}
