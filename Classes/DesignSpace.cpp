/*
 * Converts 768 x 1024 design values by the window size, read afresh on each call.
 */
#include "DesignSpace.h"

#include "engine/director.h"
#include "engine/node.h"

namespace design {

eng::Size winSize() { return eng::Director::get().getWinSize(); }

eng::Vec2 pos(float x, float y) {
    const eng::Size w = winSize();
    return {x * w.width / kWidth, y * w.height / kHeight};
}

float scale(float s) {
    const eng::Size w = winSize();
    // Averages the two axis ratios: in a 1536 x 1024 window, scale(1) is (2 + 1) / 2 = 1.5, while
    // stretch(1, 1) is (2, 1).
    return s * (w.width / kWidth + w.height / kHeight) / 2.f;
}

eng::Vec2 stretch(float a, float b) {
    const eng::Size w = winSize();
    return {a * w.width / kWidth, b * w.height / kHeight};
}

void setScale(eng::Node* node, float s) { node->setScale(scale(s)); }

void setStretch(eng::Node* node, float a, float b) {
    const eng::Vec2 st = stretch(a, b);
    node->setScale(st.x, st.y);
}

}  // namespace design
