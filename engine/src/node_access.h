// Engine-internal access to a node's tree links (dispatch and the director walk them).
#pragma once
#include <vector>

#include "engine/node.h"

namespace eng {

class NodeAccess {
public:
    // Sorted by (z, arrival); iterate by index or over a copy.
    static const std::vector<Node*>& children(const Node* n) { return n->getChildren(); }
    // Stops the actions and timers of a node and its whole subtree.
    static void cleanup(Node* n);
    // True when `n` hangs (through parents) under `root`, or is root.
    static bool isUnder(const Node* n, const Node* root) {
        for (const Node* p = n; p; p = p->parent_)
            if (p == root) return true;
        return false;
    }
    static const Node* root(const Node* n) {
        while (n->parent_) n = n->parent_;
        return n;
    }
};

}  // namespace eng
