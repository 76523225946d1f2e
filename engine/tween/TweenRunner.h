#pragma once
// Internal: where tweens live and how they advance.
//
// A tween is a slot in two parallel arrays: the hot part the per-frame step reads (64 bytes,
// one cache line) and the cold part with callbacks, references and settings. Both grow in
// fixed chunks, so addresses stay put while callbacks create more tweens, and freed slots go
// on a free list, so a steady stream of tweens never touches the heap. Killing a tween bumps
// its slot's generation at once (its handles go inert) but gives the slot back only after the
// tween phase, so a callback may kill its own tween, or any other, safely.
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

enum class TweenKind : std::uint8_t {
    Value,
    Move,
    LocalMove,
    LocalMoveAxis,
    Scale,
    Punch,
    Rotate,
    LocalRotate,
    MaterialColor,
    Call,
};

namespace TweenFlag {
enum : std::uint16_t {
    InUse = 1 << 0,
    Killed = 1 << 1,
    Started = 1 << 2,
    Playing = 1 << 3,
    Completed = 1 << 4,
    AutoKill = 1 << 5,
    Unscaled = 1 << 6,
    SpeedBased = 1 << 7,
    Relative = 1 << 8,
    Yoyo = 1 << 9,
    HasTarget = 1 << 10, // target or subject set: liveness is tested every step
    HasOnUpdate = 1 << 11,
};
}

struct alignas(64) TweenCore {
    Vector4 from{0};
    Vector4 to{0};
    float elapsed = 0;
    float duration = 0;
    float invDuration = 0; // 1 / duration, or 0 for an instant tween
    float delayLeft = 0;
    int completedLoops = 0;
    std::uint32_t generation = 0;
    std::uint32_t zeroStepFrame = 0xFFFFFFFFu; // the frame whose tween phase gives it no time
    std::uint16_t flags = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = Eases::Default;

    bool Has(std::uint16_t f) const { return (flags & f) != 0; }
    void Set(std::uint16_t f, bool on) {
        flags = on ? static_cast<std::uint16_t>(flags | f) : static_cast<std::uint16_t>(flags & ~f);
    }
    void SetDuration(float d) {
        duration = d > 0.0f ? d : 0.0f;
        invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
    }
};
static_assert(sizeof(TweenCore) == 64);

struct TweenExtra {
    alignas(64) TweenAccess access;
    SmallFunction<void()> onUpdate;
    SmallFunction<void()> onComplete;
    Ref<Object> target;
    Ref<Object> subject; // what it animates, when that is an engine object
    std::string id;
    int loops = 1; // -1: endless
    float delay = 0;
    float setting = 0; // the duration given at creation (a speed when speed-based)
    float elasticity = 1.0f;
    int vibrato = 10;
    bool hasSubject = false;
    bool hasTarget = false;
    std::uint8_t axis = 0;
    RotateMode rotateMode = RotateMode::Fast;
};

// Chunks of fixed size: growing never moves what is already there.
template <class T> class ChunkedArray {
public:
    static constexpr std::uint32_t kChunk = 1024;
    T& operator[](std::uint32_t i) { return (*chunks_[i / kChunk])[i % kChunk]; }
    const T& operator[](std::uint32_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
    std::uint32_t size() const { return size_; }
    void grow() {
        if (size_ % kChunk == 0)
            chunks_.push_back(std::make_unique<std::array<T, kChunk>>());
        ++size_;
    }

private:
    std::vector<std::unique_ptr<std::array<T, kChunk>>> chunks_;
    std::uint32_t size_ = 0;
};

class TweenRunner {
public:
    static TweenRunner& Get() {
        static TweenRunner runner;
        return runner;
    }

    std::uint32_t Create(TweenKind kind, float duration, const Object* subject);
    // The slot of a live handle, or 0.
    std::uint32_t Find(const Tween& h) const {
        if (h.slot_ == 0 || h.slot_ >= core_.size())
            return 0;
        const TweenCore& c = core_[h.slot_];
        return (c.flags & (TweenFlag::InUse | TweenFlag::Killed)) == TweenFlag::InUse &&
                       c.generation == h.generation_
                   ? h.slot_
                   : 0;
    }
    Tween HandleOf(std::uint32_t slot) const { return Tween(slot, core_[slot].generation); }
    TweenCore& core(std::uint32_t slot) { return core_[slot]; }
    TweenExtra& extra(std::uint32_t slot) { return extra_[slot]; }

    void Kill(std::uint32_t slot);
    void Complete(std::uint32_t slot);
    void Restart(std::uint32_t slot);

    int KillTarget(const Object* target, bool complete);
    int KillId(std::string_view id, bool complete);
    void KillAll();
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    // Frame step 7.
    void Update();
    // Engine reset: every tween gone, every handle inert.
    void Clear();

private:
    TweenRunner();
    bool Dead(std::uint32_t slot) const;
    void Step(std::uint32_t slot, float dt);
    void Startup(std::uint32_t slot);
    void Apply(std::uint32_t slot, float eased);
    bool AfterApply(std::uint32_t slot, std::uint32_t generation);
    void Finish(std::uint32_t slot);
    void Compact();
    void Release(std::uint32_t slot);

    ChunkedArray<TweenCore> core_;
    ChunkedArray<TweenExtra> extra_;
    std::vector<std::uint32_t> active_; // in creation order
    std::vector<std::uint32_t> free_;
    std::size_t killedPending_ = 0;
};

} // namespace engine::detail
