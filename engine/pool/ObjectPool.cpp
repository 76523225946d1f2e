/*
 * Hands out copies of one template and takes them back, moving a reference to each between idle_
 * (waiting) and out_ (in use). Take picks an idle copy or makes one within the limit and returns
 * it still inactive; the Spawn overloads then place and activate it. Despawn runs the same path
 * backwards. The tag's spawned_ flag changes along with the lists and is what stops a copy from
 * being returned twice.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Debug.h"
#include "engine/pool/detail/PoolBuild.h"

#include <algorithm>

namespace engine {

using detail::PoolBuild;

// References to destroyed copies turn empty. Take needs them gone before its search, which
// dereferences each idle entry without a check.
void ObjectPool::Prune() {
    std::erase_if(idle_, [](const Ref<GameObject>& r) { return !r; });
    std::erase_if(out_, [](const Ref<GameObject>& r) { return !r; });
}

// Dereferences objectTemplate, so callers check it first. The tag's fromComponent_ stays true
// after the pool is gone, which lets Pools::Despawn tell such a copy from one of its own.
GameObject* ObjectPool::Make(bool active) {
    Ref<ObjectPool> self(this);
    return PoolBuild::Make(*objectTemplate, transform(), active, [&](GameObject&, PoolMember& tag) {
        tag.pool_ = self;
        tag.fromComponent_ = true;
    });
}

void ObjectPool::Awake() {
    if (!objectTemplate || preload <= 0)
        return;
    // The count is taken again on each pass, so a preload of 10 with a maxSize of 4 stops after
    // four copies.
    for (int i = 0; i < preload && (maxSize <= 0 || CountAll() < maxSize); ++i)
        if (GameObject* o = Make(false))
            idle_.emplace_back(o);
}

GameObject* ObjectPool::Take() {
    if (!objectTemplate) {
        Debug::LogWarning("ObjectPool on '" + gameObject()->name + "' has no template to spawn");
        return nullptr;
    }
    Prune();
    // A copy due to be destroyed at the end of the frame is still counted, but never handed out.
    const auto reusable = std::find_if(idle_.rbegin(), idle_.rend(),
                                       [](const Ref<GameObject>& r) { return !r->isDestroying(); });
    if (reusable != idle_.rend()) {
        GameObject* o = reusable->Get();
        // A reverse iterator's base() lies one element further on, hence the step: for the newest
        // of three copies, reusable.base() is the end and std::next(reusable).base() is index 2.
        idle_.erase(std::next(reusable).base());
        auto* tag = o->GetComponent<PoolMember>();
        if (o->transform()->parent() != transform())
            o->transform()->SetParent(transform(), false);
        PoolBuild::Restore(*o, *tag);
        tag->spawned_ = true;
        out_.emplace_back(o);
        return o;
    }
    if (maxSize > 0 && CountAll() >= maxSize)
        return nullptr;
    // Made inactive so that the caller's placement happens before it wakes.
    GameObject* o = Make(false);
    if (!o)
        return nullptr;
    // Set before the caller activates the copy, so an OnEnable that gives it straight back is
    // accepted by Despawn.
    o->GetComponent<PoolMember>()->spawned_ = true;
    out_.emplace_back(o);
    return o;
}

GameObject* ObjectPool::Spawn() {
    GameObject* o = Take();
    if (o)
        o->SetActive(true);
    return o;
}

GameObject* ObjectPool::Spawn(const Vector3& localPosition, const Quaternion& localRotation) {
    GameObject* o = Take();
    if (o) {
        o->transform()->SetLocalPosition(localPosition);
        o->transform()->SetLocalRotation(localRotation);
        o->SetActive(true);
    }
    return o;
}

bool ObjectPool::Despawn(GameObject* object) {
    if (!object)
        return false;
    auto* tag = object->GetComponent<PoolMember>();
    if (!tag || tag->pool_.Get() != this) {
        Debug::LogWarning("'" + object->name + "' was not spawned by the pool on '" + gameObject()->name +
                          "'");
        return false;
    }
    if (!tag->spawned_)
        return false;
    // Cleared before SetActive runs OnDisable, so a nested Despawn from there returns false
    // instead of shelving the copy twice.
    tag->spawned_ = false;
    std::erase_if(out_, [&](const Ref<GameObject>& r) { return r == object || !r; });
    Ref<GameObject> guard(object);
    object->SetActive(false);
    // OnDisable may have destroyed it or the pool.
    if (!guard || object->isDestroying() || gameObject()->isDestroying())
        return true;
    if (object->transform()->parent() != transform())
        object->transform()->SetParent(transform(), false);
    // Take searches from the back, so the copy returned last is the first to be reused.
    idle_.emplace_back(object);
    return true;
}

// Copies count until they are gone, at the end of the frame of their Destroy.
int ObjectPool::CountActive() const {
    // Empty references are skipped rather than erased, so the count is right even when Prune has
    // not run since a copy went.
    return static_cast<int>(std::count_if(out_.begin(), out_.end(),
                                          [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

int ObjectPool::CountInactive() const {
    return static_cast<int>(std::count_if(idle_.begin(), idle_.end(),
                                          [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

} // namespace engine
