#include "game/sculptures/SculpturePart.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/sculptures/SculptureCore.h"

#include <algorithm>
#include <string>

engine::Transform* SculpturePart::IncomePoint() const {
    return _incomePoint.Get();
}
engine::Transform* SculpturePart::MergeFXPoint() const {
    return _mergeFXPoint.Get();
}
engine::Transform* SculpturePart::PartModel() const {
    return _partModel.Get();
}

void SculpturePart::Awake() {
    Tween = GetComponentInChildren<engine::TweenAnimation>(true);
    if (engine::Transform* model = _partModel.Get())
        _renderer = model->gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
}

engine::GameObject* SculpturePart::SpawnBrokenPart(int partID) {
    SculptureCore* sculpture = SculptureCore::Instance();
    // Without a current sculpture the parent is null and the copy is spawned under no parent.
    engine::Transform* parent = sculpture ? sculpture->transform() : nullptr;
    // An authored template takes precedence and is placed at this part's world position and
    // rotation.
    if (_brokenPartTemplate)
        return engine::Instantiate(*_brokenPartTemplate, transform()->position(), transform()->rotation(),
                                   parent);
    // The list position is appended to the path, so a path ending in "Ring" with partID 3 looks up
    // "Ring3".
    const std::string path = _brokenPartPath + std::to_string(partID);
    const engine::Template* broken = engine::Templates::Find(path);
    if (!broken) {
        engine::Debug::LogWarning("No broken-part template at \"" + path +
                                  "\"; the part bursts without pieces");
        return nullptr;
    }
    return engine::Instantiate(*broken, parent, false);
}

engine::GameObject* SculpturePart::Break(int partID) {
    engine::GameObject* broken = SpawnBrokenPart(partID);
    if (!broken)
        return nullptr;
    const engine::Vector3 centre = _partModel ? _partModel->position() : transform()->position();
    // Stays null unless copying is authored and a renderer was found; the pieces then keep their
    // own colours.
    engine::Material* colour = _copyColorWhenBreak && _renderer ? _renderer->material() : nullptr;
    for (engine::Rigidbody* body : broken->GetComponentsInChildren<engine::Rigidbody>(true)) {
        if (colour)
            if (auto* pieceRenderer = body->GetComponent<engine::MeshRenderer>())
                if (engine::Material* piece = pieceRenderer->material())
                    piece->color = colour->color;
        body->AddExplosionForce(_explosionForce, centre, _explosionRadius, _explosionUpwardsModifier,
                                engine::ForceMode::Impulse);
        // The product is at most 0.1 x 0.0005 = 0.00005 either way, so the pieces spin slightly
        // about their local z axis, in differing directions.
        const float r1 = engine::Random::Range(-0.1f, 0.1f);
        const float r2 = engine::Random::Range(0.0001f, 0.0005f);
        body->AddRelativeTorque({0.0f, 0.0f, r1 * r2}, engine::ForceMode::Impulse);
    }
    // The removal is delayed, so the returned copy is still alive for the caller.
    engine::Destroy(broken, BROKEN_PART_LIFETIME);
    return broken;
}

// The base part has no tint of its own; a subclass that does not override this ignores the level
// colour.
void SculpturePart::SetColor(const engine::Color&, float, bool) {}

PartLevelLook SculpturePart::LevelLook() const {
    if (_levelLooks.empty())
        return {};
    const std::size_t index = Level > 1 ? static_cast<std::size_t>(Level - 1) : 0;
    return _levelLooks[std::min(index, _levelLooks.size() - 1)];
}

void SculpturePart::ShowLevel() {
    engine::MeshRenderer* renderer = _renderer.Get();
    if (!renderer)
        return;
    const PartLevelLook look = LevelLook();
    for (const auto& material : renderer->materials()) {
        material->metallic = look.metallic;
        material->glow = look.glow;
    }
}
