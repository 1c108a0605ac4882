// The order to draw a frame's runs in, so that runs binding the same texture draw as one.
#pragma once
#include <cstddef>
#include <vector>

namespace eng::gles2 {

// A run of quads as recorded: what it binds, its blend mode, and the box (pixels) its
// corners lie in.
struct RunKey {
    unsigned texture;
    int blend;
    float x0, y0, x1, y1;
};

// The runs' indices in drawing order. A later run that binds what an earlier one binds,
// with the same blend mode, moves up to be drawn right after it when its box meets none
// of the runs' it moves past: every pixel still sees the quads that cover it in the order
// they were recorded. Boxes that only touch count as meeting.
void batchOrder(const std::vector<RunKey>& runs, std::vector<size_t>* order);

}  // namespace eng::gles2
