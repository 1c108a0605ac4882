#include "android_input.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/director.h"
#include "engine/platform.h"

namespace {

// MotionEvent's masked actions and KeyEvent's back key.
enum Action { kDown = 0, kUp = 1, kMove = 2, kCancel = 3, kPointerDown = 5, kPointerUp = 6 };
constexpr int kKeycodeBack = 4;
constexpr int kMaxPointerId = 31;  // Android numbers pointers 0..31
// Android hands an app one batched move per pointer per frame; a panel sampling at 240 Hz
// gives four a frame at 60 frames a second when the activity forwards each sample. The
// game counts moves (a tissue rub takes 15), so those four all reach it; a flood beyond
// them is merged into the fourth.
constexpr int kMaxMovesPerPointerPerFrame = 4;

// Pointers down now, by id, with where each last was (surface pixels).
std::map<int, eng::Vec2>& down() {
    static auto* m = new std::map<int, eng::Vec2>();
    return *m;
}

eng::TouchSet touchSet(int id, eng::Vec2 at) { return {eng::Touch{id, at}}; }

// The point, kept on the surface: a finger sliding off the edge stays at the edge. One far
// outside cannot come from a finger: that one is logged.
eng::Vec2 onSurface(float x, float y) {
    const eng::Size frame = eng::Director::get().getFrameSize();
    if (x < -frame.width || x > 2 * frame.width || y < -frame.height || y > 2 * frame.height)
        eng::logWarning("nativeTouch: (%g, %g) is far outside the %g x %g surface; taken at its edge", double(x),
                        double(y), double(frame.width), double(frame.height));
    return eng::Vec2(std::clamp(x, 0.f, frame.width), std::clamp(y, 0.f, frame.height));
}

void cancelAll(int first = -1) {
    auto& pointers = down();
    if (pointers.empty()) return;
    eng::TouchSet set;
    if (auto it = pointers.find(first); it != pointers.end()) set.push_back(eng::Touch{it->first, it->second});
    for (const auto& [id, at] : pointers)
        if (id != first) set.push_back(eng::Touch{id, at});
    pointers.clear();
    eng::Director::get().queueTouchesCancelled(set);
}

}  // namespace

bool mivolune_touch(int action, int pointerId, float x, float y) {
    eng::Director& d = eng::Director::get();
    auto& pointers = down();
    if (action != kDown && action != kUp && action != kMove && action != kCancel && action != kPointerDown &&
        action != kPointerUp) {
        eng::logWarning("nativeTouch: unknown action %d (pass MotionEvent.getActionMasked()); ignored", action);
        return false;
    }
    if (pointerId < 0 || pointerId > kMaxPointerId) {
        eng::logWarning("nativeTouch: pointer id %d is not 0..%d; ignored", pointerId, kMaxPointerId);
        return false;
    }
    const bool finite = std::isfinite(x) && std::isfinite(y);
    auto it = pointers.find(pointerId);
    switch (action) {
    case kDown:
    case kPointerDown: {
        if (!finite) {
            eng::logWarning("nativeTouch: a down at a point that is not finite; ignored");
            return false;
        }
        if (action == kDown) {
            cancelAll();  // a new gesture: the last one's ends were lost
        } else if (it != pointers.end()) {
            eng::logWarning("nativeTouch: pointer %d is already down; ignored", pointerId);
            return false;
        }
        const eng::Vec2 at = onSurface(x, y);
        pointers[pointerId] = at;
        d.queueTouchesBegan(touchSet(pointerId, at));
        return true;
    }
    case kMove: {
        if (it == pointers.end()) {
            eng::logWarning("nativeTouch: a move of pointer %d, which is not down; ignored", pointerId);
            return false;
        }
        if (!finite) {
            eng::logWarning("nativeTouch: a move to a point that is not finite; ignored");
            return false;
        }
        it->second = onSurface(x, y);
        d.queueTouchesMoved(touchSet(pointerId, it->second), kMaxMovesPerPointerPerFrame);
        return true;
    }
    case kUp:
    case kPointerUp: {
        if (it == pointers.end()) {
            eng::logWarning("nativeTouch: an up of pointer %d, which is not down; ignored", pointerId);
            return false;
        }
        if (finite) it->second = onSurface(x, y);
        else eng::logWarning("nativeTouch: an up at a point that is not finite; the touch ends where it last was");
        const eng::Vec2 at = it->second;
        pointers.erase(it);
        d.queueTouchesEnded(touchSet(pointerId, at));
        return true;
    }
    default:  // kCancel: the whole gesture
        if (it != pointers.end() && finite) it->second = onSurface(x, y);
        cancelAll(pointerId);
        return true;
    }
}

bool mivolune_key_down(int keyCode) {
    if (keyCode != kKeycodeBack) return false;
    eng::Director::get().queueBackKey();
    return true;
}

void mivolune_cancel_touches() { cancelAll(); }
