// The monkey: random taps, drags, back keys, background/foreground and waits, aimed at
// what is drawn half the time, run through the script runner so every event has the
// script's timing.
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

#include "engine/director.h"
#include "engine/layer.h"
#include "host.h"

namespace host {

namespace {

// Centres of the sprites and buttons on screen, in design points.
void collectTargets(const eng::Node* node, eng::Size win, std::vector<eng::Vec2>* out) {
    if (!node->isVisible()) return;
    const std::string type = node->typeName();
    if ((type == "sprite" || type == "menu_item") && node->getParent()) {
        const eng::Rect box = node->getBoundingBox();
        const eng::Vec2 c = node->getParent()->convertToWorldSpace(eng::Vec2(box.midX(), box.midY()));
        if (c.x >= 0 && c.x <= win.width && c.y >= 0 && c.y <= win.height) out->push_back(c);
    }
    for (const eng::Node* child : node->getChildren()) collectTargets(child, win, out);
}

}  // namespace

bool runMonkey(Runner& runner, long events, uint32_t seed) {
    // Its own generator: the game's draws must not change which events come next.
    std::mt19937 rng(seed ^ 0x6d6f6e6bu);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    eng::Size win = eng::Director::get().getWinSize();
    // Half the points aim at something drawn (a child goes for the tools and buttons,
    // which is what reaches the deeper screens); the rest land anywhere.
    std::vector<eng::Vec2> targets;
    auto point = [&] {
        targets.clear();
        if (eng::Scene* scene = eng::Director::get().getRunningScene()) collectTargets(scene, win, &targets);
        if (targets.empty() || uniform(0, 1) < 0.5) return eng::Vec2(float(uniform(0, win.width)), float(uniform(0, win.height)));
        eng::Vec2 t = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
        t.x = std::clamp(t.x + float(uniform(-12, 12)), 0.f, win.width);
        t.y = std::clamp(t.y + float(uniform(-12, 12)), 0.f, win.height);
        return t;
    };
    auto xy = [&] {
        const eng::Vec2 p = point();
        std::ostringstream o;
        o << p.x << ' ' << p.y;
        return o.str();
    };

    std::vector<std::string> reached;
    auto note = [&] {
        std::string s = sceneName();
        if (!s.empty() && (reached.empty() || reached.back() != s)) reached.push_back(s);
    };
    note();
    std::string error;
    auto run = [&](const std::string& line, long index) {
        Command c;
        std::string why;
        if (parseLine(line, int(index + 1), "monkey", &c, &why) != Parsed::Command) {
            std::fprintf(stderr, "mivolune: monkey made a bad event: %s\n", why.c_str());
            return false;
        }
        if (!runner.run(c, &error)) return false;
        note();
        return true;
    };
    long i = 0;
    for (; i < events; ++i) {
        std::ostringstream e;
        int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        // The back key is rare: every press leaves the screen it is on.
        if (kind < 44) {
            e << "tap " << xy();
        } else if (kind < 69) {
            e << "drag " << xy() << ' ' << xy() << ' ' << uniform(0.05, 1.0);
        } else if (kind < 90) {
            e << "wait " << uniform(0.02, 1.5);
        } else if (kind < 93) {
            e << "back";
        } else if (kind < 97) {
            e << "down " << xy();
            if (!run(e.str(), i)) break;
            e.str("");
            e << "up " << xy();
        } else {
            // A trip to the background always comes back, or the rest of the run would
            // poke a paused game.
            if (!run("background", i)) break;
            e << "wait " << uniform(0.02, 1.0);
            if (!run(e.str(), i)) break;
            e.str("");
            e << "foreground";
        }
        if (!run(e.str(), i)) break;
    }
    if (!error.empty()) std::fprintf(stderr, "mivolune: %s\n", error.c_str());
    std::printf("monkey: %ld events, seed %u, %ld frames; screens reached:", i, seed,
                eng::Director::get().getFrameCount());
    for (const std::string& s : reached) std::printf(" %s", s.c_str());
    std::printf("\n");
    std::set<std::string> distinct(reached.begin(), reached.end());
    std::printf("monkey: %zu distinct screens:", distinct.size());
    for (const std::string& s : distinct) std::printf(" %s", s.c_str());
    std::printf("\n");
    std::fflush(stdout);
    return error.empty();
}

}  // namespace host
