/*
 * Forwards the game's requests to static methods of the Java activity, and fits the running
 * scene's height to a percentage. The bridge calls go through jnicall with a method name and a JNI
 * signature, which must match the Java declaration exactly. The scaling works on the scene itself
 * and records its result in the store.
 */
#include "demoClass.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "AppShell.h"
#include "JniCall.h"
#include "engine/engine.h"

using jnicall::kActivityClass;
using jnicall::kActivityInstanceSig;

void demoClass::KelPromotion_ShowMoreButton() {
    jnicall::callStatic(kActivityClass, "showMore", kActivityInstanceSig);
}

void demoClass::KelPromotion_HideMoreButton() {
    jnicall::callStatic(kActivityClass, "hideMore", kActivityInstanceSig);
}

void demoClass::KelPromotion_ShowHomeScreenPopup(bool home) {
    jnicall::callStatic(kActivityClass, home ? "mainScreenTrue" : "mainScreenFalse", kActivityInstanceSig);
}

void demoClass::My_LanguageCodeIs(int code) {
    // The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes hold any
    // code.
    char text[16];
    std::snprintf(text, sizeof text, "%d", code);
    jnicall::callStatic(kActivityClass, "call_multilang", "(Ljava/lang/String;)V", text);
}

void demoClass::ShowFullScreenAd() { AppShell::ShowFullScreenAd(); }

void demoClass::CallActivityStatic(const char* name, const char* sig) {
    jnicall::callStatic(kActivityClass, name, sig);
}

int demoClass::parseScaleText(const std::string& text) {
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate the magnitude in 64 bits and stop growing it past the int range.
    const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping at each digit keeps the next multiplication by ten far inside 64 bits, however
        // long the text is. "99999999999" gives 2147483647, and " -42px" gives -42.
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void demoClass::ScaleMyView_Global() {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    if (!scene) return;  // nothing runs yet: nothing to fit
    eng::Store& store = eng::Store::get();
    double s;
    if (store.getBool("Ad_Gravity_Bottom")) {
        // The banner sits at the bottom: keep the top edge where it is.
        scene->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        s = double(ScalePixels) / 100 + 0.01;
    } else {
        eng::log("Scale :e %f", double(ScalePixels));
        scene->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        // For a ScalePixels of 90 this is |-0.90 - 0.01| = 0.91, the same as in the other branch.
        s = std::fabs(-double(ScalePixels) / 100 - 0.01);
    }
    const float scale = static_cast<float>(s);
    eng::log("Scale : %f", double(scale));
    // An unchanged scale starts no action and writes nothing to the store; the anchor is already
    // set by then.
    if (scale == scene->getScaleY()) return;
    scene->runAction(eng::ScaleTo::create(0.5f, 1.0f, scale));
    store.setFloat("Scale_Ratio", scale);
    store.flush();
    eng::log("Scale : %f", double(store.getFloat("Scale_Ratio")));
}
