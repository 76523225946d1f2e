#pragma once
// ObjectPool: copies of one template, made once and reused. Spawned copies are children of the
// pool's own object with the template's local placement; giving one back deactivates it at
// once and keeps it, inactive, under the pool for the next spawn.
//
// A spawn activates the copy, so its components get OnEnable (and Awake, the first time) inside
// the call, after it has been placed; giving it back runs OnDisable and stops its routines.
// A spawned copy that somebody destroys is simply forgotten.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class GameObject;
class Template;

class ObjectPool : public Component {
public:
    const Template* objectTemplate = nullptr;
    // Copies made, inactive, when the pool wakes, so that the first spawns make nothing.
    int preload = 0;
    // Most copies in existence at once; 0 for no limit. A full pool spawns nothing.
    int maxSize = 0;

    // A copy as a child of this object, at the template's local placement; nullptr when the
    // pool has no template or is full.
    GameObject* Spawn();
    GameObject* Spawn(const Vector3& localPosition, const Quaternion& localRotation);
    // Takes a copy back at once. False (with a warning) for an object this pool did not make;
    // false and nothing happens for one that is already back.
    bool Despawn(GameObject* object);

    int CountActive() const;
    int CountInactive() const;
    int CountAll() const { return CountActive() + CountInactive(); }

    void Awake() override;

private:
    GameObject* Take();
    GameObject* Make(bool active);
    void Prune();

    std::vector<Ref<GameObject>> idle_;
    std::vector<Ref<GameObject>> out_;
};

} // namespace engine
