#include "LayerFactory.h"

std::optional<eng::Vec2> firstTouchIn(const eng::Node& node, const eng::TouchSet& touches) {
    if (touches.empty()) return std::nullopt;
    const eng::Vec2 gl = eng::Director::get().convertToGL(touches.front().getLocationInView());
    return node.convertToNodeSpace(gl);
}
