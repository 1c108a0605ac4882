// The director: runs scenes, owns the frame loop, the clock and input dispatch.
//
// Frame order: (1) a requested scene replacement takes effect (the latest request wins;
// the old scene and everything it owns is released now, not earlier); (2) input that
// arrived since the last frame is dispatched; (3) actions advance; (4) due timers fire,
// in the order they were scheduled; (5) the frame is drawn; the release pool drains, and
// after a scene went the texture cache lets go of the images nothing holds any more.
// Callbacks that request a replacement keep running to their end on the old scene.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"

namespace eng {

class Renderer;

enum class Transition { None, Fade, FadeDown, CrossFade };

enum class ResolutionPolicy { ExactFit };

class Director {
public:
    static Director& get();

    // --- view and design resolution ---
    void setFrameSize(Size pixels);  // the GL view's size in window pixels
    Size getFrameSize() const { return frameSize_; }
    // From here on the window size reads as the design resolution.
    void setDesignResolution(Size points, ResolutionPolicy policy);
    // The window size in points: the frame size until a design resolution is set.
    Size getWinSize() const;
    void setProjection2D();
    // Letterboxed (a desktop window the player resizes), the design picture keeps its
    // shape whatever the frame's: scaled evenly, centred, with bars around it. Otherwise
    // (a phone's surface, headless) it is stretched to the frame, x and y independently.
    // Either way the game sees the design resolution.
    void setLetterboxed(bool on) { letterboxed_ = on; }
    bool isLetterboxed() const { return letterboxed_; }
    // The part of a frame of this size (pixels, origin top-left, y down) the picture
    // covers: all of it when stretched, whole pixels when letterboxed.
    Rect pictureRect(Size frame) const;
    // View (window pixels, origin top-left, y down) to design points (origin bottom-left,
    // y up) and back, through the picture's rectangle in the frame. A view point in a bar
    // gives a design point outside the design rectangle.
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToView(Vec2 gl) const;

    // --- scenes ---
    void runWithScene(Scene* scene);
    // Deferred to the start of the next frame; a later request before then wins.
    void replaceScene(Scene* scene, Transition transition = Transition::None, float duration = 0);
    Scene* getRunningScene() const;   // during a transition: the incoming scene
    bool isInTransition() const;

    // --- clock ---
    void pause();   // actions and timers stop
    void resume();
    bool isPaused() const { return paused_; }
    double getTime() const { return time_; }  // seconds of frames stepped so far
    long getFrameCount() const { return frames_; }
    // Runs one whole frame of dt seconds (the host's loop and tests call this).
    void mainLoop(float dt);

    // --- input, queued and dispatched in step (2) of the next frame ---
    void queueTouchesBegan(const TouchSet& touches);
    // With maxPerFrame > 0, at most that many moves of one touch (the set's first) are
    // queued between two frames: a further one takes the place of the last, so the touch
    // still ends up where it last was. Other events are always kept, in order.
    void queueTouchesMoved(const TouchSet& touches, int maxPerFrame = 0);
    void queueTouchesEnded(const TouchSet& touches);
    void queueTouchesCancelled(const TouchSet& touches);
    void queueBackKey();

    // --- rendering ---
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }  // not owned; null draws nothing
    Renderer* getRenderer() const { return renderer_; }
    // Alpha blending on, depth test off, the current projection.
    void setGLDefaults();

    // Drops every scene and clears the clock, queues and pool (tests; process end).
    void reset();

private:
    Director();
    Size frameSize_{768, 1024};
    Size designSize_;
    bool hasDesign_ = false;
    bool letterboxed_ = false;
    bool paused_ = false;
    double time_ = 0;
    long frames_ = 0;
    Renderer* renderer_ = nullptr;
    struct State;
    std::shared_ptr<State> state_;
    friend class DirectorAccess;
};

// Named notifications (the surface entry posts the come-to-foreground one).
namespace notifications {
constexpr const char* kComeToForeground = "event_come_to_foreground";
int addObserver(const std::string& name, std::function<void()> fn);  // returns an id
void removeObserver(int id);
void post(const std::string& name);
}  // namespace notifications

}  // namespace eng
