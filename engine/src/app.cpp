/*
 * Keeps one process-wide application pointer, held by the first object constructed, and turns the
 * launch result into a status.
 */
#include "engine/app.h"

#include "engine/platform.h"

namespace eng {

namespace {
Application* g_app = nullptr;
}

Application::Application() {
    if (g_app) logError("application: a second application object; the first stays the instance");
    else g_app = this;
}

Application::~Application() {
    // A refused second object must leave the first one registered.
    if (g_app == this) g_app = nullptr;
}

Application* Application::instance() { return g_app; }

int Application::run() { return didFinishLaunching() ? 0 : 1; }

}  // namespace eng
