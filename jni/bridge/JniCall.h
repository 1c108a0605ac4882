// Calls into the Java side: static methods looked up by class path, name and signature,
// through the Java VM stored at library load.
//
// Every call is fire-and-forget: a returned object is dropped at once, and a Java exception
// (a missing class or method, or one thrown by the method) is cleared here, because any
// further JNI call with an exception pending aborts the VM. With no VM (the desktop host)
// a call is recorded in the engine's bridge trace (which logs it), and does nothing else.
#pragma once
#include <jni.h>

#include <string>

namespace jnicall {

// Java classes the native side calls.
constexpr const char* kActivityClass = "com/tarvelio/mivolunehall/Mivolune";
constexpr const char* kActivityBaseClass = "com/tarvelio/mivolunehall/engine/GameActivityBase";
constexpr const char* kAnalyticsClass = "com/tarvelio/mivolunehall/analytics/AnalyticsBridge";
// Signature of the activity's promotion methods and of "getInstance".
constexpr const char* kActivityInstanceSig = "()Lcom/tarvelio/mivolunehall/Mivolune;";

void setJavaVM(JavaVM* vm);  // JNI_OnLoad
JavaVM* javaVM();            // null on the desktop host
// This thread's environment, attaching the thread when needed; null without a VM.
JNIEnv* currentEnv();

enum class Outcome {
    Recorded,  // no Java VM: recorded in the bridge trace only
    NotFound,  // the class or method does not exist (exception cleared)
    Called,
};

// Calls a static method taking no argument, or one String (the UTF-8 text `arg`).
Outcome callStatic(const char* classPath, const char* name, const char* sig);
Outcome callStatic(const char* classPath, const char* name, const char* sig, const std::string& arg);

// A Java string with the text of UTF-8 `utf8` (built from UTF-16, so characters outside
// the BMP survive; malformed bytes become U+FFFD). Null when the VM is out of memory.
jstring newString(JNIEnv* env, const std::string& utf8);
// The UTF-8 text of a Java string; "" for null.
std::string toUtf8(JNIEnv* env, jstring s);

}  // namespace jnicall
