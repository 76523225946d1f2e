#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t g_nextInstanceId = 1;
std::uint32_t g_freeHead = 0; // 0 means the free list is empty
} // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {
    auto& slots = detail::RefSlots();
    if (g_freeHead != 0) {
        slot_ = g_freeHead;
        g_freeHead = slots[slot_].nextFree;
    } else {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    detail::RefSlot& s = slots[slot_];
    s.object = this;
    s.generation += 1;
    generation_ = s.generation;
}

Object::~Object() {
    detail::RefSlot& s = detail::RefSlots()[slot_];
    s.object = nullptr;
    s.generation += 1; // every outstanding Ref to this slot now resolves to nothing
    s.nextFree = g_freeHead;
    g_freeHead = slot_;
    ++detail::freedObjects;
}

} // namespace engine
