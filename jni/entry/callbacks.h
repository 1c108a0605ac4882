// The Java side's callbacks, shared by the JNI natives and the desktop host's script.
// Called on the rendering thread.
#pragma once
#include <string>

// View-scale request: `text` is parsed as a decimal integer n (clamped to int),
// ScalePixels becomes n + 1 and the running scene is scaled to fit beside the banner.
void mivolune_ScaleMyView(const std::string& text);
// A rewarded video is ready: message box, stored "isAdColonyAdAvailable" = true.
void mivolune_isAdColonyAdAvailable();
// A rewarded video was shown: message box, stored "isAdColonyAdAvailable" = false.
void mivolune_AdColonyVideoShown();
