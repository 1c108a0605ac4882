// The application object: the platform calls its hooks.
#pragma once

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();  // the one application object, or null

    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;

    // Starts the application: calls didFinishLaunching. The platform's loop then steps
    // the director.
    int run();
};

}  // namespace eng
