#include "engine/director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "action_manager.h"
#include "director_internal.h"
#include "draw_filter.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "input.h"
#include "node_access.h"
#include "particles_internal.h"
#include "scheduler.h"

namespace eng {

namespace {
constexpr int kFadeDownBands = 12;   // horizontal bands of the fade-down transition
constexpr double kEps = 1e-6;        // s
}  // namespace

struct Director::State {
    RefPtr<Scene> running;
    RefPtr<Scene> pending;
    Transition pendingTransition = Transition::None;
    float pendingDuration = 0;

    RefPtr<Scene> outgoing;  // set while a transition runs
    Transition transition = Transition::None;
    double transitionStart = 0;  // director time (s)
    float transitionDuration = 0;

    double tick = 0;  // action and timer clock: stands still while paused

    struct Event {
        enum Kind { Began, Moved, Ended, Cancelled, Back } kind;
        TouchSet touches;
    };
    std::vector<Event> queue;
    // Per touch id: the moves queued since the last frame (or since that touch last
    // began or ended), and where the last of them is in `queue`.
    struct Moves {
        int count = 0;
        size_t last = 0;
    };
    std::map<int, Moves> moves;
    void forget(const TouchSet& t) {
        for (const Touch& touch : t) moves.erase(touch.id);
    }
    detail::InputDispatcher input;
};

class DirectorAccess {
public:
    static double tick() { return Director::get().state_->tick; }
    static bool isActiveRoot(const Node* root) {
        const Director::State& s = *Director::get().state_;
        return root && (root == s.running.get() || root == s.outgoing.get());
    }
};

namespace detail {
double tickNow() { return DirectorAccess::tick(); }
bool isActiveRoot(const Node* root) { return DirectorAccess::isActiveRoot(root); }
}  // namespace detail

namespace {
// A scene's going frees its nodes, its images and the driver's copies of them, and a new
// scene's first frames free what the driver used to build their shaders: megabytes in blocks
// of every size, which glibc would keep resident in holes between live ones for the rest
// of the session. Given back once a scene change, never per frame, and on a thread of its
// own: the walk over the heap takes milliseconds after a large scene, which no frame waits
// for (requests while it walks are one more walk).
void returnFreedMemory() {
#if defined(__GLIBC__)
    struct Trimmer {
        std::mutex m;
        std::condition_variable asked;
        bool pending = false;
        void serve() {
            std::unique_lock<std::mutex> lock(m);
            for (;;) {
                asked.wait(lock, [&] { return pending; });
                pending = false;
                lock.unlock();
                malloc_trim(0);
                lock.lock();
            }
        }
    };
    static Trimmer* trimmer = [] {
        auto* t = new Trimmer();  // never destroyed: its thread waits for the whole process
        std::thread([t] { t->serve(); }).detach();
        return t;
    }();
    {
        std::lock_guard<std::mutex> lock(trimmer->m);
        trimmer->pending = true;
    }
    trimmer->asked.notify_one();
#endif
}

// The old scene goes with everything it runs: actions and timers stop now, and the
// director's reference is dropped (game code holding its own keeps a dead scene). True
// when there was one.
bool retire(RefPtr<Scene>& scene) {
    if (!scene) return false;
    NodeAccess::cleanup(scene.get());
    TextureCache::get().sceneReleased(scene.get());  // game code holding the scene holds no images
    scene = RefPtr<Scene>();
    return true;
}
}  // namespace

Director::Director() : state_(std::make_shared<State>()) {}

Director& Director::get() {
    static auto* d = new Director();
    return *d;
}

// --- view ---

void Director::setFrameSize(Size pixels) {
    if (!(pixels.width > 0 && pixels.height > 0) || pixels == frameSize_) return;
    frameSize_ = pixels;
    TextureCache::get().fitToOutput();  // a larger output may need more of each image's pixels
}

void Director::setDesignResolution(Size points, ResolutionPolicy) {
    if (points.width <= 0 || points.height <= 0) {
        logError("director: design resolution must be positive; ignored");
        return;
    }
    designSize_ = points;
    hasDesign_ = true;
}

Size Director::getWinSize() const { return hasDesign_ ? designSize_ : frameSize_; }

void Director::setProjection2D() {}
void Director::setGLDefaults() {}

Rect Director::pictureRect(Size frame) const {
    Size win = getWinSize();
    if (!letterboxed_ || win.width <= 0 || win.height <= 0) return Rect(0, 0, frame.width, frame.height);
    float s = std::min(frame.width / win.width, frame.height / win.height);
    float w = std::min(frame.width, std::round(win.width * s));
    float h = std::min(frame.height, std::round(win.height * s));
    return Rect(std::floor((frame.width - w) / 2), std::floor((frame.height - h) / 2), w, h);
}

// Both directions keep the plain stretch's arithmetic when the picture fills the frame
// (an offset of 0 adds nothing), so the phone's and headless runs' points are unchanged.
Vec2 Director::convertToGL(Vec2 view) const {
    Size win = getWinSize();
    Rect pic = pictureRect(frameSize_);
    float sx = win.width / pic.size.width, sy = win.height / pic.size.height;
    return {(view.x - pic.origin.x) * sx, win.height - (view.y - pic.origin.y) * sy};
}

Vec2 Director::convertToView(Vec2 gl) const {
    Size win = getWinSize();
    Rect pic = pictureRect(frameSize_);
    float sx = pic.size.width / win.width, sy = pic.size.height / win.height;
    return {gl.x * sx + pic.origin.x, (win.height - gl.y) * sy + pic.origin.y};
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    State& s = *state_;
    if (s.running) {
        replaceScene(scene);
        return;
    }
    s.running = RefPtr<Scene>(scene);
}

void Director::replaceScene(Scene* scene, Transition transition, float duration) {
    if (!scene) {
        logError("director: replaceScene with no scene; ignored");
        return;
    }
    State& s = *state_;
    // Deferred: the caller keeps running on the old scene; a later request replaces this one.
    s.pending = RefPtr<Scene>(scene);
    s.pendingTransition = transition;
    s.pendingDuration = duration;
}

Scene* Director::getRunningScene() const { return state_->running.get(); }
bool Director::isInTransition() const { return bool(state_->outgoing); }

// --- clock ---

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::mainLoop(float dt) {
    State& s = *state_;
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    time_ += dt;
    ++frames_;
    if (!paused_) s.tick += dt;

    // (1) scene replacement
    bool sceneWent = false;  // its images go from the cache once its nodes are released
    if (s.outgoing && time_ - s.transitionStart >= double(s.transitionDuration) - kEps) {
        sceneWent |= retire(s.outgoing);
        s.transition = Transition::None;
    }
    if (s.pending) {
        RefPtr<Scene> next = s.pending;
        s.pending = RefPtr<Scene>();
        if (next.get() != s.running.get()) {
            // A new request cuts a running transition short; going back to its outgoing
            // scene keeps that scene whole.
            RefPtr<Scene> cut = s.outgoing;
            s.outgoing = RefPtr<Scene>();
            if (cut.get() != next.get()) sceneWent |= retire(cut);
            s.input.reset();
            bool animate = s.pendingTransition != Transition::None && s.pendingDuration > 0 && s.running;
            if (animate) {
                s.outgoing = s.running;
                s.transition = s.pendingTransition;
                s.transitionStart = time_;
                s.transitionDuration = s.pendingDuration;
            } else {
                sceneWent |= retire(s.running);
            }
            s.running = next;
        }
    }

    // (2) input; touches are off during a transition
    std::vector<State::Event> events;
    events.swap(s.queue);
    s.moves.clear();
    for (const State::Event& e : events) {
        Scene* scene = s.running.get();
        if (!scene) break;
        if (e.kind == State::Event::Back) {
            s.input.backKey(scene);
            continue;
        }
        if (s.outgoing) continue;
        detail::TouchPhase phase = e.kind == State::Event::Began   ? detail::TouchPhase::Began
                                   : e.kind == State::Event::Moved ? detail::TouchPhase::Moved
                                   : e.kind == State::Event::Ended ? detail::TouchPhase::Ended
                                                                   : detail::TouchPhase::Cancelled;
        s.input.touches(scene, phase, e.touches);
    }

    // (3) actions and emitters, (4) timers
    if (!paused_) {
        detail::ActionManager::get().update(s.tick);
        detail::updateEmitters(dt);
        detail::Scheduler::get().update(s.tick);
    }

    // (5) draw
    if (renderer_) {
        Renderer& r = *renderer_;
        r.beginFrame(Color3B(0, 0, 0));
        if (s.outgoing && s.running) {
            float p = s.transitionDuration > 0 ? float((time_ - s.transitionStart) / s.transitionDuration) : 1.f;
            p = std::clamp(p, 0.f, 1.f);
            detail::DrawFilter filter(&r);
            Size win = getWinSize();
            switch (s.transition) {
                case Transition::Fade:
                    // Out to black over the first half, in from black over the second.
                    if (p < 0.5f) {
                        s.outgoing->visit(r);
                        detail::fillDesignRect(r, win.width, win.height, Color3B(0, 0, 0), uint8_t(std::lround(p * 2 * 255)));
                    } else {
                        s.running->visit(r);
                        detail::fillDesignRect(r, win.width, win.height, Color3B(0, 0, 0), uint8_t(std::lround((1 - p) * 2 * 255)));
                    }
                    break;
                case Transition::CrossFade:
                    s.running->visit(r);
                    filter.setAlpha(1 - p);
                    s.outgoing->visit(filter);
                    break;
                case Transition::FadeDown:
                default: {
                    // The old scene over the new one, band by band from the top; each band
                    // fades in its own slice of the progress.
                    s.running->visit(r);
                    Affine view = r.viewTransform();
                    const int n = kFadeDownBands;
                    for (int i = 0; i < n; ++i) {
                        float alpha = std::clamp(1.f - (p * float(n + 1) - float(i)), 0.f, 1.f);
                        if (alpha <= 0) continue;
                        float top = win.height * (1.f - float(i) / n), bottom = win.height * (1.f - float(i + 1) / n);
                        float ya = view.apply({0, top}).y, yb = view.apply({0, bottom}).y;
                        filter.setAlpha(alpha);
                        filter.setClipRows(std::min(ya, yb), std::max(ya, yb));
                        s.outgoing->visit(filter);
                    }
                    break;
                }
            }
        } else if (s.running) {
            s.running->visit(r);
        }
        r.endFrame();
    }

    drainReleasePool();
    if (sceneWent) {
        TextureCache::get().releaseUnused();
        returnFreedMemory();
    }
    const auto pumped = std::chrono::steady_clock::now();
    TextureCache& cache = TextureCache::get();
    cache.pump();  // images decoded since, to their textures and the GPU
    // Sounds asked for ahead, where nothing else decodes them: in what the images left of
    // the between-frames budget, so the two never add up to more than it.
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - pumped).count();
    Audio::get().pump(std::min(Audio::kPumpBudget, cache.sliceBudget() - spent));
}

// --- input ---

void Director::queueTouchesBegan(const TouchSet& t) {
    state_->forget(t);
    state_->queue.push_back({State::Event::Began, t});
}
void Director::queueTouchesMoved(const TouchSet& t, int maxPerFrame) {
    State& s = *state_;
    if (maxPerFrame <= 0 || t.empty()) {
        s.queue.push_back({State::Event::Moved, t});
        return;
    }
    State::Moves& m = s.moves[t.front().id];
    if (m.count >= maxPerFrame) {
        s.queue[m.last].touches = t;  // the touch ends up where it last was, one move fewer
        return;
    }
    ++m.count;
    m.last = s.queue.size();
    s.queue.push_back({State::Event::Moved, t});
}
void Director::queueTouchesEnded(const TouchSet& t) {
    state_->forget(t);
    state_->queue.push_back({State::Event::Ended, t});
}
void Director::queueTouchesCancelled(const TouchSet& t) {
    state_->forget(t);
    state_->queue.push_back({State::Event::Cancelled, t});
}
void Director::queueBackKey() { state_->queue.push_back({State::Event::Back, TouchSet()}); }

void Director::reset() {
    State& s = *state_;
    s.pending = RefPtr<Scene>();
    retire(s.outgoing);
    retire(s.running);
    s.transition = Transition::None;
    s.queue.clear();
    s.moves.clear();
    s.input.reset();
    drainReleasePool();
    paused_ = false;
    time_ = 0;
    frames_ = 0;
    s.tick = 0;
    detail::ActionManager::get().clear();
    detail::Scheduler::get().clear();
}

}  // namespace eng
