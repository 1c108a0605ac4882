// Scene-graph node: transform, drawing order, bounding box, actions and timers.
//
// Space: y up, angles in degrees, clockwise positive. Sprites, menu items and
// emitters put their anchor point at their position; layers, scenes and menus put
// their origin corner at their position and use the anchor only as the pivot for
// scale and rotation. A child's position is in its parent's local space, whose origin
// is the bottom-left corner of the parent's content rectangle.
//
// Children are kept sorted by (z-order, order of arrival); children with z < 0 draw
// before their parent's own content. Visibility hides a node and its subtree from
// drawing, not from bounding boxes. Colour and opacity apply to the node itself only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/render.h"

namespace eng {

class Action;
class Texture;
namespace detail {
class DrawList;
}

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // What kind of node this is, for dumps: "node", "layer", "scene", "sprite", "menu",
    // "menu_item", "emitter".
    virtual const char* typeName() const { return "node"; }

    // --- tree (the parent owns its children) ---
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Removal stops the child's actions and timers. The child leaves drawing and touch
    // at once; it is released after the current walk.
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const {  // sorted by (z, arrival)
        if (childrenDirty_) sortChildren();
        return children_;
    }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;  // direct children only
    bool isAncestorOf(const Node* other) const;

    // --- properties ---
    void setPosition(Vec2 p) { position_ = p; moved(); }
    void setPosition(float x, float y) { position_ = {x, y}; moved(); }
    void setPositionX(float x) { position_.x = x; moved(); }
    void setPositionY(float y) { position_.y = y; moved(); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setScale(float s) { scaleX_ = scaleY_ = s; moved(); }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; moved(); }
    void setScaleX(float s) { scaleX_ = s; moved(); }
    void setScaleY(float s) { scaleY_ = s; moved(); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float deg) { rotation_ = deg; moved(); }
    float getRotation() const { return rotation_; }
    void setSkewX(float deg) { skewX_ = deg; moved(); }
    void setSkewY(float deg) { skewY_ = deg; moved(); }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; moved(); }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; moved(); }
    Size getContentSize() const { return contentSize_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setVisible(bool v);
    bool isVisible() const { return visible_; }
    void setColor(Color3B c) {
        if (c == color_) return;
        color_ = c;
        restyled();
    }
    Color3B getColor() const { return color_; }
    void setOpacity(int o);  // clamped to 0..255, compared exactly by game code
    int getOpacity() const { return opacity_; }
    void setFlippedX(bool f) {
        if (f == flipX_) return;
        flipX_ = f;
        restyled();
    }
    void setFlippedY(bool f) {
        if (f == flipY_) return;
        flipY_ = f;
        restyled();
    }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // --- geometry ---
    // True for sprites, menu items and emitters: the anchor point sits at the position.
    virtual bool anchorAtPosition() const { return true; }
    // Made again only after a property it depends on changed.
    const Affine& nodeToParent() const {
        if (localDirty_) updateNodeToParent();
        return local_;
    }
    Affine nodeToWorld() const;
    // Axis-aligned box of the content rectangle through this node's transform, in the
    // parent's space. At scale 0 it is a zero-sized box at the point the content collapses
    // to (for a sprite, its position), and so empty: it contains no point, meets nothing.
    Rect getBoundingBox() const;
    // No value when this node's transform or an ancestor's is singular (zero scale):
    // nothing under such a node can be touched.
    std::optional<Vec2> convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // True when the node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // --- actions (bound to this node; releasing the node releases them) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;  // a running action with this tag, or null
    int getNumberOfRunningActions() const;

    // --- timers, keyed by (node, key) ---
    // Scheduling a key that is already pending keeps the pending timer: the new delay or
    // interval replaces the old one and time keeps counting from the first request.
    void scheduleOnce(const std::string& key, float delay, std::function<void()> fn);
    // Fires every interval, the first time one interval after scheduling.
    void schedule(const std::string& key, float interval, std::function<void()> fn);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- drawing ---
    // Draws this node's own content; `toPixels` takes its node space to window pixels (its
    // world transform, then the renderer's view). No-op for plain nodes.
    virtual void draw(Renderer& renderer, const Affine& toPixels);
    // Draws the subtree: children with z < 0, own content, the rest. A node with no parent
    // (a scene) keeps what it drew as a draw list (engine/src/draw_list.h) and makes again
    // only the parts under nodes that changed since.
    void visit(Renderer& renderer);

    // Whether this node is currently attached under the director's running scene (or a
    // scene in transition).
    bool isRunning() const;

protected:
    Node();
    ~Node() override;

    // What this node's own content puts in a frame's draw list. By default its draw() runs
    // each frame the list is drawn (Custom). A node whose content is one textured quad
    // computed from its own properties (a sprite) returns Quad with its texture and the
    // corners in pixels (top-left, bottom-left, top-right, bottom-right, alpha-blended):
    // the list keeps them until the node, an ancestor or the view changes. Nothing: no
    // content this time.
    enum class OwnContent { Nothing, Quad, Custom };
    virtual OwnContent ownContent(const Affine& toPixels, Texture** texture, Vertex corners[4]);
    // A property that the drawn picture depends on changed (transform setters call moved()).
    void restyled() {
        if (!drawFlags_) markDrawStale();
    }

private:
    friend class Director;
    friend class NodeAccess;
    friend class detail::DrawList;
    void moved() {
        localDirty_ = true;
        if (!(drawFlags_ & kDrawMoved)) markDrawMoved();
    }
    // Flag this node, and every ancestor up to the first one already flagged, for the next
    // walk of its draw list: moved (it and its whole subtree are drawn anew) or stale (its
    // own content or its children changed; unchanged children keep what they drew).
    void markDrawMoved();
    void markDrawStale();
    void sortChildren() const;
    void updateNodeToParent() const;
    void addTouchReceivers(int n);
    // What a frame's drawing reads comes first, so a visit touches few cache lines.
    bool visible_ = true;
    mutable bool localDirty_ = true;  // a property changed since local_ was made
    mutable bool childrenDirty_ = false;
    bool flipX_ = false, flipY_ = false;
    static constexpr uint8_t kDrawMoved = 1, kDrawStale = 2;
    uint8_t drawFlags_ = kDrawMoved;
    mutable std::vector<Node*> children_;
    mutable Affine local_;  // the node-to-parent transform
    int zOrder_ = 0;
    int opacity_ = 255;
    Color3B color_;
    // What touches are dispatched to (layers and menus): whether this node is one, and how
    // many there are in its subtree, itself included. Dispatch skips subtrees with none.
    enum class TouchRole : uint8_t { None, Layer, Menu };
    TouchRole touchRole_ = TouchRole::None;
    int touchReceivers_ = 0;
    Node* parent_ = nullptr;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0, skewX_ = 0, skewY_ = 0;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    unsigned arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    // Where this node's subtree lies in its root's draw list, from its parent's start.
    struct DrawSpan {
        uint32_t item = 0, quad = 0, custom = 0;     // first of each, after the parent's
        uint32_t items = 0, quads = 0, customs = 0;  // how many
    };
    DrawSpan drawSpan_;
    std::unique_ptr<detail::DrawList> drawList_;  // kept while this node is a root
    // sin and cos of the last rotation seen: a moved node whose angle hasn't changed skips
    // the trig.
    mutable float trigFor_ = 0, sin_ = 0, cos_ = 1;
};

}  // namespace eng
