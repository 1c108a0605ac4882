#include "native_entry.h"

#include <jni.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "AppShell.h"
#include "JniEnv.h"
#include "callbacks.h"
#include "android_input.h"
#include "device_config.h"
#include "device_services.h"
#include "engine/engine.h"
#include "engine/gles2_renderer.h"
#include "engine/render.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jnicall::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

namespace {

constexpr int kMaxSurface = 16384;     // pixels a side
constexpr jsize kMaxPathUnits = 4096;  // UTF-16 units of a folder name
constexpr jsize kMaxCodeUnits = 64;    // of a language code or locale

// The renderer of the Android surface; like the application object, it lives for the
// whole process, and is made on the first surface that comes with a current context.
eng::gles2::Gles2Renderer* g_renderer = nullptr;
bool g_servicesInstalled = false;
bool g_inBackground = false;

// Text from Java: "" for null; none (logged) when it is longer than `limit`, before any
// of it is copied.
std::optional<std::string> textFromJava(JNIEnv* env, jstring s, jsize limit, const char* what) {
    if (!s) return std::string();
    const jsize n = env->GetStringLength(s);
    if (n > limit) {
        eng::logWarning("nativeConfigure: a %s of %d characters; ignored", what, int(n));
        return std::nullopt;
    }
    return jnicall::toUtf8(env, s);
}

// The first surface with a context makes the renderer; a later one means the context
// that held every GPU object is gone: they are forgotten, and the reload path makes them
// again in the new one.
void prepareRenderer(int width, int height) {
    if (g_renderer) {
        g_renderer->contextLost();
    } else {
        std::string why;
        std::unique_ptr<eng::gles2::Gles2Renderer> r = eng::gles2::Gles2Renderer::create(&why);
        if (!r) {
            eng::logError("nativeInit: cannot draw (%s); the game runs undrawn until a surface with a GL context",
                          why.c_str());
            return;
        }
        g_renderer = r.release();
        eng::Director::get().setRenderer(g_renderer);
        eng::log("nativeInit: drawing with %s", g_renderer->glVersion().c_str());
    }
    g_renderer->setOutputSize(width, height);
}

}  // namespace

// Natives of com.tarvelio.mivolunehall.engine.GameRenderer, called on its GL thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeConfigure(JNIEnv* env, jclass,
                                                                                           jstring filesDir,
                                                                                           jstring languageCode) {
    std::optional<std::string> dir = textFromJava(env, filesDir, kMaxPathUnits, "files folder");
    std::optional<std::string> code = textFromJava(env, languageCode, kMaxCodeUnits, "language code");
    mivolune_configure(dir.value_or(std::string()), code.value_or(std::string()));
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                      jint height) {
    if (width <= 0 || height <= 0 || width > kMaxSurface || height > kMaxSurface) {
        eng::logError("nativeInit: a %d x %d surface cannot be drawn; ignored", int(width), int(height));
        return;
    }
    if (!g_servicesInstalled) {
        mivolune_install_device_services();
        g_servicesInstalled = true;
    }
    prepareRenderer(width, height);
    // The new surface's size is what touches come in and what is drawn to.
    eng::Director::get().setFrameSize(eng::Size(float(width), float(height)));
    mivolune_surface_created(width, height);
}

// One frame of dt seconds.
JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeStep(JNIEnv*, jclass, jfloat dt) {
    if (!std::isfinite(dt) || dt < 0) {
        eng::logWarning("nativeStep: a step of %g s; taken as 0", double(dt));
        dt = 0;
    }
    eng::Director::get().mainLoop(eng::frameStep(dt));
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint action,
                                                                                       jint pointerId, jfloat x,
                                                                                       jfloat y) {
    mivolune_touch(action, pointerId, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                             jint keyCode) {
    return mivolune_key_down(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    eng::Application* app = eng::Application::instance();
    if (!app || g_inBackground) return;
    g_inBackground = true;
    mivolune_cancel_touches();  // their ups will not come
    app->didEnterBackground();
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    eng::Application* app = eng::Application::instance();
    if (!app || !g_inBackground) return;
    g_inBackground = false;
    app->willEnterForeground();
}

// Natives of com.tarvelio.mivolunehall.bridge.NativeCallbacks.
JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_bridge_NativeCallbacks_ScaleMyView(JNIEnv* env, jclass,
                                                                                          jstring value) {
    mivolune_ScaleMyView(jnicall::toUtf8(env, value));
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_bridge_NativeCallbacks_isAdColonyAdAvailable(JNIEnv*, jclass) {
    mivolune_isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_bridge_NativeCallbacks_AdColonyVideoShown(JNIEnv*, jclass) {
    mivolune_AdColonyVideoShown();
}

}  // extern "C"
