/*
 * Keeps one-shot timers in a shared vector of entries, while each component lists the indexes it
 * owns, so a lookup by key scans only those. Index 0 means "not found", which is why RunDue starts
 * at 1. An entry stays with its owner and key after it fires or is cancelled, and goes back to the
 * free list through Release.
 */
#include "engine/core/detail/DelayedCalls.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace engine::detail {

// Absorbs rounding in the clock: a timer due at 2.000005 already fires when now is 2.0.
static constexpr double kTimeSlack = 1e-5;

DelayedCalls& DelayedCalls::Get() {
    static DelayedCalls calls;
    return calls;
}

std::uint32_t DelayedCalls::Find(const Component& owner, std::string_view key) const {
    for (std::uint32_t index : owner.delayedSlots_)
        if (entries_[index].key == key)
            return index;
    return 0;
}

void DelayedCalls::Invoke(Component& owner, std::string_view key, double due, SmallFunction<void()> fn) {
    std::uint32_t index = Find(owner, key);
    if (index == 0) {
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
        }
        Entry& fresh = entries_[index];
        fresh.owner = Ref<Component>(&owner);
        fresh.key.assign(key);
        fresh.used = true;
        owner.delayedSlots_.push_back(index);
    }
    Entry& e = entries_[index];
    if (!e.pending)
        ++pending_;
    e.due = due;
    // The new number orders timers with equal due times and tells RunDue that an entry it had
    // collected was armed again.
    e.sequence = ++sequence_;
    e.fn = std::move(fn);
    e.pending = true;
}

void DelayedCalls::Cancel(Component& owner, std::string_view key) {
    if (std::uint32_t index = Find(owner, key)) {
        Entry& e = entries_[index];
        if (e.pending)
            --pending_;
        e.pending = false;
        // Dropping the callable frees what it captured, while the entry stays listed under its key
        // for the next Invoke.
        e.fn = nullptr;
    }
}

void DelayedCalls::CancelAll(Component& owner) {
    for (std::uint32_t index : owner.delayedSlots_) {
        Entry& e = entries_[index];
        if (e.pending)
            --pending_;
        e.pending = false;
        e.fn = nullptr;
    }
}

void DelayedCalls::Free(std::uint32_t index) {
    Entry& e = entries_[index];
    if (e.pending)
        --pending_;
    e.pending = false;
    e.used = false;
    e.fn = nullptr;
    e.owner = nullptr;
    free_.push_back(index);
}

void DelayedCalls::Release(Component& owner) {
    for (std::uint32_t index : owner.delayedSlots_)
        Free(index);
    // Freed indexes can be given to another component, so the owner must forget them.
    owner.delayedSlots_.clear();
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view key) const {
    const std::uint32_t index = Find(owner, key);
    return index != 0 && entries_[index].pending;
}

std::size_t DelayedCalls::PendingCount() const {
    return pending_;
}

void DelayedCalls::RunDue(double now) {
    if (pending_ == 0)
        return;
    due_.clear();
    for (std::uint32_t i = 1; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.pending && now + kTimeSlack >= e.due)
            due_.push_back({i, e.sequence});
    }
    // Earliest due first, then order of arming: (due 3.0, number 7), (2.5, 9), (3.0, 5) run as 9,
    // 5, 7.
    std::sort(due_.begin(), due_.end(), [this](const Due& a, const Due& b) {
        const Entry& x = entries_[a.index];
        const Entry& y = entries_[b.index];
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    for (const Due& d : due_) {
        // A call earlier in this list may have cancelled or re-armed this one, or added
        // entries (the vector may have moved): check again through the index. A re-armed
        // timer has a new sequence number and waits for its own time.
        Entry& e = entries_[d.index];
        if (!e.pending || e.sequence != d.sequence)
            continue;
        // The entry is settled before the call, so the callback can arm the same key again. It may
        // also grow the vector, so the reference is not used afterwards.
        SmallFunction<void()> fn = std::move(e.fn);
        e.pending = false;
        --pending_;
        if (e.owner)
            fn();
    }
}

void DelayedCalls::Clear() {
    // Index 0 stays reserved. The owners' index lists are not touched, so Engine::Reset destroys
    // the objects first.
    entries_.resize(1);
    free_.clear();
    due_.clear();
    pending_ = 0;
}

} // namespace engine::detail
