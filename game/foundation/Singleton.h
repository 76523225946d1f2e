#pragma once
// The second scene-service base. It behaves as ORVIK::Common::SingleReference (see there) but
// offers only the read of the current object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

template <class T> class Singleton : public engine::Component {
public:
    // The current object, or nullptr when none is alive and active in the scene.
    static T* Instance() {
        if (T* current = _instance.Get())
            return current;
        _instance = engine::FindObjectOfType<T>();
        return _instance.Get();
    }

    void Awake() override { _instance = static_cast<T*>(this); }

protected:
    static inline engine::Ref<T> _instance;
};
