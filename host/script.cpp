// Running script commands with their frame timing, after the window checks.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/app.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "engine/store.h"
#include "callbacks.h"
#include "host.h"
#include "native_entry.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A script played in a window feeds it SDL events, so its input takes the path a
// person's does: the letterbox, one input a frame, the recorder.
void pushEvent(SDL_Event e) {
    // SDL_PushEvent returns 1 when the event was queued; 0 means an event filter dropped it and a
    // negative value is an error. In both cases the script goes on, with the loss logged.
    if (SDL_PushEvent(&e) != 1) eng::logError("host: an input was lost (%s)", SDL_GetError());
}

// The finger at the nearest window pixel inside the picture (phase 0 down, 1 move, 2 up).
void pushMouse(int phase, eng::Vec2 view) {
    eng::Director& d = eng::Director::get();
    const eng::Rect pic = d.pictureRect(d.getFrameSize());
    // Rounds to the nearest pixel, then clamps into the picture. With lo 0 and size 480 the range
    // is 0 to 479, so a finger on the far edge, 480, lands on 479 and not in the letterbox.
    auto pixel = [](float v, float lo, float size) {
        // The picture's far edges are one past its last pixel.
        return int(std::clamp(std::lround(v), long(lo), long(lo + size) - 1));
    };
    const int x = pixel(view.x, pic.minX(), pic.size.width), y = pixel(view.y, pic.minY(), pic.size.height);
    SDL_Event e{};
    if (phase == 1) {
        e.type = SDL_MOUSEMOTION;
        // Marks the left button as held, so the motion reads as a drag and not as a hover.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = phase == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    pushEvent(e);
}

void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    pushEvent(e);
}

void pushFocus(eng::sdl::Platform& platform, bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // The event names its window by id, as a real focus change does; the window is reached through
    // the renderer.
    e.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(static_cast<SDL_Renderer*>(platform.nativeRenderer())));
    pushEvent(e);
}

}  // namespace

// Counts frames at 60 a second, rounded up: 0.5 gives 30, and 0.01 is 0.6 of a frame and gives 1.
// A positive time too small to outweigh the 1e-6 allowance gives 0.
long framesFor(double seconds) {
    if (seconds <= 0) return 0;
    // 0.1 s is 6.000000000000001 frames in binary: forgive rounding noise before rounding up.
    return long(std::ceil(seconds * 60 - 1e-6));
}

Runner::Runner(eng::sdl::Platform& platform, const Options& options, std::string source)
    : platform_(platform), options_(options), source_(std::move(source)) {}

bool Runner::check(const Command& c, std::string* error) const {
    auto inside = [&](double x, double y) {
        eng::Size win = eng::Director::get().getWinSize();
        if (x >= 0 && y >= 0 && x <= win.width && y <= win.height) return true;
        std::ostringstream m;
        m << "point (" << x << ", " << y << ") is outside the window (0 to " << win.width << " by 0 to "
          << win.height << " design points, origin bottom-left)";
        *error = lineError(source_, c, m.str());
        return false;
    };
    switch (c.op) {
    case Command::Tap:
    case Command::Down:
    case Command::Move:
    case Command::Up:
        return inside(c.num[0], c.num[1]);
    case Command::Drag:
        return inside(c.num[0], c.num[1]) && inside(c.num[2], c.num[3]);
    case Command::Screenshot: {
        std::string path;
        return resolveScreenshot(c, &path, error) && layoutPath(c, &path, error);
    }
    default:
        return true;
    }
}

bool Runner::resolveScreenshot(const Command& c, std::string* path, std::string* error) const {
    if (options_.screenshots.empty()) {
        *path = c.arg;
        return true;
    }
    // With --screenshots DIR the file is a name inside DIR; a script cannot write elsewhere.
    fs::path p(c.arg);
    // The root name has its own test because a Windows path such as C:shot.png has one without
    // being absolute.
    bool escapes = p.is_absolute() || p.has_root_name();
    // Whole path components are compared, so a..b.png passes, while a/../b.png is refused even
    // though it would end up inside the folder.
    for (const auto& part : p)
        if (part == "..") escapes = true;
    if (escapes) {
        *error = lineError(source_, c, "a screenshot name must stay inside the --screenshots folder");
        return false;
    }
    *path = (fs::path(options_.screenshots) / p).string();
    return true;
}

bool Runner::layoutPath(const Command& c, std::string* path, std::string* error) const {
    if (options_.layouts.empty()) return true;
    // Only the screenshot's file name is kept, so the layout always lands inside DIR.
    const fs::path name = fs::path(c.arg).filename();
    if (name.empty() || name == "." || name == "..") {
        *error = lineError(source_, c, "a screenshot needs a file name for its layout");
        return false;
    }
    *path = (fs::path(options_.layouts) / name).replace_extension(".json").string();
    return true;
}

bool Runner::stepFor(double seconds) {
    // Until the game's clock has moved on by the seconds (less a rounding hair), so ten
    // seconds take ten seconds whatever the frame rate.
    eng::Director& d = eng::Director::get();
    const double end = d.getTime() + seconds - 1e-6;
    while (d.getTime() < end)
        if (!step()) return false;
    return true;
}

// Runs one frame, through frame_ when that is set and otherwise through the platform. The first
// false is kept in closed_, so later calls return false without running another frame.
bool Runner::step() {
    if (closed_) return false;
    if (!(frame_ ? frame_() : platform_.step())) closed_ = true;
    return !closed_;
}

// Feeds one finger event but runs no frame, so callers follow it with step(). Headless, the touch
// goes straight into the Director's queue; with a window it becomes a mouse event in the same view
// coordinates.
void Runner::touch(int phase, double x, double y) {
    eng::Director& d = eng::Director::get();
    eng::Vec2 view = d.convertToView(eng::Vec2(float(x), float(y)));
    if (!platform_.isHeadless()) {
        pushMouse(phase, view);
        return;
    }
    eng::TouchSet set{eng::Touch{0, view}};
    switch (phase) {
    case 0: d.queueTouchesBegan(set); break;
    case 1: d.queueTouchesMoved(set); break;
    default: d.queueTouchesEnded(set); break;
    }
}

bool Runner::run(const Command& c, std::string* error) {
    error->clear();
    if (!check(c, error)) return false;
    eng::Application* app = eng::Application::instance();
    switch (c.op) {
    case Command::Wait:
        if (platform_.realTime()) return stepFor(c.num[0]);
        for (long i = framesFor(c.num[0]); i > 0; --i)
            if (!step()) return false;
        return true;
    case Command::Tap:
        touch(0, c.num[0], c.num[1]);
        if (!step()) return false;
        touch(2, c.num[0], c.num[1]);
        return step();
    case Command::Down:
        touch(0, c.num[0], c.num[1]);
        return step();
    case Command::Move:
        touch(1, c.num[0], c.num[1]);
        return step();
    case Command::Up:
        touch(2, c.num[0], c.num[1]);
        return step();
    case Command::Drag: {
        touch(0, c.num[0], c.num[1]);
        if (!step()) return false;
        auto moveTo = [&](double f) {
            touch(1, c.num[0] + (c.num[2] - c.num[0]) * f, c.num[1] + (c.num[3] - c.num[1]) * f);
            return step();
        };
        if (platform_.realTime()) {
            // A frame's move is where the finger is when that frame ends: the line is
            // walked in its seconds whatever the frames take.
            eng::Director& d = eng::Director::get();
            const double start = d.getTime(), seconds = c.num[4];
            // A frame that runs short of the one before must not end the drag early: the
            // finger stays at the end until the seconds are up.
            double last = start, lastStep = 1.0 / 60;
            for (double f = 0; f < 1 || last - start < seconds - 1e-6;) {
                f = seconds > 0 ? std::min(1.0, (last - start + lastStep) / seconds) : 1.0;
                if (!moveTo(f)) return false;
                lastStep = d.getTime() - last;
                last = d.getTime();
            }
        } else {
            const long n = framesFor(c.num[4]);
            for (long k = 1; k <= n; ++k)
                if (!moveTo(double(k) / double(n))) return false;
        }
        touch(2, c.num[2], c.num[3]);
        return step();
    }
    case Command::Back:
        if (!platform_.isHeadless()) pushKey(SDLK_ESCAPE);
        else eng::Director::get().queueBackKey();
        return step();
    case Command::Background:
        if (!platform_.isHeadless()) pushFocus(platform_, false);
        else if (app) app->didEnterBackground();
        else eng::logError("host: no application object for the background hook");
        return step();
    case Command::Foreground:
        if (!platform_.isHeadless()) pushFocus(platform_, true);
        else if (app) app->willEnterForeground();
        else eng::logError("host: no application object for the foreground hook");
        return step();
    case Command::Surface:
        mivolune_surface_created(int(c.num[0]), int(c.num[1]));
        return step();
    case Command::Callback:
        if (c.arg == "ScaleMyView") {
            mivolune_ScaleMyView(c.rest);
        } else if (c.arg == "isAdColonyAdAvailable") {
            mivolune_isAdColonyAdAvailable();
        } else {
            mivolune_AdColonyVideoShown();
        }
        return step();
    case Command::Store: {
        eng::Store& s = eng::Store::get();
        if (auto* b = std::get_if<bool>(&c.value)) s.setBool(c.arg, *b);
        else if (auto* i = std::get_if<int>(&c.value)) s.setInt(c.arg, *i);
        else s.setFloat(c.arg, std::get<float>(c.value));
        // The game goes on after a failed flush (logged); a script asked for this write.
        if (!s.flush()) {
            *error = lineError(source_, c, "cannot write the store '" + s.path() + "' (the log line above says why)");
            return false;
        }
        return step();
    }
    case Command::Screenshot: {
        std::string path;
        if (!resolveScreenshot(c, &path, error)) return false;
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) {
            *error = lineError(source_, c, "cannot make the folder '" + parent.string() + "' (" + ec.message() + ")");
            return false;
        }
        eng::Renderer* r = eng::Director::get().getRenderer();
        if (!r || !eng::sdl::writeScreenshot(*r, path)) {
            *error = lineError(source_, c, "cannot write the screenshot '" + path + "' (the log line above says why)");
            return false;
        }
        if (options_.layouts.empty()) return true;
        std::string why;
        if (!layoutPath(c, &path, error)) return false;
        fs::create_directories(options_.layouts, ec);
        if (ec || !writeLayout(path, &why)) {
            *error = lineError(source_, c, ec ? "cannot make the folder '" + options_.layouts + "' (" + ec.message() + ")" : why);
            return false;
        }
        return true;
    }
    case Command::Dump: {
        std::string why;
        if (!writeDump(c.arg, &why)) {
            *error = lineError(source_, c, why);
            return false;
        }
        return true;
    }
    }
    return true;
}

}  // namespace host
