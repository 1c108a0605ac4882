// The JNI side of the bridge (JniCall.h): the Java VM stored at library load, the
// rendering thread's environment, and text between UTF-8 and Java strings.
#pragma once
#include <jni.h>

#include <string>

#include "JniCall.h"

namespace jnicall {

void setJavaVM(JavaVM* vm);  // JNI_OnLoad
JavaVM* javaVM();            // null on the desktop host
// This thread's environment, attaching the thread when needed; null without a VM.
JNIEnv* currentEnv();

// A Java string with the text of UTF-8 `utf8` (built from UTF-16, so characters outside
// the BMP survive; malformed bytes become U+FFFD). Null when the VM is out of memory.
jstring newString(JNIEnv* env, const std::string& utf8);
// The UTF-8 text of a Java string; "" for null.
std::string toUtf8(JNIEnv* env, jstring s);

}  // namespace jnicall
