/*
 * Pools copies of any template without a pool component, keeping one shelf of idle copies per
 * template in a single static State. Spawning goes through Place, which reuses a shelved copy or
 * builds one. Despawn deactivates a copy and shelves it, or passes it to its ObjectPool if one
 * made it. Copies in use are listed nowhere here; only the spawned_ flag on their tag marks them.
 */
#include "engine/pool/Pools.h"

#include "engine/pool/ObjectPool.h"
#include "engine/pool/detail/PoolBuild.h"

#include <algorithm>
#include <vector>

namespace engine {

using detail::PoolBuild;

namespace {

// Idle copies by their tags, which a spawn needs and would otherwise have to look for.
struct Shelf {
    // Compared by address, so two templates with equal contents still have separate shelves.
    const Template* source = nullptr;
    std::vector<Ref<PoolMember>> idle;
};

struct State {
    std::vector<Shelf> shelves;
    static State& Get() {
        static State state;
        return state;
    }
    // Adds an empty shelf on a miss, even for a mere count. That can move the vector's storage, so
    // don't hold the returned reference across code that may look up another template.
    Shelf& For(const Template& t) {
        for (Shelf& s : shelves)
            if (s.source == &t)
                return s;
        shelves.push_back({&t, {}});
        return shelves.back();
    }
};

// The tag of the newest idle copy that is not due to be destroyed; gone copies are forgotten.
PoolMember* TakeIdle(const Template& original) {
    Shelf& shelf = State::Get().For(original);
    std::erase_if(shelf.idle, [](const Ref<PoolMember>& r) { return !r; });
    for (auto it = shelf.idle.rbegin(); it != shelf.idle.rend(); ++it)
        if (PoolMember* tag = it->Get(); !tag->gameObject()->isDestroying()) {
            shelf.idle.erase(std::next(it).base());
            return tag;
        }
    return nullptr;
}

// A null rotation keeps the one the template gave.
GameObject* Place(const Template& original, const Vector3& position, const Quaternion* rotation) {
    if (PoolMember* tag = TakeIdle(original)) {
        GameObject* o = tag->gameObject();
        if (o->transform()->parent())
            o->transform()->SetParent(nullptr, false);
        // Restore comes before the caller's placement so that it cannot overwrite it, and
        // activation comes last so that OnEnable sees the final position and a copy already marked
        // as spawned.
        PoolBuild::Restore(*o, *tag);
        PoolBuild::MarkSpawned(*tag);
        o->transform()->SetPosition(position);
        if (rotation)
            o->transform()->SetRotation(*rotation);
        o->SetActive(true);
        return o;
    }
    // A new copy wakes at the end of the build, already where it belongs.
    return PoolBuild::Make(original, nullptr, true, [&](GameObject& made, PoolMember&) {
        made.transform()->SetPosition(position);
        if (rotation)
            made.transform()->SetRotation(*rotation);
    });
}

} // namespace

GameObject* Pools::Spawn(const Template& original, const Vector3& position, const Quaternion& rotation) {
    return Place(original, position, &rotation);
}

GameObject* Pools::Spawn(const Template& original, const Vector3& position) {
    return Place(original, position, nullptr);
}

bool Pools::Despawn(GameObject* object) {
    if (!object)
        return false;
    auto* tag = object->GetComponent<PoolMember>();
    if (!tag || !tag->spawned_)
        return false;
    // The flag is tested rather than pool_ alone, because pool_ is empty both for a global copy
    // and for one whose pool is gone. The latter has no list to return to and is destroyed.
    if (tag->fromComponent_) {
        if (ObjectPool* pool = tag->pool_.Get())
            return pool->Despawn(object);
        Destroy(object);
        return true;
    }
    // Cleared first, so a second Despawn from OnDisable returns false and the tag is shelved once.
    tag->spawned_ = false;
    Ref<GameObject> guard(object);
    object->SetActive(false);
    if (!guard || object->isDestroying())
        return true;
    if (object->transform()->parent())
        object->transform()->SetParent(nullptr, true);
    // The shelf is looked up only now because OnDisable may itself spawn or despawn, which can add
    // shelves and would invalidate an earlier reference.
    State::Get().For(*tag->source_).idle.emplace_back(tag);
    return true;
}

bool Pools::IsSpawned(const GameObject* object) {
    const PoolMember* tag = object ? object->GetComponent<PoolMember>() : nullptr;
    return tag && tag->spawned_;
}

// Makes count more copies on each call, whatever is already idle. They are built inactive, and the
// callback captures each tag because the shelf stores tags, not objects.
void Pools::Prewarm(const Template& original, int count) {
    for (int i = 0; i < count; ++i) {
        PoolMember* made = nullptr;
        if (PoolBuild::Make(original, nullptr, false, [&made](GameObject&, PoolMember& tag) { made = &tag; }))
            State::Get().For(original).idle.emplace_back(made);
    }
}

int Pools::CountInactive(const Template& original) {
    const Shelf& shelf = State::Get().For(original);
    return static_cast<int>(std::count_if(shelf.idle.begin(), shelf.idle.end(),
                                          [](const Ref<PoolMember>& r) { return static_cast<bool>(r); }));
}

// Forgets the idle copies without destroying them. A copy still in use can be despawned later, as
// For then starts a new shelf for its template.
void detail::ResetPools() {
    State::Get().shelves.clear();
}

} // namespace engine
