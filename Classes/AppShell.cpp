/*
 * Defines the process-wide globals the scenes share and takes the application through launch,
 * pause and resume. Launch sets the projection and design resolution, starts the splash scene, and
 * only then fills in window size, display class and language number. Going to the background
 * pauses the director and turns both volumes down; returning resumes it and picks the music volume
 * from SoundFlag. The tool flags come in two sets, and commitPhase1ToolProgress carries progress
 * from the used set to the shown one.
 */
#include "AppShell.h"

#include <string>

#include "GoogleAnalytics.h"
#include "JniCall.h"
#include "Navigation.h"
#include "demoClass.h"

int SoundFlag = 1;
int issound_on = 1;
int onvisible = 1;
int LanguageID = 10;
int isIphone5 = 0;
int I5_Height = 0;
float GlobalSizeX = 0, GlobalSizeY = 0;
float ScalePixels = 100.0f;
bool level1start = true;
bool injectionused = false;
bool jeltoolused = false;
bool injection_complete = false;
bool sonography_complete = false;
int tool1 = 0, tool2 = 0, tool3 = 0, tool4 = 0, tool5 = 0;
int tool1used = 0, tool2used = 0, tool3used = 0, tool4used = 0, tool5used = 0;
bool Expression_stop_flag = false;

namespace {

// Once per process, so the host's state dump lists every global by name.
void registerGlobals() {
    // Both the AppShell constructor and resetGlobalState call this, in whichever order, and the
    // flag keeps the second call from registering the same names again.
    static bool done = false;
    if (done) return;
    done = true;
    using eng::registerGlobal;
    // The names are typed by hand beside the addresses, so a new global needs a line here as well
    // as its definition and its reset.
    registerGlobal("SoundFlag", &SoundFlag);
    registerGlobal("issound_on", &issound_on);
    registerGlobal("onvisible", &onvisible);
    registerGlobal("LanguageID", &LanguageID);
    registerGlobal("isIphone5", &isIphone5);
    registerGlobal("I5_Height", &I5_Height);
    registerGlobal("GlobalSizeX", &GlobalSizeX);
    registerGlobal("GlobalSizeY", &GlobalSizeY);
    registerGlobal("ScalePixels", &ScalePixels);
    registerGlobal("level1start", &level1start);
    registerGlobal("injectionused", &injectionused);
    registerGlobal("jeltoolused", &jeltoolused);
    registerGlobal("injection_complete", &injection_complete);
    registerGlobal("sonography_complete", &sonography_complete);
    registerGlobal("tool1", &tool1);
    registerGlobal("tool2", &tool2);
    registerGlobal("tool3", &tool3);
    registerGlobal("tool4", &tool4);
    registerGlobal("tool5", &tool5);
    registerGlobal("tool1used", &tool1used);
    registerGlobal("tool2used", &tool2used);
    registerGlobal("tool3used", &tool3used);
    registerGlobal("tool4used", &tool4used);
    registerGlobal("tool5used", &tool5used);
    registerGlobal("Expression_stop_flag", &Expression_stop_flag);
}

struct SizeF {
    float w, h;
};
// The landscape table holds the same pairs with the sides swapped, so a new size has to be entered
// in both. The order of rows does not matter to the search.
constexpr SizeF kTallPortrait[] = {{320, 568}, {640, 1136}, {750, 1334}, {960, 1704}, {1242, 2208}};
constexpr SizeF kTallLandscape[] = {{568, 320}, {1136, 640}, {1334, 750}, {1704, 960}, {2208, 1242}};

// Index = language number.
constexpr const char* kLanguageCodes[] = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da",  //
    "de", "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr",  //
    "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko",  //
    "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px",  //
    "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th",  //
    "tr", "uk", "ur", "vi", "zh",
};
// Position of "en" in the table above, counting from 0 ("de" is 10). Inserting or removing a code
// before it shifts this number and the numbers of the languages that follow.
constexpr int kDefaultLanguage = 13;

}  // namespace

// Repeats the initializers from the top by hand, so a changed default has to be changed in both
// places.
void resetGlobalState() {
    registerGlobals();
    SoundFlag = 1;
    issound_on = 1;
    onvisible = 1;
    LanguageID = 10;
    isIphone5 = 0;
    I5_Height = 0;
    GlobalSizeX = GlobalSizeY = 0;
    ScalePixels = 100.0f;
    level1start = true;
    injectionused = jeltoolused = injection_complete = sonography_complete = false;
    tool1 = tool2 = tool3 = tool4 = tool5 = 0;
    tool1used = tool2used = tool3used = tool4used = tool5used = 0;
    Expression_stop_flag = false;
}

void commitPhase1ToolProgress() {
    int* const used[] = {&tool1used, &tool2used, &tool3used, &tool4used, &tool5used};
    int* const shown[] = {&tool1, &tool2, &tool3, &tool4, &tool5};
    // Only a 1 is copied, so a tick already shown is not taken back: used 0,1,0,0,0 with shown
    // 1,0,0,0,0 gives shown 1,1,0,0,0.
    for (int i = 0; i < 5; ++i)
        if (*used[i] == 1) *shown[i] = 1;
}

bool isTallPhoneSize(float width, float height) {
    const auto matches = [&](const auto& table) {
        for (const SizeF& s : table)
            if (s.w == width && s.h == height) return true;
        return false;
    };
    // 640 by 1136 matches the second portrait row, while 768 by 1024 matches none. Equal sides go
    // to the landscape table, which has no square entry.
    return width < height ? matches(kTallPortrait) : matches(kTallLandscape);
}

AppShell::AppShell() { registerGlobals(); }

AppShell::~AppShell() = default;

bool AppShell::didFinishLaunching() {
    GoogleAnalytics::setTrackerWithTrackingId(kAnalyticsPropertyId);

    eng::Director& director = eng::Director::get();
    // The surface entry already gave the director the GL view's frame size.
    director.setProjection2D();
    director.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);

    // Whatever runs inside this call still sees the earlier values of the size, display class and
    // language globals, because they are assigned further down.
    director.runWithScene(navigation::splashScreen());

    eng::Store& store = eng::Store::get();
    const bool localLanguage = store.getBool("IsLocalAppLanguage", false);
    if (localLanguage) demoClass::My_LanguageCodeIs(10);

    const eng::Size win = director.getWinSize();
    GlobalSizeX = win.width;
    GlobalSizeY = win.height;
    // Only a match is written; otherwise isIphone5 keeps its earlier value, which is 0 after start
    // or reset.
    if (isTallPhoneSize(GlobalSizeX, GlobalSizeY)) isIphone5 = 1;

    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();
    store.setBool("Ad_Gravity_Bottom", true);
    store.flush();

    // The language chosen inside the app wins over the device's. If the choice is flagged but no
    // number was saved, the result is 0.
    LanguageID = localLanguage ? store.getInt("MyMultiLanguageID", 0) : getCurrentLanguageID();

    demoClass::My_LanguageCodeIs(10);
    eng::log("id2 = %d", LanguageID);
    return true;
}

void AppShell::didEnterBackground() {
    eng::Director::get().pause();
    eng::log("AppShell::didEnterBackground");
    eng::log("id3 = %d", LanguageID);
    eng::Audio& audio = eng::Audio::get();
    // Only the volumes drop and no track is stopped, so willEnterForeground just has to raise them
    // again.
    audio.setBackgroundMusicVolume(0);
    audio.setEffectsVolume(0);
}

void AppShell::willEnterForeground() {
    eng::log("AppShell::willEnterForeground");
    eng::Director::get().resume();
    eng::log("id4 = %d", LanguageID);
    eng::Audio& audio = eng::Audio::get();
    // Music the player has muted must stay muted after the return, hence the test. Effects get
    // full volume regardless of SoundFlag.
    audio.setBackgroundMusicVolume(SoundFlag == 1 ? 0.2f : 0.0f);
    audio.setEffectsVolume(1.0f);
}

int AppShell::getCurrentLanguageID() {
    const std::string code = eng::deviceLanguageCode();
    int number = 0;
    // The match is exact and the position is the result: "fr" gives 19, while a code with a region
    // suffix matches nothing and falls through to the default.
    for (const char* listed : kLanguageCodes) {
        if (code == listed) return number;
        ++number;
    }
    return kDefaultLanguage;
}

void AppShell::ShowFullScreenAd() {
    // The signature "()V" means no arguments and no return value, so the caller does not learn
    // whether an ad appeared.
    jnicall::callStatic(jnicall::kActivityBaseClass, "showInterstitialAd", "()V");
}
