// The surface entry, the launch hook and its stored keys, display classes, language
// numbers, the background and foreground hooks, and the game's globals.
#include <cctype>

#include "SplashScreen.h"
#include "launch_fixture.h"
#include "engine/render.h"
#include "native_entry.h"

using eng::Director;

// First in this file: when the whole program runs in one process, the application
// object may already exist; ctest runs each test in its own process, where it does not.
TEST_F(LaunchTest, SurfaceEntryMakesOneAppShellAndARecreatedSurfaceOnlyReloads) {
    // Where the application already exists, the surface entry would only reload, so the launch
    // hook is called directly. Either branch leaves a running scene, which the second half needs
    // for its comparison.
    if (!eng::Application::instance()) {
        mivolune_surface_created(640, 1136);
        EXPECT_EQ(eng::Size(640, 1136), Director::get().getFrameSize());
        ASSERT_NE(nullptr, dynamic_cast<AppShell*>(eng::Application::instance()));
        EXPECT_EQ("SplashScreen", runningLayerName()) << "the launch hook ran";
    } else {
        ASSERT_TRUE(app().didFinishLaunching());
    }
    eng::Application* const shell = eng::Application::instance();
    eng::Scene* const scene = Director::get().getRunningScene();
    const eng::Size frame = Director::get().getFrameSize();
    int posted = 0;
    const int observer = eng::notifications::addObserver(eng::notifications::kComeToForeground, [&] { ++posted; });
    // The reload count belongs to the process and may not be zero here, so only its growth by one
    // is checked.
    const int reloads = eng::gpu::reloadCount();
    eng::clearBridgeTrace();
    eng::clearLog();
    // Marks that a repeated launch or a reset would wipe out: SoundFlag starts as 1, and the
    // launch hook stores 1.0 in Scale_Ratio, so finding 0 and 0.5 afterwards shows that neither
    // happened.
    SoundFlag = 0;
    eng::Store::get().setFloat("Scale_Ratio", 0.5f);

    // The sides are swapped, as after a rotation, so the frame size check below can tell whether
    // the second surface's size was taken over.
    mivolune_surface_created(1136, 640);

    EXPECT_EQ(shell, eng::Application::instance());
    EXPECT_TRUE(bridgeCalls().empty()) << "a second launch calls Java: " << ::testing::PrintToString(bridgeCalls());
    // "id2 = " is logged by the launch hook with the language number, 13 for the fixture's "en",
    // so its absence shows that the hook did not run again.
    EXPECT_FALSE(logHas("id2 = 13"));
    EXPECT_EQ(reloads + 1, eng::gpu::reloadCount());
    EXPECT_EQ(1, posted) << "come-to-foreground notifications";
    EXPECT_EQ(scene, Director::get().getRunningScene());
    EXPECT_EQ(frame, Director::get().getFrameSize());
    EXPECT_EQ(0, SoundFlag);
    EXPECT_EQ(0.5f, eng::Store::get().getFloat("Scale_Ratio"));
    // The observer holds a reference to the local counter, so it has to go before the test
    // returns; a later notification would write to a dead variable.
    eng::notifications::removeObserver(observer);
}

// Sizes match exactly and as a pair: 640 x 1136.5 and 639.99 x 1136 fail although they are close,
// and 1136 x 1136 fails although 1136 is a listed side.
TEST(DisplayClass, OnlyTheListedSizesOfTheirOrientationAreTallPhones) {
    struct Case {
        float w, h;
        bool tall;
    } cases[] = {
        {320, 568, true},     {640, 1136, true},     {750, 1334, true},     {960, 1704, true},
        {1242, 2208, true},   {568, 320, true},      {1136, 640, true},     {1334, 750, true},
        {1704, 960, true},    {2208, 1242, true},    {640, 960, false},     {1024, 768, false},
        {768, 1024, false},   {1136, 1136, false},   {640, 1136.5f, false}, {639.99f, 1136, false},
        {1136, 641, false},   {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tall, isTallPhoneSize(c.w, c.h)) << c.w << " x " << c.h;
}

TEST_F(LaunchTest, DesignResolutionMakesEveryDeviceTheDefaultClass) {
    // 640 x 1136 is a tall phone by isTallPhoneSize, yet the launch ends with 768 x 1024, which is
    // not on that list, so the tall phone globals stay 0.
    Director::get().setFrameSize(eng::Size(640, 1136));  // a tall phone's surface
    ASSERT_TRUE(app().didFinishLaunching());
    EXPECT_EQ(768.f, GlobalSizeX);
    EXPECT_EQ(1024.f, GlobalSizeY);
    EXPECT_EQ(0, isIphone5);
    EXPECT_EQ(0, I5_Height);
}

TEST(Language, NumberOfTheDeviceCode) {
    // "sw" and the empty code give 13, the same number as "en", while "ad" gives 0, so 0 is a
    // possible result and not a sign of an unknown code.
    const std::pair<const char*, int> cases[] = {
        {"fr", 19}, {"pt", 38}, {"en", 13}, {"sw", 13}, {"ad", 0}, {"de", 10}, {"px", 39}, {"zh", 54}, {"", 13},
    };
    for (const auto& [code, number] : cases) {
        eng::setDeviceLanguageCode(code);
        EXPECT_EQ(number, AppShell::getCurrentLanguageID()) << '"' << code << '"';
    }
    // The device code outlives the test and this one has no fixture to restore it.
    eng::setDeviceLanguageCode("en");
}

// The whole bridge conversation of a launch, and the language number it settles on.
TEST_F(LaunchTest, StoredLanguageChoiceDecidesLanguageIDAndHandsOverTheCodeTwice) {
    const std::string tracker = std::string("setTrackerWithTrackingId(") + kAnalyticsPropertyId + ")";
    // Both hand-overs carry 10, the value LanguageID is given before each launch, and not the 19,
    // 27 or 0 that it ends on.
    const std::vector<std::string> once = {tracker, "hideMore", "call_multilang(10)"};
    const std::vector<std::string> twice = {tracker, "hideMore", "call_multilang(10)", "call_multilang(10)"};
    struct Case {
        const char* what;
        int flag;  // -1: key absent
        int id;    // -1: key absent
        int languageID;
        std::vector<std::string> calls;
    } cases[] = {
        {"no stored choice", -1, 27, 19, once},
        {"choice off", 0, 27, 19, once},
        {"choice on", 1, 27, 27, twice},
        {"choice on, no number", 1, -1, 0, twice},
    };
    // "fr" maps to 19, which differs from the starting 10, the stored 27 and the 0 read for a
    // missing number, so the final LanguageID shows which source won.
    eng::setDeviceLanguageCode("fr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one process, so the scene, trace, log and stored keys of the case before
        // must go first; a leftover IsLocalAppLanguage would turn the "key absent" case into
        // another one.
        Director::get().reset();
        eng::clearBridgeTrace();
        eng::clearLog();
        eng::Store::get().clear();
        if (c.flag >= 0) eng::Store::get().setBool("IsLocalAppLanguage", c.flag == 1);
        if (c.id >= 0) eng::Store::get().setInt("MyMultiLanguageID", c.id);
        LanguageID = 10;

        ASSERT_TRUE(app().didFinishLaunching());
        EXPECT_EQ(c.languageID, LanguageID);
        EXPECT_EQ(c.calls, bridgeCalls());
        EXPECT_TRUE(logHas("id2 = " + std::to_string(c.languageID)));
    }
    // "UA-" + 8 digits + "-" + 1 digit.
    const std::string id = kAnalyticsPropertyId;
    // 3 + 8 + 1 + 1 = 13 characters, with the second dash at index 11 and digits at 3 to 10 and
    // 12. The size is tested first, so a short id never reaches id[11], and the loop below checks
    // its index in the same way.
    bool wellFormed = id.size() == 13 && id.compare(0, 3, "UA-") == 0 && id[11] == '-';
    for (size_t i : {3, 4, 5, 6, 7, 8, 9, 10, 12}) wellFormed = wellFormed && i < id.size() && std::isdigit((unsigned char)id[i]);
    EXPECT_TRUE(wellFormed) << id;
}

TEST_F(LaunchTest, EveryLaunchOverwritesAndFlushesScaleRatioAndAdGravity) {
    // One old value lies below 1.0 and one above, so a launch that only raised or only lowered the
    // ratio would fail.
    for (float previous : {0.25f, 3.0f}) {
        SCOPED_TRACE(previous);
        Director::get().reset();
        eng::Store::get().setFloat("Scale_Ratio", previous);
        eng::Store::get().setBool("Ad_Gravity_Bottom", false);
        // The old values must be in the file before the launch. Otherwise, reopening could not
        // show whether the launch flushed its own values over them.
        ASSERT_TRUE(eng::Store::get().flush());

        ASSERT_TRUE(app().didFinishLaunching());
        reopenStore();
        EXPECT_EQ(1.0f, eng::Store::get().getFloat("Scale_Ratio", -1));
        EXPECT_TRUE(eng::Store::get().has("Ad_Gravity_Bottom"));
        EXPECT_TRUE(eng::Store::get().getBool("Ad_Gravity_Bottom", false));
    }
}

TEST_F(LaunchTest, BackgroundSilencesAndPausesForegroundRestoresVolumesBySoundFlag) {
    for (int flag : {0, 1}) {
        SCOPED_TRACE("SoundFlag " + std::to_string(flag));
        Director::get().reset();
        eng::clearLog();
        ASSERT_TRUE(app().didFinishLaunching());
        SoundFlag = flag;
        // The splash is half a second into its timer when the background hook comes. The 3 seconds
        // of paused frames would be enough to end it if they counted; after the return, 1.1 more
        // make 1.6 seconds of running time, and the main screen is up.
        seconds(0.5);
        eng::Audio& audio = eng::Audio::get();

        app().didEnterBackground();
        EXPECT_TRUE(Director::get().isPaused());
        EXPECT_EQ(0.f, audio.getBackgroundMusicVolume());
        EXPECT_EQ(0.f, audio.getEffectsVolume());
        EXPECT_TRUE(logHas("id3 = 13"));
        seconds(3.0);
        EXPECT_EQ("SplashScreen", runningLayerName()) << "the splash timer must not run in the background";

        app().willEnterForeground();
        EXPECT_FALSE(Director::get().isPaused());
        // Only the music follows SoundFlag, with 0.2 for 1 and silence for 0; the effects return
        // to full volume in both cases.
        EXPECT_EQ(flag == 1 ? 0.2f : 0.f, audio.getBackgroundMusicVolume());
        EXPECT_EQ(1.f, audio.getEffectsVolume());
        EXPECT_TRUE(logHas("id4 = 13"));
        seconds(1.1);
        EXPECT_EQ("main_screen", runningLayerName()) << "the splash goes on after the return";
    }
}

TEST_F(LaunchTest, EveryGlobalIsRegisteredByNameWithItsInitialValue) {
    // Four globals, covering int, bool and float, are moved off their initial values first, so the
    // table below also proves that resetGlobalState puts them back.
    SoundFlag = 0;
    tool3used = 1;
    Expression_stop_flag = true;
    ScalePixels = 7;
    resetGlobalState();
    struct Expected {
        const char* name;
        eng::GlobalEntry::Kind kind;
        float value;
    } expected[] = {
        {"SoundFlag", eng::GlobalEntry::Int, 1},         {"issound_on", eng::GlobalEntry::Int, 1},
        {"onvisible", eng::GlobalEntry::Int, 1},         {"LanguageID", eng::GlobalEntry::Int, 10},
        {"isIphone5", eng::GlobalEntry::Int, 0},         {"I5_Height", eng::GlobalEntry::Int, 0},
        {"GlobalSizeX", eng::GlobalEntry::Float, 0},     {"GlobalSizeY", eng::GlobalEntry::Float, 0},
        {"ScalePixels", eng::GlobalEntry::Float, 100},   {"level1start", eng::GlobalEntry::Bool, 1},
        {"injectionused", eng::GlobalEntry::Bool, 0},    {"jeltoolused", eng::GlobalEntry::Bool, 0},
        {"injection_complete", eng::GlobalEntry::Bool, 0}, {"sonography_complete", eng::GlobalEntry::Bool, 0},
        {"tool1", eng::GlobalEntry::Int, 0},             {"tool2", eng::GlobalEntry::Int, 0},
        {"tool3", eng::GlobalEntry::Int, 0},             {"tool4", eng::GlobalEntry::Int, 0},
        {"tool5", eng::GlobalEntry::Int, 0},             {"tool1used", eng::GlobalEntry::Int, 0},
        {"tool2used", eng::GlobalEntry::Int, 0},         {"tool3used", eng::GlobalEntry::Int, 0},
        {"tool4used", eng::GlobalEntry::Int, 0},         {"tool5used", eng::GlobalEntry::Int, 0},
        {"Expression_stop_flag", eng::GlobalEntry::Bool, 0},
    };
    for (const Expected& e : expected) {
        // Counting matches instead of stopping at the first one catches a name registered twice as
        // well as a missing one. The loop goes from this table to the registry, so a new global is
        // covered only once it has a row here.
        int found = 0;
        for (const eng::GlobalEntry& g : eng::registeredGlobals()) {
            if (g.name != e.name) continue;
            ++found;
            // This has to stop the test, because the kind decides which type the untyped pointer
            // is read as below; a wrong kind would read the variable as something it is not.
            ASSERT_EQ(e.kind, g.kind) << e.name;
            const float v = g.kind == eng::GlobalEntry::Int    ? float(*static_cast<const int*>(g.ptr))
                            : g.kind == eng::GlobalEntry::Bool ? float(*static_cast<const bool*>(g.ptr))
                                                               : *static_cast<const float*>(g.ptr);
            EXPECT_EQ(e.value, v) << e.name;
        }
        EXPECT_EQ(1, found) << e.name << " registered";
    }
}
