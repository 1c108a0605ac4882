// Natives of com.tarvelio.mivolunehall.jvmtest.NativeProbe: lets the JVM test set the
// store's and the assets' location, make the GL context an activity's surface would
// have, and read back what the native side did. Nothing in the game calls them.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <jni.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GoogleAnalytics.h"
#include "JniEnv.h"
#include "demoClass.h"
#include "engine/engine.h"
#include "engine/gles2_renderer.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "support/egl_context.h"

namespace {

std::vector<std::string>& messageBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

eng::Node* runningLayer() {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

std::string str(JNIEnv* env, jstring s) { return jnicall::toUtf8(env, s); }

// The surface's context, as GLSurfaceView would make it on its GL thread.
testsupport::EglContext& context() {
    static auto* c = new testsupport::EglContext();
    return *c;
}

}  // namespace

extern "C" {

#define PROBE(ret, name) JNIEXPORT ret JNICALL Java_com_tarvelio_mivolunehall_jvmtest_NativeProbe_##name

PROBE(void, setStorePath)(JNIEnv* env, jclass, jstring path) { eng::Store::get().open(str(env, path)); }

// Where the APK's assets would be: a folder of the build.
PROBE(void, setAssetFolder)(JNIEnv* env, jclass, jstring path) { eng::assets::setFolder(str(env, path)); }

PROBE(jstring, storePath)(JNIEnv* env, jclass) {
    const eng::Store& store = eng::Store::get();
    return jnicall::newString(env, store.inMemory() ? "(memory)" : store.path());
}

PROBE(jboolean, createContext)(JNIEnv*, jclass, jint w, jint h) {
    std::string error;
    if (context().create(w, h, &error)) return JNI_TRUE;
    std::fprintf(stderr, "probe: %s\n", error.c_str());
    return JNI_FALSE;
}

// The context goes, with every GL object made in it.
PROBE(void, destroyContext)(JNIEnv*, jclass) { context().destroy(); }

// What the context's framebuffer holds: w x h pixels as 0xRRGGBB, top row first.
PROBE(jintArray, framebuffer)(JNIEnv* env, jclass, jint w, jint h) {
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<jint> px(size_t(w) * size_t(h));
    for (jint y = 0; y < h; ++y)
        for (jint x = 0; x < w; ++x) {
            const unsigned char* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
            px[size_t(y) * size_t(w) + size_t(x)] = jint(p[0]) << 16 | jint(p[1]) << 8 | jint(p[2]);
        }
    jintArray out = env->NewIntArray(jsize(px.size()));
    if (out) env->SetIntArrayRegion(out, 0, jsize(px.size()), px.data());
    return out;
}

PROBE(jstring, rendererName)(JNIEnv* env, jclass) {
    eng::Renderer* r = eng::Director::get().getRenderer();
    return jnicall::newString(env, !r ? "none" : dynamic_cast<eng::gles2::Gles2Renderer*>(r) ? "gles2" : "other");
}

// Whether anything opened SDL's video (a window, an SDL renderer).
PROBE(jboolean, sdlVideoStarted)(JNIEnv*, jclass) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || eng::sdl::Platform::current() != nullptr;
}

// The mixer decodes and plays the background music.
PROBE(jboolean, musicPlaying)(JNIEnv*, jclass) { return Mix_PlayingMusic() != 0; }

PROBE(jboolean, directorPaused)(JNIEnv*, jclass) { return eng::Director::get().isPaused(); }

PROBE(jstring, deviceLanguage)(JNIEnv* env, jclass) { return jnicall::newString(env, eng::deviceLanguageCode()); }

// Message boxes are kept here instead of opening a dialog.
PROBE(void, captureMessageBoxes)(JNIEnv*, jclass) {
    eng::setMessageBoxHandler([](const std::string& text, const std::string& title) {
        messageBoxes().push_back(title + "|" + text);
    });
}

PROBE(jstring, messageBoxes)(JNIEnv* env, jclass) {
    std::string all;
    for (const std::string& b : messageBoxes()) all += b + "\n";
    return jnicall::newString(env, all);
}

// Rereads the store file, so what the test sees is what was flushed.
PROBE(void, reloadStore)(JNIEnv*, jclass) {
    eng::Store& store = eng::Store::get();
    const std::string path = store.path();
    store.open(path);
}

PROBE(jboolean, storeHas)(JNIEnv* env, jclass, jstring key) { return eng::Store::get().has(str(env, key)); }
PROBE(jfloat, storeFloat)(JNIEnv* env, jclass, jstring key) { return eng::Store::get().getFloat(str(env, key), -1); }
PROBE(jboolean, storeBool)(JNIEnv* env, jclass, jstring key) { return eng::Store::get().getBool(str(env, key)); }

PROBE(jfloat, sceneScaleX)(JNIEnv*, jclass) {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    return scene ? scene->getScaleX() : -1;
}
PROBE(jfloat, sceneScaleY)(JNIEnv*, jclass) {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    return scene ? scene->getScaleY() : -1;
}
PROBE(jfloat, sceneAnchorY)(JNIEnv*, jclass) {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    return scene ? scene->getAnchorPoint().y : -1;
}

PROBE(jstring, runningLayerName)(JNIEnv* env, jclass) {
    eng::Node* layer = runningLayer();
    return jnicall::newString(env, layer ? layer->getName() : "");
}

PROBE(jlong, applicationId)(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<intptr_t>(eng::Application::instance()));
}

PROBE(jint, reloadCount)(JNIEnv*, jclass) { return eng::gpu::reloadCount(); }

PROBE(jint, bridgeTraceSize)(JNIEnv*, jclass) { return static_cast<jint>(eng::bridgeTrace().size()); }

PROBE(jfloat, globalValue)(JNIEnv* env, jclass, jstring name) {
    const std::string wanted = str(env, name);
    for (const eng::GlobalEntry& g : eng::registeredGlobals()) {
        if (g.name != wanted) continue;
        switch (g.kind) {
            case eng::GlobalEntry::Int: return float(*static_cast<const int*>(g.ptr));
            case eng::GlobalEntry::Bool: return *static_cast<const bool*>(g.ptr) ? 1.f : 0.f;
            case eng::GlobalEntry::Float: return *static_cast<const float*>(g.ptr);
        }
    }
    return -12345;
}

PROBE(jboolean, logContains)(JNIEnv* env, jclass, jstring text) {
    const std::string wanted = str(env, text);
    for (const std::string& line : eng::logLines())
        if (line.find(wanted) != std::string::npos) return JNI_TRUE;
    return JNI_FALSE;
}

// Runs one bridge operation by name, `times` times in this one native frame (so a local
// reference kept per call would pile up where -Xcheck:jni sees it).
PROBE(void, bridge)(JNIEnv* env, jclass, jstring op, jstring arg, jint times) {
    const std::string o = str(env, op), a = str(env, arg);
    for (jint i = 0; i < times; ++i) {
        if (o == "showMore") demoClass::KelPromotion_ShowMoreButton();
        else if (o == "hideMore") demoClass::KelPromotion_HideMoreButton();
        else if (o == "popupTrue") demoClass::KelPromotion_ShowHomeScreenPopup(true);
        else if (o == "popupFalse") demoClass::KelPromotion_ShowHomeScreenPopup(false);
        else if (o == "language") demoClass::My_LanguageCodeIs(static_cast<int>(std::strtol(a.c_str(), nullptr, 10)));
        else if (o == "fullScreenAd") demoClass::ShowFullScreenAd();
        else if (o == "getInstance") demoClass::CallActivityStatic("getInstance", jnicall::kActivityInstanceSig);
        else if (o == "tracker") GoogleAnalytics::setTrackerWithTrackingId(a);
        else if (o == "sendScreen") GoogleAnalytics::sendScreen(a);
    }
}

#undef PROBE

}  // extern "C"
