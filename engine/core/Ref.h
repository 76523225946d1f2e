#pragma once
// Ref<T>: a non-owning handle to a scene object that tests false once the object is freed.
// Use it for every field that points at another object; a raw pointer kept across frames can
// dangle, a Ref cannot.
#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->RefSlot();
            generation_ = object->RefGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Null once the object is destroyed (at the end of the frame of the Destroy call).
    T* Get() const {
        static_assert(std::is_base_of_v<Object, std::remove_const_t<T>>,
                      "Ref<T> needs T derived from engine::Object");
        Object* o = detail::Resolve(slot_, generation_);
        return o ? static_cast<T*>(static_cast<std::remove_const_t<T>*>(o)) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity, not liveness: two handles to the same (possibly dead) object are equal.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
