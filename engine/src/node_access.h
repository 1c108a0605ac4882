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
    // Set by the constructors of layers and menus, before the node has children.
    static void makeLayer(Node* n) { makeReceiver(n, Node::TouchRole::Layer); }
    static void makeMenu(Node* n) { makeReceiver(n, Node::TouchRole::Menu); }
    static bool isLayer(const Node* n) { return n->touchRole_ == Node::TouchRole::Layer; }
    static bool isMenu(const Node* n) { return n->touchRole_ == Node::TouchRole::Menu; }
    // No layer or menu anywhere in the subtree.
    static bool reachesNoReceiver(const Node* n) { return n->touchReceivers_ == 0; }

private:
    static void makeReceiver(Node* n, Node::TouchRole role) {
        n->touchRole_ = role;
        n->touchReceivers_ = 1;
    }
};

}  // namespace eng
