// Per-node timers keyed by (node, key), on the director's tick clock.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Node;
namespace detail {

class Scheduler {
public:
    static Scheduler& get();
    // A pending key keeps its timer and its start; the new delay, kind and callback apply.
    void schedule(Node* node, const std::string& key, float delay, bool repeat, std::function<void()> fn);
    void unschedule(Node* node, const std::string& key);
    void unscheduleAll(Node* node);
    bool isScheduled(const Node* node, const std::string& key) const;
    // Step (4): fires due timers in the order they were first scheduled. Timers scheduled
    // during it are considered from the next frame.
    void update(double now);
    void clear();

private:
    struct Timer {
        Node* node;
        std::string key;
        double start;  // tick time of the first request (moved on by each repeat)
        float delay;
        bool repeat;
        std::function<void()> fn;
        bool dead;
    };
    void kill(Timer* t);
    std::vector<std::unique_ptr<Timer>> timers_;
    std::map<std::pair<const Node*, std::string>, Timer*> index_;
    double last_ = 0;
    bool updating_ = false;
};

}  // namespace detail
}  // namespace eng
