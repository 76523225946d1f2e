#pragma once
// A move-only callable with inline storage. Delayed calls, tween callbacks and routine
// predicates are stored in these so that re-arming them every frame never touches the heap;
// callables larger than the buffer still work, they just allocate once when stored.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48> class SmallFunction;

template <class R, class... Args, std::size_t Capacity> class SmallFunction<R(Args...), Capacity> {
    // Small plain values go to the stored callable in registers, everything else by reference.
    template <class T>
    using Pass =
        std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 2 * sizeof(void*), T, T&&>;

public:
    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>)
        SmallFunction(F&& f) {
        if constexpr (sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::table;
        }
    }

    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (ops_) {
            if (ops_->destroy)
                ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

private:
    // Null move and destroy: a callable that can be moved by copying its bytes and needs no
    // destruction (most lambdas), handled without a call.
    struct Ops {
        R (*invoke)(void*, Pass<Args>...);
        void (*move)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class D> struct InlineOps {
        static constexpr bool kPlain = std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
        static R Invoke(void* p, Pass<Args>... a) { return (*static_cast<D*>(p))(std::forward<Args>(a)...); }
        static void Move(void* dst, void* src) noexcept {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
        static void Destroy(void* p) noexcept { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Invoke, kPlain ? nullptr : &Move, kPlain ? nullptr : &Destroy};
    };
    template <class D> struct HeapOps {
        static R Invoke(void* p, Pass<Args>... a) {
            return (**static_cast<D**>(p))(std::forward<Args>(a)...);
        }
        static void Destroy(void* p) noexcept { delete *static_cast<D**>(p); }
        // The pointer moves by copying.
        static constexpr Ops table{&Invoke, nullptr, &Destroy};
    };

    void MoveFrom(SmallFunction& other) noexcept {
        if (other.ops_) {
            if (other.ops_->move)
                other.ops_->move(buffer_, other.buffer_);
            else
                std::memcpy(buffer_, other.buffer_, sizeof(buffer_));
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace engine
