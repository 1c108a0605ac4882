/*
 * Gives the engine its process-wide services: a log with history, a seeded random generator, the
 * device language, message boxes, a trace of bridge calls and a table of named globals. Each keeps
 * its state in a function-local static that is built on first use and never freed, so it still
 * works while other statics are being destroyed at exit. The public log functions format their
 * arguments, then hand the line to one routine that stores it before passing it on. Message boxes
 * without a handler and recorded bridge calls end up in that same log.
 */
#include "engine/platform.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/director.h"
#include "bounded_history.h"

namespace eng {

namespace {

struct LogState {
    BoundedLines lines;
    std::function<void(LogLevel, const char*, const std::string&)> sink;
    LogLevel threshold = LogLevel::Debug;
};
LogState& logState() {
    static auto* s = new LogState();
    return *s;
}

// Reads the arguments through copies, because a va_list that has been walked once cannot be walked
// again and the long path needs ap for its second pass. A format holding only "%%" still goes
// through vsnprintf, which turns it into a single percent sign.
std::string vformat(const char* fmt, va_list ap) {
    if (!std::strchr(fmt, '%')) return fmt;  // nothing to format: most lines are plain text
    if (std::strcmp(fmt, "%s") == 0) {      // a line made elsewhere, passed through
        va_list copy;
        va_copy(copy, ap);
        const char* text = va_arg(copy, const char*);
        va_end(copy);
        return text ? text : "(null)";
    }
    va_list copy;
    va_copy(copy, ap);
    char buf[512];
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    // A 600-character result does not fit buf, so 601 bytes are reserved for vsnprintf's
    // terminator and the resize then drops it.
    std::string s(size_t(n) + 1, '\0');
    std::vsnprintf(s.data(), s.size(), fmt, ap);
    s.resize(size_t(n));
    return s;
}

// The threshold filters only what goes to stderr: the history and an installed sink receive lines
// of every level. A sink replaces stderr output altogether.
void emit(LogLevel level, const char* tag, std::string line) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    LogState& st = logState();
    st.lines.append(std::move(line));
    const std::string& kept = st.lines.lines().back();
    if (st.sink) {
        st.sink(level, tag, kept);
    } else if (level < st.threshold) {
        return;
    } else if (tag && *tag) {
        std::fprintf(stderr, "[%s] %s\n", tag, kept.c_str());
    } else {
        std::fprintf(stderr, "%s\n", kept.c_str());
    }
}

// PCG32 (XSH-RR output on a 64-bit LCG state): small, fast, and the same on every platform.
struct Pcg32 {
    uint64_t state = 0, inc = 1;
    void seed(uint32_t s) {
        state = 0;
        // The shift and the set low bit make the increment odd, which an LCG with a power-of-two
        // modulus needs to reach its full period.
        inc = (uint64_t(0xda3e39cb94b95bdbULL) << 1) | 1u;
        next();
        state += s;
        next();
    }
    uint32_t next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        // With rot 0 the plain left shift would be 32, undefined for a 32-bit value; the mask
        // makes it 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};
Pcg32& rng() {
    static Pcg32* r = [] {
        auto* p = new Pcg32();
        p->seed(0x6d69766fu);  // fixed default so unseeded runs are still reproducible
        return p;
    }();
    return *r;
}

std::string& languageOverride() {
    static auto* s = new std::string();
    return *s;
}

std::function<void(const std::string&, const std::string&)>& messageHandler() {
    static auto* h = new std::function<void(const std::string&, const std::string&)>();
    return *h;
}

std::vector<BridgeCall>& bridge() {
    static auto* b = new std::vector<BridgeCall>();
    return *b;
}

std::vector<GlobalEntry>& globals() {
    static auto* g = new std::vector<GlobalEntry>();
    return *g;
}

// An existing name keeps its place in the table, so registration order holds and names stay
// unique.
void addGlobal(const std::string& name, GlobalEntry::Kind kind, const void* p) {
    for (GlobalEntry& e : globals()) {
        if (e.name == name) {  // re-registration (tests) points the name at the new storage
            e.kind = kind;
            e.ptr = p;
            return;
        }
    }
    globals().push_back(GlobalEntry{name, kind, p});
}

}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(LogLevel::Debug, "", vformat(fmt, ap));
    va_end(ap);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(LogLevel::Debug, tag ? tag : "", vformat(fmt, ap));
    va_end(ap);
}

void logWarning(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(LogLevel::Warning, "", vformat(fmt, ap));
    va_end(ap);
}

void logError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(LogLevel::Error, "", vformat(fmt, ap));
    va_end(ap);
}

const std::vector<std::string>& logLines() { return logState().lines.lines(); }
void clearLog() { logState().lines.clear(); }
void setLogThreshold(LogLevel least) { logState().threshold = least; }
void setLogSink(std::function<void(LogLevel, const char*, const std::string&)> sink) {
    logState().sink = std::move(sink);
}

void seedRandom(uint32_t seed) { rng().seed(seed); }
uint32_t randomU32() { return rng().next(); }
// Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216, so
// 1.0 is never returned.
float randomFloat01() { return float(rng().next() >> 8) * (1.0f / 16777216.0f); }

// "pt_BR.UTF-8" gives "pt". A digit or other character before the first separator, more than eight
// letters, or fewer than two gives an empty string, which callers treat as no language.
std::string languagePart(const std::string& locale) {
    std::string code;
    for (char ch : locale) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        if (!(ch >= 'a' && ch <= 'z') && !(ch >= 'A' && ch <= 'Z')) return std::string();
        if (code.size() == 8) return std::string();
        code.push_back(char(std::tolower((unsigned char)ch)));
    }
    return code.size() >= 2 ? code : std::string();
}

std::string deviceLanguageCode() {
    if (!languageOverride().empty()) return languageOverride();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        // The C and POSIX locales settle on English here, without looking at the remaining
        // variables.
        if (s == "C" || s.rfind("C.", 0) == 0 || s == "POSIX") return "en";
        std::string code = languagePart(s);
        if (!code.empty()) return code;
    }
    return "en";
}

// "fr-CA" is stored as "fr"; a code that languagePart rejects clears the override, and the
// environment decides again.
void setDeviceLanguageCode(const std::string& code) { languageOverride() = languagePart(code); }

void messageBox(const std::string& text, const std::string& title) {
    if (messageHandler()) {
        messageHandler()(text, title);
        return;
    }
    logTagged("messagebox", "%s: %s", title.c_str(), text.c_str());
}

void setMessageBoxHandler(std::function<void(const std::string&, const std::string&)> h) {
    messageHandler() = std::move(h);
}

// The final false marks a call made without an argument, which keeps it distinct from one made
// with an empty argument.
void recordBridgeCall(const std::string& call) {
    appendBounded(bridge(), BridgeCall{Director::get().getTime(), call, std::string(), false});
    logTagged("bridge", "%s", call.c_str());
}

void recordBridgeCall(const std::string& call, const std::string& arg) {
    appendBounded(bridge(), BridgeCall{Director::get().getTime(), call, arg, true});
    logTagged("bridge", "%s(%s)", call.c_str(), arg.c_str());
}

const std::vector<BridgeCall>& bridgeTrace() { return bridge(); }
void clearBridgeTrace() { bridge().clear(); }

// Only the address is stored, so the variable must outlive its entry; the kind tells a reader
// which type to cast the pointer back to.
void registerGlobal(const std::string& name, const int* value) { addGlobal(name, GlobalEntry::Int, value); }
void registerGlobal(const std::string& name, const bool* value) { addGlobal(name, GlobalEntry::Bool, value); }
void registerGlobal(const std::string& name, const float* value) { addGlobal(name, GlobalEntry::Float, value); }
const std::vector<GlobalEntry>& registeredGlobals() { return globals(); }

}  // namespace eng
