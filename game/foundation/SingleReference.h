#pragma once
// A scene-service base: one current object per service type, found by a scene search when the
// slot is empty or its object is gone.
//
// The slot is keyed by the type argument, not by the most derived class: a variant deriving
// from a service shares its base's slot, so whichever was created last is the current one.
// The slot never owns its object and is not cleared on destruction; a dead reference simply
// counts as empty and the next read searches again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ORVIK::Common {

template <class T> class SingleReference : public engine::Component {
public:
    // The current object, or nullptr when none is alive and active in the scene.
    static T* Instance() {
        if (T* current = instance.Get())
            return current;
        instance = engine::FindObjectOfType<T>();
        return instance.Get();
    }
    // Replaces the slot's content as it is, without any check.
    static void Instance(T* value) { instance = value; }
    // The slot's content only; never searches.
    static bool TryGetInstance(T*& singleInstance) {
        singleInstance = instance.Get();
        return singleInstance != nullptr;
    }

    // Later objects win: registration never checks for one already there.
    void Awake() override { instance = static_cast<T*>(this); }

protected:
    static inline engine::Ref<T> instance;
};

} // namespace ORVIK::Common
