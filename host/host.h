// Pieces of the desktop host shared between its files.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/store.h"

namespace eng::sdl {
class Platform;
struct WindowInput;
}

namespace host {

struct Options {
    bool headless = false;
    bool help = false;
    bool verbose = false;  // every log line on standard error, not only warnings and errors
    std::string script, store, assets, state, screenshots, lang, record;
    std::string start;  // --start SCREEN
    long monkey = -1;  // events; -1: no monkey run
    uint32_t seed = 1;
    int width = 0, height = 0;  // 0: 768 x 1024 headless, fit to the display in a window
    bool gles2 = false;         // --renderer gles2
    std::string puppet, expression;
    std::string dump_tools;  // --dump-tools FILE
    std::string layouts;     // --layouts DIR: each screenshot's drawn sprites, as JSON
};

// Parses argv; false with *error set on bad usage.
bool parseOptions(int argc, char** argv, Options* out, std::string* error);
const char* usage();

// One script command, parsed and checked for form.
struct Command {
    enum Op { Wait, Tap, Down, Move, Up, Drag, Back, Background, Foreground, Surface, Callback, Store,
              Screenshot, Dump };
    Op op = Wait;
    int line = 0;      // 1-based line number in its source
    std::string text;  // the line as written, for messages
    double num[5] = {0, 0, 0, 0, 0};
    std::string arg;   // callback name, store key, file
    std::string rest;  // callback text
    eng::StoreValue value = 0;
};

// A script error names the source, line number and line: "walk.txt:3: ... (`jump 1`)".
std::string lineError(const std::string& source, const Command& c, const std::string& what);

enum class Parsed { Command, Blank, Error };
// Parses one line (no line break in it); a comment or blank line gives Blank.
Parsed parseLine(const std::string& text, int lineNo, const std::string& source, Command* out,
                 std::string* error);
// A script, read whole and checked line by line. Its commands are parsed again each
// time they are visited rather than kept, so a script costs about its own size in
// memory however many lines it has.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;  // an hour of recorded play is about 4 MB
class Script {
public:
    // False with *error naming the first bad line.
    bool parse(std::string contents, std::string source, std::string* error);
    // A regular file of at most kMaxScriptBytes (a FIFO, a device or a directory is an
    // error, found before it is opened).
    bool load(const std::string& path, std::string* error);
    size_t commands() const { return commands_; }
    const std::string& source() const { return source_; }
    // Each command in order; stops, returning false, when `each` does (or a line does not
    // parse, with *error set).
    bool forEach(const std::function<bool(const Command&)>& each, std::string* error) const;

private:
    std::string contents_, source_;
    size_t commands_ = 0;
};

// Runs commands frame by frame on the started game.
class Runner {
public:
    Runner(eng::sdl::Platform& platform, const Options& options, std::string source);
    // Coordinates inside the window (design points); false with *error naming the line.
    bool check(const Command& c, std::string* error) const;
    // Checks and runs one command; false on error (*error set) or when the window closed
    // (*error empty).
    bool run(const Command& c, std::string* error);
    bool step();  // one frame
    // Frames until the game's clock has advanced by the seconds (a window's real time).
    bool stepFor(double seconds);
    bool closed() const { return closed_; }
    // What one frame is: the platform's step, unless a benchmark puts its clock around it.
    void setFrame(std::function<bool()> frame) { frame_ = std::move(frame); }

private:
    void touch(int phase, double x, double y);
    bool resolveScreenshot(const Command& c, std::string* path, std::string* error) const;
    // --layouts DIR/NAME.json for a screenshot, NAME its file name without extension.
    bool layoutPath(const Command& c, std::string* path, std::string* error) const;
    eng::sdl::Platform& platform_;
    const Options& options_;
    std::string source_;
    bool closed_ = false;
    std::function<bool()> frame_;
};

// Frames for a duration: whole frames, rounded up (0 s: none).
long framesFor(double seconds);
// A `wait` command that framesFor turns back into exactly these frames.
std::string waitCommand(long frames);

// `--record FILE`: each input the window gives the game, as a script line on the frame it
// was given (see record.cpp).
class Recorder {
public:
    ~Recorder();
    // `replay` is the command line the file's header suggests.
    bool open(const std::string& path, const std::string& replay, std::string* error);
    void note(const eng::sdl::WindowInput& in);  // before the frame that handles it
    bool close(std::string* error);              // the frames since the last input, as a wait

private:
    void line(const std::string& text);
    bool fail(std::string* error) const;
    std::FILE* out_ = nullptr;
    std::string path_;
    long frame_ = 0;  // frames the lines so far account for
    bool failed_ = false;
};

// The state dump as JSON text; false with *error when the file cannot be written.
std::string dumpJson();
bool writeDump(const std::string& path, std::string* error);
// The class name of the running scene's layer (the incoming one during a transition).
std::string sceneName();

// N random events across the window; prints the screens it reached. False on error.
bool runMonkey(Runner& runner, long events, uint32_t seed);

// `--puppet mom|baby [--expression NAME]`, with the platform open, the design resolution
// set, the asset folder, store and language in place, and no game started. Returns the
// exit status.
int runPuppetViewer(const std::string& puppet, const std::string& expression, bool headless,
                    const std::string& screenshotDir);

// `--headless` with neither --script nor --monkey, once the game has started: `run`
// executes one line of a script with the script's timing and returns false after printing
// the error, or when the run must end. Returns the exit status.
using DemonstrationLine = std::function<bool(const char* script, int line, const std::string& text)>;
int runDemonstration(const DemonstrationLine& run, bool screenshotFolderGiven);
// `--start SCREEN`: plays the demonstration's lines (its screenshots left out) until
// SCREEN (a layer's class name, as the dump's "scene") runs, so a script or a monkey can
// begin on any screen, reached as a player reaches it. False with *error when the
// playthrough ends, or stops, first.
bool playTo(const std::string& screen, const DemonstrationLine& run, std::string* error);

// `--layouts DIR`: the sprites the running scene draws (during a transition, the incoming
// one), in drawing order, each with its image and its transform to design space, as
// JSON; false with *error when the file cannot be written.
std::string layoutJson();
bool writeLayout(const std::string& path, std::string* error);

// `--dump-tools FILE`: the care phases' tool geometry (tray sprites, held sprites,
// targets, grips, drag ranges) as JSON, from the phases' own tables.
bool writeToolGeometry(const std::string& path, std::string* error);

// The demonstration's scripts, in the order they play (generated by the build).
struct EmbeddedScript {
    const char* name;
    const char* text;
};
extern const EmbeddedScript kDemonstration[];
extern const int kDemonstrationScripts;

}  // namespace host
