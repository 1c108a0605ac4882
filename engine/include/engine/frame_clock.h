// How a frame loop turns real time into game time, for every host that shows the game to
// a person: the desktop window, the phone's nativeStep, a browser's animation frames.
//
// Each frame advances the game by the real time since the previous frame began, so the
// game keeps real time whatever the display's rate (30, 60, 144 Hz) or a slow machine
// manages. A stall (a debugger, a suspended laptop, a dragged window) counts as at most
// kMaxFrameStep, so the game never leaps ahead through whole animations. Headless runs
// and recordings do not use this: they step exactly 1/60 s a frame.
#pragma once

namespace eng {

constexpr float kNominalFrameStep = 1.0f / 60;  // s: the first frame, and every fixed step
constexpr float kMaxFrameStep = 0.5f;           // s: a longer frame counts as this long

// A measured frame duration as a game step: capped at kMaxFrameStep; a negative or
// non-finite one (a clock that went back, garbage from outside) is 0.
float frameStep(double seconds);

class FrameClock {
public:
    // The step of the frame that begins at `now` (seconds on a monotonic clock). The first
    // frame after construction or reset() has no previous one: it gets kNominalFrameStep.
    float tick(double now);
    // The next frame starts afresh (after the loop was suspended on purpose).
    void reset() { started_ = false; }

private:
    double last_ = 0;
    bool started_ = false;
};

}  // namespace eng
