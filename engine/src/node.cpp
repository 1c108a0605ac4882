/*
 * Keeps a tree of reference-counted nodes and works out their transforms, sibling order and redraw
 * flags. A parent holds one reference on each child; adding and removing also keep the
 * touch-receiver counts and draw flags of the ancestors in step. Transforms are built from a
 * node's own fields and chained parent by parent to reach world space. Actions and timers are
 * forwarded to their managers under the node's pointer, so they are stopped on removal and again
 * on destruction.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "action_manager.h"
#include "director_internal.h"
#include "draw_list.h"
#include "engine/actions.h"
#include "engine/platform.h"
#include "node_access.h"
#include "scheduler.h"

namespace eng {

namespace {
unsigned g_arrival = 0;
constexpr double kPi = 3.14159265358979323846;

// Exact values at multiples of 90 degrees keep boxes of quarter-turned nodes exact.
void sinCosDeg(float deg, float* s, float* c) {
    float r = deg;
    // For -90, fmod leaves -90 and adding 360 gives 270, so it takes an exact branch: sine -1,
    // cosine 0.
    if (r < 0 || r >= 360) {
        r = std::fmod(r, 360.f);
        if (r < 0) r += 360.f;
    }
    if (r == 0) { *s = 0; *c = 1; return; }
    if (r == 90) { *s = 1; *c = 0; return; }
    if (r == 180) { *s = 0; *c = -1; return; }
    if (r == 270) { *s = -1; *c = 0; return; }
    float rad = r * float(kPi / 180.0);
    *s = std::sin(rad);
    *c = std::cos(rad);
}
}  // namespace

void NodeAccess::cleanup(Node* n) {
    detail::ActionManager::get().removeAll(n);
    detail::Scheduler::get().unscheduleAll(n);
    for (Node* c : n->getChildren()) cleanup(c);
}

Node::Node() = default;

Node::~Node() {
    detail::ActionManager::get().removeAll(this);
    detail::Scheduler::get().unscheduleAll(this);
    // The list is emptied before any child is released, so nothing run by a child's destruction
    // finds it here. A child held elsewhere lives on as a root, with no pointer to this dead
    // parent.
    std::vector<Node*> kids;
    kids.swap(children_);
    for (Node* c : kids) {
        c->parent_ = nullptr;
        c->release();
    }
}

Node* Node::create() {
    Node* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

bool Node::init() { return true; }

// --- tree ---

void Node::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) return;
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        logError("node: addChild of a node that already has a parent (remove it first); ignored");
        return;
    }
    // Either case would close a loop in the parent links, and walks up to the root would never
    // end.
    if (child == this || child->isAncestorOf(this)) {
        logError("node: addChild would make a cycle; ignored");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    // Checking the last child is enough: z 3 after a last z of 5 breaks the order, while an equal
    // z is in order because the new arrival number is higher. If earlier children are unsorted,
    // the flag is already set.
    if (!children_.empty() && children_.back()->zOrder_ > zOrder) childrenDirty_ = true;
    children_.push_back(child);
    addTouchReceivers(child->touchReceivers_);
    // What it kept as a root, or drew under another parent, is no use here.
    child->drawList_.reset();
    child->markDrawMoved();
}

// touchReceivers_ counts the layers and menus of a subtree, its top node included, so a change
// reaches this node and its ancestors. A child with 3 adds 3 when it comes and -3 when it goes.
void Node::addTouchReceivers(int n) {
    if (n == 0) return;
    for (Node* p = this; p; p = p->parent_) p->touchReceivers_ += n;
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    // Actions and timers of the whole subtree stop for good, even if the child is held elsewhere
    // and added again later.
    NodeAccess::cleanup(child);
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    addTouchReceivers(-child->touchReceivers_);
    markDrawStale();
    child->parent_ = nullptr;
    // The tree's reference goes to the release pool: a walk that still holds the
    // pointer sees a live node until the frame ends.
    child->autorelease();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) removeChild(c);
}

void Node::sortChildren() const {
    // std::sort does not keep equal items in place; the arrival number settles ties, so siblings
    // of one z stay in the order they came.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

// The walk starts at the other node's parent, so a node is not its own ancestor; addChild()
// therefore tests child == this separately.
bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::setLocalZOrder(int z) {
    zOrder_ = z;
    // Setting the z-order, even to the same value, makes the child arrive anew: it goes
    // after its z-siblings. Screens rely on it to bring a child above its equals.
    arrival_ = ++g_arrival;
    if (parent_) {
        parent_->childrenDirty_ = true;
        parent_->markDrawStale();
    }
}

void Node::setOpacity(int o) {
    o = o < 0 ? 0 : (o > 255 ? 255 : o);
    if (o == opacity_) return;
    opacity_ = o;
    restyled();
}

void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Nothing under a hidden node is kept up to date: shown again, all of it is drawn anew.
    if (v) markDrawMoved();
    else markDrawStale();
}

void Node::markDrawMoved() {
    // Ancestors are marked stale up to the first that already has a flag. Stopping there counts on
    // the marks above it having been set along with its own, and keeps repeated changes deep in a
    // tree cheap.
    drawFlags_ |= kDrawMoved;
    for (Node* p = parent_; p && !p->drawFlags_; p = p->parent_) p->drawFlags_ = kDrawStale;
}

void Node::markDrawStale() {
    drawFlags_ |= kDrawStale;
    for (Node* p = parent_; p && !p->drawFlags_; p = p->parent_) p->drawFlags_ = kDrawStale;
}

// --- geometry ---

void Node::updateNodeToParent() const {
    Affine& m = local_;
    m = Affine();
    if (rotation_ == 0 && skewX_ == 0 && skewY_ == 0) {
        m.a = scaleX_;
        m.d = scaleY_;
    } else {
        if (rotation_ != trigFor_) {
            sinCosDeg(rotation_, &sin_, &cos_);
            trigFor_ = rotation_;
        }
        float s = sin_, c = cos_;
        float tx = skewX_ == 0 ? 0.f : std::tan(skewX_ * float(kPi) / 180.f);
        float ty = skewY_ == 0 ? 0.f : std::tan(skewY_ * float(kPi) / 180.f);
        // Scale, then skew, then a clockwise rotation (y up).
        m.a = c * scaleX_ + s * ty * scaleX_;
        // At 90 degrees with scale 1 and no skew the matrix is a=0, b=-1, c=1, d=0: the point (1,
        // 0) lands on (0, -1), a clockwise quarter turn.
        m.b = -s * scaleX_ + c * ty * scaleX_;
        m.c = c * tx * scaleY_ + s * scaleY_;
        m.d = -s * tx * scaleY_ + c * scaleY_;
    }
    float apx = anchor_.x * contentSize_.width, apy = anchor_.y * contentSize_.height;
    // (mx, my) is where the anchor lands after scale, skew and rotation; the translation then
    // brings it to its place. For a node 100 wide at x 50 with anchor 0.5 and scale 2, mx is 100,
    // so tx is -50 when the anchor sits at the position and 0 otherwise.
    float mx = m.a * apx + m.c * apy, my = m.b * apx + m.d * apy;
    if (anchorAtPosition()) {
        m.tx = position_.x - mx;
        m.ty = position_.y - my;
    } else {
        m.tx = position_.x + apx - mx;
        m.ty = position_.y + apy - my;
    }
    localDirty_ = false;
}

Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    for (const Node* p = parent_; p; p = p->parent_) m = m.then(p->nodeToParent());
    return m;
}

Rect Node::getBoundingBox() const {
    return nodeToParent().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

std::optional<Vec2> Node::convertToNodeSpace(Vec2 worldPoint) const {
    // Each level is tested on its own, in double: one node scaled to zero makes the whole chain
    // impossible to undo, and rounding in the combined matrix could hide that.
    for (const Node* p = this; p; p = p->parent_) {
        Affine local = p->nodeToParent();
        double det = double(local.a) * local.d - double(local.b) * local.c;
        if (det == 0 || !std::isfinite(det)) return std::nullopt;
    }
    Affine inv;
    if (!nodeToWorld().invert(&inv)) return std::nullopt;
    Vec2 r = inv.apply(worldPoint);
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return std::nullopt;
    return r;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorld().apply(nodePoint); }

bool Node::isVisibleInTree() const {
    for (const Node* p = this; p; p = p->parent_)
        if (!p->visible_) return false;
    return true;
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    return detail::ActionManager::get().add(this, action);
}

void Node::stopAllActions() { detail::ActionManager::get().removeAll(this); }
void Node::stopAction(Action* action) { detail::ActionManager::get().remove(this, action); }
void Node::stopActionByTag(int tag) { detail::ActionManager::get().removeByTag(this, tag); }

Action* Node::getActionByTag(int tag) const { return detail::ActionManager::get().findByTag(this, tag); }
int Node::getNumberOfRunningActions() const { return detail::ActionManager::get().count(this); }

// --- timers ---

void Node::scheduleOnce(const std::string& key, float delay, std::function<void()> fn) {
    detail::Scheduler::get().schedule(this, key, delay, false, std::move(fn));
}
void Node::schedule(const std::string& key, float interval, std::function<void()> fn) {
    detail::Scheduler::get().schedule(this, key, interval, true, std::move(fn));
}
void Node::unschedule(const std::string& key) { detail::Scheduler::get().unschedule(this, key); }
void Node::unscheduleAll() { detail::Scheduler::get().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const {
    return detail::Scheduler::get().isScheduled(this, key);
}

// --- drawing ---

void Node::draw(Renderer& renderer, const Affine& toPixels) {
    (void)renderer;
    (void)toPixels;
}

Node::OwnContent Node::ownContent(const Affine& toPixels, Texture** texture, Vertex corners[4]) {
    (void)toPixels;
    (void)texture;
    (void)corners;
    return OwnContent::Custom;
}

void Node::visit(Renderer& renderer) {
    if (parent_) {
        detail::DrawList::drawOnce(*this, renderer);
        return;
    }
    // Only a root keeps a draw list, made on its first visit and dropped when addChild() hangs it
    // under a parent.
    if (!drawList_) drawList_ = std::make_unique<detail::DrawList>();
    drawList_->draw(*this, renderer);
}

bool Node::isRunning() const { return detail::isActiveRoot(NodeAccess::root(this)); }

}  // namespace eng
