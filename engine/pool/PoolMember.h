#pragma once
// PoolMember: the tag a pool puts on every object it makes, so that giving an object back
// finds its pool at once and a spawn can put the object back where its template placed it.
// Added by the pools; game code only reads it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ObjectPool;
class Template;
namespace detail {
struct PoolBuild;
}

class PoolMember : public Component {
public:
    // Out in the scene (true) or waiting in its pool (false).
    bool spawned() const { return spawned_; }
    // The pool component it belongs to; nullptr for the global pools (or when that pool is gone).
    ObjectPool* pool() const;
    const Template* source() const { return source_; }

private:
    friend class ObjectPool;
    friend class Pools;
    friend struct detail::PoolBuild;
    Ref<ObjectPool> pool_;
    bool fromComponent_ = false;
    const Template* source_ = nullptr;
    bool spawned_ = false;
    // The root's placement as the template built it.
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

} // namespace engine
