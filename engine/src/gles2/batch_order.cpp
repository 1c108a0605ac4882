#include "batch_order.h"

#include <algorithm>

namespace eng::gles2 {

namespace {

// How many runs a run may move past: enough for a frame's, and a bound on the work for
// frames of thousands.
constexpr size_t kMovesPast = 64;

// True also when a box has a NaN corner: such a run stays where it is.
bool meet(const RunKey& a, const RunKey& b) {
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

}  // namespace

void batchOrder(const std::vector<RunKey>& runs, std::vector<size_t>* order) {
    order->clear();
    std::vector<bool> placed(runs.size(), false);
    std::vector<const RunKey*> passed;  // runs drawn after the ones moved up past them
    for (size_t i = 0; i < runs.size(); ++i) {
        if (placed[i]) continue;
        placed[i] = true;
        order->push_back(i);
        passed.clear();
        for (size_t j = i + 1; j < runs.size() && passed.size() < kMovesPast; ++j) {
            if (placed[j]) continue;  // already drawn before run i
            const RunKey& r = runs[j];
            const bool joins = r.texture == runs[i].texture && r.blend == runs[i].blend &&
                               std::none_of(passed.begin(), passed.end(), [&](const RunKey* p) { return meet(*p, r); });
            if (joins) {
                placed[j] = true;
                order->push_back(j);
            } else {
                passed.push_back(&r);
            }
        }
    }
}

}  // namespace eng::gles2
