// The game's calls to the Java activity (cross-promotion, full-screen ad, language code)
// and the view-scale request the Java side sends back. Fire-and-forget: no call reads a
// result, and a method the Java side lacks makes its call a no-op.
#pragma once
#include <string>

class demoClass {
public:
    static void KelPromotion_ShowMoreButton();                  // "showMore"
    static void KelPromotion_HideMoreButton();                  // "hideMore"
    static void KelPromotion_ShowHomeScreenPopup(bool home);    // "mainScreenTrue" / "mainScreenFalse"
    static void My_LanguageCodeIs(int code);                    // "call_multilang" with "%d"
    static void ShowFullScreenAd();                             // through AppShell::ShowFullScreenAd
    // Any other static method of the activity class, taking no argument; a returned
    // object is dropped (the title screen's back key calls "getInstance").
    static void CallActivityStatic(const char* name, const char* sig);

    // Scales the running scene vertically to ScalePixels / 100 + 0.01 about its top edge
    // (or its bottom edge when "Ad_Gravity_Bottom" is false) in 0.5 s, and stores the
    // scale in "Scale_Ratio".
    static void ScaleMyView_Global();

    // The decimal integer at the start of `text`: leading blanks and a sign allowed, 0
    // when no digits follow, clamped to the int range (Java may send any text).
    static int parseScaleText(const std::string& text);
};
