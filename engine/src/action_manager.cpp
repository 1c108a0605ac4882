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

ActionManager::Entry* ActionManager::find(const Node* node, Action* action) const {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return nullptr;
    for (Entry* e : it->second)
        if (e->action == action) return e;
    return nullptr;
}

Action* ActionManager::add(Node* node, Action* action) {
    if (!node || !action) return action;
    if (action->target() && find(action->target(), action)) {
        // One action object animates one node; a copy keeps both going.
        logWarning("action: already running on another node; running a clone (use clone())");
        action = action->clone();
    }
    action->retain();
    action->start(node);
    entries_.push_back(std::unique_ptr<Entry>(new Entry{node, action, tickNow(), 0.0, false}));
    byNode_[node].push_back(entries_.back().get());
    return action;
}

void ActionManager::kill(Entry* e) {
    e->dead = true;
    ++dead_;
    auto it = byNode_.find(e->node);
    if (it != byNode_.end()) {
        std::vector<Entry*>& mine = it->second;
        mine.erase(std::find(mine.begin(), mine.end(), e));
        if (mine.empty()) byNode_.erase(it);
    }
    Action* a = e->action;
    a->stop();
    a->release();
}

void ActionManager::dropDead() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->dead; }),
                   entries_.end());
    dead_ = 0;
}

// Stopping an action releases it, which may release nodes and stop theirs: dead entries
// are freed only once the outermost call is done (and never during an update, which
// frees them at its end). Scenes made and dropped with no frame in between would leave
// them piling up until the next update.
ActionManager::Outer::~Outer() {
    if (--m.depth_ == 0 && !m.updating_ && m.dead_ > 64 && m.dead_ * 2 > m.entries_.size()) m.dropDead();
}

void ActionManager::remove(Node* node, Action* action) {
    Outer outer(*this);
    if (Entry* e = find(node, action)) kill(e);
}

void ActionManager::removeByTag(Node* node, int tag) {
    Outer outer(*this);
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    for (Entry* e : it->second) {
        if (e->action->getTag() == tag) {
            kill(e);
            return;
        }
    }
}

Action* ActionManager::findByTag(const Node* node, int tag) const {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return nullptr;
    for (const Entry* e : it->second)
        if (e->action->getTag() == tag) return e->action;
    return nullptr;
}

void ActionManager::removeAll(Node* node) {
    Outer outer(*this);
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // Stopping may release what others hold: work from a list nobody else changes.
    std::vector<Entry*> mine = std::move(it->second);
    byNode_.erase(it);
    for (Entry* e : mine)
        if (!e->dead) kill(e);
}

int ActionManager::count(const Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? 0 : int(it->second.size());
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
    dropDead();
    updating_ = false;
}

void ActionManager::clear() {
    {
        Outer outer(*this);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i]->dead) kill(entries_[i].get());
        byNode_.clear();
    }
    if (!updating_ && depth_ == 0) dropDead();
    last_ = tickNow();
}

}  // namespace eng::detail
