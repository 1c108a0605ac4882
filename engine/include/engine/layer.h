// Layers (window-sized, take touches and the back key) and scenes (the roots the
// director runs).
#pragma once
#include <vector>

#include "engine/node.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 view;  // window pixels, origin top-left, y down
    Vec2 getLocationInView() const { return view; }
};
using TouchSet = std::vector<Touch>;

class Layer : public Node {
public:
    Layer();
    static Layer* create();
    bool init() override;  // content size = window size, anchor (0.5, 0.5)
    const char* typeName() const override { return "layer"; }
    bool anchorAtPosition() const override { return false; }

    // A touch no menu takes goes to every layer whose touch input is on, in tree order
    // (parents before children, siblings in drawing order). Switching it off removes
    // only this layer; child layers keep theirs.
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setBackKeyEnabled(bool on) { backKeyEnabled_ = on; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    virtual void onTouchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void onTouchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void onTouchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void onTouchesCancelled(const TouchSet& touches) { onTouchesEnded(touches); }
    virtual void onBackKey() {}

protected:
    // Content of its own, none: no draw() to run each frame (a layer that draws returns
    // Custom here as well).
    OwnContent ownContent(const Affine&, Texture**, Vertex*) override { return OwnContent::Nothing; }

private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

class Scene : public Node {
public:
    Scene();
    ~Scene() override;
    static Scene* create();
    bool init() override;  // content size = window size, anchor (0.5, 0.5)
    const char* typeName() const override { return "scene"; }
    bool anchorAtPosition() const override { return false; }

    // Scenes made and released since the process began, so a frame that builds or drops
    // a whole screen can be told from one that only plays it (benchmarks, tests).
    static int madeCount();
    static int releasedCount();

protected:
    OwnContent ownContent(const Affine&, Texture**, Vertex*) override { return OwnContent::Nothing; }  // as a layer
};

}  // namespace eng
