// The frame loop's time rule, shared by the window, the phone and the browser.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/frame_clock.h"

namespace {

TEST(FrameStep, IsTheMeasuredTimeCappedAtHalfASecondAndNothingForNonsense) {
    struct Case {
        double measured;
        float step;
    } cases[] = {
        {0, 0},
        {1.0 / 144, float(1.0 / 144)},
        {1.0 / 30, float(1.0 / 30)},
        {0.5, 0.5f},
        {0.5001, 0.5f},
        {7, 0.5f},  // a stall
        {-0.01, 0},  // a clock that went back
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(eng::frameStep(c.measured), c.step) << "measured " << c.measured;
}

// The first frame has no previous one; a clock that goes back costs one empty step, and
// the frames after it are measured from the new moment.
TEST(FrameClock, StepsAreTheTimeBetweenFrameStarts) {
    eng::FrameClock clock;
    EXPECT_FLOAT_EQ(clock.tick(1000), eng::kNominalFrameStep);
    EXPECT_FLOAT_EQ(clock.tick(1000.025), 0.025f);
    EXPECT_FLOAT_EQ(clock.tick(1003), 0.5f);
    EXPECT_FLOAT_EQ(clock.tick(990), 0.0f);
    EXPECT_FLOAT_EQ(clock.tick(990.01), 0.01f);
    clock.reset();
    EXPECT_FLOAT_EQ(clock.tick(2000), eng::kNominalFrameStep);
}

}  // namespace
