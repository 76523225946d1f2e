#pragma once
// Internal to the pools: building a tagged copy that wakes only once it has been placed.
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/detail/World.h"
#include "engine/pool/PoolMember.h"

namespace engine::detail {

// Engine reset: the global pools forget their idle copies (the objects are gone already).
void ResetPools();

struct PoolBuild {
    // Builds a copy of `original` under `parent` without waking it, tags it, lets `place` set
    // it up, and then lets it wake, or leaves it asleep and inactive when `active` is false.
    template <class Place>
    static GameObject* Make(const Template& original, Transform* parent, bool active, Place&& place) {
        World& world = World::Get();
        world.BeginBuild();
        Ref<GameObject> made(Instantiate(original, parent, false));
        if (GameObject* o = made.Get()) {
            auto* tag = o->AddComponent<PoolMember>();
            tag->source_ = &original;
            tag->localPosition_ = o->transform()->localPosition();
            tag->localRotation_ = o->transform()->localRotation();
            tag->localScale_ = o->transform()->localScale();
            tag->spawned_ = active;
            place(*o, *tag);
            if (!active)
                o->SetActive(false);
        }
        world.EndBuild();
        return made.Get();
    }

    static void MarkSpawned(PoolMember& tag) { tag.spawned_ = true; }

    static void Restore(GameObject& o, const PoolMember& tag) {
        Transform* t = o.transform();
        t->SetLocalPosition(tag.localPosition_);
        t->SetLocalRotation(tag.localRotation_);
        t->SetLocalScale(tag.localScale_);
    }
};

} // namespace engine::detail
