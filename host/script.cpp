// The script language: parsing, checks, and running each command with its frame timing.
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

std::vector<std::string> tokenize(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A whole token as a finite number ("1e3", "-2.5"; not "3x", "nan", "inf").
bool toNumber(const std::string& t, double* out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (errno == ERANGE || *end || !std::isfinite(v)) return false;
    // strtod also reads hex floats; a script's numbers are decimal.
    if (t.find_first_of("xXpP") != std::string::npos) return false;
    *out = v;
    return true;
}

bool isInteger(const std::string& t) {
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit((unsigned char)t[i])) return false;
    return true;
}

bool isDecimal(const std::string& t) {
    // digits with one point: "1.0", "-.5", "2." (an exponent is allowed after it)
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (std::isdigit((unsigned char)c)) digits = true;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (!digits || !point) return false;
    if (i == t.size()) return true;
    if (t[i] != 'e' && t[i] != 'E') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit((unsigned char)t[i])) return false;
    return true;
}

// A script played in a window feeds it SDL events, so its input takes the path a
// person's does: the letterbox, one input a frame, the recorder.
void pushEvent(SDL_Event e) {
    if (SDL_PushEvent(&e) != 1) eng::logError("host: an input was lost (%s)", SDL_GetError());
}

// The finger at the nearest window pixel inside the picture (phase 0 down, 1 move, 2 up).
void pushMouse(int phase, eng::Vec2 view) {
    eng::Director& d = eng::Director::get();
    const eng::Rect pic = d.pictureRect(d.getFrameSize());
    auto pixel = [](float v, float lo, float size) {
        // The picture's far edges are one past its last pixel.
        return int(std::clamp(std::lround(v), long(lo), long(lo + size) - 1));
    };
    const int x = pixel(view.x, pic.minX(), pic.size.width), y = pixel(view.y, pic.minY(), pic.size.height);
    SDL_Event e{};
    if (phase == 1) {
        e.type = SDL_MOUSEMOTION;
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
    e.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(static_cast<SDL_Renderer*>(platform.nativeRenderer())));
    pushEvent(e);
}

}  // namespace

long framesFor(double seconds) {
    if (seconds <= 0) return 0;
    // 0.1 s is 6.000000000000001 frames in binary: forgive rounding noise before rounding up.
    return long(std::ceil(seconds * 60 - 1e-6));
}

std::string lineError(const std::string& source, const Command& c, const std::string& what) {
    return source + ":" + std::to_string(c.line) + ": " + what + " (`" + c.text + "`)";
}

Parsed parseLine(const std::string& raw, int lineNo, const std::string& source, Command* c, std::string* error) {
    // '#' starts a comment at the start of a line or after a blank.
    std::string text = raw;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            text.resize(i);
            break;
        }
    }
    text = trim(text);
    if (text.empty()) return Parsed::Blank;
    *c = Command();
    c->line = lineNo;
    c->text = text;
    std::vector<std::string> t = tokenize(text);
    const std::string& cmd = t[0];
    auto fail = [&](const std::string& what) {
        *error = lineError(source, *c, what);
        return Parsed::Error;
    };
    // Numbers: `want` of them after the command, `optional` more allowed.
    auto numbers = [&](size_t want, size_t optional, const char* form) -> bool {
        size_t n = t.size() - 1;
        if (n < want || n > want + optional) {
            fail(std::string("'") + cmd + "' takes " + form);
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            if (!toNumber(t[i + 1], &c->num[i])) {
                fail("'" + t[i + 1] + "' is not a number");
                return false;
            }
        }
        return true;
    };
    static const std::pair<const char*, Command::Op> kPoint[] = {
        {"tap", Command::Tap}, {"down", Command::Down}, {"move", Command::Move}, {"up", Command::Up}};
    for (auto& [name, op] : kPoint) {
        if (cmd == name) {
            c->op = op;
            return numbers(2, 0, "X Y") ? Parsed::Command : Parsed::Error;
        }
    }
    if (cmd == "wait") {
        c->op = Command::Wait;
        if (!numbers(1, 0, "S (seconds)")) return Parsed::Error;
        if (c->num[0] < 0) return fail("a wait cannot be negative");
        if (c->num[0] > 86400) return fail("a wait longer than a day is surely a typo");
        return Parsed::Command;
    }
    if (cmd == "drag") {
        c->op = Command::Drag;
        c->num[4] = 0.5;
        if (!numbers(4, 1, "X1 Y1 X2 Y2 [S]")) return Parsed::Error;
        if (c->num[4] < 0) return fail("a drag cannot take negative time");
        if (c->num[4] > 3600) return fail("a drag longer than an hour is surely a typo");
        return Parsed::Command;
    }
    static const std::pair<const char*, Command::Op> kBare[] = {
        {"back", Command::Back}, {"background", Command::Background}, {"foreground", Command::Foreground}};
    for (auto& [name, op] : kBare) {
        if (cmd == name) {
            c->op = op;
            if (t.size() != 1) return fail(std::string("'") + cmd + "' takes nothing after it");
            return Parsed::Command;
        }
    }
    if (cmd == "surface") {
        c->op = Command::Surface;
        if (!numbers(2, 0, "W H (pixels)")) return Parsed::Error;
        for (int i = 0; i < 2; ++i)
            if (c->num[i] != std::floor(c->num[i]) || c->num[i] < 1 || c->num[i] > 16384)
                return fail("a surface size is a whole number of pixels from 1 to 16384");
        return Parsed::Command;
    }
    if (cmd == "callback") {
        c->op = Command::Callback;
        if (t.size() < 2) return fail("'callback' takes ScaleMyView TEXT, isAdColonyAdAvailable or AdColonyVideoShown");
        c->arg = t[1];
        if (c->arg == "ScaleMyView") {
            // TEXT is the rest of the line, as the Java side would send it.
            size_t at = text.find("ScaleMyView") + std::string("ScaleMyView").size();
            c->rest = trim(text.substr(at));
            return Parsed::Command;
        }
        if (c->arg == "isAdColonyAdAvailable" || c->arg == "AdColonyVideoShown") {
            if (t.size() != 2) return fail("'callback " + c->arg + "' takes nothing after it");
            return Parsed::Command;
        }
        return fail("unknown callback '" + c->arg +
                    "' (known: ScaleMyView TEXT, isAdColonyAdAvailable, AdColonyVideoShown)");
    }
    if (cmd == "store") {
        c->op = Command::Store;
        if (t.size() != 3) return fail("'store' takes KEY VALUE");
        c->arg = t[1];
        const std::string& v = t[2];
        if (v == "true" || v == "false") {
            c->value = (v == "true");
        } else if (isInteger(v)) {
            errno = 0;
            long long n = std::strtoll(v.c_str(), nullptr, 10);
            if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return fail("'" + v + "' does not fit a stored int");
            c->value = int(n);
        } else if (isDecimal(v)) {
            double d = 0;
            if (!toNumber(v, &d) || std::fabs(d) > 3.4e38) return fail("'" + v + "' does not fit a stored float");
            c->value = float(d);
        } else {
            return fail("'" + v + "' is not a value: use true, false, an integer or a number with a point");
        }
        return Parsed::Command;
    }
    if (cmd == "screenshot" || cmd == "dump") {
        c->op = cmd == "dump" ? Command::Dump : Command::Screenshot;
        if (t.size() != 2) return fail("'" + cmd + "' takes one FILE (no spaces)");
        c->arg = t[1];
        return Parsed::Command;
    }
    return fail("unknown command '" + cmd + "'");
}

bool parseScript(const std::string& contents, const std::string& source, std::vector<Command>* out,
                 std::string* error) {
    // Editors on some systems start a file with a byte-order mark.
    std::istringstream in(contents.compare(0, 3, "\xEF\xBB\xBF") == 0 ? contents.substr(3) : contents);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        Command c;
        Parsed p = parseLine(line, n, source, &c, error);
        if (p == Parsed::Error) return false;
        if (p == Parsed::Command) out->push_back(std::move(c));
    }
    return true;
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
        return resolveScreenshot(c, &path, error);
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
    bool escapes = p.is_absolute() || p.has_root_name();
    for (const auto& part : p)
        if (part == "..") escapes = true;
    if (escapes) {
        *error = lineError(source_, c, "a screenshot name must stay inside the --screenshots folder");
        return false;
    }
    *path = (fs::path(options_.screenshots) / p).string();
    return true;
}

bool Runner::step() {
    if (closed_) return false;
    if (!platform_.step()) closed_ = true;
    return !closed_;
}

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
        long n = framesFor(c.num[4]);
        for (long k = 1; k <= n; ++k) {
            double f = double(k) / double(n);
            touch(1, c.num[0] + (c.num[2] - c.num[0]) * f, c.num[1] + (c.num[3] - c.num[1]) * f);
            if (!step()) return false;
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
        s.flush();  // a failed write is logged by the store; the run goes on as the game would
        return step();
    }
    case Command::Screenshot: {
        std::string path;
        if (!resolveScreenshot(c, &path, error)) return false;
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        eng::Renderer* r = eng::Director::get().getRenderer();
        if (!r || !eng::sdl::writeScreenshot(*r, path)) {
            *error = lineError(source_, c, "cannot write the screenshot '" + path + "'");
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
