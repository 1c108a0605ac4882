// `--dump-tools FILE`: every care phase's tool geometry as JSON, read from the phases'
// own tool tables, so the asset checks never copy a target or a grip. Each phase is built
// once, on the default display, and its tools read as they stand at rest.
#include <nlohmann/json.hpp>

#include "CarePhase.h"
#include "Navigation.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "host.h"

namespace {

using nlohmann::json;

json finite(float v) { return std::isfinite(v) ? json(v) : json(nullptr); }

json spriteJson(const eng::Sprite* s) {
    return {{"name", s->getName()}, {"image", s->getFile()},     {"x", s->getPositionX()},
            {"y", s->getPositionY()}, {"sx", s->getScaleX()},     {"sy", s->getScaleY()},
            {"w", s->getContentSize().width}, {"h", s->getContentSize().height}};
}

json toolJson(const CareTool& t) {
    json held = json::array();
    for (const eng::Sprite* s : t.held) held.push_back(spriteJson(s));
    const eng::Rect target = t.target.rect();
    const eng::Vec2 grip = t.grip.resolve();
    const eng::Vec2 look = t.drag_look.scale();
    json range = {{"xmax", finite(t.range.x())}, {"ymax", finite(t.range.y())}};
    if (t.shown) {
        // The range limits the sprite shown at finger + this grip, not the finger.
        const eng::Vec2 g = t.shown_grip.resolve();
        range["of"] = t.shown->getName();
        range["grip"] = {g.x, g.y};
    }
    return {{"number", t.number},
            {"tray", spriteJson(t.ready)},
            {"tray_pulse", t.tray_pulse},
            {"held", held},
            {"target", {target.origin.x, target.origin.y, target.size.width, target.size.height}},
            {"grip", {grip.x, grip.y}},
            {"drag_scale", {look.x, look.y}},
            {"range", range}};
}

}  // namespace

bool host::writeToolGeometry(const std::string& path, std::string* error) {
    json phases = json::array();
    for (int n = 1; n <= 4; ++n) {
        eng::RefPtr<eng::Scene> scene(navigation::carePhase(n));
        const CarePhase* phase = nullptr;
        for (eng::Node* child : scene->getChildren())
            if ((phase = dynamic_cast<const CarePhase*>(child))) break;
        if (!phase) {
            *error = "care phase " + std::to_string(n) + " made a scene without its layer";
            return false;
        }
        json tools = json::array();
        for (const CareTool& t : phase->toolList()) tools.push_back(toolJson(t));
        phases.push_back({{"phase", n}, {"class", phase->def.class_name}, {"tools", tools}});
    }
    const json doc{{"phases", phases}, {"units", "design points, y up; positions in the phase layer"}};
    std::string why;
    if (!eng::writeWholeFile(path, doc.dump(1) + "\n", &why)) {
        *error = "cannot write the tool geometry to '" + path + "' (" + why + ")";
        return false;
    }
    return true;
}
