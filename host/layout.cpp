// `--layouts DIR`: beside each screenshot, the sprites that frame draws, in drawing order,
// each with its image and where it lands in design space. The art previews
// (assets/preview.py) draw from these files, so they place every picture exactly where
// the game does.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "host.h"

namespace host {

using nlohmann::json;

namespace {

constexpr double kDegrees = 57.29577951308232;

// Rounded to `places` decimals, so the files read plainly and compare across runs.
json rounded(double v, int places) {
    if (!std::isfinite(v)) return nullptr;
    const double unit = std::pow(10.0, places);
    const double r = std::round(v * unit) / unit;
    return r == 0 ? json(0) : json(r);
}
// Points and degrees to a thousandth; a matrix's scale and turn to a millionth, which
// keeps the far corner of a whole-screen picture within a thousandth of a point too.
json milli(double v) { return rounded(v, 3); }
json micro(double v) { return rounded(v, 6); }

// Whether the sprite can put a pixel on screen: it has an image, some opacity, some
// area (the game parks many sprites at scale 0), and its shown rectangle overlaps the
// image (the renderer clips the rest away).
bool drawsSomething(const eng::Sprite& s) {
    const eng::Texture* t = s.getTexture();
    if (!t || s.getOpacity() == 0 || s.nodeToWorld().determinant() == 0) return false;
    const eng::Size image = t->contentSize();
    const eng::Rect r = s.getTextureRect();
    return std::fmax(r.minX(), 0.f) < std::fmin(r.maxX(), image.width) &&
           std::fmax(r.minY(), 0.f) < std::fmin(r.maxY(), image.height);
}

json spriteJson(const eng::Sprite& s, const std::string& path, size_t order) {
    // Node space (the content rectangle, origin bottom-left) to design points.
    const eng::Affine m = s.nodeToWorld();
    const eng::Vec2 anchor = m.apply({s.getAnchorPoint().x * s.getContentSize().width,
                                      s.getAnchorPoint().y * s.getContentSize().height});
    // Rotation clockwise positive, as nodes take it; exact when nothing above is skewed.
    const double sx = std::hypot(m.a, m.b);
    const double rot = std::atan2(-m.b, m.a) * kDegrees;
    const double sy = sx > 0 ? m.determinant() / sx : std::hypot(m.c, m.d);
    const eng::Rect r = s.getTextureRect();
    const eng::Color3B c = s.getColor();
    return {{"order", order},
            {"path", path},
            {"image", s.getFile()},
            {"x", milli(anchor.x)},
            {"y", milli(anchor.y)},
            {"sx", milli(sx)},
            {"sy", milli(sy)},
            {"rot", milli(rot)},
            {"z", s.getLocalZOrder()},
            {"opacity", s.getOpacity()},
            {"color", {c.r, c.g, c.b}},
            {"flip", {s.isFlippedX(), s.isFlippedY()}},
            {"rect", {milli(r.origin.x), milli(r.origin.y), milli(r.size.width), milli(r.size.height)}},
            {"matrix", {micro(m.a), micro(m.b), micro(m.c), micro(m.d), milli(m.tx), milli(m.ty)}}};
}

void collect(const eng::Node& n, const std::string& path, json* out);

// A node's path is its ancestors' names and its own (its type when it has none).
void collectChild(const eng::Node& n, const std::string& parentPath, json* out) {
    collect(n, parentPath + "/" + (n.getName().empty() ? n.typeName() : n.getName()), out);
}

// The walk a frame's drawing makes: a hidden node hides its subtree; children with z < 0
// come before their parent's own content.
void collect(const eng::Node& n, const std::string& path, json* out) {
    if (!n.isVisible()) return;
    const std::vector<eng::Node*>& kids = n.getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectChild(*kids[i], path, out);
    if (auto* s = dynamic_cast<const eng::Sprite*>(&n); s && drawsSomething(*s))
        out->push_back(spriteJson(*s, path, out->size()));
    for (; i < kids.size(); ++i) collectChild(*kids[i], path, out);
}

}  // namespace

std::string layoutJson() {
    eng::Director& d = eng::Director::get();
    json sprites = json::array();
    eng::Scene* scene = d.getRunningScene();
    if (scene && scene->isVisible()) {
        // The scene draws nothing of its own. Its screen layer is named by its class, as
        // the state dump names it.
        bool screenSeen = false;
        for (const eng::Node* c : scene->getChildren()) {
            const bool screen = !screenSeen && dynamic_cast<const eng::Layer*>(c);
            screenSeen |= screen;
            const std::string name = !c->getName().empty() ? c->getName() : screen ? sceneName() : c->typeName();
            collect(*c, name, &sprites);
        }
    }
    const json doc{{"scene", sceneName()},
                   {"frame", d.getFrameCount()},
                   {"units", "design points, y up; matrix takes the content rectangle to design space"},
                   {"sprites", std::move(sprites)}};
    return doc.dump(1, ' ', false, json::error_handler_t::replace);
}

bool writeLayout(const std::string& path, std::string* error) {
    std::string why;
    if (!eng::writeWholeFile(path, layoutJson() + '\n', &why)) {
        *error = "cannot write the layout '" + path + "' (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace host
