#pragma once
// A hand on the screen for recording promotional videos: it trails the pointer and presses
// down visibly while the screen is touched. It takes no part in the game.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class CreativeHand : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Pellix/[CreativeHand]";
    // Pixels per second.
    static constexpr float FOLLOW_SPEED = 800.0f;

    // Creates the hand from its template under the first canvas of the scene; nothing when
    // either is missing.
    static CreativeHand* Launch();

    void Start() override;
    void Update() override;

private:
    void FollowFinger();

    engine::Ref<engine::RectTransform> _myTranform;
};

// Launches the hand when the scene starts, for capture runs (--creative-hand).
class CreativeHandLauncher : public engine::Component {
public:
    void Start() override { CreativeHand::Launch(); }
};
