#include "draw_list.h"

#include <cstring>

namespace eng::detail {

void DrawList::draw(Node& root, Renderer& r) {
    if (drawing_) {
        drawOnce(root, r);
        return;
    }
    const Affine view = r.viewTransform();
    // Bitwise: the same bits make the same vertices, NaN included.
    const bool viewChanged = !built_ || std::memcmp(&view, &view_, sizeof(Affine)) != 0;
    if (viewChanged || root.drawFlags_) {
        build(root, view, viewChanged, true);
        std::swap(last_, next_);
        view_ = view;
        built_ = true;
    }
    drawing_ = true;
    replay(last_, r);
    drawing_ = false;
}

void DrawList::drawOnce(Node& node, Renderer& r) {
    DrawList once;
    once.build(node, r.viewTransform(), true, false);
    replay(once.next_, r);
}

void DrawList::build(Node& root, const Affine& view, bool force, bool keep) {
    keep_ = keep;
    next_.clear();
    if (root.visible_) walk(root, root.nodeToParent().then(view), force || (root.drawFlags_ & Node::kDrawMoved), Start{});
    if (keep_) root.drawFlags_ = 0;
}

void DrawList::walk(Node& n, const Affine& toPixels, bool force, Start last) {
    const Start next = end();
    const std::vector<Node*>& kids = n.getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) child(*kids[i], toPixels, force, last, next);
    own(n, toPixels);
    for (; i < kids.size(); ++i) child(*kids[i], toPixels, force, last, next);
}

void DrawList::child(Node& k, const Affine& parentToPixels, bool force, Start parentLast, Start parentNext) {
    const Start at = end();
    if (k.visible_) {
        // Nothing flagged: its subtree drew just what it drew last time.
        const bool unchanged = !force && keep_ && !k.drawFlags_;
        if (!unchanged || !copyRun(k, parentLast)) {
            const Node::DrawSpan& s = k.drawSpan_;
            const Start last{parentLast.item + s.item, parentLast.quad + s.quad, parentLast.custom + s.custom};
            const Affine toPixels = k.nodeToParent().then(parentToPixels);
            // Most nodes have no children: their own content is all there is.
            if (k.children_.empty()) own(k, toPixels);
            else walk(k, toPixels, force || unchanged || !keep_ || (k.drawFlags_ & Node::kDrawMoved), last);
        }
    }
    if (!keep_) return;
    // A hidden node keeps no flags: showing it again marks it moved.
    const Start e = end();
    k.drawSpan_ = {at.item - parentNext.item, at.quad - parentNext.quad, at.custom - parentNext.custom,
                   e.item - at.item, e.quad - at.quad, e.custom - at.custom};
    k.drawFlags_ = 0;
}

bool DrawList::copyRun(const Node& k, Start parentLast) {
    const Node::DrawSpan& s = k.drawSpan_;
    const size_t item = size_t(parentLast.item) + s.item, quad = size_t(parentLast.quad) + s.quad,
                 custom = size_t(parentLast.custom) + s.custom;
    if (item + s.items > last_.items.size() || (quad + s.quads) * 4 > last_.corners.size() ||
        custom + s.customs > last_.transforms.size())
        return false;
    next_.items.insert(next_.items.end(), last_.items.begin() + long(item), last_.items.begin() + long(item + s.items));
    if (s.quads) std::memcpy(next_.corners.grow(size_t(s.quads) * 4), last_.corners.data() + quad * 4,
                             size_t(s.quads) * 4 * sizeof(Vertex));
    next_.transforms.insert(next_.transforms.end(), last_.transforms.begin() + long(custom),
                            last_.transforms.begin() + long(custom + s.customs));
    return true;
}

void DrawList::own(Node& n, const Affine& toPixels) {
    Texture* texture = nullptr;
    Vertex* corners = next_.corners.grow(4);
    switch (n.ownContent(toPixels, &texture, corners)) {
        case Node::OwnContent::Quad: next_.items.push_back({texture, false, Blend::Alpha}); return;
        case Node::OwnContent::Custom:
            next_.items.push_back({&n, true, Blend::Alpha});
            next_.transforms.push_back(toPixels);
            break;
        case Node::OwnContent::Nothing: break;
    }
    next_.corners.setSize(next_.corners.size() - 4);
}

void DrawList::replay(Lists& l, Renderer& r) {
    const std::vector<Item>& items = l.items;
    const Vertex* c = l.corners.data();
    const Affine* transform = l.transforms.data();
    for (size_t i = 0; i < items.size();) {
        const Item& first = items[i];
        if (first.custom) {
            static_cast<Node*>(first.what)->draw(r, *transform++);
            ++i;
            continue;
        }
        // A run of quads of one texture and blend goes in one piece.
        size_t j = i + 1;
        while (j < items.size() && !items[j].custom && items[j].what == first.what && items[j].blend == first.blend)
            ++j;
        const int quads = int(j - i);
        Texture* t = static_cast<Texture*>(first.what);
        if (Vertex* v = r.roomForQuads(t, quads, first.blend)) {
            std::memcpy(v, c, size_t(quads) * 4 * sizeof(Vertex));
        } else if (Vertex* v = r.roomFor(t, quads * 6, first.blend)) {
            for (int q = 0; q < quads; ++q, v += 6) writeQuad(v, c[4 * q], c[4 * q + 2], c[4 * q + 1], c[4 * q + 3]);
        } else {
            // A renderer that takes vertices only through drawTriangles gets each quad as a
            // sprite draws it on its own.
            for (int q = 0; q < quads; ++q) {
                Vertex local[6];
                writeQuad(local, c[4 * q], c[4 * q + 2], c[4 * q + 1], c[4 * q + 3]);
                r.drawTriangles(t, local, 6, first.blend);
            }
        }
        c += size_t(quads) * 4;
        i = j;
    }
}

}  // namespace eng::detail
