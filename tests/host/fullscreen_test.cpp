// Full screen on an X server with no window manager (Xvfb): nothing answers the request
// SDL makes, so the platform sizes the window to the display itself, and back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/sdl_platform.h"
// X11's headers last: they define names the engine's headers use.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

// An X server of our own on a free display number, stopped at the end.
class Xvfb {
public:
    bool start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) return fail(why, "no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return fail(why, "Xvfb did not start (Debian: xvfb, in scripts/test-packages.txt)");
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }
    ~Xvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    static bool fail(std::string* why, const char* what) {
        *why = what;
        return false;
    }
    pid_t pid_ = -1;
    std::string display_;
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the X server has the window, not where SDL believes it is.
Geometry onServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Geometry g;
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return g;
    XWindowAttributes a;
    Window child;
    XSync(info.info.x11.display, False);
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return g;
    XTranslateCoordinates(info.info.x11.display, info.info.x11.window, a.root, 0, 0, &g.x, &g.y, &child);
    g.w = a.width;
    g.h = a.height;
    return g;
}

TEST(Fullscreen, WithNoWindowManagerTheWindowCoversTheDisplayAndComesBack) {
    Xvfb x;
    std::string why;
    ASSERT_TRUE(x.start(&why)) << why;
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL's X11 video looks for a session bus; libdbus keeps a buffer from a failed look
    // for good, which the leak checker reports. There is no bus to find here.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    eng::sdl::PlatformConfig config;
    config.width = 300;
    config.height = 400;
    config.softwareRenderer = true;
    config.audio = false;
    std::unique_ptr<eng::sdl::Platform> platform = eng::sdl::Platform::open(config, &why);
    ASSERT_TRUE(platform) << why;
    eng::Director& d = eng::Director::get();
    d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    SDL_Window* window = SDL_RenderGetWindow(static_cast<SDL_Renderer*>(platform->nativeRenderer()));
    ASSERT_TRUE(window);
    auto f11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
        for (int i = 0; i < 20; ++i) platform->step();  // the server's answer comes back as events
    };
    for (int i = 0; i < 5; ++i) platform->step();
    const Geometry before = onServer(window);
    ASSERT_EQ(before.w, 300);
    ASSERT_EQ(before.h, 400);

    f11();
    EXPECT_TRUE(platform->isFullscreen());
    const Geometry full = onServer(window);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.w, 1280);
    EXPECT_EQ(full.h, 1024);
    EXPECT_EQ(d.getFrameSize(), eng::Size(float(full.w), float(full.h))) << "the picture is laid out for the window it is in";

    f11();
    EXPECT_FALSE(platform->isFullscreen());
    const Geometry back = onServer(window);
    EXPECT_EQ(back.w, before.w);
    EXPECT_EQ(back.h, before.h);
    EXPECT_EQ(back.x, before.x);
    EXPECT_EQ(back.y, before.y);
    EXPECT_EQ(d.getFrameSize(), eng::Size(300, 400));
    d.reset();
    platform.reset();
}

}  // namespace
