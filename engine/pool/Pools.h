#pragma once
// Pools: the global pool, for any template. Spawned objects are roots placed at a world point;
// given back, they are deactivated at once and kept, inactive, at the root of the scene until
// a spawn of the same template reuses them (a scene load destroys them like any other object,
// and the pool forgets them).
//
// Spawning activates the object after it has been placed, so OnEnable (and Awake, the first
// time) sees its new position.
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Template;

class Pools {
public:
    static GameObject* Spawn(const Template& original, const Vector3& position, const Quaternion& rotation);
    // With the rotation the template gives its root.
    static GameObject* Spawn(const Template& original, const Vector3& position);
    // Gives back an object from the global pool or from an ObjectPool (which then takes it);
    // false for objects no pool made or that are already back. An object whose ObjectPool is
    // gone has nowhere to go and is destroyed.
    static bool Despawn(GameObject* object);
    static bool IsSpawned(const GameObject* object);
    // Makes `count` more inactive copies now, so that later spawns make nothing.
    static void Prewarm(const Template& original, int count);
    static int CountInactive(const Template& original);
};

} // namespace engine
