/*
 * Launch puts the hand under a canvas; from then on every frame moves it towards the pointer at a
 * limited speed. Pressing shrinks the hand and tilts its first child, and releasing undoes both
 * through tweens of the same length.
 */
#include "game/presentation/CreativeHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

CreativeHand* CreativeHand::Launch() {
    const engine::Template* handTemplate = engine::Templates::Find(TEMPLATE_PATH);
    engine::Canvas* canvas = engine::FindObjectOfType<engine::Canvas>();
    if (!handTemplate || !canvas)
        return nullptr;
    engine::GameObject* hand = engine::Instantiate(*handTemplate, canvas->transform());
    return hand->GetComponentInChildren<CreativeHand>(true);
}

void CreativeHand::Start() {
    _myTranform = engine::RectTransform::Of(transform());
}

void CreativeHand::Update() {
    FollowFinger();
}

void CreativeHand::FollowFinger() {
    engine::Transform* hand = transform();
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const engine::Vector3 here = hand->position();
    // Keeps the hand's own z, so the move has no depth part and the distance needs only x and y.
    const engine::Vector3 target{pointer.x, pointer.y, here.z};
    const engine::Vector3 towards = target - here;
    const float distance = std::sqrt(towards.x * towards.x + towards.y * towards.y);
    const float step = FOLLOW_SPEED * engine::Time::deltaTime;
    // A 0.02 s frame allows a step of 16 pixels: a target 40 away moves the hand 16/40 of the way,
    // while one within 16 is reached exactly instead of overshot. A zero distance takes the target
    // branch too, so the division never sees zero.
    hand->SetPosition(distance <= step || distance <= 0.0f ? target : here + towards * (step / distance));

    // The tilt goes to the first child while the scale goes to the hand itself; a hand without
    // children still shrinks.
    engine::Transform* picture = hand->childCount() > 0 ? hand->GetChild(0) : nullptr;
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::Tweens::Scale(hand, 0.8f, 0.1f);
        if (picture)
            engine::Tweens::LocalRotate(picture, {15.0f, 15.0f, 35.0f}, 0.1f, engine::RotateMode::Fast);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        engine::Tweens::Scale(hand, 1.0f, 0.1f);
        if (picture)
            engine::Tweens::LocalRotate(picture, {0.0f, 0.0f, 35.0f}, 0.1f, engine::RotateMode::Fast);
    }
}
