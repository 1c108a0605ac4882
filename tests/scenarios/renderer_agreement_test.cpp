// The phase 1 playthrough drawn by SDL's renderer and by the GLES2 renderer: at every
// screenshot of the script the two pictures agree, pixel for pixel within a small
// tolerance, away from antialiased edges.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kScript = MIVOLUNE_SOURCE_DIR "/tests/scripts/phase1_playthrough.txt";

// Per channel, on every pixel that is not on an edge.
constexpr int kTolerance = 2;
// A pixel is on an edge when the 3 x 3 pixels around it span more than this in some
// channel, in either picture: outlines, antialiased borders, sprite edges.
constexpr int kEdgeContrast = 24;
// Edges may differ (two rasterisers round a triangle's border differently), but only on
// a sliver of the picture: a misplaced sprite would show along all its edges.
constexpr double kMostEdgePixelsOff = 0.0002;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    int at(int x, int y, int c) const { return rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)]; }
};

bool load(const fs::path& file, Picture* out) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out->w = s->w;
    out->h = s->h;
    out->rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out->rgba[size_t(y) * size_t(s->w) * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

int contrastAround(const Picture& p, int x, int y) {
    int most = 0;
    for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int v = p.at(std::clamp(x + dx, 0, p.w - 1), std::clamp(y + dy, 0, p.h - 1), c);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        most = std::max(most, hi - lo);
    }
    return most;
}

struct Comparison {
    int worstOffEdges = 0, worstX = 0, worstY = 0;
    int worstAnywhere = 0;
    long edgePixelsOff = 0, pixels = 0;
    double edgeShare = 0;  // of the picture, from every 4th pixel each way
};

bool onEdge(const Picture& a, const Picture& b, int x, int y) {
    return contrastAround(a, x, y) > kEdgeContrast || contrastAround(b, x, y) > kEdgeContrast;
}

Comparison compare(const Picture& a, const Picture& b) {
    Comparison r;
    long sampled = 0, sampledEdges = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.at(x, y, c) - b.at(x, y, c)));
            ++r.pixels;
            r.worstAnywhere = std::max(r.worstAnywhere, d);
            if (x % 4 == 0 && y % 4 == 0) {
                ++sampled;
                sampledEdges += onEdge(a, b, x, y);
            }
            if (d == 0) continue;  // only pixels that differ need to know whether they are on an edge
            if (onEdge(a, b, x, y)) {
                r.edgePixelsOff += d > kTolerance;
            } else if (d > r.worstOffEdges) {
                r.worstOffEdges = d;
                r.worstX = x;
                r.worstY = y;
            }
        }
    r.edgeShare = sampled ? double(sampledEdges) / double(sampled) : 0;
    return r;
}

int runHost(const fs::path& dir, const std::string& renderer) {
    const std::string cmd = std::string("'") + MIVOLUNE_HOST + "' --headless --renderer " + renderer + " --script '" +
                            kScript + "' --screenshots '" + (dir / renderer).string() + "' --store '" +
                            (dir / (renderer + ".store")).string() + "' > '" + (dir / (renderer + ".txt")).string() +
                            "' 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RendererAgreement, BothRenderersDrawThePlaythroughAlike) {
    // Per process: runs in other checkouts on the same machine must not share it.
    const fs::path dir = fs::path(::testing::TempDir()) / ("mivolune_renderer_agreement_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(runHost(dir, "sdl"), 0) << readText(dir / "sdl.txt");
    ASSERT_EQ(runHost(dir, "gles2"), 0) << readText(dir / "gles2.txt");

    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir / "sdl")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        Picture sdl, gles2;
        ASSERT_TRUE(load(entry.path(), &sdl)) << IMG_GetError();
        ASSERT_TRUE(load(dir / "gles2" / name, &gles2)) << "no such screenshot from the GLES2 renderer";
        ASSERT_EQ(sdl.w, gles2.w);
        ASSERT_EQ(sdl.h, gles2.h);
        const Comparison c = compare(sdl, gles2);
        EXPECT_LE(c.worstOffEdges, kTolerance) << "at " << c.worstX << "," << c.worstY;
        EXPECT_LE(double(c.edgePixelsOff), kMostEdgePixelsOff * double(c.pixels))
            << c.edgePixelsOff << " edge pixels differ by more than " << kTolerance;
        EXPECT_LT(c.edgeShare, 0.3) << "a picture that is all edges compares nothing";
        EXPECT_GT(c.edgeShare, 0.005) << "nor does a blank one";
        std::printf("%s: worst %d off edges, %d anywhere; %ld edge pixels beyond %d; %.1f %% edges\n", name.c_str(),
                    c.worstOffEdges, c.worstAnywhere, c.edgePixelsOff, kTolerance, 100 * c.edgeShare);
        ++shots;
    }
    EXPECT_EQ(shots, 12) << "the script's key moments";
}

}  // namespace
