// The script reader: any bytes as a script. It reads commands or names the bad line;
// what it reads is text, with finite numbers, and a message never carries a raw control byte.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "host.h"

namespace {

bool plainText(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::Script script;
    std::string error;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", &error)) {
        FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0, "an error that names no line: %s", error.c_str());
        FUZZ_CHECK(plainText(error), "a raw control byte in the message: %s", error.c_str());
        FUZZ_CHECK(error.size() <= 1024, "a message of %zu bytes", error.size());
        return 0;
    }
    int line = 0;
    size_t visited = 0;
    bool all = script.forEach([&](const host::Command& c) {
        FUZZ_CHECK(c.line > line, "line %d after line %d", c.line, line);
        line = c.line;
        FUZZ_CHECK(!c.text.empty() && plainText(c.text) && plainText(c.arg) && plainText(c.rest),
                   "line %d holds a control byte", c.line);
        for (double n : c.num) FUZZ_CHECK(std::isfinite(n), "line %d: a number that is not finite", c.line);
        ++visited;
        return true;
    }, &error);
    FUZZ_CHECK(all && visited == script.commands(), "%zu of %zu commands visited again: %s", visited,
               script.commands(), error.c_str());
    return 0;
}
