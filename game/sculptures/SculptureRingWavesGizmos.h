#pragma once
// The ring sculpture's debug overlay: a wire box at each part, (1 + x) wide and deep and 0.05
// high with x = 1, 1.1, 1.2, ... in list order, green for the first part and red for the
// others. Hidden until switched on (GIZMOS_KEY on screen); it lives under the sculpture and
// goes with it.
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class SculpturePart;

class SculptureRingWavesGizmos {
public:
    static constexpr engine::KeyCode GIZMOS_KEY = engine::KeyCode::F3;

    explicit SculptureRingWavesGizmos(engine::Transform& sculpture);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Follows the parts: one box per part, at its world position.
    void Draw(const std::vector<engine::Ref<SculpturePart>>& parts);
    // The boxes in use, in list order.
    std::vector<engine::GameObject*> Boxes() const;

private:
    engine::GameObject* Box(std::size_t index);

    engine::Ref<engine::Transform> sculpture_;
    engine::Ref<engine::GameObject> root_;
    std::vector<engine::Ref<engine::GameObject>> boxes_;
    std::size_t shown_ = 0;
    bool visible_ = false;
};
