/*
 * Builds the concrete actions behind the public create() calls: moves, jumps, scales, fades, frame
 * animation, instants, and the groups that combine them. The action manager calls start(node)
 * once, then step(dt) each frame until isDone(), then stop(). A plain action turns its summed time
 * into a fraction t and applies it in update(t); a sequence, spawn or repeat instead drives its
 * members to a moment of its own time through driveTo(), and an ease bends t and hands it straight
 * to the inner action's update(). A callback may stop an action in the middle of its own step, so
 * target_ turning null is the signal that running loops check after each member they drive.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation.h"
#include "engine/ease.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {

namespace {
// Frame steps are floats summed over many frames; an action within this much of its end
// is at its end (s).
constexpr float kEps = 1e-4f;
// The duration of an endless repeat. driveTo() and the update() methods test for it with isfinite,
// since a fraction of infinity gives no usable time.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Leaves the new action's first reference to the autorelease pool, so whoever keeps the action
// must retain it, as the groups below and the action manager do.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// Advances `a` to its own local time `local`; true (and at exactly t = 1) when that is its end.
bool driveTo(Action* a, float local) {
    // Steps take differences, so the action's own elapsed time is subtracted from the wanted
    // moment. With d = 0.5, elapsed 0.48 and local 0.53 it is stepped by 0.02, not 0.05, and lands
    // on its end; the 0.03 left over is the caller's to pass on. An infinite d never counts as
    // finished, and d = 0 finishes at local 0, which is how instants fire inside groups.
    float d = a->duration();
    if (std::isfinite(d) && local >= d - kEps) {
        a->step(std::max(0.f, d - a->elapsed()));
        return true;
    }
    // Time inside a member never runs backwards: an earlier moment, as an overshooting ease curve
    // can ask for, gives a step of 0.
    a->step(std::max(0.f, local - a->elapsed()));
    return false;
}
}  // namespace

// --- base ---

bool Action::isDone() const { return !firstStep_ && elapsed_ >= duration_ - kEps; }

// firstStep_ holds isDone() false until a step has run; without it an action of zero duration
// would count as done before its effect was applied.
void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    firstStep_ = true;
}

void Action::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    // Within kEps of the end t is exactly 1, which the subclasses compare against to land on their
    // exact end value. With a duration of 0.5, an elapsed time of 0.49995 already gives 1. The
    // same test catches zero durations before the division.
    float t = (elapsed_ >= duration_ - kEps || duration_ <= 0) ? 1.f : elapsed_ / duration_;
    update(std::max(0.f, t));
}

// Subclasses stop their members first and call this last, because the members' loops read the
// cleared target as "stopped".
void Action::stop() { target_ = nullptr; }

namespace {

// An action with no length whose effect runs once per start. It leaves elapsed_ at 0 and keeps its
// own done_ flag, so extra steps do nothing until start() arms it again.
class Instant : public Action {
public:
    Instant() : Action(0) {}
    bool isDone() const override { return done_; }
    void start(Node* t) override {
        Action::start(t);
        done_ = false;
    }
    void step(float) override {
        firstStep_ = false;
        if (done_) return;
        done_ = true;  // before the effect: it may stop or restart this action
        update(1);
    }

private:
    bool done_ = false;
};

// --- moves and jumps ---
// A move sets the position from where it started: "to" always ends at its target, and
// of two moves on one node the one run later wins.

class MoveByAction : public Action {
public:
    MoveByAction(float d, Vec2 by) : Action(d), delta_(by) {}
    // The start point is read when the action starts, not when it is created, so a move in a
    // sequence leaves from where the previous step left the node, and a repeated one adds up.
    void start(Node* t) override {
        Action::start(t);
        start_ = t->getPosition();
        end_ = start_ + delta_;
    }
    // Under an ease t may go below 0 or above 1 on the way; the position then runs past the end
    // points, which gives a back curve its swing. Only t == 1 selects the stored end point.
    void update(float t) override {
        if (target_) target_->setPosition(t == 1 ? end_ : position(t));
    }
    Action* clone() const override { return autoreleased(new MoveByAction(duration_, delta_)); }

protected:
    virtual Vec2 position(float t) const { return start_ + delta_ * t; }
    Vec2 delta_, start_;
    Vec2 end_;  // where it lands, exactly: a "to" lands on its target, not start + (to - start)
};

// The base's delta_ is worked out afresh at each start, so the same action run again from
// elsewhere still ends at to_. clone() passes to_ for that reason, as delta_ belongs to one run.
class MoveToAction : public MoveByAction {
public:
    MoveToAction(float d, Vec2 to) : MoveByAction(d, Vec2()), to_(to) {}
    void start(Node* t) override {
        MoveByAction::start(t);
        delta_ = to_ - start_;
        end_ = to_;
    }
    Action* clone() const override { return autoreleased(new MoveToAction(duration_, to_)); }

private:
    Vec2 to_;
};

class JumpByAction : public MoveByAction {
public:
    // A count of zero or less becomes 0 hops, which leaves f and the lift at 0: a straight move.
    JumpByAction(float d, Vec2 by, float height, int jumps)
        : MoveByAction(d, by), height_(height), jumps_(jumps > 0 ? jumps : 0) {}
    Action* clone() const override {
        return autoreleased(new JumpByAction(duration_, delta_, height_, jumps_));
    }

protected:
    Vec2 position(float t) const override {
        // A parabola per hop: offset = height * 4 f (1 - f), f the fraction of this hop.
        float f = std::fmod(t * float(jumps_), 1.f);
        // fmod keeps the sign of its input, and a back curve can make t negative; adding 1 brings
        // f back into the hop's range. For a normal t with 2 jumps and height 100, t = 0.25 gives
        // f = 0.5 and a lift of 100, and t = 0.5 gives f = 0, on the straight line again.
        if (f < 0) f += 1;
        float lift = height_ * 4 * f * (1 - f);
        return {start_.x + delta_.x * t, start_.y + delta_.y * t + lift};
    }
    float height_;
    int jumps_;
};

// Works like MoveToAction: the path is remade from the node's position at each start, and the
// inherited position() adds the hops to it.
class JumpToAction : public JumpByAction {
public:
    JumpToAction(float d, Vec2 to, float height, int jumps)
        : JumpByAction(d, Vec2(), height, jumps), to_(to) {}
    void start(Node* t) override {
        JumpByAction::start(t);
        delta_ = to_ - start_;
        end_ = to_;
    }
    Action* clone() const override {
        return autoreleased(new JumpToAction(duration_, to_, height_, jumps_));
    }

private:
    Vec2 to_;
};

// --- scale, rotate, fade ---

class ScaleAction : public Action {
public:
    ScaleAction(float d, float sx, float sy, bool relative)
        : Action(d), sx_(sx), sy_(sy), relative_(relative) {}
    // Relative scaling multiplies the scale found at the start: a node at 2 scaled by 1.5 ends at
    // 3, while the absolute form ends at 1.5. sx_ and sy_ stay untouched, so a restart or a clone
    // works from the original request.
    void start(Node* t) override {
        Action::start(t);
        x0_ = t->getScaleX();
        y0_ = t->getScaleY();
        x1_ = relative_ ? x0_ * sx_ : sx_;
        y1_ = relative_ ? y0_ * sy_ : sy_;
    }
    void update(float t) override {
        if (!target_) return;
        // Land exactly on the target: a rounded end value would make "already there"
        // comparisons fail after a finished scale.
        if (t == 1) target_->setScale(x1_, y1_);
        else target_->setScale(x0_ + (x1_ - x0_) * t, y0_ + (y1_ - y0_) * t);
    }
    Action* clone() const override { return autoreleased(new ScaleAction(duration_, sx_, sy_, relative_)); }

private:
    float sx_, sy_;
    bool relative_;
    float x0_ = 1, y0_ = 1, x1_ = 1, y1_ = 1;
};

class RotateToAction : public Action {
public:
    RotateToAction(float d, float deg) : Action(d), to_(deg) {}
    void start(Node* t) override {
        Action::start(t);
        // The shorter way: the difference from the current angle (mod 360) into [-180, 180].
        from_ = std::fmod(t->getRotation(), 360.f);
        // From 350 to 10 the raw difference is -340, which becomes 20, so the node turns forward
        // through 360 and ends at 370. The final angle can thus differ from to_ by a full turn. A
        // difference of exactly 180 or -180 keeps its sign.
        diff_ = std::fmod(to_ - from_, 360.f);
        if (diff_ > 180) diff_ -= 360;
        if (diff_ < -180) diff_ += 360;
    }
    void update(float t) override {
        if (target_) target_->setRotation(from_ + diff_ * t);
    }
    Action* clone() const override { return autoreleased(new RotateToAction(duration_, to_)); }

private:
    float to_, from_ = 0, diff_ = 0;
};

// The angle is not reduced, so 720 really makes two turns.
class RotateByAction : public Action {
public:
    RotateByAction(float d, float deg) : Action(d), by_(deg) {}
    void start(Node* t) override {
        Action::start(t);
        from_ = t->getRotation();
    }
    void update(float t) override {
        if (target_) target_->setRotation(from_ + by_ * t);
    }
    Action* clone() const override { return autoreleased(new RotateByAction(duration_, by_)); }

private:
    float by_, from_ = 0;
};

class FadeToAction : public Action {
public:
    // The target is clamped to 0..255 here; update() relies on that when it sets to_ directly.
    FadeToAction(float d, int to) : Action(d), to_(to < 0 ? 0 : (to > 255 ? 255 : to)) {}
    void start(Node* t) override {
        Action::start(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        if (!target_) return;
        // Game code compares opacities exactly: the end value is the target, never a rounding.
        if (t >= 1) target_->setOpacity(to_);
        else target_->setOpacity(int(std::lround(float(from_) + float(to_ - from_) * t)));
    }
    Action* clone() const override { return autoreleased(new FadeToAction(duration_, to_)); }

private:
    int to_, from_ = 255;
};

// Has no effect of its own; its duration alone moves the later steps of a sequence back or keeps a
// spawn going.
class DelayAction : public Action {
public:
    explicit DelayAction(float d) : Action(d) {}
    void update(float) override {}
    Action* clone() const override { return autoreleased(new DelayAction(duration_)); }
};

// --- frame animation ---

class AnimateAction : public Action {
public:
    explicit AnimateAction(Animation* anim) : Action(anim ? anim->duration() : 0), anim_(anim) {}
    void start(Node* t) override {
        Action::start(t);
        // Forgets the last frame shown, so a second run sets its first image even if the index is
        // the same as before.
        shown_ = -1;
    }
    // Picks the frame from elapsed time instead of a fraction, because an endless animation has no
    // end to take a fraction of.
    void step(float dt) override {
        firstStep_ = false;
        elapsed_ += dt;
        if (anim_ && anim_->loops() == Animation::kForever) {
            float cycle = float(anim_->files().size()) * anim_->delayPerFrame();
            // With 4 frames of 0.1 s the cycle is 0.4, so 0.43 becomes 0.03. When a group drives
            // this action, the next difference it passes includes the whole cycles removed here,
            // and the fmod takes them out again.
            if (cycle > 0) elapsed_ = std::fmod(elapsed_, cycle);  // no precision decay over hours
        }
        show(frameAt(elapsed_));
    }
    bool isDone() const override {
        // An endless animation never finishes; a missing one finishes after its first step, so it
        // cannot hold up a sequence.
        if (!anim_ || anim_->loops() == Animation::kForever) return !anim_ && !firstStep_;
        return Action::isDone();
    }
    void update(float t) override {
        if (std::isfinite(duration_)) show(frameAt(t * duration_));
    }
    Action* clone() const override { return autoreleased(new AnimateAction(anim_.get())); }

private:
    int frameAt(float time) const {
        if (!anim_ || anim_->files().empty()) return -1;
        long n = long(anim_->files().size());
        float delay = anim_->delayPerFrame();
        // The small addition, a thousandth of a frame, keeps a time that rounding left just short
        // of a boundary from showing the old frame once more. With no delay k is a whole number of
        // passes: a finite animation is then cut back to its last frame below, and an endless one
        // shows frame 0.
        long k = delay > 0 ? long(std::floor(time / delay + 1e-3f)) : n * std::max(1, anim_->loops());
        if (k < 0) k = 0;
        if (anim_->loops() != Animation::kForever) {
            long total = n * anim_->loops();
            if (k >= total) k = total - 1;  // the last frame stays
        }
        return int(k % n);
    }
    void show(int idx) {
        // Skipping an unchanged index avoids a texture lookup on every step. It also means that an
        // image set by other code stays until the frame index next changes.
        if (idx < 0 || idx == shown_ || !target_) return;
        shown_ = idx;
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setTexture(anim_->files()[size_t(idx)]);
    }
    RefPtr<Animation> anim_;
    int shown_ = -1;
};

// --- instants ---

class ShowAction : public Instant {
public:
    explicit ShowAction(bool show) : show_(show) {}
    void update(float) override {
        if (target_) target_->setVisible(show_);
    }
    Action* clone() const override { return autoreleased(new ShowAction(show_)); }

private:
    bool show_;
};

class CallAction : public Instant {
public:
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float) override {
        std::function<void()> fn = fn_;  // the call may release this action
        if (fn) fn();
    }
    Action* clone() const override { return autoreleased(new CallAction(fn_)); }

private:
    std::function<void()> fn_;
};

// --- composition ---

// Owns its members and drives them to a moment of its own time: the shared part of a
// sequence and a spawn.
class GroupAction : public Action {
public:
    // Takes the caller's list as it is (no copy; most groups are made once and run once).
    explicit GroupAction(std::vector<Action*> members) : Action(0), members_(std::move(members)) {
        // Nulls go before anything is retained or measured, so the rest of the group code can use
        // its members unchecked.
        members_.erase(std::remove(members_.begin(), members_.end(), nullptr), members_.end());
        for (Action* a : members_) a->retain();
    }
    ~GroupAction() override {
        for (Action* a : members_) a->release();
    }
    // Passes on absolute time, not a fraction, so a group with an endless member still advances.
    void step(float dt) override {
        firstStep_ = false;
        elapsed_ += dt;
        advance(elapsed_);
    }
    // The eased path: t becomes a moment of the group's time. Members only go forward, so where a
    // curve turns back they hold still until it passes that point again.
    void update(float t) override {
        if (std::isfinite(duration_)) advance(t * duration_);
    }

protected:
    virtual void advance(float time) = 0;
    std::vector<Action*> clonedMembers() const {
        std::vector<Action*> c;
        c.reserve(members_.size());
        for (Action* a : members_) c.push_back(a->clone());
        return c;
    }
    std::vector<Action*> members_;
};

class SequenceAction : public GroupAction {
public:
    // Durations 0.5, 0 and 1 give the begin times 0, 0.5 and 0.5 and a total of 1.5. After an
    // endless step the later begin times are infinite, and those steps are not reached.
    explicit SequenceAction(std::vector<Action*> steps) : GroupAction(std::move(steps)) {
        begin_.reserve(members_.size());
        float t = 0;
        for (Action* a : members_) {
            begin_.push_back(t);
            t += a->duration();
        }
        duration_ = t;
    }
    void start(Node* t) override {
        Action::start(t);
        cur_ = 0;
        curStarted_ = false;
    }
    // Counts finished steps instead of time, so the last step has run its end before the sequence
    // is done. An empty sequence is done after its first step.
    bool isDone() const override { return !firstStep_ && cur_ >= members_.size(); }
    void stop() override {
        if (cur_ < members_.size() && curStarted_) members_[cur_]->stop();
        curStarted_ = false;
        Action::stop();
    }
    Action* clone() const override { return autoreleased(new SequenceAction(clonedMembers())); }

private:
    void advance(float time) override {
        // One long frame may finish several steps. With steps of 0.1, 0 and 0.2 and a time of
        // 0.15, the first lands, the instant fires and the third starts and is taken 0.05 in, so
        // no time is lost at the joins.
        while (target_ && cur_ < members_.size()) {
            Action* a = members_[cur_];
            if (!curStarted_) {
                // Started only when its turn comes, so that it reads the state the earlier steps
                // left on the node.
                a->start(target_);
                curStarted_ = true;
            }
            bool finished = driveTo(a, time - begin_[cur_]);
            // stop() has already stopped the current member by then; going on would stop it twice
            // and move cur_ on.
            if (!target_) return;  // a step stopped the whole sequence
            if (!finished) return;
            a->stop();
            curStarted_ = false;
            ++cur_;
        }
    }
    std::vector<float> begin_;
    size_t cur_ = 0;
    bool curStarted_ = false;
};

class SpawnAction : public GroupAction {
public:
    explicit SpawnAction(std::vector<Action*> members) : GroupAction(std::move(members)) {
        for (Action* a : members_) duration_ = std::max(duration_, a->duration());
        finished_.assign(members_.size(), false);
    }
    void start(Node* t) override {
        Action::start(t);
        finished_.assign(members_.size(), false);
        // All members start before any of them steps, so each reads the node as it was before the
        // spawn.
        for (Action* a : members_) a->start(t);
    }
    bool isDone() const override {
        if (firstStep_) return false;
        // Asks the members' own flags instead of the clock; with no members the answer is true
        // after the first step.
        for (bool f : finished_)
            if (!f) return false;
        return true;
    }
    void stop() override {
        // Finished members were stopped by advance() when they ended, so only the rest are left to
        // stop.
        for (size_t i = 0; i < members_.size(); ++i)
            if (!finished_[i]) members_[i]->stop();
        Action::stop();
    }
    Action* clone() const override { return autoreleased(new SpawnAction(clonedMembers())); }

private:
    void advance(float time) override {
        for (size_t i = 0; i < members_.size() && target_; ++i) {
            if (finished_[i]) continue;
            bool done = driveTo(members_[i], time);
            // A callback in this member stopped the spawn, and its stop() dealt with the
            // unfinished members, this one included.
            if (!target_) return;
            if (done) {
                finished_[i] = true;
                members_[i]->stop();
            }
        }
    }
    std::vector<bool> finished_;
};

class RepeatAction : public Action {
public:
    RepeatAction(Action* inner, unsigned times, bool forever)
        : Action(0), inner_(inner), times_(times), forever_(forever) {
        if (inner_) inner_->retain();
        float d = inner_ ? inner_->duration() : 0;
        // Infinite for an endless repeat, so a group holding it never sees it end. A finite repeat
        // of 0 times is done after one step without running the inner action.
        duration_ = forever_ ? kInf : d * float(times_);
    }
    ~RepeatAction() override {
        if (inner_) inner_->release();
    }
    void start(Node* t) override {
        Action::start(t);
        done_ = 0;
        loopTime_ = 0;
        innerStarted_ = false;
    }
    void step(float dt) override {
        firstStep_ = false;
        elapsed_ += dt;
        loopTime_ += dt;
        run();
    }
    void update(float t) override {
        if (forever_ || !inner_ || !std::isfinite(duration_)) return;
        // Eased: seek forward to the eased moment.
        float d = inner_->duration();
        // With an inner action of 0.5 s run 4 times, t = 0.6 is the moment 1.2; after two finished
        // passes that is 0.2 into the third. A smaller value than loopTime_ is ignored, because
        // finished passes cannot be undone.
        float target = t * duration_ - float(done_) * d;
        if (target > loopTime_) loopTime_ = target;
        run();
    }
    bool isDone() const override {
        if (forever_ || firstStep_) return false;
        return !inner_ || done_ >= times_;
    }
    void stop() override {
        if (inner_ && innerStarted_) inner_->stop();
        innerStarted_ = false;
        Action::stop();
    }
    Action* clone() const override {
        return autoreleased(new RepeatAction(inner_ ? inner_->clone() : nullptr, times_, forever_));
    }

private:
    void run() {
        if (!inner_) return;
        float d = inner_->duration();
        // The loop below could not end here: each pass would finish at once and take next to
        // nothing off loopTime_. A counted repeat of an instant does go through the loop and fires
        // all its passes in one step.
        if (forever_ && d <= kEps) {
            // An instant repeated forever fires once per frame, not without end.
            inner_->start(target_);
            driveTo(inner_, 0);
            if (target_) inner_->stop();
            return;
        }
        while (target_ && (forever_ || done_ < times_)) {
            if (!innerStarted_) {
                // A fresh start for each pass lets relative actions build on the last one: a move
                // by 10 repeated 3 times travels 30.
                inner_->start(target_);
                innerStarted_ = true;
            }
            bool finished = driveTo(inner_, loopTime_);
            if (!target_) return;
            if (!finished) return;
            inner_->stop();
            innerStarted_ = false;
            ++done_;
            // The time beyond the pass goes into the next one, which keeps a long repeat on its
            // beat. A pass may end up to kEps early, and the clamp keeps that from leaving a
            // negative time.
            loopTime_ = std::max(0.f, loopTime_ - d);
        }
    }
    Action* inner_;
    unsigned times_;
    bool forever_;
    unsigned long done_ = 0;
    float loopTime_ = 0;  // time into the current pass (s)
    bool innerStarted_ = false;
};

// Keeps the time itself and calls the inner action's update() but never its step(), so the inner
// elapsed time and isDone() play no part. An endless inner action therefore gets no progress from
// an ease.
class EaseAction : public Action {
public:
    EaseAction(Action* inner, float (*curve)(float))
        : Action(inner ? inner->duration() : 0), inner_(inner), curve_(curve) {
        if (inner_) inner_->retain();
    }
    ~EaseAction() override {
        if (inner_) inner_->release();
    }
    void start(Node* t) override {
        Action::start(t);
        if (inner_) inner_->start(t);
    }
    void update(float t) override {
        // Every curve ends at 1; pinning it keeps float rounding (bounce) off the landing.
        if (inner_ && target_) inner_->update(t == 1 ? 1.f : curve_(t));
    }
    void stop() override {
        if (inner_) inner_->stop();
        Action::stop();
    }
    Action* clone() const override {
        return autoreleased(new EaseAction(inner_ ? inner_->clone() : nullptr, curve_));
    }

private:
    Action* inner_;
    float (*curve_)(float);
};

Action* eased(Action* inner, float (*curve)(float)) { return autoreleased(new EaseAction(inner, curve)); }

}  // namespace

// The public classes serve as names for these factories; the actions they return are the private
// types above, autoreleased.
Action* MoveTo::create(float d, Vec2 to) { return autoreleased(new MoveToAction(d, to)); }
Action* MoveBy::create(float d, Vec2 by) { return autoreleased(new MoveByAction(d, by)); }
Action* ScaleTo::create(float d, float s) { return autoreleased(new ScaleAction(d, s, s, false)); }
Action* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleAction(d, sx, sy, false)); }
Action* ScaleBy::create(float d, float s) { return autoreleased(new ScaleAction(d, s, s, true)); }
Action* ScaleBy::create(float d, float sx, float sy) { return autoreleased(new ScaleAction(d, sx, sy, true)); }
Action* RotateTo::create(float d, float deg) { return autoreleased(new RotateToAction(d, deg)); }
Action* RotateBy::create(float d, float deg) { return autoreleased(new RotateByAction(d, deg)); }
Action* FadeTo::create(float d, int opacity) { return autoreleased(new FadeToAction(d, opacity)); }
// Fades start from the opacity the node has at that moment, so FadeIn on a half-visible node does
// not first drop to 0.
Action* FadeIn::create(float d) { return autoreleased(new FadeToAction(d, 255)); }
Action* FadeOut::create(float d) { return autoreleased(new FadeToAction(d, 0)); }
Action* JumpTo::create(float d, Vec2 to, float height, int jumps) {
    return autoreleased(new JumpToAction(d, to, height, jumps));
}
Action* JumpBy::create(float d, Vec2 by, float height, int jumps) {
    return autoreleased(new JumpByAction(d, by, height, jumps));
}
Action* DelayTime::create(float d) { return autoreleased(new DelayAction(d)); }
// A null animation is accepted and gives an action that shows nothing and ends after one step.
Action* Animate::create(Animation* animation) { return autoreleased(new AnimateAction(animation)); }

Action* Show::create() { return autoreleased(new ShowAction(true)); }
Action* Hide::create() { return autoreleased(new ShowAction(false)); }
Action* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallAction(std::move(fn))); }

Action* Sequence::create(std::vector<Action*> steps) { return autoreleased(new SequenceAction(std::move(steps))); }
Action* Spawn::create(std::vector<Action*> members) { return autoreleased(new SpawnAction(std::move(members))); }
Action* Repeat::create(Action* inner, unsigned times) { return autoreleased(new RepeatAction(inner, times, false)); }
// The count of 0 is not read while the forever flag is set.
Action* RepeatForever::create(Action* inner) { return autoreleased(new RepeatAction(inner, 0, true)); }

// The curves are plain functions without state, so clones share the pointer. A null inner action
// gives an ease of zero length that does nothing.
Action* EaseBackIn::create(Action* inner) { return eased(inner, ease::backIn); }
Action* EaseBackOut::create(Action* inner) { return eased(inner, ease::backOut); }
Action* EaseBackInOut::create(Action* inner) { return eased(inner, ease::backInOut); }
Action* EaseBounceIn::create(Action* inner) { return eased(inner, ease::bounceIn); }
Action* EaseBounceOut::create(Action* inner) { return eased(inner, ease::bounceOut); }
Action* EaseBounceInOut::create(Action* inner) { return eased(inner, ease::bounceInOut); }
Action* EaseExponentialIn::create(Action* inner) { return eased(inner, ease::exponentialIn); }
Action* EaseExponentialOut::create(Action* inner) { return eased(inner, ease::exponentialOut); }
Action* EaseExponentialInOut::create(Action* inner) { return eased(inner, ease::exponentialInOut); }

}  // namespace eng
