// Log sink, random numbers, device language, message box, bridge trace.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// printf-style. Desktop: standard error; every line is also kept for the state dump.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Untagged text of the recent lines: at least the last 50 000, all of a short run.
const std::vector<std::string>& logLines();
void clearLog();
// Replaces where lines go (tests capture; Android: the platform log). Null restores stderr.
void setLogSink(std::function<void(const char* tag, const std::string& line)> sink);

// One seedable 32-bit generator for the whole game.
void seedRandom(uint32_t seed);
uint32_t randomU32();
float randomFloat01();  // [0, 1)

// Two-letter device language code (--lang, or the locale environment).
std::string deviceLanguageCode();
void setDeviceLanguageCode(const std::string& code);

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
