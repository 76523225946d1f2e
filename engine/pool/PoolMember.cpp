/*
 * Reads the pool reference, which gives nullptr once that pool is gone.
 */
#include "engine/pool/PoolMember.h"

#include "engine/pool/ObjectPool.h"

namespace engine {

ObjectPool* PoolMember::pool() const {
    return pool_.Get();
}

} // namespace engine
