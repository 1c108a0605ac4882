// Runs every node's actions on the director's tick clock, in the order they were run.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {
class Action;
class Node;
namespace detail {

class ActionManager {
public:
    static ActionManager& get();
    Action* add(Node* node, Action* action);
    void remove(Node* node, Action* action);
    void removeByTag(Node* node, int tag);
    Action* findByTag(const Node* node, int tag) const;  // a running one, or null
    void removeAll(Node* node);
    int count(const Node* node) const;
    // Step (3) of the frame. Actions run during it take their first step next frame.
    void update(double now);
    void clear();

private:
    struct Entry {
        Node* node;
        Action* action;  // one reference held while alive
        double start;    // tick time the action counts from
        double stepped;  // time handed to the action so far (s)
        bool dead;
    };
    void kill(Entry* e);
    void dropDead();
    Entry* find(const Node* node, Action* action) const;
    struct Outer {  // a public call in progress (see the source)
        explicit Outer(ActionManager& manager) : m(manager) { ++m.depth_; }
        ~Outer();
        ActionManager& m;
    };
    std::vector<std::unique_ptr<Entry>> entries_;  // in the order they were run; dead ones too
    // Each node's live entries, in the same order: stopping a node's actions never scans
    // the others'.
    std::unordered_map<const Node*, std::vector<Entry*>> byNode_;
    size_t dead_ = 0;  // dead entries still in entries_
    int depth_ = 0;    // public calls in progress
    double last_ = 0;
    bool updating_ = false;
};

}  // namespace detail
}  // namespace eng
