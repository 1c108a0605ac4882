// Phase 1's CPU cost on the real SDL renderer, headless: one frame (update and draw
// submission, see bench_support.h) while a tool is dragged; the busiest frame (a tool
// dragged while the ambient, completion, heart and star emitters are all alive), with the
// finger moving and held still, each against the same screen drawn by a plain loop that
// does as much; and building the scene with its images already cached.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench_support.h"
#include "level_1.h"
#include "phase_bench.h"
#include "plain_loop.h"
#include "texture_backend.h"

namespace {

constexpr float kFrame = 1.0f / 60;  // s

using phase_bench::touchAt;

// Phase 1's world on the real SDL renderer.
eng::sdl::Platform* freshWorld(bool software) {
    eng::sdl::Platform* p = bench::platform(software);
    phase_bench::freshGame("level_1_bench_store");
    eng::Director::get().setRenderer(p->renderer());
    eng::seedRandom(1);
    return p;
}

level_1* runningLevel1() { return phase_bench::runningLayer<level_1>(); }

// Phase 1 with the stethoscope picked up from the tray and moved about well away from the
// chest, so the drag never ends; then one frame per call, the finger moving each time.
class Dragging {
public:
    explicit Dragging(SDL_Renderer* r) : r_(r) {
        eng::Director& d = eng::Director::get();
        d.runWithScene(level_1::scene());
        frame();
        d.queueTouchesBegan(touchAt(eng::Vec2(90, 180)));  // the stethoscope on the tray
        frame();
        for (int i = 0; i < 120; ++i) {
            move();
            bench::finishDrawing(r_);
        }
    }
    void move() {
        eng::Director& d = eng::Director::get();
        d.queueTouchesMoved(finger());
        next();
        d.mainLoop(kFrame);
    }
    void frame() {
        eng::Director::get().mainLoop(kFrame);
        bench::finishDrawing(r_);
    }
    // Where the finger is this frame.
    eng::TouchSet finger() const { return touchAt(frames_ % 2 ? a_ : b_); }
    void next() { ++frames_; }
    bool stillHeld() const {
        level_1* l = runningLevel1();
        return l && l->steth_state == 1;
    }

private:
    SDL_Renderer* r_;
    const eng::Vec2 a_{300, 600}, b_{330, 620};
    long frames_ = 0;
};

void endWorld(benchmark::State& state, const Dragging& drag) {
    if (!drag.stillHeld()) state.SkipWithError("the stethoscope was not held throughout");
    eng::Director::get().reset();
    eng::drainReleasePool();
}

void BM_Level1FrameWhileDragging(benchmark::State& state) {
    eng::sdl::Platform* p = freshWorld(state.range(0) != 0);
    SDL_Renderer* r = bench::nativeRenderer(p);
    Dragging drag(r);
    bench::timeFrames(state, r, [&] { drag.move(); });
    endWorld(state, drag);
}
BENCHMARK(BM_Level1FrameWhileDragging)->ArgName("software")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The busiest screen: besides the drag, every emitter the phase makes is alive. The
// completion ring and the heart and star bursts are made to emit for ever, so they stay
// at their fullest.
level_1* busiestScreen(Dragging& drag, SDL_Renderer* r) {
    level_1* l = runningLevel1();
    l->completionStep(0.77f);
    l->heartBurst(eng::Vec2(420, 520));
    l->starBurst(eng::Vec2(380, 380));
    l->complete_emitter->setDuration(-1);
    l->heart_emitter->setDuration(-1);
    l->star_emitter->setDuration(-1);
    for (int i = 0; i < 240; ++i) {  // every emitter at its steady count
        drag.move();
        bench::finishDrawing(r);
    }
    return l;
}

void BM_Level1BusiestFrame(benchmark::State& state) {
    eng::sdl::Platform* p = freshWorld(state.range(0) != 0);
    SDL_Renderer* r = bench::nativeRenderer(p);
    Dragging drag(r);
    level_1* l = busiestScreen(drag, r);
    bench::timeFrames(state, r, [&] { drag.move(); });
    state.counters["particles"] = double(l->idle_emitter->particleCount() + l->complete_emitter->particleCount() +
                                         l->heart_emitter->particleCount() + l->star_emitter->particleCount());
    endWorld(state, drag);
}
BENCHMARK(BM_Level1BusiestFrame)->ArgName("software")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same screen in a frame with no touch: the finger held still, so what is left is the
// engine's frame (actions, emitters, drawing) without the dispatch and the game's drag
// step. Its plain loop (BM_Level1BusiestFrameFingerStillPlainLoop) dispatches nothing either.
void BM_Level1BusiestFrameFingerStill(benchmark::State& state) {
    eng::sdl::Platform* p = freshWorld(state.range(0) != 0);
    SDL_Renderer* r = bench::nativeRenderer(p);
    Dragging drag(r);
    level_1* l = busiestScreen(drag, r);
    bench::timeFrames(state, r, [&] { eng::Director::get().mainLoop(kFrame); });
    state.counters["particles"] = double(l->idle_emitter->particleCount() + l->complete_emitter->particleCount() +
                                         l->heart_emitter->particleCount() + l->star_emitter->particleCount());
    endWorld(state, drag);
}
BENCHMARK(BM_Level1BusiestFrameFingerStill)->ArgName("software")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- the busiest screen by hand ---

// A gravity- or radial-mode description and its image, read from its plist; false when
// it is something else.
bool readDescription(const std::string& file, plain::Description* d, std::string* image) {
    std::vector<unsigned char> bytes;
    std::string why;
    pugi::xml_document doc;
    if (!eng::assets::read(file, &bytes, &why) || !doc.load_buffer(bytes.data(), bytes.size())) return false;
    float src = 770, dst = 771, type = 0, max = 0;
    struct Key {
        const char* name;
        float* to;
    } keys[] = {{"maxParticles", &max}, {"emitterType", &type}, {"blendFuncSource", &src},
                {"blendFuncDestination", &dst}, {"particleLifespan", &d->life},
                {"particleLifespanVariance", &d->lifeVar}, {"speed", &d->speed}, {"speedVariance", &d->speedVar},
                {"duration", &d->duration}, {"maxRadius", &d->startRadius},
                {"maxRadiusVariance", &d->startRadiusVar}, {"minRadius", &d->endRadius},
                {"minRadiusVariance", &d->endRadiusVar}, {"rotatePerSecond", &d->turn},
                {"rotatePerSecondVariance", &d->turnVar},
                {"angle", &d->angle}, {"angleVariance", &d->angleVar}, {"gravityx", &d->gravityX},
                {"gravityy", &d->gravityY}, {"sourcePositionVariancex", &d->sourceVarX},
                {"sourcePositionVariancey", &d->sourceVarY}, {"startParticleSize", &d->startSize},
                {"startParticleSizeVariance", &d->startSizeVar}, {"finishParticleSize", &d->finishSize},
                {"finishParticleSizeVariance", &d->finishSizeVar}, {"rotationStart", &d->startSpin},
                {"rotationStartVariance", &d->startSpinVar}, {"rotationEnd", &d->finishSpin},
                {"rotationEndVariance", &d->finishSpinVar}};
    const char* rgba[4] = {"Red", "Green", "Blue", "Alpha"};
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key")) {
        const std::string name = k.text().as_string();
        const float v = k.next_sibling().text().as_float();
        if (name == "textureFileName") *image = k.next_sibling().text().as_string();
        for (const Key& key : keys)
            if (name == key.name) *key.to = v;
        for (int i = 0; i < 4; ++i) {
            if (name == std::string("startColor") + rgba[i]) d->start[i] = v;
            if (name == std::string("startColorVariance") + rgba[i]) d->startVar[i] = v;
            if (name == std::string("finishColor") + rgba[i]) d->finish[i] = v;
            if (name == std::string("finishColorVariance") + rgba[i]) d->finishVar[i] = v;
        }
    }
    d->maxParticles = int(max);
    d->premultiplied = src == 1 && dst == 771;
    d->radial = type == 1;
    return (type == 0 || type == 1) && dst == 771 && d->maxParticles > 0 && d->life > 0;
}

// What a program without the engine does each frame for the same picture. The game's own
// answer to a moving finger runs as it is (the touch handlers of the screen's layers, in
// the order the engine calls them); a frame with the finger still calls none of them. The shown sprites are a flat list taken from the screen
// once, each with its transform to its parent; every frame the held tool's transform is
// made again from where the handler put it, the list's transforms are composed with
// their parents' in one pass, the emitters are plain particle loops with their own
// descriptions, and all is drawn from one batch, one SDL call per run of one image.
class PlainScreen {
public:
    PlainScreen(eng::Scene* scene, const eng::Node* held, const eng::Affine& view, SDL_Renderer* r)
        : held_(held), view_(view), batch_(r), r_(r) {
        add(scene, -1);
    }
    bool ok() const { return ok_ && heldAt_ < nodes_.size(); }

    // A frame in which the finger moves: the game's handlers answer it first.
    void frame(const eng::TouchSet& finger) {
        for (eng::Layer* l : layers_) l->onTouchesMoved(finger);
        nodes_[heldAt_].local = heldTransform();
        frameStill();
    }

    // A frame with no touch, as the engine's with the finger held still: nothing is
    // dispatched and the held tool stays where it is.
    void frameStill() {
        for (plain::Emitter& e : emitters_) e.update(kFrame);
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            world_[i] = n.local.then(n.parent < 0 ? view_ : world_[size_t(n.parent)]);
        }
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (const Draw& d : draws_) {
            if (d.emitter >= 0) {
                emitters_[size_t(d.emitter)].draw(batch_, d.texture, world_[size_t(nodes_[d.node].parent)]);
                continue;
            }
            const eng::Affine& m = world_[d.node];
            plain::writeQuad(batch_.quad(d.texture), m.tx, m.ty, m.a * d.w, m.b * d.w, m.c * d.h, m.d * d.h, d.color);
        }
        batch_.flush();
    }

    size_t particles() const {
        size_t n = 0;
        for (const plain::Emitter& e : emitters_) n += e.count();
        return n;
    }

private:
    struct Node {
        eng::Affine local;
        int parent;  // index, -1 for the scene
    };
    struct Draw {
        size_t node;
        int emitter;           // index, -1 for a sprite
        SDL_Texture* texture;
        float w, h;            // a sprite's size (points)
        SDL_Color color;
    };

    // The held tool (anchored at its position, turned and scaled about it) where the
    // game's handler has put it.
    eng::Affine heldTransform() const {
        const float rad = -held_->getRotation() * float(M_PI) / 180, c = std::cos(rad), s = std::sin(rad);
        const float sx = held_->getScaleX(), sy = held_->getScaleY();
        const eng::Size size = held_->getContentSize();
        const eng::Vec2 anchor = held_->getAnchorPoint(), at = held_->getPosition();
        eng::Affine m;
        m.a = c * sx;
        m.b = s * sx;
        m.c = -s * sy;
        m.d = c * sy;
        const float ax = anchor.x * size.width, ay = anchor.y * size.height;
        m.tx = at.x - (m.a * ax + m.c * ay);
        m.ty = at.y - (m.b * ax + m.d * ay);
        return m;
    }

    // Parents before children; drawing order as the engine's: children with z < 0, the
    // node, the rest. Hidden subtrees and transparent sprites are left out.
    void add(const eng::Node* n, int parent) {
        if (!n->isVisible()) return;
        const size_t me = nodes_.size();
        if (n == held_) heldAt_ = me;
        nodes_.push_back({n->nodeToParent(), parent});
        world_.emplace_back();
        if (auto* l = dynamic_cast<eng::Layer*>(const_cast<eng::Node*>(n)); l && l->isTouchEnabled()) layers_.push_back(l);
        const std::vector<eng::Node*>& kids = n->getChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) add(kids[i], int(me));
        self(n, me);
        for (; i < kids.size(); ++i) add(kids[i], int(me));
    }

    void self(const eng::Node* n, size_t me) {
        if (auto* e = dynamic_cast<const eng::ParticleSystem*>(n)) {
            plain::Description d;
            std::string image;
            if (!readDescription(e->file(), &d, &image)) ok_ = false;
            d.duration = e->getDuration();  // the screen may have made a burst endless
            emitters_.emplace_back(d, e->getPositionX(), e->getPositionY());
            draws_.push_back({me, int(emitters_.size() - 1), handleOf(eng::TextureCache::get().addImage(image)), 0, 0, {}});
            return;
        }
        auto* s = dynamic_cast<const eng::Sprite*>(n);
        if (!s || s->getOpacity() == 0 || !s->getTexture()) return;
        const eng::Rect r = s->getTextureRect();
        const eng::Texture* t = s->getTexture();
        if (s->isFlippedX() || s->isFlippedY() || r.origin.x != 0 || r.origin.y != 0 || !(r.size == t->contentSize()))
            ok_ = false;  // the plain quad is the whole image
        const eng::Color3B c = s->getColor();
        const eng::Size size = s->getContentSize();
        draws_.push_back({me, -1, handleOf(t), size.width, size.height, SDL_Color{c.r, c.g, c.b, Uint8(s->getOpacity())}});
    }

    static SDL_Texture* handleOf(const eng::Texture* t) {
        return static_cast<SDL_Texture*>(eng::TextureBackend::handle(*t));
    }

    const eng::Node* held_;
    size_t heldAt_ = ~size_t(0);
    eng::Affine view_;
    plain::Batch batch_;
    SDL_Renderer* r_;
    bool ok_ = true;
    std::vector<Node> nodes_;
    std::vector<eng::Affine> world_;
    std::vector<Draw> draws_;
    std::vector<plain::Emitter> emitters_;
    std::vector<eng::Layer*> layers_;
};

// The plain loop's busiest screen, set up as the engine's: the same drag, then the plain
// emitters brought to their steady count.
void plainBusiestFrame(benchmark::State& state, bool fingerStill) {
    eng::sdl::Platform* p = freshWorld(state.range(0) != 0);
    SDL_Renderer* r = bench::nativeRenderer(p);
    Dragging drag(r);
    level_1* l = busiestScreen(drag, r);
    PlainScreen screen(eng::Director::get().getRunningScene(), l->stethoscope_use, p->renderer()->viewTransform(), r);
    if (!screen.ok()) {
        state.SkipWithError("the screen shows what the plain loop does not draw");
        return;
    }
    for (int i = 0; i < 240; ++i) {  // the plain emitters at their steady count
        screen.frame(drag.finger());
        drag.next();
        bench::finishDrawing(r);
    }
    if (fingerStill) {
        bench::timeFrames(state, r, [&] { screen.frameStill(); });
    } else {
        bench::timeFrames(state, r, [&] {
            screen.frame(drag.finger());
            drag.next();
        });
    }
    state.counters["particles"] = double(screen.particles());
    endWorld(state, drag);
}

void BM_Level1BusiestFramePlainLoop(benchmark::State& state) { plainBusiestFrame(state, false); }
BENCHMARK(BM_Level1BusiestFramePlainLoop)->ArgName("software")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The plain loop beside the finger-still frame: no touch dispatched, as in the engine's.
void BM_Level1BusiestFrameFingerStillPlainLoop(benchmark::State& state) { plainBusiestFrame(state, true); }
BENCHMARK(BM_Level1BusiestFrameFingerStillPlainLoop)->ArgName("software")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1BuildWarm(benchmark::State& state) { phase_bench::buildWarm<level_1>(state, "level_1_bench_store"); }
BENCHMARK(BM_Level1BuildWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
