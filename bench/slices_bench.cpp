// The game's largest image decoded in slices, as a build without threads (the web page)
// decodes it between frames: the longest pump and how many pumps it takes. In parts is how
// the cache reads an 8-bit RGBA PNG where it has libpng's progressive reader; whole is one
// image in one pump, as any other image is (and every image was on the web before it had
// libpng). Each pump is the director's between-frames call, uploads included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/sdl_platform.h"

namespace {

namespace fs = std::filesystem;

// The PNG in the folder with the most pixels, by its header.
std::string largestPng(const fs::path& dir, long* pixels) {
    std::string best;
    *pixels = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        std::ifstream in(e.path(), std::ios::binary);
        unsigned char h[24] = {};
        if (!in.read(reinterpret_cast<char*>(h), sizeof h)) continue;
        auto be = [&](int at) { return long(h[at]) << 24 | long(h[at + 1]) << 16 | long(h[at + 2]) << 8 | long(h[at + 3]); };
        const long n = be(16) * be(20);
        if (n > *pixels) {
            *pixels = n;
            best = e.path().filename().string();
        }
    }
    return best;
}

void BM_LargestImageInSlices(benchmark::State& state) {
    const bool inParts = state.range(0) != 0;
    bench::platform(state.range(1) != 0, 768, 1024);
    const std::string assets = bench::gameAssets();
    eng::assets::setFolder(assets);
    long pixels = 0;
    const std::string file = largestPng(assets, &pixels);
    if (file.empty()) {
        state.SkipWithError("no PNG in the assets");
        return;
    }
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.setDecodeMode(eng::DecodeMode::Slices);
    if (!inParts) cache.setPartialDecoder(nullptr);
    std::vector<double> longest;
    int pumps = 0, width = 0, height = 0;
    for (auto _ : state) {
        cache.purge();
        eng::TextureHold held(cache.addImage(file));
        double worst = 0;
        pumps = 0;
        while (cache.pendingCount() > 0 && pumps < 100000) {
            const bench::Clock::time_point t0 = bench::Clock::now();
            cache.pump();
            worst = std::max(worst, bench::secondsSince(t0));
            ++pumps;
        }
        width = held->pixelWidth();
        height = held->pixelHeight();
        longest.push_back(worst);
        state.SetIterationTime(worst);
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest_pump_ms"] = longest[longest.size() / 2] * 1e3;
    state.counters["pumps"] = pumps;
    state.SetLabel(file + " " + std::to_string(width) + "x" + std::to_string(height));
    cache.purge();
    eng::sdl::installImageDecoders();  // the partial decoder back, and the mode the environment asks for
}
BENCHMARK(BM_LargestImageInSlices)
    ->ArgNames({"in_parts", "software"})->ArgsProduct({{0, 1}, {0, 1}})->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
