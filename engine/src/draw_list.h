// A root's draw list: what its subtree drew last, in drawing order, kept in a few arrays
// so that a frame in which little changed reads them front to back instead of walking
// nodes scattered over the heap.
//
// An item is a sprite's quad (its texture, and its vertices in pixels in one array) or a
// node whose draw() runs every time the list is drawn (an emitter, a node with drawing of
// its own), with its transform to pixels. Quads are kept in the form the renderer takes
// them: four corners for one with an index buffer, else two triangles, so that a run of
// one texture goes to it in one copy. Nodes flag themselves when a property the picture
// depends on changes (Node::markDrawMoved, markDrawStale), and each ancestor up to the
// root as stale. Making the list again walks only the flagged nodes: a node that is not
// flagged copies its subtree's run of the last list as it is (each node keeps where that
// run lies, from its parent's start); a moved node's subtree is drawn anew, since its
// transform to pixels changed. A change of the view, or of the form quads take, makes all
// of it anew.
//
// A renderer that offers no room gets each quad in a call of its own, as a sprite draws
// itself.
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
        VertexStore vertices;            // perQuad a quad item, in item order
        std::vector<Affine> transforms;  // one a custom item, in item order
        uint32_t quads = 0, customs = 0;
        int perQuad = 6;  // 4: corners (tl, bl, tr, br); 6: triangles (tl, bl, tr), (tr, bl, br)
        void clear(int form) {
            items.clear();
            vertices.clear();
            transforms.clear();
            quads = customs = 0;
            perQuad = form;
        }
    };
    struct Start {  // where a run begins in each array
        uint32_t item = 0, quad = 0, custom = 0;
    };

    // Makes next_ from last_. keep: the nodes' flags and spans are this list's (a root's).
    void build(Node& root, const Affine& view, int perQuad, bool force, bool keep);
    void walk(Node& n, const Affine& toPixels, bool force, Start last);
    void child(Node& k, const Affine& parentToPixels, bool force, Start parentLast, Start parentNext);
    void own(Node& n, const Affine& toPixels);
    // A node's run of the last list, to be copied; false when it does not lie inside it.
    bool copyRun(const Node& k, Start parentLast);
    void copyNow();  // the runs waiting to be copied
    // Where what comes next lands, after the runs waiting to be copied.
    Start end() const {
        return {uint32_t(next_.items.size()) + copying_.item, next_.quads + copying_.quad, next_.customs + copying_.custom};
    }
    static void replay(Lists& l, Renderer& r);

    Lists last_, next_;
    Affine view_;
    bool built_ = false;
    bool keep_ = false;
    Start copyFrom_, copying_;  // a run of the last list waiting to be copied: where, how much
    bool drawing_ = false;  // a custom draw that draws this root again gets a walk of its own
};

}  // namespace eng::detail
