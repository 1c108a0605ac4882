// The JSON state dump: clock, scene, globals, store, audio and bridge traces, log, node tree.
//
// `nodes` is the scene's layer (the game's screen object) with its whole subtree; its
// name is the class name when the layer has none. Any other direct children of the
// scene are listed in `scene_nodes`, so every node appears.
#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/number_text.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "host.h"

namespace host {

using nlohmann::json;

namespace {

// The float as written in source ("0.1", not 0.10000000149011612), kept a float ("1.0"):
// stored keys and globals are typed, and a reader must tell a float from an int.
json typedFloat(float f) {
    if (!std::isfinite(f)) return nullptr;
    return json(std::strtod(eng::floatText(f).c_str(), nullptr));
}

// Node geometry: whole numbers as integers, so the tree reads like the game's layout.
json num(float f) {
    if (std::isfinite(f) && f == std::floor(f) && std::fabs(f) < 2147483648.f) return json(long(f));
    return typedFloat(f);
}

// Clock readings to the microsecond: the frame clock is a sum of 1/60 s steps.
json seconds(double t) {
    double r = std::round(t * 1e6) / 1e6;
    if (r == std::floor(r) && std::fabs(r) < 1e15) return json(long(r));
    return json(r);
}

std::string demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && p ? std::string(p.get()) : std::string(mangled);
}

std::string className(const eng::Node* n) { return demangle(typeid(*n).name()); }

// The game's screen object: the scene's first layer child, else the scene itself.
eng::Node* screenNode(eng::Scene* scene) {
    for (eng::Node* c : scene->getChildren())
        if (dynamic_cast<eng::Layer*>(c)) return c;
    return scene;
}

json nodeJson(const eng::Node* n, bool root) {
    json j;
    std::string name = n->getName();
    if (root && name.empty()) name = className(n);
    j["name"] = name;
    j["type"] = n->typeName();
    j["x"] = num(n->getPositionX());
    j["y"] = num(n->getPositionY());
    j["w"] = num(n->getContentSize().width);
    j["h"] = num(n->getContentSize().height);
    j["sx"] = num(n->getScaleX());
    j["sy"] = num(n->getScaleY());
    j["rot"] = num(n->getRotation());
    j["ax"] = num(n->getAnchorPoint().x);
    j["ay"] = num(n->getAnchorPoint().y);
    j["opacity"] = n->getOpacity();
    j["visible"] = n->isVisible();
    j["z"] = n->getLocalZOrder();
    j["tag"] = n->getTag();
    if (auto* layer = dynamic_cast<const eng::Layer*>(n)) j["touch"] = layer->isTouchEnabled();
    auto* sprite = dynamic_cast<const eng::Sprite*>(n);
    j["image"] = sprite && !sprite->getFile().empty() ? json(sprite->getFile()) : json(nullptr);
    eng::Rect b = n->getBoundingBox();
    j["box"] = json::array({num(b.origin.x), num(b.origin.y), num(b.size.width), num(b.size.height)});
    json kids = json::array();
    for (const eng::Node* c : n->getChildren()) kids.push_back(nodeJson(c, false));
    j["children"] = std::move(kids);
    return j;
}

json audioJson() {
    eng::Audio& a = eng::Audio::get();
    json j;
    j["music"] = {{"file", a.backgroundMusicFile().empty() ? json(nullptr) : json(a.backgroundMusicFile())},
                  {"playing", a.isBackgroundMusicPlaying()},
                  {"volume", typedFloat(a.getBackgroundMusicVolume())}};
    j["effects_volume"] = typedFloat(a.getEffectsVolume());
    json events = json::array();
    for (const eng::AudioEvent& e : a.trace()) {
        json ev{{"t", seconds(e.t)}, {"op", e.op}};
        if (!e.file.empty()) ev["file"] = e.file;
        if (e.op == "effect" || e.op == "music") ev["loop"] = e.loop;
        if (e.op == "music_volume" || e.op == "effects_volume") ev["volume"] = typedFloat(e.volume);
        events.push_back(std::move(ev));
    }
    j["events"] = std::move(events);
    return j;
}

}  // namespace

std::string sceneName() {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    return scene ? className(screenNode(scene)) : std::string();
}

std::string dumpJson() {
    eng::Director& d = eng::Director::get();
    json j;
    j["time"] = seconds(d.getTime());
    j["frame"] = d.getFrameCount();
    eng::Scene* scene = d.getRunningScene();
    j["scene"] = scene ? json(sceneName()) : json(nullptr);

    json globals = json::object();
    for (const eng::GlobalEntry& g : eng::registeredGlobals()) {
        switch (g.kind) {
        case eng::GlobalEntry::Int: globals[g.name] = *static_cast<const int*>(g.ptr); break;
        case eng::GlobalEntry::Bool: globals[g.name] = *static_cast<const bool*>(g.ptr); break;
        case eng::GlobalEntry::Float: globals[g.name] = typedFloat(*static_cast<const float*>(g.ptr)); break;
        }
    }
    j["globals"] = std::move(globals);

    json store = json::object();
    for (const auto& [key, value] : eng::Store::get().values()) {
        if (auto* b = std::get_if<bool>(&value)) store[key] = *b;
        else if (auto* i = std::get_if<int>(&value)) store[key] = *i;
        else store[key] = typedFloat(std::get<float>(value));
    }
    j["store"] = std::move(store);
    j["audio"] = audioJson();

    json bridge = json::array();
    for (const eng::BridgeCall& b : eng::bridgeTrace()) {
        json e{{"t", seconds(b.t)}, {"call", b.call}};
        if (b.hasArg) e["arg"] = b.arg;
        bridge.push_back(std::move(e));
    }
    j["bridge"] = std::move(bridge);
    j["log"] = eng::logLines();

    if (scene) {
        eng::Node* screen = screenNode(scene);
        j["nodes"] = nodeJson(screen, true);
        json others = json::array();
        if (screen != scene)
            for (const eng::Node* c : scene->getChildren())
                if (c != screen) others.push_back(nodeJson(c, false));
        j["scene_nodes"] = std::move(others);
    } else {
        j["nodes"] = nullptr;
        j["scene_nodes"] = json::array();
    }
    // Invalid UTF-8 in a log line or name must not lose the whole dump.
    return j.dump(2, ' ', false, json::error_handler_t::replace);
}

bool writeDump(const std::string& path, std::string* error) {
    std::string why;
    if (!eng::writeWholeFile(path, dumpJson() + '\n', &why)) {
        *error = "cannot write the state dump '" + path + "' (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace host
