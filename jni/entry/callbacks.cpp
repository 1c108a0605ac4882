/*
 * Turns the Java side's callbacks into game state: a view scale applied at once, and one stored ad
 * flag, flushed on each change.
 */
#include "callbacks.h"

#include <cstdint>

#include "AppShell.h"
#include "demoClass.h"
#include "engine/engine.h"

void mivolune_ScaleMyView(const std::string& text) {
    // Text "50" gives n = 50 and ScalePixels 51; the log line shows n.
    const int n = demoClass::parseScaleText(text);
    // n + 1 in 64 bits: n may be INT_MAX.
    ScalePixels = static_cast<float>(int64_t(n) + 1);
    demoClass::ScaleMyView_Global();
    eng::log("%d View Scale", n);
}

void mivolune_isAdColonyAdAvailable() {
    eng::messageBox("AdColony ad Available", "AdColony ad Available");
    eng::Store& store = eng::Store::get();
    store.setBool("isAdColonyAdAvailable", true);
    store.flush();
}

void mivolune_AdColonyVideoShown() {
    eng::messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    eng::Store& store = eng::Store::get();
    store.setBool("isAdColonyAdAvailable", false);
    store.flush();
}
