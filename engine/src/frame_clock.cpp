#include "engine/frame_clock.h"

#include <cmath>

namespace eng {

float frameStep(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    return seconds > kMaxFrameStep ? kMaxFrameStep : float(seconds);
}

float FrameClock::tick(double now) {
    const bool first = !started_;
    const double since = now - last_;
    // Always from this frame: a clock that went back costs one empty step, not every
    // step until it has caught up again.
    last_ = now;
    started_ = true;
    return first ? kNominalFrameStep : frameStep(since);
}

}  // namespace eng
