#pragma once
// Internal: where tweens live.
//
// A tween is a slot with two halves: the hot part the per-frame step reads (64 bytes,
// one cache line: the clock, both ends and the owner's liveness handle) and the cold part with
// callbacks, references and settings. Both grow in fixed chunks, so addresses stay put while
// callbacks create more tweens, and freed slots go on a free list, so a steady stream of tweens
// never touches the heap.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

enum class TweenKind : std::uint8_t {
    Value, // through a TweenAccess: getter/setter tweens and colours of things outside the library
    Move,
    LocalMove,
    LocalMoveAxis,
    Scale,
    Punch,
    Rotate,
    LocalRotate,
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
    HasTarget = 1 << 10, // a target or subject besides the owner: its liveness is tested every step
    HasOnUpdate = 1 << 11,
    ZeroStep = 1 << 12, // made during this frame before the tween phase: its first step gives no time
    Delayed = 1 << 13,  // delayLeft is above 0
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
    // The owner, as a Ref holds it: the tween is never stepped once this no longer resolves.
    std::uint32_t ownerSlot = 0;
    std::uint32_t ownerGeneration = 0;
    std::uint16_t flags = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = Eases::Default;

    bool Has(std::uint16_t f) const { return (flags & f) != 0; }
    void Set(std::uint16_t f, bool on) {
        flags = on ? static_cast<std::uint16_t>(flags | f) : static_cast<std::uint16_t>(flags & ~f);
    }
    void SetDelayLeft(float d) {
        delayLeft = d;
        Set(TweenFlag::Delayed, d > 0.0f);
    }
    void SetDuration(float d) {
        duration = d > 0.0f ? d : 0.0f;
        invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
    }
    bool OwnerAlive(const std::vector<RefSlot>& slots) const {
        return slots[ownerSlot].generation == ownerGeneration;
    }
};
static_assert(sizeof(TweenCore) == 64);

struct alignas(64) TweenExtra {
    // The first line is what every step reads: the value access, the loop count, the slot's
    // generation, what it changes.
    TweenAccess access;
    int loops = 1;                // -1: endless
    std::uint32_t generation = 0; // of the slot; a handle is live while it matches
    // What a transform or material tween changes (also held in `subject`). A transform dies
    // with its object, the owner, so the owner's test covers it; a material can die on its own
    // and is tested too (hasSubject).
    Object* subjectObject = nullptr;
    // The second: what some kinds read at every step, and the liveness of target and subject.
    Ref<Object> target;
    Ref<Object> subject;
    float elasticity = 1.0f;
    int vibrato = 10;
    std::uint8_t axis = 0;
    RotateMode rotateMode = RotateMode::Fast;
    bool hasSubject = false;
    bool hasTarget = false;
    float delay = 0;
    float setting = 0; // the duration given at creation (a speed when speed-based)
    Ref<Object> owner;
    SmallFunction<void()> onUpdate;
    SmallFunction<void()> onComplete;
    std::string id;
};
static_assert(offsetof(TweenExtra, subjectObject) + sizeof(Object*) <= 64);

// Slots in chunks of fixed size: growing never moves what is already there. A chunk holds both
// halves of its slots, so that one lookup finds both.
class TweenSlots {
public:
    static constexpr std::uint32_t kChunk = 1024;
    TweenCore& core(std::uint32_t i) { return chunks_[i / kChunk]->core[i % kChunk]; }
    const TweenCore& core(std::uint32_t i) const { return chunks_[i / kChunk]->core[i % kChunk]; }
    TweenExtra& extra(std::uint32_t i) { return chunks_[i / kChunk]->extra[i % kChunk]; }
    const TweenExtra& extra(std::uint32_t i) const { return chunks_[i / kChunk]->extra[i % kChunk]; }
    std::uint32_t size() const { return size_; }
    void grow() {
        if (size_ % kChunk == 0)
            chunks_.push_back(std::make_unique<Chunk>());
        ++size_;
    }

private:
    struct Chunk {
        std::array<TweenCore, kChunk> core;
        std::array<TweenExtra, kChunk> extra;
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::uint32_t size_ = 0;
};

} // namespace engine::detail
