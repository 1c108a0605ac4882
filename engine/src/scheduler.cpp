/*
 * Runs delayed and repeating callbacks for nodes. Timers sit in a list in creation order, with a
 * map beside it for lookup by node and key. An update first collects what is due and then fires
 * it, so callbacks may add or cancel timers freely. Cancelled timers are only marked and stay
 * allocated until the update ends, which keeps the collected pointers valid.
 */
#include "scheduler.h"

#include <algorithm>

#include "director_internal.h"
#include "engine/node.h"

namespace eng::detail {

namespace {
// Float frame steps accumulate rounding; a timer due within this much is due now (s).
constexpr double kEps = 1e-4;
}

Scheduler& Scheduler::get() {
    static auto* s = new Scheduler();
    return *s;
}

void Scheduler::schedule(Node* node, const std::string& key, float delay, bool repeat,
                         std::function<void()> fn) {
    if (!node) return;
    // A negative delay counts as zero: due at the next update in which the node is running.
    if (delay < 0) delay = 0;
    auto it = index_.find({node, key});
    if (it != index_.end()) {
        Timer* t = it->second;
        t->delay = delay;
        t->repeat = repeat;
        t->fn = std::move(fn);
        return;
    }
    timers_.push_back(std::unique_ptr<Timer>(
        new Timer{node, key, tickNow(), delay, repeat, std::move(fn), false}));
    index_[{node, key}] = timers_.back().get();
}

void Scheduler::kill(Timer* t) {
    t->dead = true;
    index_.erase({t->node, t->key});
    t->fn = nullptr;  // drop captured state now, not at compaction
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    auto it = index_.find({node, key});
    if (it != index_.end()) kill(it->second);
}

void Scheduler::unscheduleAll(Node* node) {
    auto it = index_.lower_bound({node, std::string()});
    // Collected first because kill erases from index_, which would invalidate the iterator.
    std::vector<Timer*> victims;
    for (; it != index_.end() && it->first.first == node; ++it) victims.push_back(it->second);
    for (Timer* t : victims) kill(t);
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    return index_.count({node, key}) != 0;
}

void Scheduler::update(double now) {
    if (updating_) return;
    updating_ = true;
    double since = now - last_;
    last_ = now;
    std::vector<Timer*> due;
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead) continue;
        if (!t->node->isRunning()) {
            // Moves the start along with the clock while the node is not running, so the time left
            // stands still. The cap keeps a timer created after the last update from starting in
            // the future.
            t->start = std::min(t->start + since, now);
            continue;
        }
        if (now - t->start >= double(t->delay) - kEps) due.push_back(t);
    }
    for (Timer* t : due) {
        // An earlier callback may have cancelled it, or re-scheduled it for later.
        if (t->dead || now - t->start < double(t->delay) - kEps) continue;
        Node* node = t->node;
        // A copy, since kill clears t->fn and the callback may replace it by scheduling the same
        // key.
        std::function<void()> fn = t->fn;
        if (t->repeat) {
            // With delay 1 and start 0, firing at 1.2 moves start to 1, so lateness does not add
            // up. Firing at 3.5 would leave another full delay passed, so start becomes 3.5.
            t->start += t->delay;
            if (now - t->start >= double(t->delay) - kEps) t->start = now;  // no backlog bursts
        } else {
            kill(t);
        }
        // Keeps the node alive if its callback drops the last other reference.
        node->retain();
        if (fn) fn();
        node->release();
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
    updating_ = false;
}

void Scheduler::clear() {
    for (auto& t : timers_)
        if (!t->dead) kill(t.get());
    // During an update the due list still points at these timers; update removes them itself.
    if (!updating_) timers_.clear();
    index_.clear();
    last_ = tickNow();
}

}  // namespace eng::detail
