#pragma once
// One part of a sculpture, spawned by the sculpture from its parts pool: its level, its
// sculpture, the points where its income labels and merge effect appear, its model with the
// renderer that takes the level colour, its authored tweens, and the burst that breaks it up
// when a full sculpture that cannot merge makes room.
//
// A part coming back from the pool keeps what its creation step found (Tween, _renderer); the
// sculpture sets Level, MySculpture and the local position again on every spawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/sculptures/PartLevelLook.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Template;
class Transform;
class TweenAnimation;
} // namespace engine
namespace content {
class JsonFields;
}
class SculptureCore;
class SculpturePart;

namespace content::sculptures {
void ReadSculpturePartFields(SculpturePart& part, const JsonFields& fields);
}

class SculpturePart : public engine::Component {
public:
    // How long a broken copy lives after the burst, in seconds.
    static constexpr float BROKEN_PART_LIFETIME = 5.0f;

    // 1 or more once the sculpture has spawned it; indexes the income table.
    int Level = 0;
    engine::Ref<SculptureCore> MySculpture;
    // The first authored-tween component on the part or its children (found at creation).
    engine::Ref<engine::TweenAnimation> Tween;

    engine::Transform* IncomePoint() const;
    engine::Transform* MergeFXPoint() const;
    engine::Transform* PartModel() const;

    // --- lifecycle, in slot order ---
    void Awake() override;
    void Update() override {}
    void OnEnable() override {}
    void OnDisable() override {}

    // Spawns the broken copy, pushes its pieces apart from the model's centre with a slight
    // spin, and has it destroyed 5 s later. The part itself is left to the caller.
    // `partID` is the part's index in its sculpture's list.
    virtual engine::GameObject* Break(int partID);
    // The broken copy: the template at the part's place, or the one for its list position.
    virtual engine::GameObject* SpawnBrokenPart(int partID);
    // The subclasses tint their model: at once with force, else over `duration` seconds.
    virtual void SetColor(const engine::Color& color, float duration, bool force);
    // The look of the part's Level (the last entry past the table; the template's own look
    // without one).
    PartLevelLook LevelLook() const;
    // Shows the look of the part's Level; the sculpture calls it with the level's colour. The
    // part's own renderer takes the finish and glow; the subclasses shape their model too.
    virtual void ShowLevel();

protected:
    friend void content::sculptures::ReadSculpturePartFields(SculpturePart&, const content::JsonFields&);

    // --- authored ---
    engine::Ref<engine::Transform> _incomePoint;
    engine::Ref<engine::Transform> _mergeFXPoint;
    engine::Ref<engine::Transform> _partModel;
    // When empty, the template at _brokenPartPath + list position is used.
    const engine::Template* _brokenPartTemplate = nullptr;
    std::string _brokenPartPath;
    bool _copyColorWhenBreak = false;
    float _explosionForce = 20.0f;
    float _explosionRadius = 20.0f;
    float _explosionUpwardsModifier = 1.0f;
    // Entry L - 1 is the look of level L.
    std::vector<PartLevelLook> _levelLooks;

    // The first renderer on the model or its children; empty without a model.
    engine::Ref<engine::MeshRenderer> _renderer;
};
