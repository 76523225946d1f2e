/*
 * Shapes a ring from a single number, its radius. SetRadius spreads the path points on the circle,
 * shifts the pillars to x = -r and x = r, and hands the path to the generator, whose renderer
 * SetColor then tints. The radius it stores also sizes the broken copy, so set it before the ring
 * breaks.
 */
#include "game/sculptures/RingPart.h"

#include "engine/core/GameObject.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/sculptures/RingPartShards.h"

#include <cmath>

using namespace engine;

// The angle runs from +z towards +x: for r = 2, point 0 lies at about x 0.68, z 1.88.
Vector3 RingPart::PathPoint(float r, int k) {
    const float degrees = 20.0f + 360.0f / static_cast<float>(RING_SEGMENTS) * static_cast<float>(k);
    const float radians = degrees * (Mathf::PI / 180.0f);
    return {r * std::sin(radians), Y_OFFSET, r * std::cos(radians)};
}

void RingPart::Awake() {
    SculpturePart::Awake();
    _meshPath = GetComponent<PathCreator>();
    _meshGenerator = GetComponent<PathMeshGenerator>();
    // Until a radius is set the ring shows the path its template carries.
    if (_meshGenerator)
        _meshGenerator->TriggerUpdate();
}

MeshRenderer* RingPart::MyRenderer() const {
    return _meshGenerator ? _meshGenerator->meshRenderer() : nullptr;
}

void RingPart::SetRadius(float r) {
    _radius = r;
    for (int k = 0; k < RING_SEGMENTS; ++k)
        points_[static_cast<std::size_t>(k)] = PathPoint(r, k);
    if (Transform* left = _pillars.LeftPillar.Get())
        left->SetLocalPosition({-r, left->localPosition().y, 0.0f});
    if (Transform* right = _pillars.RightPillar.Get())
        right->SetLocalPosition({r, right->localPosition().y, 0.0f});
    // The path has to reach the creator before the generator is triggered, or the mesh would be
    // built from the previous radius.
    path_.SetAnchors(points_, true, PathSpace::XYZ);
    if (_meshPath)
        _meshPath->SetBezierPath(path_);
    if (_meshGenerator)
        _meshGenerator->TriggerUpdate();
}

GameObject* RingPart::SpawnBrokenPart(int partID) {
    GameObject* broken = SculpturePart::SpawnBrokenPart(partID);
    // A radius still at 0 makes Fit return at once, leaving the pieces as authored.
    if (broken)
        if (auto* shards = broken->GetComponent<RingPartShards>())
            shards->Fit(_radius);
    return broken;
}

void RingPart::SetColor(const Color& color, float duration, bool force) {
    MeshRenderer* renderer = MyRenderer();
    if (!renderer)
        return;
    for (const auto& material : renderer->materials()) {
        // The latest colour wins over one still on its way.
        Tweens::Kill(material.get());
        if (force)
            material->color = color;
        else
            MaterialTweens::Color(this, material.get(), color, duration);
    }
}
