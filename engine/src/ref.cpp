#include "engine/ref.h"

#include <vector>

#include "engine/platform.h"

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static auto* p = new std::vector<Ref*>();  // leaked on purpose: no exit-order surprises
    return *p;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
    if (refs_ <= 0) {
        logError("ref: release of an object with no references left (double release)");
        return;
    }
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    pool().push_back(this);
    return this;
}

void drainReleasePool() {
    // Releasing may destroy objects whose destructors autorelease more; loop until empty.
    std::vector<Ref*> batch;
    while (!pool().empty()) {
        batch.clear();
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

}  // namespace eng
