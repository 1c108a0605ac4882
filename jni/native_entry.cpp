#include "native_entry.h"

#include <jni.h>

#include "AppShell.h"
#include "JniCall.h"
#include "engine/engine.h"
#include "engine/render.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jnicall::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

void mivolune_surface_created(int width, int height) {
    eng::Director& director = eng::Director::get();
    if (!eng::Application::instance()) {
        eng::Store& store = eng::Store::get();
        if (store.path().empty()) store.open(eng::Store::defaultPath());
        director.setFrameSize(eng::Size(float(width), float(height)));
        // The one application object; it lives for the whole process.
        auto* app = new AppShell();
        app->run();
        return;
    }
    // The surface was recreated (GL context lost): rebuild GPU state only. Globals, stored
    // keys and the running scene stay as they are.
    eng::gpu::invalidateStateCache();
    eng::gpu::reloadDefaultShaders();
    eng::gpu::initDrawPrimitives();
    eng::notifications::post(eng::notifications::kComeToForeground);
    director.setGLDefaults();
}

// Natives of com.tarvelio.mivolunehall.engine.GameRenderer, called on its GL thread.
extern "C" {

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                      jint height) {
    mivolune_surface_created(width, height);
}

// One frame of dt seconds.
JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeStep(JNIEnv*, jclass, jfloat dt) {
    eng::Director::get().mainLoop(dt);
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (eng::Application* app = eng::Application::instance()) app->didEnterBackground();
}

JNIEXPORT void JNICALL Java_com_tarvelio_mivolunehall_engine_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (eng::Application* app = eng::Application::instance()) app->willEnterForeground();
}

}  // extern "C"
