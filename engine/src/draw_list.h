// A root's draw list: what its subtree drew last, in drawing order, kept in a few arrays
// so that a frame in which little changed reads them front to back instead of walking
// nodes scattered over the heap.
//
// An item is a sprite's quad (its texture, and four corners in pixels in one array of
// vertices) or a node whose draw() runs every time the list is drawn (an emitter, a node
// with drawing of its own), with its transform to pixels. Nodes flag themselves when a
// property the picture depends on changes (Node::markDrawMoved, markDrawStale), and each
// ancestor up to the root as stale. Making the list again walks only the flagged nodes:
// a node that is not flagged copies its subtree's run of the last list as it is (each
// node keeps where that run lies, from its parent's start); a moved node's subtree is
// drawn anew, since its transform to pixels changed. A change of the view makes all of
// it anew.
//
// Drawing hands runs of quads of one texture to the renderer in one piece when it offers
// room, else one quad a call, as sprites draw themselves.
#pragma once
#include <vector>

#include "engine/node.h"
#include "engine/render.h"
#include "vertex_writer.h"

namespace eng::detail {

class DrawList {
public:
    // Draws `root`'s subtree through `r`, making the list again where it changed.
    void draw(Node& root, Renderer& r);
    // Draws the subtree of a node that has a parent, walking all of it and keeping
    // nothing: what is kept belongs to the root's list.
    static void drawOnce(Node& node, Renderer& r);

private:
    struct Item {
        void* what;  // Texture* of a quad (may be null), or the Node* of a custom draw
        bool custom;
        Blend blend;
    };
    struct Lists {
        std::vector<Item> items;
        VertexStore corners;             // four a quad item, in item order
        std::vector<Affine> transforms;  // one a custom item, in item order
        void clear() {
            items.clear();
            corners.clear();
            transforms.clear();
        }
    };
    struct Start {  // where a run begins in each array
        uint32_t item = 0, quad = 0, custom = 0;
    };

    // Makes next_ from last_. keep: the nodes' flags and spans are this list's (a root's).
    void build(Node& root, const Affine& view, bool force, bool keep);
    void walk(Node& n, const Affine& toPixels, bool force, Start last);
    void child(Node& k, const Affine& parentToPixels, bool force, Start parentLast, Start parentNext);
    void own(Node& n, const Affine& toPixels);
    // A node's run of the last list, copied; false when it does not lie inside it.
    bool copyRun(const Node& k, Start parentLast);
    Start end() const {
        return {uint32_t(next_.items.size()), uint32_t(next_.corners.size() / 4), uint32_t(next_.transforms.size())};
    }
    static void replay(Lists& l, Renderer& r);

    Lists last_, next_;
    Affine view_;
    bool built_ = false;
    bool keep_ = false;
    bool drawing_ = false;  // a custom draw that draws this root again gets a walk of its own
};

}  // namespace eng::detail
