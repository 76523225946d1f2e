#pragma once
// Base of everything that lives in the scene (game objects and components) and the handle
// table behind Ref<T>. An object takes a slot when it is made and gives it back, with a new
// generation, when it is really freed; a Ref holds slot and generation and so can always
// tell whether its object still exists, without owning it and without touching the heap.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run; never reused.
    std::uint64_t GetInstanceID() const { return instanceId_; }
    std::uint32_t RefSlot() const { return slot_; }
    std::uint32_t RefGeneration() const { return generation_; }

private:
    std::uint64_t instanceId_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

namespace detail {
struct RefSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t nextFree = 0;
};
// Slot 0 is never handed out: it is the empty reference. Inline, as every Ref test reads it.
inline std::vector<RefSlot>& RefSlots() {
    static std::vector<RefSlot> slots(1);
    return slots;
}
// How many objects have been freed in the run. While it stands still, every Ref that resolved
// still does: holders of many Refs (the tweens) test them only when it has moved.
inline std::uint64_t freedObjects = 0;
inline Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
    const RefSlot& s = RefSlots()[slot];
    return s.generation == generation ? s.object : nullptr;
}
} // namespace detail

} // namespace engine
