// The game in a web page: the browser's frame callback drives the platform's events and
// the director, on the page's one thread (no threads, no blocking waits: a page that never
// returns from a callback never paints).
//
// Arguments (the page passes them from its address):
//   --renderer sdl   SDL's renderer instead of the engine's GLES2 one (both on WebGL 1)
//   --test           the scripted mode the tests use: the clock advances 1/60 s a frame,
//                    frames are drawn only for screenshots, the store is a fresh file in
//                    memory, and the page runs scripts through web_run_script.
//   --persist        with --test: the store is the page's own, in the browser's database.
//   --draw           with --test: every frame is drawn, and each frame's work is reported
//                    with its screen's name (measurements).
//
// The store lives in the browser's database (IDBFS at /persist): it is read in before the
// store opens, and written out a moment after each flush that changed the file, and when
// the page is hidden or left (the page's script does those two).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/frame_clock.h"
#include "engine/platform.h"
#include "engine/sdl_platform.h"
#include "engine/store.h"
#include "host.h"
#include "native_entry.h"

namespace {

constexpr const char* kStorePath = "/persist/store";
constexpr const char* kAssets = "/assets";

struct Page {
    bool test = false;
    bool persist = false;  // the test mode on the page's own store
    bool draw = false;     // the test mode drawing every frame
    eng::sdl::RendererKind renderer = eng::sdl::RendererKind::Gles2;
    bool storeReady = false;  // the database has been read into /persist
    bool restLoaded = false;  // the data behind the title's has arrived
    bool started = false;
    eng::FrameClock clock;    // real time into game time, as in a desktop window
    std::unique_ptr<eng::sdl::Platform> platform;
    // The test mode's script, run one command a frame so the page stays responsive.
    host::Options options;
    std::unique_ptr<host::Runner> runner;
    std::vector<host::Command> script;
    size_t next = 0;
};
Page g_page;

// Writes /persist to the database shortly after a flush: a burst of flushes (a phase
// completed: several keys) costs one write.
void scheduleStoreSync() {
    EM_ASM({
        if (Module.storeSyncTimer) return;
        Module.storeSyncTimer = setTimeout(function() {
            Module.storeSyncTimer = 0;
            Module.syncStoreOut();
        }, 250);
    });
}

bool start() {
    Page& p = g_page;
    eng::sdl::PlatformConfig config;
    config.headless = p.test;
    config.renderer = p.renderer;
    config.width = p.test ? 768 : 0;
    config.height = p.test ? 1024 : 0;
    if (p.test && p.draw) setenv("MIVOLUNE_DRAW_EVERY_FRAME", "1", 1);
    std::string error;
    p.platform = eng::sdl::Platform::open(config, &error);
    if (!p.platform) {
        eng::logError("web: the game cannot start (%s)", error.c_str());
        EM_ASM({ Module.onStartFailed(UTF8ToString($0)); }, error.c_str());
        return false;
    }
    eng::assets::setFolder(kAssets);
    eng::Store& store = eng::Store::get();
    if (p.test && !p.persist) {
        store.open("/tmp/store");  // every test run starts from nothing
    } else {
        store.open(kStorePath);
        store.setFlushedHandler(scheduleStoreSync);
    }
    // As the desktop host seeds its runs, so the same script gives the same sparkles.
    if (p.test) eng::seedRandom(p.options.seed);
    mivolune_surface_created(p.platform->width(), p.platform->height());
    if (p.test) {
        p.options.headless = true;
        p.options.screenshots = "/shots";
        p.runner = std::make_unique<host::Runner>(*p.platform, p.options, "script");
        if (p.draw) {
            p.runner->setFrame([] {
                const double before = emscripten_get_now();
                const bool open = g_page.platform->step();
                EM_ASM({ Module.noteSceneWork($0, UTF8ToString($1)); }, emscripten_get_now() - before,
                       host::sceneName().c_str());
                return open;
            });
        }
    }
    EM_ASM({ Module.onGameStarted(); });
    return true;
}

void runScriptCommand() {
    Page& p = g_page;
    if (p.next >= p.script.size()) return;
    std::string error;
    const host::Command& c = p.script[p.next++];
    const bool ok = p.runner->check(c, &error) && p.runner->run(c, &error);
    if (!ok) {
        p.script.clear();
        p.next = 0;
        EM_ASM({ Module.onScriptDone(false, UTF8ToString($0)); }, error.c_str());
    } else if (p.next == p.script.size()) {
        p.script.clear();
        p.next = 0;
        EM_ASM({ Module.onScriptDone(true, ""); });
    }
}

void frame() {
    Page& p = g_page;
    if (!p.storeReady) return;
    if (!p.started) {
        p.started = true;
        if (!start()) {
            emscripten_cancel_main_loop();
            return;
        }
        return;
    }
    if (p.test) {
        runScriptCommand();
        return;
    }
    const double before = emscripten_get_now();
    const float dt = p.clock.tick(before / 1000.0);
    // Until the rest of the data is in, input waits (in SDL's queue): a tap on the title's
    // play button would open screens whose images are still on their way.
    if (p.restLoaded) p.platform->pollEvents();
    eng::Director::get().mainLoop(dt);
    EM_ASM({ Module.noteFrameWork($0); }, emscripten_get_now() - before);
}

}  // namespace

extern "C" {

// The database has been read into /persist (or could not be: the store then starts empty).
EMSCRIPTEN_KEEPALIVE void web_store_ready() { g_page.storeReady = true; }

// The data behind the title's is in the file system.
EMSCRIPTEN_KEEPALIVE void web_rest_loaded() { g_page.restLoaded = true; }

// The page was hidden or shown: a hidden page runs no frames, so the hooks run now.
EMSCRIPTEN_KEEPALIVE void web_visibility(int hidden) {
    if (g_page.platform) g_page.platform->setBackground(hidden != 0);
}

// Test mode: runs the script at `path` (screenshots into /shots), a command a frame;
// Module.onScriptDone(ok, error) tells the end. False when it cannot start.
EMSCRIPTEN_KEEPALIVE int web_run_script(const char* path) {
    Page& p = g_page;
    if (!p.test || !p.runner || !p.script.empty()) return 0;
    std::string error;
    host::Script file;
    std::vector<host::Command> script;
    if (!file.load(path, &error) || !file.forEach([&](const host::Command& c) {
            script.push_back(c);
            return true;
        }, &error)) {
        eng::logError("web: %s", error.c_str());
        return 0;
    }
    if (script.empty()) {
        EM_ASM({ Module.onScriptDone(true, ""); });
        return 1;
    }
    p.script = std::move(script);
    p.next = 0;
    return 1;
}

// The state dump as JSON text, as the desktop host writes it (the caller frees it).
EMSCRIPTEN_KEEPALIVE char* web_dump() { return strdup(host::dumpJson().c_str()); }

// The running screen's class name ("main_screen"); "" before the game starts.
EMSCRIPTEN_KEEPALIVE const char* web_scene() {
    static std::string name;
    name = g_page.started ? host::sceneName() : std::string();
    return name.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    Page& p = g_page;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--test")) p.test = true;
        if (!std::strcmp(argv[i], "--persist")) p.persist = true;
        if (!std::strcmp(argv[i], "--draw")) p.draw = true;
        if (!std::strcmp(argv[i], "--renderer") && i + 1 < argc && !std::strcmp(argv[i + 1], "sdl"))
            p.renderer = eng::sdl::RendererKind::Sdl;
    }
    // The console shows warnings and errors; the game's own debug lines stay in the log.
    eng::setLogThreshold(eng::LogLevel::Warning);
    // The loop exists before SDL is opened: SDL sets the loop's timing as it makes its
    // context, which needs a loop to set.
    emscripten_set_main_loop(frame, 0, 0);
    if (p.test && !p.persist) {
        web_store_ready();  // the test mode's store is a fresh file in memory
        return 0;
    }
    EM_ASM({
        FS.mkdir("/persist");
        FS.mount(IDBFS, {}, "/persist");
        FS.syncfs(true, function(err) {
            if (err) console.error("store: the saved progress cannot be read (" + err + "); the game starts afresh");
            Module._web_store_ready();
        });
    });
    return 0;
}
