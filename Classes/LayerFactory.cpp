/*
 * Turns a view touch into a node's own coordinates for the touch handlers, and logs touch points
 * by filling a stack buffer by hand.
 */
#include "LayerFactory.h"

#include <cstring>

#include "engine/number_text.h"

std::optional<eng::Vec2> firstTouchIn(const eng::Node& node, const eng::TouchSet& touches) {
    if (touches.empty()) return std::nullopt;
    const eng::Vec2 gl = eng::Director::get().convertToGL(touches.front().getLocationInView());
    return node.convertToNodeSpace(gl);
}

namespace {
// printf's "%3.0f": the value rounded to a whole number the way printf rounds,
// right-aligned in three columns.
char* putWhole(char* out, float v) {
    // The length comes from the end pointer writeWhole returns; 7 gets two spaces before it, while
    // 1024 is wider than three columns and goes out whole.
    char digits[eng::kWholeTextMax];
    const size_t n = size_t(eng::writeWhole(digits, v) - digits);
    for (size_t w = n; w < 3; ++w) *out++ = ' ';
    std::memcpy(out, digits, n);
    return out + n;
}
}  // namespace

void logTouchPoint(eng::Vec2 point) {
    char line[128];
    char* end = line;
    auto put = [&end](const char* text) {
        const size_t n = std::strlen(text);
        std::memcpy(end, text, n);
        end += n;
    };
    put("posx->");
    end = putWhole(end, point.x);
    put(",posy->");
    end = putWhole(end, point.y);
    *end = '\0';
    eng::log("%s", line);
}
