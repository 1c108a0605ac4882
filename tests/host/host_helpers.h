// Helpers for the host tests: scratch folders, generated images and sounds, and running
// the built host as a subprocess.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hosttest {

namespace fs = std::filesystem;

// A fresh folder removed at the end of the test.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "mivolune-host-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path = mkdtemp(buf.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Rgba {
    uint8_t r, g, b, a;
};

// A w x h PNG whose four quadrants (image top-left, top-right, bottom-left, bottom-right)
// have the given colours.
inline bool writeQuadrantPNG(const std::string& path, int w, int h, Rgba tl, Rgba tr, Rgba bl, Rgba br) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            Rgba c = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline bool writeSolidPNG(const std::string& path, int w, int h, Rgba c) {
    return writeQuadrantPNG(path, w, h, c, c, c, c);
}

// A mono 16-bit WAV of a sine tone.
inline void writeSineWav(const std::string& path, double seconds, double hz = 440, int rate = 44100) {
    uint32_t n = uint32_t(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(uint16_t(int16_t(12000 * std::sin(2 * M_PI * hz * i / rate))));
}

// Pixel (x, y) of an RGBA image, origin top-left.
inline Rgba pixelAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(Rgba a, Rgba b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

struct HostRun {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
    long peakKb = 0;  // the run's peak resident memory
};

// Runs the built host with `args` (plus --headless unless `window` is set); `env` entries
// ("NAME=value", or "-NAME" to unset) apply to the child only, and so does `inChild`, run
// just before the host starts (limits, other streams). A window run that does not end by
// itself is asked to quit (SIGTERM, which SDL turns into a quit event) once the file
// `stopOnce` exists; after two minutes any run is stopped, so one that hangs fails rather
// than holding the test up for good.
inline HostRun runHost(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                       bool window = false, const std::string& stopOnce = "",
                       const std::function<void()>& inChild = {}) {
    TempDir io;
    std::string outPath = io / "out", errPath = io / "err";
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env) {
            if (e[0] == '-') unsetenv(e.c_str() + 1);
            else putenv(strdup(e.c_str()));
        }
        FILE* o = std::freopen(outPath.c_str(), "w", stdout);
        FILE* r = std::freopen(errPath.c_str(), "w", stderr);
        (void)o;
        (void)r;
        if (inChild) inChild();
        alarm(120);  // survives exec
        std::vector<std::string> all{MIVOLUNE_HOST};
        if (!window) all.push_back("--headless");
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int st = 0;
    bool asked = false;
    struct rusage usage {};
    for (int waited = 0; wait4(pid, &st, stopOnce.empty() ? 0 : WNOHANG, &usage) == 0; waited += 20) {
        if (!asked && fs::exists(stopOnce)) asked = kill(pid, SIGTERM) == 0;
        if (waited > 120000) kill(pid, SIGKILL);
        usleep(20000);
    }
    HostRun run;
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    run.peakKb = usage.ru_maxrss;
    return run;
}

}  // namespace hosttest
