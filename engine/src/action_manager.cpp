#include "action_manager.h"

#include <algorithm>

#include "director_internal.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "engine/platform.h"

namespace eng::detail {

ActionManager& ActionManager::get() {
    static auto* m = new ActionManager();
    return *m;
}

Action* ActionManager::add(Node* node, Action* action) {
    if (!node || !action) return action;
    if (action->target()) {
        for (auto& e : entries_) {
            if (!e->dead && e->action == action) {
                // One action object animates one node; a copy keeps both going.
                logWarning("action: already running on another node; running a clone (use clone())");
                action = action->clone();
                break;
            }
        }
    }
    action->retain();
    action->start(node);
    entries_.push_back(std::unique_ptr<Entry>(new Entry{node, action, tickNow(), 0.0, false}));
    ++counts_[node];
    return action;
}

void ActionManager::kill(Entry* e) {
    e->dead = true;
    auto it = counts_.find(e->node);
    if (it != counts_.end() && --it->second <= 0) counts_.erase(it);
    Action* a = e->action;
    a->stop();
    a->release();
}

void ActionManager::remove(Node* node, Action* action) {
    if (!counts_.count(node)) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (!e->dead && e->node == node && e->action == action) {
            kill(e);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* node, int tag) {
    if (!counts_.count(node)) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (!e->dead && e->node == node && e->action->getTag() == tag) {
            kill(e);
            return;
        }
    }
}

Action* ActionManager::findByTag(const Node* node, int tag) const {
    if (!counts_.count(node)) return nullptr;
    for (const auto& e : entries_)
        if (!e->dead && e->node == node && e->action->getTag() == tag) return e->action;
    return nullptr;
}

void ActionManager::removeAll(Node* node) {
    auto it = counts_.find(node);
    if (it == counts_.end()) return;
    for (size_t i = 0; i < entries_.size() && counts_.count(node); ++i) {
        Entry* e = entries_[i].get();
        if (!e->dead && e->node == node) kill(e);
    }
}

int ActionManager::count(const Node* node) const {
    auto it = counts_.find(node);
    return it == counts_.end() ? 0 : it->second;
}

void ActionManager::update(double now) {
    if (updating_) return;
    updating_ = true;
    double since = now - last_;
    last_ = now;
    const size_t n = entries_.size();  // actions run from callbacks below start next frame
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead) continue;
        if (!e->node->isRunning()) {
            // Off-stage nodes don't age their actions.
            e->start = std::min(e->start + since, now);
            continue;
        }
        Action* a = e->action;
        a->retain();  // a callback step may stop this very action
        double dt = (now - e->start) - e->stepped;
        if (dt < 0) dt = 0;
        e->stepped += dt;
        a->step(float(dt));
        if (!e->dead && a->isDone()) kill(e);
        a->release();
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->dead; }),
                   entries_.end());
    updating_ = false;
}

void ActionManager::clear() {
    for (auto& e : entries_)
        if (!e->dead) kill(e.get());
    if (!updating_) entries_.clear();
    counts_.clear();
    last_ = tickNow();
}

}  // namespace eng::detail
