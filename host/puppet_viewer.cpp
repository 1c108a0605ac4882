// The puppet viewer: `mivolune --puppet mom|baby [--expression NAME|all]`.
//
// Shows one puppet on a plain background and plays an expression, or every expression
// in turn with "all" (also when no NAME is given). In a window it loops until closed, and
// the mouse drives the gaze and head tracking the way the game's scenes do. Headless it
// plays each expression once on a fresh puppet and writes
// "<dir>/<puppet>_<expression>.png" at the expression's peak (plus "<puppet>_rest.png").
#include <cstdio>
#include <filesystem>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "PuppetRig.h"
#include "baby_character.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sdl_platform.h"
#include "mom_character.h"
#include "host.h"

namespace {

// Seconds after the call at which an expression shows most, and how long the window
// holds it before the next one.
struct Showing {
    const char* name;
    float peak_baby, peak_mom;
    float hold;
};

const std::vector<Showing> kShowings = {
    {"NormalExpression", 1.0f, 1.0f, 3.f},
    {"HappyExpression", 0.45f, 0.6f, 3.f},  // the baby turns back to normal at 0.5 s
    {"SadExpression", 0.4f, 0.4f, 3.f},
    {"tiredExpression", 0.2f, 0.2f, 2.f},
    {"LeftEyeExpression", 0.5f, 0.5f, 2.f},
    {"RightEyeExpression", 0.5f, 0.5f, 2.f},
    {"BlinkingEyeExpression", 0.5f, 0.5f, 3.f},
    {"NackExpression_L", 1.5f, 1.5f, 13.f},
    {"NackExpression_R", 1.5f, 1.5f, 13.f},
    {"EyeBlink", 0.66f, 0.66f, 2.5f},
    {"Ease_Happy", 0.9f, 0.9f, 5.f},
    {"HurtExpression", 0.5f, 0.5f, 3.f},
    {"SkewExpression", 0.2f, 0.2f, 3.f},
};

// A window-sized card in one plain colour, drawn without any image.
class Backdrop : public eng::Node {
public:
    static Backdrop* create() {
        auto* b = new Backdrop();
        b->init();
        b->autorelease();
        return b;
    }
    void draw(eng::Renderer& renderer, const eng::Affine& toPixels) override {
        const eng::Affine& m = toPixels;
        const eng::Size s = getContentSize();
        const eng::Vec2 p[4] = {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({s.width, s.height}),
                                m.apply({0, s.height})};
        eng::Vertex v[6];
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = {p[order[i]].x, p[order[i]].y, 0, 0, 214, 232, 240, 255};
        renderer.drawTriangles(nullptr, v, 6, eng::Blend::Alpha);
    }
};

// The viewer's screen: backdrop and puppet. Touches start tracking as a care phase does;
// the puppet's own handler ends it.
template <class P>
class puppet_viewer : public eng::Layer {
public:
    static puppet_viewer* create() {
        auto* l = new puppet_viewer();
        if (!l->init()) {
            l->release();
            return nullptr;
        }
        l->autorelease();
        return l;
    }
    bool init() override {
        if (!eng::Layer::init()) return false;
        Backdrop* back = Backdrop::create();
        back->setName("backdrop");
        back->setContentSize(getContentSize());
        back->setAnchorPoint({0, 0});  // a plain node centres its content on its position
        addChild(back, -1);
        puppet = P::create();
        if (!puppet) return false;
        puppet->setName("puppet");
        addChild(puppet, 1);
        setTouchEnabled(true);
        return true;
    }
    void onTouchesBegan(const eng::TouchSet& t) override { track(t); }
    void onTouchesMoved(const eng::TouchSet& t) override { track(t); }

    P* puppet = nullptr;

private:
    void track(const eng::TouchSet& t) {
        if (t.empty()) return;
        puppet->fun_eyeRotateInit();
        puppet->fun_faceRotateStart(eng::Director::get().convertToGL(t.front().getLocationInView()));
    }
};

template <class P>
const puppet_rig::NamedExpression<P>* findExpression(const std::string& name) {
    for (const auto& e : puppet_rig::expressionList<P>())
        if (name == e.name) return &e;
    return nullptr;
}

// Puts a fresh viewer scene up and lets it take effect; the puppet, or null.
template <class P>
P* freshPuppet(eng::sdl::Platform& platform, bool* open) {
    auto* layer = puppet_viewer<P>::create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    eng::Director& d = eng::Director::get();
    if (d.getRunningScene())
        d.replaceScene(scene);
    else
        d.runWithScene(scene);
    *open = platform.step();
    return layer->puppet;
}

// Steps the clock for a while (a window's frames take real time); false once the window
// was closed.
bool play(eng::sdl::Platform& platform, float seconds) {
    if (platform.realTime()) {
        eng::Director& d = eng::Director::get();
        const double end = d.getTime() + seconds - 1e-6;
        while (d.getTime() < end)
            if (!platform.step()) return false;
        return true;
    }
    const int frames = int(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i)
        if (!platform.step()) return false;
    return true;
}

bool shoot(const std::string& dir, const std::string& puppetName, const std::string& what) {
    eng::Renderer* r = eng::Director::get().getRenderer();
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + puppetName + "_" + what + ".png";
    std::error_code ignored;  // a folder that cannot be made shows as the write failing
    if (!dir.empty()) std::filesystem::create_directories(dir, ignored);
    if (!r || !eng::sdl::writeScreenshot(*r, path)) {
        std::fprintf(stderr, "mivolune: cannot write the screenshot '%s'\n", path.c_str());
        return false;
    }
    std::printf("puppet viewer: %s\n", path.c_str());
    return true;
}

template <class P>
int view(const std::string& puppetName, const std::string& expression, bool headless,
         const std::string& dir) {
    eng::sdl::Platform* platform = eng::sdl::Platform::current();
    if (!platform) {
        std::fprintf(stderr, "mivolune: the puppet viewer needs an open platform\n");
        return 1;
    }
    std::vector<const Showing*> showings;
    for (const Showing& s : kShowings)
        if (expression == "all" || expression == s.name) showings.push_back(&s);
    if (showings.empty()) {
        std::string names;
        for (const Showing& s : kShowings) names += std::string(" ") + s.name;
        std::fprintf(stderr, "mivolune: no expression '%s'; choose all or one of:%s\n", expression.c_str(),
                     names.c_str());
        return 2;
    }

    bool open = true;
    if (headless) {
        if (!freshPuppet<P>(*platform, &open)) return 1;
        if (!shoot(dir, puppetName, "rest")) return 1;
        for (const Showing* s : showings) {
            P* p = freshPuppet<P>(*platform, &open);
            if (!p) return 1;
            std::printf("puppet viewer: %s\n", s->name);
            (p->*findExpression<P>(s->name)->run)();
            const bool baby = std::is_same_v<P, baby_character>;
            play(*platform, baby ? s->peak_baby : s->peak_mom);
            if (!shoot(dir, puppetName, s->name)) return 1;
        }
        return 0;
    }
    // A window: play on one puppet, as the game would, until the window is closed.
    P* p = freshPuppet<P>(*platform, &open);
    if (!p) return 1;
    p->NormalExpression();
    while (open) {
        for (const Showing* s : showings) {
            std::printf("puppet viewer: %s\n", s->name);
            (p->*findExpression<P>(s->name)->run)();
            if (!(open = play(*platform, s->hold))) break;
        }
    }
    return 0;
}

}  // namespace

int host::runPuppetViewer(const std::string& puppet, const std::string& expression, bool headless,
                    const std::string& screenshotDir) {
    const std::string e = expression.empty() ? "all" : expression;
    if (puppet == "mom") return view<mom_character>(puppet, e, headless, screenshotDir);
    if (puppet == "baby") return view<baby_character>(puppet, e, headless, screenshotDir);
    std::fprintf(stderr, "mivolune: --puppet wants mom or baby, not '%s'\n", puppet.c_str());
    return 2;
}
