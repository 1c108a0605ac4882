/*
 * Keeps named observers under increasing ids and, on a post, calls those with a matching name in
 * the order they were added.
 */
#include <map>

#include "engine/director.h"

namespace eng::notifications {

namespace {
struct Observer {
    std::string name;
    std::function<void()> fn;
};
std::map<int, Observer>& observers() {
    static auto* m = new std::map<int, Observer>();
    return *m;
}
int g_next = 1;
}  // namespace

int addObserver(const std::string& name, std::function<void()> fn) {
    int id = g_next++;
    observers()[id] = Observer{name, std::move(fn)};
    return id;
}

void removeObserver(int id) { observers().erase(id); }

void post(const std::string& name) {
    // Observers may add or remove observers: walk the ids present now, in order.
    std::vector<int> ids;
    for (const auto& [id, o] : observers())
        if (o.name == name) ids.push_back(id);
    for (int id : ids) {
        auto it = observers().find(id);
        // A handler called earlier in this post may have removed this one.
        if (it == observers().end()) continue;
        // The copy lets a handler remove its own observer without destroying the function that is
        // running.
        std::function<void()> fn = it->second.fn;
        if (fn) fn();
    }
}

}  // namespace eng::notifications
