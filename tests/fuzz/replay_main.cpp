// The plain driver: runs a fuzz target over kept inputs (files, or folders of them, in
// name order), so the regression cases are checked where libFuzzer is not installed.
//   fuzz_store_replay [-expect=N] tests/fuzz/corpus/store tests/fuzz/regressions/store
// It fails when it finds other than N inputs (-expect, which the build counts), or when
// the target says fewer of them reached the code under test.
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) size_t FuzzInputsRead();

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    long expect = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-expect=", 8) == 0) {
            expect = std::strtol(argv[i] + 8, nullptr, 10);
            continue;
        }
        fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            inputs.push_back(p);
        } else {
            std::fprintf(stderr, "replay: no such file or folder '%s'\n", argv[i]);
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (expect >= 0 && inputs.size() != size_t(expect)) {
        std::fprintf(stderr, "replay: found %zu inputs, expected %ld\n", inputs.size(), expect);
        return 1;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && (in.fail() || in.bad())) {
            std::fprintf(stderr, "replay: cannot read '%s'\n", p.c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", p.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    if (FuzzInputsRead && FuzzInputsRead() != inputs.size()) {
        std::fprintf(stderr, "replay: given %zu inputs, the target read %zu of them\n", inputs.size(), FuzzInputsRead());
        return 1;
    }
    std::printf("replay: %zu inputs, no crash\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
