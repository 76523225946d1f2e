#pragma once
// Action<Args...>: a multicast callback.
//
// Subscribers are either (target, method) pairs, identified by both so that Remove(target,
// method) undoes Add(target, method), or lambdas identified by the key Add returns. Adding the
// same pair twice subscribes it twice; Remove takes away the most recent matching one;
// removing something not subscribed does nothing.
//
// What is safe during Invoke: subscribers may add and remove subscribers (of this or any
// action) and invoke this action again. An invocation calls exactly the subscribers present
// when it began (a snapshot): ones added meanwhile wait for the next invocation, ones removed
// meanwhile are still called this once (the invocation list is fixed when the call starts, as
// with the platform's delegates). Subscribers whose target object has been destroyed are
// skipped and dropped.
#include "engine/core/Object.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class Action {
public:
    using Key = std::uint64_t;

    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Add(T* target, void (C::*method)(Args...)) {
        Entry e;
        SetTarget<T>(e, target);
        static_assert(sizeof(method) <= sizeof(e.method), "member pointer larger than expected");
        std::memcpy(e.method, &method, sizeof(method));
        e.typeTag = TypeTag<C>();
        e.thunk = &MethodThunk<T, C>;
        Push(std::move(e));
    }

    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Remove(T* target, void (C::*method)(Args...)) {
        Entry probe;
        SetTarget<T>(probe, target);
        std::memcpy(probe.method, &method, sizeof(method));
        for (std::size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (e.removedSeq == kAlive && !e.fn && e.typeTag == TypeTag<C>() && SameTarget(e, probe) &&
                std::memcmp(e.method, probe.method, sizeof(e.method)) == 0) {
                MarkRemoved(e);
                return;
            }
        }
    }

    template <class F>
    requires std::is_invocable_v<F&, Args...> Key Add(F&& fn) {
        Entry e;
        e.fn = std::make_unique<std::function<void(Args...)>>(std::forward<F>(fn));
        e.key = ++nextKey_;
        Push(std::move(e));
        return nextKey_;
    }

    // A lambda that lives as long as `owner`: once the owner is destroyed it is dropped.
    template <class F>
    requires std::is_invocable_v<F&, Args...> Key Add(const Object* owner, F&& fn) {
        Entry e;
        if (owner) {
            e.slot = owner->RefSlot();
            e.generation = owner->RefGeneration();
            e.tracked = true;
        }
        e.fn = std::make_unique<std::function<void(Args...)>>(std::forward<F>(fn));
        e.key = ++nextKey_;
        Push(std::move(e));
        return nextKey_;
    }

    void Remove(Key key) {
        for (auto& e : entries_)
            if (e.removedSeq == kAlive && e.fn && e.key == key) {
                MarkRemoved(e);
                return;
            }
    }

    void Invoke(Args... args) {
        if (entries_.empty())
            return;
        const std::uint64_t seq = ++counter_;
        const std::size_t count = entries_.size();
        ++depth_;
        for (std::size_t i = 0; i < count; ++i) {
            // The vector may grow while a subscriber runs: read the entry into locals first.
            Entry& e = entries_[i];
            if (e.removedSeq < seq)
                continue;
            void* target = e.raw;
            if (e.tracked) {
                target = detail::Resolve(e.slot, e.generation);
                if (!target) {
                    if (e.removedSeq == kAlive)
                        MarkRemoved(e);
                    continue;
                }
            }
            if (auto* fn = e.fn.get()) {
                (*fn)(args...);
            } else {
                unsigned char method[sizeof(e.method)];
                std::memcpy(method, e.method, sizeof(method));
                auto thunk = e.thunk;
                thunk(target, method, args...);
            }
        }
        if (--depth_ == 0 && removedCount_ > 0)
            Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    bool HasListeners() const {
        for (const auto& e : entries_)
            if (e.removedSeq == kAlive && (!e.tracked || detail::Resolve(e.slot, e.generation)))
                return true;
        return false;
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_)
            if (e.removedSeq == kAlive && (!e.tracked || detail::Resolve(e.slot, e.generation)))
                ++n;
        return n;
    }
    void Clear() {
        for (auto& e : entries_)
            if (e.removedSeq == kAlive)
                MarkRemoved(e);
        if (depth_ == 0)
            Compact();
    }

private:
    static constexpr std::uint64_t kAlive = std::numeric_limits<std::uint64_t>::max();
    using Thunk = void (*)(void* target, const unsigned char* method, Args&...);

    struct Entry {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        bool tracked = false; // target is an engine::Object: test liveness before calling
        void* raw = nullptr;  // target of an untracked subscriber
        const void* typeTag = nullptr;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        Thunk thunk = nullptr;
        std::unique_ptr<std::function<void(Args...)>> fn;
        Key key = 0;
        std::uint64_t removedSeq = kAlive;
    };

    template <class C> static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    template <class T> static void SetTarget(Entry& e, T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            e.tracked = true;
            if (target) {
                e.slot = target->RefSlot();
                e.generation = target->RefGeneration();
            }
        } else {
            e.raw = target;
        }
    }
    static bool SameTarget(const Entry& a, const Entry& b) {
        return a.tracked == b.tracked && a.slot == b.slot && a.generation == b.generation && a.raw == b.raw;
    }
    template <class T, class C>
    static void MethodThunk(void* target, const unsigned char* method, Args&... args) {
        void (C::*m)(Args...);
        std::memcpy(&m, method, sizeof(m));
        C* self;
        if constexpr (std::is_base_of_v<Object, T>)
            self = static_cast<C*>(static_cast<T*>(static_cast<Object*>(target)));
        else
            self = static_cast<C*>(static_cast<T*>(target));
        (self->*m)(args...);
    }

    void Push(Entry&& e) {
        if (e.tracked && e.slot == 0 && !e.fn)
            return; // a null target can never be called
        entries_.push_back(std::move(e));
    }
    void MarkRemoved(Entry& e) {
        e.removedSeq = ++counter_;
        ++removedCount_;
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removedSeq != kAlive; });
        removedCount_ = 0;
    }

    std::vector<Entry> entries_;
    std::uint64_t counter_ = 0;
    Key nextKey_ = 0;
    int depth_ = 0;
    std::size_t removedCount_ = 0;
};

} // namespace engine
