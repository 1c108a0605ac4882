// The application object and the game's process-wide state.
#pragma once
#include "engine/engine.h"

// --- process-wide state (rendering thread only, not persisted) ---
extern int SoundFlag;             // background music: 1 audible, 0 muted
extern int issound_on;            // voice and effect clips: played only while 1
extern int onvisible;             // which corner-menu sound item is in use: 1 = sound-on
extern int LanguageID;            // language number, written to the log only
extern int isIphone5;             // display class: 1 = tall phone
extern int I5_Height;             // vertical layout offset: 44 on tall phones, else 0
extern float GlobalSizeX, GlobalSizeY;  // window size at launch, in points
extern float ScalePixels;         // vertical view scale asked for by the Java side, percent
extern bool level1start;          // phase 1 entered from the phase selection screen
extern bool injectionused;
extern bool jeltoolused;
extern bool injection_complete;
extern bool sonography_complete;
extern int tool1, tool2, tool3, tool4, tool5;
extern int tool1used, tool2used, tool3used, tool4used, tool5used;
extern bool Expression_stop_flag;

// Puts every global back to its initial value (process start; tests).
void resetGlobalState();

// Entering a magnifier commits phase 1's progress: every toolNused that is 1 shows its
// tick from then on (toolN = 1).
void commitPhase1ToolProgress();

// Analytics property the tracker starts with (an identifier, not a secret).
constexpr const char* kAnalyticsPropertyId = "UA-48215730-7";

// Display class of a window of width x height points: true for the tall-phone sizes
// (exact float equality, portrait row when width < height, else landscape row).
bool isTallPhoneSize(float width, float height);

class AppShell : public eng::Application {
public:
    AppShell();
    ~AppShell() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    // Language number of the device's language code; 13 when the code is not listed.
    static int getCurrentLanguageID();
    // Asks the activity base class for an interstitial ("showInterstitialAd").
    static void ShowFullScreenAd();
};
