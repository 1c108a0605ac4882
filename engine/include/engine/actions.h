// Timed actions. All durations in seconds, angles in degrees.
//
// Timing: an action run at frame time T has elapsed (now - T) in later action phases;
// its instant steps at time 0 fire in the first action phase at or after the moment it
// was run (so an action run from a touch handler takes its first step the same frame,
// one run from a timer or action callback the next frame). A sequence gives each step
// its own duration; a spawn lasts as long as its longest member; instant steps fire in
// order on the frame their time comes. Rotate-to turns the shorter way: the difference
// from the current angle, taken modulo 360, is normalised into [-180, 180]. A jump's
// height is a parabola per hop: offset = height * 4 * f * (1 - f), f the hop fraction.
// Moves and jumps set the position from where they started, so a move-to always ends at
// its target; of two moves on one node at once, the one run later wins.
//
// Every create() returns an autoreleased action; run it on a node with Node::runAction.
// An action object runs on one node at a time.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

class Node;
class Animation;

class Action : public Ref {
public:
    virtual float duration() const { return duration_; }
    virtual bool isDone() const;
    virtual void start(Node* target);  // captures start values
    virtual void step(float dt);       // advance by dt seconds
    virtual void update(float t) = 0;  // t = fraction in [0, 1]
    virtual void stop();
    virtual Action* clone() const = 0;
    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    float elapsed() const { return elapsed_; }

protected:
    explicit Action(float duration) : duration_(duration) {}
    float duration_ = 0;
    float elapsed_ = 0;
    bool firstStep_ = true;
    Node* target_ = nullptr;
    int tag_ = -1;
};

// --- interval actions ---
struct MoveTo { static Action* create(float d, Vec2 to); };
struct MoveBy { static Action* create(float d, Vec2 by); };
struct ScaleTo {
    static Action* create(float d, float s);
    static Action* create(float d, float sx, float sy);
};
struct ScaleBy {
    static Action* create(float d, float s);
    static Action* create(float d, float sx, float sy);
};
struct RotateTo { static Action* create(float d, float deg); };
struct RotateBy { static Action* create(float d, float deg); };
struct FadeTo { static Action* create(float d, int opacity); };
struct FadeIn { static Action* create(float d); };   // to 255
struct FadeOut { static Action* create(float d); };  // to 0
struct JumpTo { static Action* create(float d, Vec2 to, float height, int jumps); };
struct JumpBy { static Action* create(float d, Vec2 by, float height, int jumps); };
struct DelayTime { static Action* create(float d); };
// Frame animation: swaps the sprite's image through the cache, frame by frame, played
// the animation's loop count; the last frame stays shown.
struct Animate { static Action* create(Animation* animation); };

// --- instant actions ---
struct Show { static Action* create(); };
struct Hide { static Action* create(); };
struct CallFunc { static Action* create(std::function<void()> fn); };

// --- composition ---
struct Sequence { static Action* create(std::vector<Action*> steps); };
struct Spawn { static Action* create(std::vector<Action*> members); };
struct Repeat { static Action* create(Action* inner, unsigned times); };
struct RepeatForever { static Action* create(Action* inner); };

// --- eases (wrap an interval action) ---
struct EaseBackIn { static Action* create(Action* inner); };
struct EaseBackOut { static Action* create(Action* inner); };
struct EaseBackInOut { static Action* create(Action* inner); };
struct EaseBounceIn { static Action* create(Action* inner); };
struct EaseBounceOut { static Action* create(Action* inner); };
struct EaseBounceInOut { static Action* create(Action* inner); };
struct EaseExponentialIn { static Action* create(Action* inner); };
struct EaseExponentialOut { static Action* create(Action* inner); };
struct EaseExponentialInOut { static Action* create(Action* inner); };

}  // namespace eng
