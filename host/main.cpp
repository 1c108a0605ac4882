// mivolune: the desktop host. Plays the game in a window, or runs it headless from a
// script or a monkey, with screenshots and a JSON state dump.
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/sdl_platform.h"
#include "engine/store.h"
#include "engine/texture.h"
#include "host.h"
#include "native_entry.h"

#ifndef MIVOLUNE_DEFAULT_ASSETS
#define MIVOLUNE_DEFAULT_ASSETS "assets"
#endif

namespace {

int fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "mivolune: %s\n", message.c_str());
    return status;
}

// A store file in a private temporary folder, removed with the folder at the end.
class ScratchStore {
public:
    bool make(std::string* error) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mivolune-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
            *error = "cannot make a temporary folder for the store (" + pattern + ")";
            return false;
        }
        dir_ = buf.data();
        return true;
    }
    std::string path() const { return dir_ + "/store"; }
    ~ScratchStore() {
        if (dir_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
};

// What replays a recording: the same language and seed, and the store it began from.
std::string replayCommand(const host::Options& o) {
    std::string c = "mivolune --headless --script " + o.record + " --lang " + eng::deviceLanguageCode() +
                    " --seed " + std::to_string(o.seed);
    if (!o.store.empty()) c += " --store COPY (a copy of " + o.store + " as it was when the recording began)";
    return c;
}

int run(int argc, char** argv) {
    host::Options o;
    std::string error;
    if (!host::parseOptions(argc, argv, &o, &error)) {
        std::fprintf(stderr, "mivolune: %s\n\n%s", error.c_str(), host::usage());
        return 2;
    }
    if (o.help) {
        std::fputs(host::usage(), stdout);
        return 0;
    }

    // The game's own lines are debug lines: kept in the dump, on the terminal only on request.
    eng::setLogThreshold(o.verbose ? eng::LogLevel::Debug : eng::LogLevel::Warning);

    // Read and check the whole script before anything starts, so a typo on line 40 does
    // not cost a long run first.
    host::Script script;
    if (!o.script.empty() && !script.load(o.script, &error)) return fail(error);

    eng::sdl::PlatformConfig config;
    config.headless = o.headless || !o.dump_tools.empty();
    // A recording replays headless at 1/60 s a frame: the window it is made in steps so too.
    config.fixedStep = !o.record.empty();
    if (o.gles2) config.renderer = eng::sdl::RendererKind::Gles2;
    config.width = o.width ? o.width : (o.headless ? 768 : 0);
    config.height = o.height ? o.height : (o.headless ? 1024 : 0);
    std::unique_ptr<eng::sdl::Platform> platform = eng::sdl::Platform::open(config, &error);
    if (!platform) {
        if (o.headless) return fail(error);
        return fail(error + ".\nThe game needs a display to open its window. Without one, run it headless:\n"
                            "  mivolune --headless --script FILE   (or --monkey N)");
    }

    eng::assets::setFolder(o.assets.empty() ? MIVOLUNE_DEFAULT_ASSETS : o.assets);
    // Headless runs are automation (scripts, monkeys, the demonstration): without --store
    // they play on a fresh throw-away store, so they never change a player's progress.
    // So does a recorded session: its replay starts from the same empty store.
    ScratchStore scratch;
    const bool throwAway = o.headless || !o.record.empty();
    if (!o.store.empty())
        eng::Store::get().open(o.store);
    else if (throwAway && scratch.make(&error))
        eng::Store::get().open(scratch.path());
    else if (throwAway)
        return fail(error);
    else
        eng::Store::get().open(eng::Store::defaultPath());
    if (!o.lang.empty()) eng::setDeviceLanguageCode(o.lang);
    eng::seedRandom(o.seed);

    int status = 0;
    if (!o.dump_tools.empty()) {
        eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        if (!host::writeToolGeometry(o.dump_tools, &error)) status = fail(error);
    } else if (!o.puppet.empty()) {
        eng::Director::get().setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
        status = host::runPuppetViewer(o.puppet, o.expression, o.headless, o.screenshots);
    } else {
        mivolune_surface_created(platform->width(), platform->height());

        host::Runner runner(*platform, o, o.script.empty() ? "script" : o.script);
        // One line of a built-in script, with a script's timing; false after saying why.
        auto builtIn = [&](const char* script, int line, const std::string& text) {
            host::Command c;
            std::string why;
            host::Parsed p = host::parseLine(text, line, script, &c, &why);
            if (p == host::Parsed::Blank) return true;
            if (p == host::Parsed::Error || !runner.run(c, &why)) {
                if (!why.empty()) std::fprintf(stderr, "mivolune: %s\n", why.c_str());
                return false;
            }
            return true;
        };
        if (!o.start.empty() && !host::playTo(o.start, builtIn, &error)) return fail(error);
        // Coordinates are checked once the game has set its design size.
        if (!script.forEach([&](const host::Command& c) { return runner.check(c, &error); }, &error))
            return fail(error);

        host::Recorder recorder;
        if (!o.record.empty()) {
            if (!recorder.open(o.record, replayCommand(o), &error)) return fail(error);
            platform->setInputObserver([&recorder](const eng::sdl::WindowInput& in) { recorder.note(in); });
        }

        bool ok = true;
        if (!o.script.empty()) {
            if (script.commands() == 0)
                std::printf("script: '%s' holds no command; no frames run\n", o.script.c_str());
            ok = script.forEach([&](const host::Command& c) { return runner.run(c, &error); }, &error);
        }
        if (o.monkey >= 0) {
            // After a script, the monkey goes on from where it left the game.
            if (ok) ok = host::runMonkey(runner, o.monkey, o.seed);
        } else if (o.script.empty() && o.start.empty() && o.headless) {
            status = host::runDemonstration(builtIn, !o.screenshots.empty());
        }
        if (!ok && !error.empty()) {
            std::fprintf(stderr, "mivolune: %s\n", error.c_str());
            status = 1;
        }
        // A window is for play until it is closed; a script or monkey played in one ends
        // the run when it is done, as it does headless.
        if (!o.headless && o.script.empty() && o.monkey < 0)
            while (!runner.closed() && runner.step()) {
            }
        platform->setInputObserver(nullptr);
        if (!recorder.close(&error)) {
            std::fprintf(stderr, "mivolune: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    }

    // Automation must not pass while the progress it made was never kept.
    if (o.headless && eng::Store::get().failedFlushes() > 0) {
        std::fprintf(stderr, "mivolune: the store '%s' could not be written (%d failed flushes; see above)\n",
            eng::Store::get().path().c_str(), eng::Store::get().failedFlushes());
        if (status == 0) status = 1;
    }
    if (!o.state.empty() && !host::writeDump(o.state, &error)) {
        std::fprintf(stderr, "mivolune: %s\n", error.c_str());
        if (status == 0) status = 1;
    }
    // What was printed is part of the run's result (monkey reports, the demonstration's).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mivolune: cannot write to standard output (%s)\n", std::strerror(errno));
        if (status == 0) status = 1;
    }

    // Scenes and textures go while the renderer still exists.
    platform->endsWithProcess();
    eng::Director::get().reset();
    eng::TextureCache::get().purge();
    eng::drainReleasePool();
    platform.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Decoded images and the GL driver's copies of them are large and come and go with
    // every surface loss: each gets its own mapping, so what is freed goes back to the
    // system instead of staying in a heap that only grows (glibc would otherwise raise
    // this threshold after the first such buffer is freed).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(std::string("stopped by an unexpected error: ") + e.what(), 3);
    }
}
