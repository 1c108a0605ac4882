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
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, int> counts_;
    double last_ = 0;
    bool updating_ = false;
};

}  // namespace detail
}  // namespace eng
