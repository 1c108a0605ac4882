// The command line: any bytes as arguments (split at NUL). Options are read or refused
// with a message; what is read lies within the documented ranges.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"mivolune"};
    std::string arg;
    // Stops at 64 arguments, program name included; the last NUL has just cleared arg by then, so
    // the push after the loop adds nothing.
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            // Two NULs in a row give an empty argument: a, NUL, NUL, b becomes "a", "" and "b".
            args.push_back(arg);
            arg.clear();
        } else {
            arg += char(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    // These pointers lead into the strings in args, so args must not change from here on. The
    // closing null is not counted in argc.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    host::Options o;
    std::string error;
    if (!host::parseOptions(int(args.size()), argv.data(), &o, &error)) {
        FUZZ_CHECK(!error.empty(), "refused without a message");
        return 0;
    }
    // Zero passes only when both sides are zero, so 0x600 fails here just as 8x600 does.
    FUZZ_CHECK((o.width == 0 && o.height == 0) || (o.width >= 16 && o.width <= 16384 && o.height >= 16 &&
                                                   o.height <= 16384),
               "window %dx%d", o.width, o.height);
    FUZZ_CHECK(o.monkey >= -1 && o.monkey <= 100000000L, "monkey %ld", o.monkey);
    FUZZ_CHECK(o.lang.empty() || (o.lang.size() == 2 && o.lang[0] >= 'a' && o.lang[0] <= 'z' && o.lang[1] >= 'a' &&
                                  o.lang[1] <= 'z'),
               "language '%s'", o.lang.c_str());
    FUZZ_CHECK(o.puppet.empty() || o.puppet == "mom" || o.puppet == "baby", "puppet '%s'", o.puppet.c_str());
    return 0;
}
