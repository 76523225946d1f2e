#pragma once
// Internal: the contacts of the physics world. After each step it gathers the pairs of colliders
// that touch, compares them with the last step's, and tells both sides of each pair: enter, stay
// or exit, triggers and collisions alike.
//
// Rules for delivery: events are gathered first and delivered from a list, so a contact step may
// enable, disable, move or destroy anything. A collider that stops taking part meanwhile drops
// its pairs, and events still queued for it are skipped.
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

#include <array>
#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine {

class Collider;

namespace detail {

class ContactTracker {
public:
    // The pairs touching after the step just taken, from Bullet's contact manifolds.
    void Collect(btCollisionDispatcher& dispatcher);
    // Enter and stay for the pairs found now, exit for those gone since the last step.
    void Deliver();
    // The collider stopped taking part: its pairs are forgotten without an exit.
    void Forget(const Collider& c);
    void Clear();
    bool empty() const { return pairs_.empty(); }

private:
    struct Pair {
        std::uint64_t idA = 0, idB = 0; // idA < idB
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
        std::array<ContactPoint, 4> contacts{}; // as seen by a
        std::size_t contactCount = 0;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Pair pair;
        Ref<Collider> a, b;
    };
    static bool KeyLess(const Pair& x, const Pair& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    }
    void Tell(const Event& e);

    std::vector<Pair> pairs_;   // touching after the last step, sorted by (idA, idB)
    std::vector<Pair> current_; // scratch for the step being gathered
    std::vector<Event> events_;
};

} // namespace detail
} // namespace engine
