// Log sink, random numbers, device language, message box, bridge trace.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The log, printf-style. Every line has a severity: the game's own lines are debug lines;
// the engine reports a fallback (the run goes on with less: a checker image, no sound, an
// empty store) as a warning, and a failure (something asked for did not happen: a file not
// written, a call ignored) as an error. Desktop: standard error, from the threshold up;
// every line, whatever its severity, is kept for the state dump and given to a sink.
enum class LogLevel { Debug, Warning, Error };
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Untagged text of the recent lines: at least the last 50 000 (fewer when they are long:
// the log keeps 4 to 8 MiB), all of a short run.
const std::vector<std::string>& logLines();
void clearLog();
// Standard error prints lines of this severity and above (default: every line).
void setLogThreshold(LogLevel least);
// Replaces where lines go (tests capture; Android: the platform log, with the severity as
// its priority). Null restores standard error.
void setLogSink(std::function<void(LogLevel level, const char* tag, const std::string& line)> sink);

// One seedable 32-bit generator for the whole game.
void seedRandom(uint32_t seed);
uint32_t randomU32();
float randomFloat01();  // [0, 1)

// The device's language code, lower case ("fr", "fil"): the one set, or the locale
// environment's language part; "en" when neither says.
std::string deviceLanguageCode();
// Sets it from a code or a locale ("pt_BR", "PT-br" give "pt"); text that is no language
// code ("" included) clears it, back to the environment's.
void setDeviceLanguageCode(const std::string& code);
// The language part of a locale: its leading 2 to 8 ASCII letters, lower case, up to a
// '_', '-', '.' or '@'; "" when it has no such part.
std::string languagePart(const std::string& locale);

// A real dialog in a window, a log line when headless.
void messageBox(const std::string& text, const std::string& title);
void setMessageBoxHandler(std::function<void(const std::string& text, const std::string& title)> h);

// Calls to the Java side, recorded when no Java VM is attached (the desktop host). Each
// record also writes one log line (tag "bridge").
struct BridgeCall {
    double t = 0;
    std::string call;
    std::string arg;  // empty when the call takes none
    bool hasArg = false;
};
void recordBridgeCall(const std::string& call);
void recordBridgeCall(const std::string& call, const std::string& arg);
const std::vector<BridgeCall>& bridgeTrace();  // the recent calls, as for the log
void clearBridgeTrace();

// The game's process-wide globals, registered once so the host can dump them by name.
void registerGlobal(const std::string& name, const int* value);
void registerGlobal(const std::string& name, const bool* value);
void registerGlobal(const std::string& name, const float* value);
struct GlobalEntry {
    std::string name;
    enum Kind { Int, Bool, Float } kind;
    const void* ptr;
};
const std::vector<GlobalEntry>& registeredGlobals();

}  // namespace eng
