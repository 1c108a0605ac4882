#include "draw_list.h"

#include <cstring>

namespace eng::detail {

// The walk's steps are inline: as exported functions of a shared library each call between
// them would go through its symbol table, and none could be inlined into another.

void DrawList::draw(Node& root, Renderer& r) {
    if (drawing_) {
        drawOnce(root, r);
        return;
    }
    const Affine view = r.viewTransform();
    const int perQuad = r.takesQuads() ? 4 : 6;
    // Bitwise: the same bits make the same vertices, NaN included.
    const bool anew = !built_ || perQuad != last_.perQuad || std::memcmp(&view, &view_, sizeof(Affine)) != 0;
    if (anew || root.drawFlags_) {
        build(root, view, perQuad, anew, true);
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
    once.build(node, r.viewTransform(), r.takesQuads() ? 4 : 6, true, false);
    replay(once.next_, r);
}

void DrawList::build(Node& root, const Affine& view, int perQuad, bool force, bool keep) {
    keep_ = keep;
    next_.clear(perQuad);
    copyFrom_ = copying_ = Start{};
    if (root.visible_) walk(root, root.nodeToParent().then(view), force || (root.drawFlags_ & Node::kDrawMoved), Start{});
    copyNow();
    if (keep_) root.drawFlags_ = 0;
}

inline void DrawList::walk(Node& n, const Affine& toPixels, bool force, Start last) {
    const Start next = end();
    // Making the list runs no game code: the children stay as they are.
    const std::vector<Node*>& kids = n.getChildren();
    const size_t count = kids.size();
    size_t i = 0;
    for (; i < count && kids[i]->zOrder_ < 0; ++i) child(*kids[i], toPixels, force, last, next);
    own(n, toPixels);
    for (; i < count; ++i) child(*kids[i], toPixels, force, last, next);
}

inline void DrawList::child(Node& k, const Affine& parentToPixels, bool force, Start parentLast, Start parentNext) {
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

inline bool DrawList::copyRun(const Node& k, Start parentLast) {
    const Node::DrawSpan& s = k.drawSpan_;
    const Start from{parentLast.item + s.item, parentLast.quad + s.quad, parentLast.custom + s.custom};
    if (size_t(from.item) + s.items > last_.items.size() || size_t(from.quad) + s.quads > last_.quads ||
        size_t(from.custom) + s.customs > last_.customs)
        return false;
    // Unchanged siblings lie one after the other in the last list too: one copy takes them all.
    const Start to{copyFrom_.item + copying_.item, copyFrom_.quad + copying_.quad, copyFrom_.custom + copying_.custom};
    if (from.item != to.item || from.quad != to.quad || from.custom != to.custom) {
        copyNow();
        copyFrom_ = from;
    }
    copying_.item += s.items;
    copying_.quad += s.quads;
    copying_.custom += s.customs;
    return true;
}

inline void DrawList::copyNow() {
    if (!copying_.item) return;  // every quad and custom draw is an item
    const Start& f = copyFrom_;
    const Start& n = copying_;
    const size_t per = size_t(last_.perQuad);
    next_.items.insert(next_.items.end(), last_.items.begin() + long(f.item), last_.items.begin() + long(f.item + n.item));
    if (n.quad) std::memcpy(next_.vertices.grow(n.quad * per), last_.vertices.data() + f.quad * per,
                            n.quad * per * sizeof(Vertex));
    next_.quads += n.quad;
    next_.customs += n.custom;
    next_.transforms.insert(next_.transforms.end(), last_.transforms.begin() + long(f.custom),
                            last_.transforms.begin() + long(f.custom + n.custom));
    copying_ = Start{};
}

inline void DrawList::own(Node& n, const Affine& toPixels) {
    copyNow();
    Texture* texture = nullptr;
    const size_t per = size_t(next_.perQuad);
    Vertex* v = next_.vertices.grow(per);
    switch (n.ownContent(toPixels, &texture, v)) {
        case Node::OwnContent::Quad:
            if (per == 6) {  // corners tl, bl, tr, br to the triangles (tl, bl, tr), (tr, bl, br)
                v[5] = v[3];
                v[3] = v[2];
                v[4] = v[1];
            }
            next_.items.push_back({texture, false, Blend::Alpha});
            ++next_.quads;
            return;
        case Node::OwnContent::Custom:
            next_.items.push_back({&n, true, Blend::Alpha});
            next_.transforms.push_back(toPixels);
            ++next_.customs;
            break;
        case Node::OwnContent::Nothing: break;
    }
    next_.vertices.setSize(next_.vertices.size() - per);
}

inline void DrawList::replay(Lists& l, Renderer& r) {
    const std::vector<Item>& items = l.items;
    const Vertex* v = l.vertices.data();
    const Affine* transform = l.transforms.data();
    const bool corners = l.perQuad == 4;
    const size_t n = items.size();
    for (size_t i = 0; i < n;) {
        const Item& first = items[i];
        if (first.custom) {
            static_cast<Node*>(first.what)->draw(r, *transform++);
            ++i;
            continue;
        }
        // A run of quads of one texture and blend goes in one piece.
        size_t j = i + 1;
        while (j < n && !items[j].custom && items[j].what == first.what && items[j].blend == first.blend)
            ++j;
        const int quads = int(j - i);
        const size_t count = size_t(quads) * size_t(l.perQuad);
        Texture* t = static_cast<Texture*>(first.what);
        if (Vertex* room = corners ? r.roomForQuads(t, quads, first.blend) : r.roomFor(t, quads * 6, first.blend)) {
            std::memcpy(room, v, count * sizeof(Vertex));
        } else if (corners) {  // a renderer that takes no corners after all
            for (int q = 0; q < quads; ++q) {
                const Vertex* c = v + 4 * q;
                Vertex local[6];
                writeQuad(local, c[0], c[2], c[1], c[3]);
                r.drawTriangles(t, local, 6, first.blend);
            }
        } else {
            for (int q = 0; q < quads; ++q) r.drawTriangles(t, v + 6 * q, 6, first.blend);
        }
        v += count;
        i = j;
    }
}

}  // namespace eng::detail
