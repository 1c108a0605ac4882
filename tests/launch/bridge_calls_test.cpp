// With no Java VM (the desktop host) every bridge call lands in the trace with the Java
// method's name and argument; the ad callbacks show their box and store the flag.
#include <functional>

#include "GoogleAnalytics.h"
#include "callbacks.h"
#include "demoClass.h"
#include "launch_fixture.h"

// Runs each bridge operation and compares the trace it leaves, then does the same for the ad
// callbacks through their boxes and the stored flag. The trace, log and store are shared by the
// whole process, so the tests rely on the fixture's set-up to start them empty. The flag is
// checked after the store file is reopened, which shows what was flushed and not what was in
// memory.
TEST_F(LaunchTest, EveryBridgeOperationIsRecordedUnderItsJavaMethod) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {demoClass::KelPromotion_ShowMoreButton, "showMore"},
        {demoClass::KelPromotion_HideMoreButton, "hideMore"},
        {[] { demoClass::KelPromotion_ShowHomeScreenPopup(true); }, "mainScreenTrue"},
        {[] { demoClass::KelPromotion_ShowHomeScreenPopup(false); }, "mainScreenFalse"},
        {[] { demoClass::My_LanguageCodeIs(10); }, "call_multilang(10)"},
        {[] { demoClass::My_LanguageCodeIs(-2147483647 - 1); }, "call_multilang(-2147483648)"},
        {demoClass::ShowFullScreenAd, "showInterstitialAd"},
        {[] { demoClass::CallActivityStatic("getInstance", "()Lcom/tarvelio/mivolunehall/Mivolune;"); }, "getInstance"},
        {[] { GoogleAnalytics::setTrackerWithTrackingId("UA-12345678-9"); }, "setTrackerWithTrackingId(UA-12345678-9)"},
        {[] { GoogleAnalytics::sendScreen("Mivolune_level_1"); }, "sendScreen(Mivolune_level_1)"},
    };
    for (const auto& [call, recorded] : cases) {
        // Clearing per case lets the whole trace be compared with one entry, so an operation that
        // records nothing, twice or under another name fails.
        eng::clearBridgeTrace();
        call();
        EXPECT_EQ(std::vector<std::string>{recorded}, bridgeCalls());
    }
}

TEST_F(LaunchTest, SendScreenLogsCalledBeforeTheCall) {
    GoogleAnalytics::sendScreen("Mivolune_main_screen");
    ASSERT_FALSE(eng::logLines().empty());
    EXPECT_EQ("called", eng::logLines().front());
    EXPECT_EQ(std::vector<std::string>{"sendScreen(Mivolune_main_screen)"}, bridgeCalls());
}

TEST_F(LaunchTest, AdCallbacksShowTheirBoxAndStoreAvailability) {
    mivolune_isAdColonyAdAvailable();
    reopenStore();
    // has() tells a stored flag from a default, and each default is the opposite of the expected
    // value: false here, true after the video.
    EXPECT_TRUE(eng::Store::get().has("isAdColonyAdAvailable"));
    EXPECT_TRUE(eng::Store::get().getBool("isAdColonyAdAvailable", false));

    mivolune_AdColonyVideoShown();
    reopenStore();
    EXPECT_TRUE(eng::Store::get().has("isAdColonyAdAvailable"));
    EXPECT_FALSE(eng::Store::get().getBool("isAdColonyAdAvailable", true));

    const std::vector<std::string> expected = {"AdColony ad Available|AdColony ad Available",
                                               "AdColony Video Compelte|AdColony Video Compelte"};
    EXPECT_EQ(expected, boxes_);
}
