// What every fuzz target defines, for libFuzzer and for the plain replay driver alike.
//
// Each target feeds one input the program reads (a store file, a script, a particle
// description, a command line) to the real code and checks what must hold for any
// input; a broken rule prints what broke and aborts, which both drivers report as a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
// Optional: how many inputs so far reached the code under test (not a cache of an
// earlier one); the replay fails when it is fewer than it was given.
extern "C" size_t FuzzInputsRead();

#define FUZZ_CHECK(cond, ...)                                                        \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
            std::fprintf(stderr, __VA_ARGS__);                                      \
            std::fprintf(stderr, "\n");                                              \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

namespace fuzz {
// A private folder for the target's files, on a RAM disk when there is one (the store
// target fsyncs every input).
const char* scratchDir();
}  // namespace fuzz
