// How a care phase describes its scene and its tools: tables a reader can hold against the
// phase's own tables, which the frame (CarePhase) turns into sprites and runs its shared
// steps from.
//
// - SpriteRow: one sprite with its image, place, scale, z-order, opacity and parent. These
//   are the creation values and also the rest pose every put-back returns the sprite to.
// - CareTool: one tray tool's whole life: the sprite on the tray, the sprites the finger
//   holds (the first is the one tested against the target), its targets, the hint hand,
//   when the tray sprite stays locked; its pick-up, drag (grip, range, layering), arrival,
//   finish and put-back, and the tool's own hooks each step runs last. Rows are in tray
//   order; row n is tool n with tick n; a row's setters follow the tool's life.
// - HandRow: a hint hand, bobbing between two points.
// - Timed: a one-shot routine with its delay, scheduled on the scene layer by name.
//
// Fields are named by member pointer and node name together (CARE_FIELD), so every node
// carries its field's name. Positions are design points; a y value may carry I5_Height
// marks (kBelow: -I5, kAbove: +I5, kAbove2: +2·I5), resolved when the row is used.
#pragma once
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "engine/engine.h"

// The member pointer and the node name of a phase's sprite field.
#define CARE_FIELD(Phase, f) &Phase::f, #f

constexpr int kBelow = -1;  // y marked -I5
constexpr int kAbove = 1;   // y marked +I5
constexpr int kAbove2 = 2;  // y marked +2·I5
constexpr int kNoZ = -1;    // added with no z-order (drawn in the order of adding)

// A design point whose y gets i5 * I5_Height added after the conversion; a raw one is
// used as it stands, in the parent's own points.
struct MarkedPoint {
    float x = 0, y = 0;
    int i5 = 0;
    bool raw = false;
};

// Where a sprite sits: a design point, and, for a sprite the tall phone places elsewhere,
// another there.
struct Place {
    MarkedPoint at, tall;
    bool has_tall = false;

    Place() = default;
    Place(float x, float y, int i5 = 0) : at{x, y, i5} {}
    // Raw points in the parent's own space (a child laid out on its parent's picture).
    static Place rawAt(float x, float y) {
        Place p;
        p.at = {x, y, 0, true};
        return p;
    }
    Place onTall(float x, float y, int i5 = 0) const {
        Place p = *this;
        p.tall = {x, y, i5};
        p.has_tall = true;
        return p;
    }
    // In the parent's space, with I5_Height as it is now.
    eng::Vec2 resolve() const;
};

// How a sprite shows at rest: its scale and whether it is visible, and, for a sprite the
// tall phone shows otherwise, another look there.
struct Look {
    enum Kind { Design, Stretch, Raw };
    struct Scale {
        Kind kind = Design;
        float a = 1, b = 1;
        bool visible = true;
    };
    Scale at, tall;
    bool has_tall = false;

    constexpr Look onTall(Look t) const {
        Look l = *this;
        l.tall = t.at;
        l.has_tall = true;
        return l;
    }
    void applyTo(eng::Node* node) const;  // scale and visibility
    eng::Vec2 scale() const;              // as a node's scale x and y
    bool visible() const;
};

constexpr Look scaled(float s) { return {{Look::Design, s, s, true}, {}, false}; }
constexpr Look stretched(float a, float b) { return {{Look::Stretch, a, b, true}, {}, false}; }
constexpr Look rawScaled(float s) { return {{Look::Raw, s, s, true}, {}, false}; }
constexpr Look kScale0 = {{Look::Raw, 0, 0, true}, {}, false};   // "scale 0": no size, still visible
constexpr Look kHidden = {{Look::Raw, 0, 0, false}, {}, false};  // visible false and scale 0
constexpr Look kInvisible = {{Look::Design, 1, 1, false}, {}, false};  // visible false at design scale 1

constexpr int kOpacityAsMade = -1;  // the sprite keeps the engine's 255

// A sprite row's parent: the scene layer (or the one the table is made on), a sprite of an
// earlier row, or a layer of the puppet, so the prop moves with its face or body; a
// puppet's row is left out when the scene has no puppet.
enum class OnPuppet { No, Face, Body };
constexpr OnPuppet kOnFace = OnPuppet::Face;
constexpr OnPuppet kOnBody = OnPuppet::Body;

template <class P>
struct ParentOf {
    eng::Sprite* P::*sprite;
    OnPuppet puppet;

    ParentOf() noexcept : sprite(nullptr), puppet(OnPuppet::No) {}
    ParentOf(eng::Sprite* P::*s) noexcept : sprite(s), puppet(OnPuppet::No) {}
    ParentOf(OnPuppet p) noexcept : sprite(nullptr), puppet(p) {}
};

template <class P>
struct SpriteRow {
    eng::Sprite* P::*field;
    const char* name;
    const char* image;
    Place place;
    Look look = scaled(1);
    int z = kNoZ;
    int opacity = kOpacityAsMade;
    ParentOf<P> parent = {};
};

// A target rectangle: lower-left corner the design point (x, y), size in design points.
struct Target {
    float x = 0, y = 0, w = 0.1f, h = 0.1f;
    eng::Rect rect() const;
};

// An offset in design points, and another on the tall phone if it differs there.
struct Offset {
    eng::Vec2 at, tall;
    bool has_tall = false;

    Offset() = default;
    Offset(float x, float y) : at(x, y) {}
    Offset onTall(float x, float y) const {
        Offset o = *this;
        o.tall = eng::Vec2(x, y);
        o.has_tall = true;
        return o;
    }
    eng::Vec2 resolve() const;
};

// The largest finger x and y a drag allows (the tool is dropped or cancelled beyond them),
// and others on the tall phone if they differ there; the phase's own code makes the
// comparison, since tools differ in whether the limit itself still counts.
struct Range {
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    float max_x = kNone, max_y = kNone;
    float tall_x = kNone, tall_y = kNone;
    bool has_tall = false;

    static Range maxX(float x) { return {x, kNone, kNone, kNone, false}; }
    static Range maxX(float x, float tallX) { return {x, kNone, tallX, kNone, true}; }
    static Range maxY(float y) { return {kNone, y, kNone, kNone, false}; }
    static Range maxY(float y, float tallY) { return {kNone, y, kNone, tallY, true}; }
    float x() const;  // design points
    float y() const;
};

class CarePhase;
class Puppet;

template <class P>
struct Timed {
    const char* name;  // the timer's key: re-scheduling a pending one keeps its start
    float delay;       // seconds
    void (P::*run)();
};

// A tray tool: its row of the phase's tool table, named field by field with the setters
// below, and, once the scene has made the row's sprites, those sprites themselves (the
// frame fills them in: `number`, `ready`, `held`, `hand`, `layered`). Rows are in tray
// order; row n is tool n with tick n. Sprite fields are the phase's member pointers,
// kept as pointers into CarePhase so one type serves every phase.
struct CareTool {
    using Field = eng::Sprite* CarePhase::*;
    // A tool's own code, run by a step: a phase's member function, given the tool or not.
    using Hook = std::function<void(CarePhase&, const CareTool&)>;

    // --- what the row says, in the order of the tool's life ---
    // What it is: its sprites, targets and hint hand, and when its tray sprite is locked.
    Field ready_field = nullptr;           // the sprite on the tray
    std::vector<Field> held_fields;        // the sprites the finger holds
    Target target;                         // held.front() meets it
    // Where the tool's life goes on after its target, each met by a sprite the finger then
    // carries, unshifted (null: held.front()).
    struct Extra {
        Target target;
        Field by = nullptr;
    };
    std::vector<Extra> extra_targets;
    std::optional<Target> rests_on;        // where the tool let go stays put instead of going back
    Field hand_field = nullptr;            // the hint hand
    std::function<bool(const CarePhase&)> locked;  // the tray sprite idles at the locked opacity while this holds
    bool tray_stays_shown = false;         // the tray sprite stays visible while the tool is held
    float tray_pulse = 1;  // the largest design scale the tray sprite pulses up to, if it pulses

    // The touch steps the frame runs for each row, in tray order: pick-up, drag, let-go.
    // While the tool is in hand the phase's held_state holds its number (set at pick-up);
    // `arrived` says it has reached its target (cleared at pick-up, set on arrival). A
    // drag also needs the held opacity on held.front() where the row gives a held look.
    int CarePhase::*held_state = nullptr;
    bool CarePhase::*arrived = nullptr;

    // Picked up, with the touch on the tray sprite at the ready opacity (or while
    // `pickable` holds): before_pick, then the tool's voice line (held against the next
    // for voice_hold s), the puppet's reaction to its first pick-up (run at once, or 0.1 s
    // later on the puppet), the corner menu hidden and the pick-up sound.
    std::function<bool(const CarePhase&)> pickable;
    Hook before_pick;
    const char* voice = nullptr;
    float voice_hold = 0.8f;
    void (Puppet::*reaction)() = nullptr;
    int CarePhase::*reacted = nullptr;  // the once-flag: the reaction runs while it is 0
    bool reaction_later = false;
    bool hides_corner_menu = true;
    const char* pick_sound = "Select Button.mp3";
    // Then, where the row gives the held look: the hint hand shown, the held sprites (and
    // the tray sprite, if marked) at the phase's held opacity, the tray sprite hidden
    // (unless it stays shown) and the held sprites shown so, at finger + pick_grip if given;
    // then on_pick.
    std::optional<Look> held_look;
    bool marks_tray = false;
    std::optional<Offset> pick_grip;
    Hook on_pick;

    // Dragged: the other tray sprites locked, the held sprites at held_z over the others
    // (at 19), the hint hand shown, each where the row does not say otherwise, and the
    // held sprites at finger + grip in their drag look; then on_drag (in place of all
    // that where drags_in_code), then the arrival test.
    bool locks_others = true;
    int held_z = 20;
    bool layers_while_dragged = true;
    std::vector<Field> layered_fields;     // raised to z 19 while dragged; empty: the other tray sprites
    bool shows_hand_while_dragged = true;
    Offset grip;                           // held sprite = finger + grip
    Look drag_look = scaled(1);            // the held sprites while dragged
    Range range;                           // the finger's allowed range while dragged, or the shown sprite's
    // A sprite shown at finger + shown_grip while dragged, in place of the held ones (which
    // go, unseen, under the finger); the range then limits it, not the finger.
    Field shown_field = nullptr;
    Offset shown_grip;
    Hook on_drag;
    bool drags_in_code = false;

    // Arrived on its target: all effects stopped first where the row says (ungated), the
    // arrival sound and the heart burst in the row's order, the layer's callbacks cancelled
    // where it says, the hint hand hidden, the held sprite parked, the routines scheduled
    // in order and `arrived` set; then on_arrival.
    bool has_arrival = false;
    bool arrival_silences = false;
    std::optional<MarkedPoint> heart_at;
    const char* arrival_sound = nullptr;
    bool arrival_sound_loops = false;
    bool sound_before_heart = false;
    bool arrival_cancels = false;
    Field arrival_hand = nullptr;       // the hand hidden, where it is not the hint hand
    bool arrival_keeps_hand = false;
    std::optional<Place> parks_at;      // held.front() goes there
    bool parks_on_target = false;       // every held sprite at the target's corner
    std::vector<std::function<void(CarePhase&)>> arrival_routines;
    Hook on_arrival;

    // Finished (the routine its arrival schedules): the puppet's reaction (at once, or 0.1 s
    // later), the corner menu back, the effects stopped where the row says, the chime
    // (`chimes` times) and the stars, then, where the row says, its tick and the progress
    // button's bounce.
    void (Puppet::*finish_reaction)() = nullptr;
    bool finish_reaction_later = false;
    bool finish_silences = false;
    std::optional<MarkedPoint> stars_at;
    int stars_z = 100;
    int chimes = 1;
    bool finish_ticks = false;
    bool finish_bounces = false;

    // Let go: on the tool's sprite under the finger (the shown one, if any) and not arrived
    // (or arrived too, where the row says), it is put back to the tray; then on_let_go.
    bool let_go_after_arrival = false;
    // A tool placed to stay (it unlocks a next step, or rests_on is given) is let go by its
    // place instead: on its target (rests_on, if given) it stays, and once it has arrived
    // that parks it there, unlocks the next step and shows its tick. Let go elsewhere
    // before it arrived, it is put back and its tray sprite pulses again while
    // pulses_again holds. let_go_field: the sprite tested, if not held.front().
    bool CarePhase::*unlocks = nullptr;
    std::function<bool(const CarePhase&)> pulses_again;
    Field let_go_field = nullptr;
    // Put back: the rest pose, with what the row changes of it: a second rest place for the
    // tray or the held sprites, the held sprites hidden after it, or hidden where they are
    // instead of it; held_state left at put_back_state (0: as it is).
    std::optional<Place> tray_back_at, held_back_at;
    bool put_back_hides_held = false;
    bool put_back_leaves_held = false;
    int put_back_state = 0;
    Hook on_let_go;

    // --- the running scene's, filled in by the frame ---
    int number = 0;  // 1 to 5: tray order and tick
    eng::Sprite* ready = nullptr;
    std::vector<eng::Sprite*> held;
    eng::Sprite* hand = nullptr;
    std::vector<eng::Sprite*> layered;
    std::vector<eng::Sprite*> extra_by;  // the sprite meeting each extra target
    eng::Sprite* shown = nullptr;
    eng::Sprite* arrival_hides = nullptr;  // the hand the arrival hides, if any
    eng::Sprite* let_go_by = nullptr;

    CareTool() = default;
    template <class P>
    explicit CareTool(eng::Sprite* P::*tray) : ready_field(field(tray)) {}

    template <class P>
    CareTool& holding(std::initializer_list<eng::Sprite* P::*> sprites) {
        for (eng::Sprite* P::*f : sprites) held_fields.push_back(field(f));
        return *this;
    }
    CareTool& aimedAt(Target t) { target = t; return *this; }
    template <class P>
    CareTool& alsoAimedAt(Target t, eng::Sprite* P::*by) {
        extra_targets.push_back({t, field(by)});
        return *this;
    }
    CareTool& restsOn(Target t) { rests_on = t; return *this; }
    template <class P>
    CareTool& hintedBy(eng::Sprite* P::*h) { hand_field = field(h); return *this; }
    CareTool& grippedAt(Offset g) { grip = g; return *this; }
    CareTool& lookWhileHeld(Look l) { drag_look = l; return *this; }
    CareTool& within(Range r) { range = r; return *this; }
    template <class P>
    CareTool& showing(eng::Sprite* P::*s, Offset g) {
        shown_field = field(s);
        shown_grip = g;
        return *this;
    }
    template <class P>
    CareTool& layering(std::initializer_list<eng::Sprite* P::*> sprites) {
        for (eng::Sprite* P::*f : sprites) layered_fields.push_back(field(f));
        return *this;
    }
    template <class P>
    CareTool& lockedWhile(bool (*rule)(const P&)) {
        locked = [rule](const CarePhase& phase) { return rule(static_cast<const P&>(phase)); };
        return *this;
    }
    CareTool& trayStaysShown() { tray_stays_shown = true; return *this; }
    CareTool& pulsesTo(float designScale) { tray_pulse = designScale; return *this; }
    CareTool& says(const char* file, float hold = 0.8f) { voice = file; voice_hold = hold; return *this; }
    template <class P>
    CareTool& reactsOnce(void (Puppet::*r)(), int P::*flag) {
        reaction = r;
        reacted = static_cast<int CarePhase::*>(flag);
        return *this;
    }
    template <class P>
    CareTool& reactsOnceLater(void (Puppet::*r)(), int P::*flag) {
        reactsOnce(r, flag);
        reaction_later = true;
        return *this;
    }
    CareTool& keepsCornerMenu() { hides_corner_menu = false; return *this; }
    CareTool& picksUpWith(const char* sound) { pick_sound = sound; return *this; }
    CareTool& heldLook(Look l) { held_look = l; return *this; }
    CareTool& marksTrayWhenHeld() { marks_tray = true; return *this; }
    CareTool& pickedUpAt(Offset g) { pick_grip = g; return *this; }
    CareTool& finishesWithStarsAt(MarkedPoint p, int times = 1, int z = 100) {
        stars_at = p;
        chimes = times;
        stars_z = z;
        return *this;
    }
    CareTool& finishSilences() { finish_silences = true; return *this; }
    CareTool& finishReaction(void (Puppet::*r)()) { finish_reaction = r; return *this; }
    CareTool& finishReactionLater(void (Puppet::*r)()) {
        finish_reaction = r;
        finish_reaction_later = true;
        return *this;
    }
    CareTool& finishTicks() { finish_ticks = true; return *this; }
    CareTool& finishBounces() { finish_bounces = true; return *this; }
    CareTool& leavesOthersOpen() { locks_others = false; return *this; }
    CareTool& heldAtZ(int z) { held_z = z; return *this; }
    CareTool& layersNothing() { layers_while_dragged = false; return *this; }
    CareTool& noHandWhileDragged() { shows_hand_while_dragged = false; return *this; }

    template <class P>
    CareTool& heldAs(int P::*state, bool P::*done = nullptr) {
        held_state = static_cast<int CarePhase::*>(state);
        if (done) arrived = static_cast<bool CarePhase::*>(done);
        return *this;
    }
    template <class P>
    CareTool& pickableWhile(bool (*rule)(const P&)) {
        pickable = [rule](const CarePhase& phase) { return rule(static_cast<const P&>(phase)); };
        return *this;
    }
    template <class H>
    CareTool& beforePickUp(H h) { before_pick = hook(h); return *this; }
    template <class H>
    CareTool& onPickUp(H h) { on_pick = hook(h); return *this; }
    template <class H>
    CareTool& onDrag(H h) { on_drag = hook(h); return *this; }
    template <class H>
    CareTool& dragsWith(H h) {
        on_drag = hook(h);
        drags_in_code = true;
        return *this;
    }
    template <class H>
    CareTool& onLetGo(H h) { on_let_go = hook(h); return *this; }
    CareTool& letGoAlsoAfterArrival() { let_go_after_arrival = true; return *this; }
    CareTool& putsTrayBackAt(Place p) { tray_back_at = p; return *this; }
    CareTool& putsHeldBackAt(Place p) { held_back_at = p; return *this; }
    CareTool& hiddenAfterPutBack() { put_back_hides_held = true; return *this; }
    CareTool& putBackLeavesHeldHidden() { put_back_leaves_held = true; return *this; }
    CareTool& putBackLeaves(int state) { put_back_state = state; return *this; }
    template <class P>
    CareTool& staysPlaced(bool P::*nextStep, bool (*pulseRule)(const P&)) {
        unlocks = static_cast<bool CarePhase::*>(nextStep);
        pulses_again = [pulseRule](const CarePhase& phase) { return pulseRule(static_cast<const P&>(phase)); };
        return *this;
    }
    template <class P>
    CareTool& letGoTestedBy(eng::Sprite* P::*s) { let_go_field = field(s); return *this; }

    // Arrival: the heart burst at p, then `sound` (or the sound first).
    CareTool& arrivesWith(MarkedPoint p, const char* sound = nullptr) {
        heart_at = p;
        arrival_sound = sound;
        has_arrival = true;
        return *this;
    }
    CareTool& arrivesSoundFirst(const char* sound, MarkedPoint p, bool loops = false) {
        arrivesWith(p, sound);
        sound_before_heart = true;
        arrival_sound_loops = loops;
        return *this;
    }
    CareTool& silencesOnArrival() { arrival_silences = true; return *this; }
    CareTool& cancelsOnArrival() { arrival_cancels = true; return *this; }
    template <class P>
    CareTool& hidesOnArrival(eng::Sprite* P::*h) { arrival_hand = field(h); return *this; }
    CareTool& keepsHandOnArrival() { arrival_keeps_hand = true; return *this; }
    CareTool& parksAt(Place p) { parks_at = p; return *this; }
    CareTool& parksOnTarget() { parks_on_target = true; return *this; }
    template <class P>
    CareTool& thenRuns(const Timed<P>& routine) {
        arrival_routines.push_back([routine](CarePhase& phase) { static_cast<P&>(phase).after(routine); });
        has_arrival = true;
        return *this;
    }
    template <class H>
    CareTool& onArrival(H h) {
        on_arrival = hook(h);
        has_arrival = true;
        return *this;
    }

    eng::Sprite* inUse() const { return held.front(); }

private:
    // A phase's field as a field of CarePhase: the tool is only ever bound to that phase.
    template <class P>
    static Field field(eng::Sprite* P::*f) { return static_cast<Field>(f); }
    template <class P>
    static Hook hook(void (P::*h)()) {
        return [h](CarePhase& phase, const CareTool&) { (static_cast<P&>(phase).*h)(); };
    }
    template <class P>
    static Hook hook(void (P::*h)(const CareTool&)) {
        return [h](CarePhase& phase, const CareTool& t) { (static_cast<P&>(phase).*h)(t); };
    }
};

template <class P>
struct HandRow {
    eng::Sprite* P::*field;
    const char* name;
    Place a;              // where it starts
    Place b;              // where it bobs to and back from
    int z = kNoZ;
    Look look = kHidden;  // at creation
    bool bobs = true;
};

