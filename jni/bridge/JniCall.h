// Calls into the Java side: static methods looked up by class path, name and signature,
// through the Java VM stored at library load.
//
// Every call is fire-and-forget: a returned object is dropped at once, and a Java exception
// (a missing class or method, or one thrown by the method) is cleared here, because any
// further JNI call with an exception pending aborts the VM. With no VM (the desktop host)
// a call is recorded in the engine's bridge trace (which logs it), and does nothing else.
// A build with no Java at all (the web page) links web/bridge.cpp instead of JniCall.cpp:
// every call is recorded. This header needs no jni.h; JniEnv.h has the JNI helpers.
#pragma once
#include <string>

#include "engine/platform.h"

namespace jnicall {

// Java classes the native side calls.
constexpr const char* kActivityClass = "com/tarvelio/mivolunehall/Mivolune";
constexpr const char* kActivityBaseClass = "com/tarvelio/mivolunehall/engine/GameActivityBase";
constexpr const char* kAnalyticsClass = "com/tarvelio/mivolunehall/analytics/AnalyticsBridge";
// Signature of the activity's promotion methods and of "getInstance".
constexpr const char* kActivityInstanceSig = "()Lcom/tarvelio/mivolunehall/Mivolune;";

enum class Outcome {
    Recorded,  // no Java VM: recorded in the bridge trace only
    NotFound,  // the class or method does not exist (exception cleared)
    Called,
};

// Calls a static method taking no argument, or one String (the UTF-8 text `arg`).
Outcome callStatic(const char* classPath, const char* name, const char* sig);
Outcome callStatic(const char* classPath, const char* name, const char* sig, const std::string& arg);

// A call made with no VM: into the bridge trace, which also writes the log line.
inline Outcome record(const char* name, const std::string* arg) {
    if (arg)
        eng::recordBridgeCall(name, *arg);
    else
        eng::recordBridgeCall(name);
    return Outcome::Recorded;
}

}  // namespace jnicall
