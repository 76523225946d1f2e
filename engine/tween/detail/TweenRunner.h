#pragma once
// Internal: how tweens advance, start and die.
//
// Killing a tween bumps its slot's generation at once (its handles go inert) but gives the slot
// back only after the tween phase, so a callback may kill its own tween, or any other, safely.
// Tweens made by callbacks during the phase wait for the next frame.
#include "engine/tween/detail/TweenSlots.h"

#include <string_view>

namespace engine::detail {

class TweenRunner {
public:
    static TweenRunner& Get() {
        static TweenRunner runner;
        return runner;
    }

    // A new playing tween owned by `owner` (never null); its subject, when it has one that can
    // die apart from the owner, is tested for liveness too.
    std::uint32_t Create(TweenKind kind, float duration, const Object* owner);
    // The slot of a live handle, or 0.
    std::uint32_t Find(const Tween& h) const {
        if (h.slot_ == 0 || h.slot_ >= slots_.size())
            return 0;
        const TweenCore& c = slots_.core(h.slot_);
        return (c.flags & (TweenFlag::InUse | TweenFlag::Killed)) == TweenFlag::InUse &&
                       slots_.extra(h.slot_).generation == h.generation_
                   ? h.slot_
                   : 0;
    }
    Tween HandleOf(std::uint32_t slot) const { return Tween(slot, slots_.extra(slot).generation); }
    TweenCore& core(std::uint32_t slot) { return slots_.core(slot); }
    TweenExtra& extra(std::uint32_t slot) { return slots_.extra(slot); }
    // Sets (or with null clears) the target; the target's death kills the tween.
    void SetTarget(std::uint32_t slot, const Object* target);
    // What the tween changes, when it is an engine object: Kill(subject) finds the tween, and
    // unless it dies with the owner (a transform of the owner's object) its death kills it.
    void SetSubject(std::uint32_t slot, const Object* subject, bool diesWithOwner);

    void Kill(std::uint32_t slot);
    void Complete(std::uint32_t slot);
    void Restart(std::uint32_t slot);

    // Tweens whose target or owner is `object`.
    int KillObject(const Object* object, bool complete);
    int KillId(std::string_view id, bool complete);
    void KillAll();
    bool IsTweening(const Object* object) const;
    int ActiveCount() const;

    // Frame step 7.
    void Update();
    // Engine reset: every tween gone, every handle inert.
    void Clear();

private:
    TweenRunner();
    bool Dead(std::uint32_t slot) const;
    // The owner gone, or the target or subject when they can die on their own.
    static bool Dead(const TweenCore& c, const TweenExtra& x, const std::vector<RefSlot>& objects) {
        if (!c.OwnerAlive(objects))
            return true;
        if (!c.Has(TweenFlag::HasTarget))
            return false;
        return (x.hasTarget && !x.target) || (x.hasSubject && !x.subject);
    }
    void Step(std::uint32_t slot, float dt);
    void StepAny(TweenCore& c, std::uint32_t slot, float dt, bool test);
    void Advance(TweenCore& c, TweenExtra& x, std::uint32_t slot, float dt);
    void Finish(std::uint32_t slot);
    void OnUpdate(std::uint32_t slot);
    bool AfterApply(std::uint32_t slot, std::uint32_t generation);
    template <class Match> int KillWhere(Match match, bool complete);
    void Compact();
    void Release(std::uint32_t slot);

    // Per kind (TweenKinds.cpp): read the start value and the distance a speed-based tween
    // covers; write the value at an eased position.
    void Startup(std::uint32_t slot);
    void Apply(std::uint32_t slot, float eased);
    static void Apply(TweenCore& c, TweenExtra& x, float eased);
    static void ApplyRotation(TweenCore& c, TweenExtra& x, float eased);
    // What a step writes: Apply, but a value tween's blend is exact at its end only once finished.
    static void Write(TweenCore& c, TweenExtra& x, float eased, bool finished);

    TweenSlots slots_;
    std::vector<std::uint32_t> active_; // in creation order
    std::vector<std::uint32_t> free_;
    std::size_t killedPending_ = 0;
    std::int64_t updatedFrame_ = -1; // the frame whose tween phase has run
    std::uint64_t verified_ = 0;     // freedObjects when every tween's objects were last known alive
};

} // namespace engine::detail
