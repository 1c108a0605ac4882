// The surface entry, shared by every platform: the JNI natives, the desktop host and the
// web page call it; it needs no Java.
#include "AppShell.h"
#include "engine/engine.h"
#include "native_entry.h"

void mivolune_surface_created(int width, int height) {
    eng::Director& director = eng::Director::get();
    if (!eng::Application::instance()) {
        eng::Store& store = eng::Store::get();
        if (!store.isOpen()) store.open(eng::Store::defaultPath());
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
