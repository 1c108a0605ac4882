#include "engine/sdl_platform.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/frame_clock.h"
#include "engine/gles2_renderer.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "sdl/mixer_audio.h"
#include "sdl/sdl_renderer.h"
#include "sdl/window_manager.h"

namespace eng::sdl {

namespace {
Platform* g_current = nullptr;
constexpr float kDesignW = 768, kDesignH = 1024;
// s: the shortest frame with vsync on. A present that does not wait (a minimised window,
// a driver that accepts vsync and ignores it) must not spin a core; 300 Hz leaves every
// display's own rate alone.
constexpr double kMinVsyncFrame = 1.0 / 300;

// SDL unloads the GL driver when the window goes. Mesa keeps caches that it never frees;
// once its libraries are unmapped, leak checkers see that memory as lost. Keeping the
// driver's libraries loaded to the end of the process keeps it reachable. In a browser
// WebGL is no library: nothing to keep.
#ifdef __EMSCRIPTEN__
void pinGLDriver() {}
#else
void pinGLDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            static const char* kParts[] = {"libEGL", "libGL", "libglapi", "_dri.so", "libgallium", "libLLVM"};
            for (const char* part : kParts)
                if (std::strstr(name, part)) {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
#endif

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

struct Platform::Impl {
    PlatformConfig config;
    bool videoInit = false, eventsInit = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless software target
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_GLContext gl = nullptr;  // the GLES2 renderer's context
    std::unique_ptr<Renderer> renderer;
    SdlRenderer* sdl = nullptr;              // the renderer, when it is SDL's
    gles2::Gles2Renderer* gles = nullptr;  // the renderer, when it is the GLES2 one
    std::string rendererName;
    bool audioOpen = false;
    MixerAudio* mixer = nullptr;  // the audio backend while it is ours
    int width = 0, height = 0;
    bool fingerDown = false;
    Vec2 finger;  // where the finger last was inside the picture (view)
    bool background = false;
    bool quit = false;
    // Full screen without a window manager: the window itself covers the display.
    bool ownFullscreen = false;
    SDL_Rect windowed{};  // where the window was before
    FrameTimer timer;
    FrameClock clock;
    bool vsync = false;
    double frameStart = 0;  // s on the timer: when the frame being stepped began
    double nextFrame = 0;   // s: when the next fixed step is due (0: not yet scheduled)
    // Inputs taken from SDL and not yet given to the game: one goes each frame.
    std::deque<WindowInput> pending;
    std::function<void(const WindowInput&)> observer;

    bool createHeadlessGL(std::string* why);
    bool createHeadlessSoftware(std::string* why);
    bool createWindow(std::string* error);
    bool createGles2(Uint32 windowFlags, std::string* why);
    void fitGles2Output();
    void take(const SDL_Event& e);
    void queue(WindowInput::Kind kind, Vec2 view = Vec2());
    bool deliverNext();
    void give(const WindowInput& in);
    void toggleFullscreen();
    void toggleOwnFullscreen();
    void reloadGpu();
    void hold();
};

// A false return is not final: open() then falls back to the software surface. The video subsystem
// may stay started, which videoInit remembers for the destructor.
bool Platform::Impl::createHeadlessGL(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    videoInit = true;
    window = SDL_CreateWindow(config.title.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        *why = SDL_GetError();
        return false;
    }
    // Asking for ACCELERATED rules out SDL's own software renderer, so a machine without GL fails
    // here and the caller can choose the plain surface, which needs no window.
    sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdlRenderer) {
        *why = SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

// An OpenGL ES 2.0 context on a window of its own (hidden when headless), and the GLES2
// renderer drawing into it.
bool Platform::Impl::createGles2(Uint32 windowFlags, std::string* why) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int x = config.headless ? 0 : int(SDL_WINDOWPOS_CENTERED);
    window = SDL_CreateWindow(config.title.c_str(), x, x, width, height, windowFlags | SDL_WINDOW_OPENGL);
    if (!window) {
        *why = SDL_GetError();
        return false;
    }
    gl = SDL_GL_CreateContext(window);
    if (!gl || SDL_GL_MakeCurrent(window, gl) != 0) {
        *why = std::string("no OpenGL ES 2.0 context (") + SDL_GetError() + ")";
        return false;
    }
    // A window's frames follow the display; headless ones are never shown.
    vsync = !config.headless && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() > 0;
    if (config.headless) SDL_GL_SetSwapInterval(0);
    std::unique_ptr<gles2::Gles2Renderer> r = gles2::Gles2Renderer::create(why);
    if (!r) return false;
    gles = r.get();
    renderer = std::move(r);
    fitGles2Output();
    if (!config.headless) {
        SDL_Window* w = window;
        gles->setPresent([w] { SDL_GL_SwapWindow(w); });
    } else if (auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"))) {
        // Nothing is shown, so nothing else ends a frame for the driver: without this it
        // keeps every command, and every texture freed since (see SdlRenderer::endNow).
        gles->setPresent(finish);
    }
    rendererName = "gles2";
    return true;
}

void Platform::Impl::fitGles2Output() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // An empty drawable is ignored and the renderer keeps its last output size.
    if (w > 0 && h > 0) gles->setOutputSize(w, h);
}

bool Platform::Impl::createHeadlessSoftware(std::string* why) {
    // A plain surface: needs no video driver at all.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        *why = SDL_GetError();
        return false;
    }
    // The renderer draws straight into the surface, so the surface has to outlive it; the
    // destructor frees them in that order.
    sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    if (!sdlRenderer) {
        *why = SDL_GetError();
        return false;
    }
    return true;
}

bool Platform::Impl::createWindow(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    videoInit = true;
    // MIVOLUNE_OFFSCREEN_WINDOW=1 accepts a window nobody sees: tests drive the window's
    // own input path with synthetic events.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !envSet("MIVOLUNE_OFFSCREEN_WINDOW")) {
        *error = std::string("no display available (the video driver '") + driver + "' shows nothing)";
        return false;
    }
    if (width <= 0 || height <= 0) {
        // The design space (3:4) as large as the display's usable area allows.
        SDL_Rect r{0, 0, 768, 1024};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
        float availW = float(r.w) * 0.95f, availH = float(r.h - 48) * 0.95f;
        float s = std::min(availW / kDesignW, availH / kDesignH);
        if (!(s > 0.25f)) s = 0.25f;
        width = int(kDesignW * s);
        height = int(kDesignH * s);
    }
    if (config.renderer == RendererKind::Gles2) {
        std::string why;
        if (!createGles2(SDL_WINDOW_RESIZABLE, &why)) {
            *error = "cannot draw with OpenGL ES 2.0 in a window (" + why + ")";
            return false;
        }
        SDL_GetWindowSize(window, &width, &height);
        return true;
    }
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE);
    if (!window) {
        *error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    if (!config.softwareRenderer)
        sdlRenderer = SDL_CreateRenderer(window, -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) {
        *error = std::string("cannot create a renderer (") + SDL_GetError() + ")";
        return false;
    }
    SDL_RendererInfo info{};
    vsync = SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_GetWindowSize(window, &width, &height);
    return true;
}

void Platform::Impl::queue(WindowInput::Kind kind, Vec2 view) {
    // Since one input goes out per frame, a fast mouse would otherwise fill the queue and the
    // touch would trail behind it. Only neighbours merge, so order holds: Down, Move, Move, Up
    // becomes Down, Move, Up with the second Move's position.
    if (kind == WindowInput::Move && !pending.empty() && pending.back().kind == WindowInput::Move) {
        pending.back().view = view;  // only the latest of several moves in a row matters
        return;
    }
    pending.push_back(WindowInput{kind, view});
}

// SDL's event into the pending inputs, or handled at once (window state, keys of the host).
void Platform::Impl::take(const SDL_Event& e) {
    Director& d = Director::get();
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Positions are queued in window units and tested against the picture only on delivery,
        // with the frame size that holds by then.
        if (e.button.button == SDL_BUTTON_LEFT) queue(WindowInput::Down, Vec2(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Motion without the left button held is hovering, which a touch screen does not have.
        if (e.motion.state & SDL_BUTTON_LMASK) queue(WindowInput::Move, Vec2(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) queue(WindowInput::Up, Vec2(float(e.button.x), float(e.button.y)));
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const Uint16 mod = e.key.keysym.mod;
        // A held key would otherwise queue another Back, or flip full screen again, at every
        // repeat.
        if (e.key.repeat) break;
        if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)
            queue(WindowInput::Back);
        else if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT)))
            toggleFullscreen();
        else if (k == SDLK_q && (mod & KMOD_CTRL))
            quit = true;
        break;
    }
    case SDL_WINDOWEVENT:
        // With the plain software surface there is no window to compare with, and the event goes
        // through.
        if (window && e.window.windowID != SDL_GetWindowID(window)) break;
        switch (e.window.event) {
        // Minimising can bring both of these events. Both are queued, and deliverNext() drops the
        // second by its background flag.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            queue(WindowInput::Background);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            queue(WindowInput::Foreground);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A headless target keeps the size it was opened with.
            if (!config.headless && e.window.data1 > 0 && e.window.data2 > 0) {
                width = e.window.data1;
                height = e.window.data2;
                d.setFrameSize(Size(float(width), float(height)));
                if (gles) fitGles2Output();
            }
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        if (!sdl) break;  // SDL's renderer's own events
        // The renderer lets go of its lost target first, and only then does reloadGpu() set up the
        // shared GPU state again. A device reset differs in that the textures are lost as well.
        sdl->targetsReset();
        reloadGpu();
        break;
    case SDL_RENDER_DEVICE_RESET:
        if (!sdl) break;
        sdl->deviceReset();
        reloadGpu();
        break;
    default:
        break;
    }
}

// Gives the game the first pending input that means something now; false when none did.
bool Platform::Impl::deliverNext() {
    Director& d = Director::get();
    auto inPicture = [&](Vec2 view) {
        Vec2 p = d.convertToGL(view);
        Size win = d.getWinSize();
        return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
    };
    while (!pending.empty()) {
        WindowInput in = pending.front();
        pending.pop_front();
        // In these cases continue drops the input and looks at the next one, while break leaves
        // the switch and hands it to give().
        switch (in.kind) {
        case WindowInput::Down:
            // There is one finger only: a second Down before the Up is dropped.
            if (fingerDown || !inPicture(in.view)) continue;  // a bar is no part of the screen
            fingerDown = true;
            finger = in.view;
            break;
        case WindowInput::Move:
            // Leaving the picture freezes the touch at its last point inside; it goes on when the
            // mouse comes back with the button held.
            if (!fingerDown || !inPicture(in.view)) continue;
            finger = in.view;
            break;
        case WindowInput::Up:
            // The Up of a press that began on a bar has no Down the game knows of, so it is
            // dropped too.
            if (!fingerDown) continue;
            fingerDown = false;
            // Released outside, the touch still ends, at the last point inside. Without this the
            // game would be left with a touch that never ends.
            if (inPicture(in.view)) finger = in.view;
            in.view = finger;
            break;
        case WindowInput::Back:
            break;
        case WindowInput::Background:
            if (background) continue;
            if (fingerDown) {  // its button-up would go to another window: end it here first
                // Takes two calls: Background goes back to the front of the queue and an Up goes
                // out now; the next call finds fingerDown false and delivers Background. If the
                // real Up does arrive later, it is dropped as having no Down.
                pending.push_front(in);
                fingerDown = false;
                in = WindowInput{WindowInput::Up, finger};
                break;
            }
            background = true;
            break;
        case WindowInput::Foreground:
            // Focus gained without an earlier loss, as when the window first opens, is no return
            // from the background.
            if (!background) continue;
            background = false;
            break;
        }
        give(in);
        return true;
    }
    return false;
}

void Platform::Impl::give(const WindowInput& in) {
    // The observer sees what the game gets, after filtering: the corrected Up positions and the Up
    // made before a Background, but not the dropped inputs.
    if (observer) observer(in);
    Director& d = Director::get();
    Application* app = Application::instance();
    switch (in.kind) {
    case WindowInput::Down: d.queueTouchesBegan({Touch{0, in.view}}); break;
    case WindowInput::Move: d.queueTouchesMoved({Touch{0, in.view}}); break;
    case WindowInput::Up: d.queueTouchesEnded({Touch{0, in.view}}); break;
    case WindowInput::Back: d.queueBackKey(); break;
    case WindowInput::Background: if (app) app->didEnterBackground(); break;
    case WindowInput::Foreground: if (app) app->willEnterForeground(); break;
    }
}

void Platform::Impl::toggleFullscreen() {
    if (!window) return;
    if (ownFullscreen || !windowManagerDoesFullscreen(window)) {
        toggleOwnFullscreen();
        return;
    }
    const bool on = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    if (SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logWarning("platform: cannot %s full screen (%s)", on ? "leave" : "enter", SDL_GetError());
}

// With no window manager nothing else moves or sizes windows, so the window is moved over
// its display and back, bare of borders while it covers it.
void Platform::Impl::toggleOwnFullscreen() {
    if (ownFullscreen) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
        ownFullscreen = false;
        return;
    }
    SDL_Rect screen{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0 || screen.w <= 0 || screen.h <= 0) {
        logWarning("platform: cannot enter full screen (%s)", SDL_GetError());
        return;
    }
    log("platform: no window manager makes the window full screen; it is sized to the display instead");
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    SDL_RaiseWindow(window);
    ownFullscreen = true;
}

// After a window's frame: the fixed step keeps an average of 60 frames a second; real
// time without vsync holds each frame to at least 1/60 s, with vsync to the backstop.
void Platform::Impl::hold() {
    const double now = timer.now();
    if (config.fixedStep) {
        if (nextFrame == 0 || now > nextFrame + 0.25) nextFrame = now;  // first frame, or far behind
        nextFrame += double(kNominalFrameStep);
        if (nextFrame > now) timer.waitUntil(nextFrame);
        return;
    }
    const double earliest = frameStart + (vsync ? kMinVsyncFrame : double(kNominalFrameStep));
    if (earliest > now) timer.waitUntil(earliest);
}

void Platform::Impl::reloadGpu() {
    // The same path as a recreated surface on the phone.
    gpu::invalidateStateCache();
    gpu::reloadDefaultShaders();  // the textures too
    gpu::initDrawPrimitives();
    // Posted last, so that listeners run after the shaders, textures and primitives have been
    // reloaded.
    notifications::post(notifications::kComeToForeground);
}

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Platform> Platform::open(const PlatformConfig& config, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (g_current) {
        *error = "the platform is already open";
        return nullptr;
    }
    std::unique_ptr<Platform> p(new Platform());
    Impl& m = *p->impl_;
    m.config = config;
    m.timer = config.timer;
    if (!m.timer.now) {
        const double freq = double(SDL_GetPerformanceFrequency());
        m.timer.now = [freq] { return double(SDL_GetPerformanceCounter()) / freq; };
    }
    if (!m.timer.waitUntil) {
        std::function<double()> now = m.timer.now;
        m.timer.waitUntil = [now](double until) {
            const double left = until - now();
            if (left > 0) SDL_Delay(Uint32(left * 1000));
        };
    }
    m.width = config.width;
    m.height = config.height;
    bool software = config.softwareRenderer;
    if (const char* r = std::getenv("MIVOLUNE_RENDERER")) {
        software = software || !std::strcmp(r, "software");
        if (!std::strcmp(r, "gles2")) m.config.renderer = RendererKind::Gles2;
    }
    const bool gles2 = m.config.renderer == RendererKind::Gles2;
    if (config.headless) {
#ifndef __EMSCRIPTEN__  // a page has one video and one audio driver: its canvas, its audio context
        if (!envSet("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!envSet("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
        if (m.width <= 0 || m.height <= 0) {
            m.width = int(kDesignW);
            m.height = int(kDesignH);
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        *error = std::string("SDL cannot start (") + SDL_GetError() + ")";
        return nullptr;
    }
    m.eventsInit = true;

    if (config.headless && gles2) {
        // Chosen by name: no quiet fall-back to another renderer.
        std::string why;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("no headless video (") + SDL_GetError() + ")";
            return nullptr;
        }
        m.videoInit = true;
        if (!m.createGles2(SDL_WINDOW_HIDDEN, &why)) {
            *error = "no headless OpenGL ES 2.0 (" + why + ")";
            return nullptr;
        }
    } else if (config.headless) {
        std::string why;
        bool ok = !software && m.createHeadlessGL(&why);
        if (!ok) {
            if (!software) eng::logWarning("platform: no headless OpenGL (%s); using the software renderer", why.c_str());
            if (m.window) SDL_DestroyWindow(m.window);
            m.window = nullptr;
            if (!m.createHeadlessSoftware(&why)) {
                *error = "no headless renderer (" + why + ")";
                return nullptr;
            }
        }
    } else {
        if (!m.createWindow(error)) return nullptr;
    }
    if (m.window) pinGLDriver();
    const bool onDemand = config.headless && !envSet("MIVOLUNE_DRAW_EVERY_FRAME");
    if (m.gles) {
        m.gles->setDrawOnDemand(onDemand);
    } else {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(m.sdlRenderer, &info) == 0 && info.name) m.rendererName = info.name;
        auto r = std::make_unique<SdlRenderer>(m.sdlRenderer, !config.headless);
        m.sdl = r.get();
        m.sdl->setDrawOnDemand(onDemand);
        m.renderer = std::move(r);
    }

    Director& d = Director::get();
    d.setRenderer(m.renderer.get());
    d.setFrameSize(Size(float(m.width), float(m.height)));
    d.setLetterboxed(!config.headless);
    installImageDecoders();
    if (config.audio) {
        auto audio = std::make_unique<MixerAudio>();
        m.audioOpen = audio->isOpen();
        m.mixer = audio.get();
        Audio::get().setBackend(std::move(audio));
    }
    SDL_Window* window = m.window;
    bool headless = config.headless;
    setMessageBoxHandler([window, headless](const std::string& text, const std::string& title) {
        eng::log("message box: %s: %s", title.c_str(), text.c_str());
        if (!headless && window) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window);
            // The dialog took the focus for a moment: that is no trip to the background.
            SDL_PumpEvents();
            std::vector<SDL_Event> keep;
            SDL_Event e;
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1)
                if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED)
                    keep.push_back(e);
            for (SDL_Event& k : keep) SDL_PushEvent(&k);
        }
    });
    g_current = p.get();
    return p;
}

Platform* Platform::current() { return g_current; }

Platform::~Platform() {
    Impl& m = *impl_;
    TextureCache::get().finishAll();  // no decode still running on a worker as SDL goes
    if (g_current == this) {
        g_current = nullptr;
        Director& d = Director::get();
        if (d.getRenderer() == m.renderer.get()) d.setRenderer(nullptr);
        d.setLetterboxed(false);
        if (m.config.audio) Audio::get().setBackend(nullptr);
        setMessageBoxHandler(nullptr);
    }
    m.renderer.reset();  // while its GL context is still there
    if (m.gl) SDL_GL_DeleteContext(m.gl);
    if (m.sdlRenderer) SDL_DestroyRenderer(m.sdlRenderer);
    if (m.surface) SDL_FreeSurface(m.surface);
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (m.eventsInit) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool Platform::isHeadless() const { return impl_->config.headless; }
int Platform::width() const { return impl_->width; }
int Platform::height() const { return impl_->height; }
std::string Platform::rendererName() const { return impl_->rendererName; }
bool Platform::audioOpen() const { return impl_->audioOpen; }
void Platform::endsWithProcess() {
    if (impl_->mixer) impl_->mixer->leaveDeviceOnClose();
}
Renderer* Platform::renderer() const { return impl_->renderer.get(); }
void* Platform::nativeRenderer() const { return impl_->sdlRenderer; }
bool Platform::inBackground() const { return impl_->background; }

bool Platform::pollEvents() {
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.take(e);
    // Once quit is set it stays set, and inputs still waiting are not delivered.
    if (!m.quit) m.deliverNext();
    return !m.quit;
}

void Platform::setBackground(bool background) {
    Impl& m = *impl_;
    if (m.background == background) return;
    if (background && m.fingerDown) {  // its up will not come
        m.fingerDown = false;
        m.give(WindowInput{WindowInput::Up, m.finger});
    }
    m.background = background;
    m.give(WindowInput{background ? WindowInput::Background : WindowInput::Foreground, Vec2()});
}

void Platform::setInputObserver(std::function<void(const WindowInput&)> observer) {
    impl_->observer = std::move(observer);
}

bool Platform::isFullscreen() const {
    return impl_->window && (impl_->ownFullscreen || (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN));
}

bool Platform::realTime() const { return !impl_->config.headless && !impl_->config.fixedStep; }
bool Platform::vsync() const { return impl_->vsync; }

bool Platform::step() {
    Impl& m = *impl_;
    bool running = pollEvents();
    float dt = kNominalFrameStep;
    if (!m.config.headless) {
        m.frameStart = m.timer.now();
        if (realTime()) dt = m.clock.tick(m.frameStart);
    }
    Director::get().mainLoop(dt);  // with vsync, its present waits for the display
    if (!m.config.headless) m.hold();
    return running && !m.quit;
}

}  // namespace eng::sdl
