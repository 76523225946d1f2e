#pragma once
// Owns the ordered list of level templates (a level's position in it is the level index kept
// by the save store), keeps exactly one instance of the current level under its container,
// and moves the player between levels: save, pay for a level not yet bought, swap the
// instance, and on the first visit of a bought level unlock it and give it its starting coins.
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/SingleReference.h"

#include <vector>

namespace engine {
class Template;
class Transform;
} // namespace engine
class GameConfigSO;
class Level;
class SculptureCore;

class LevelsManager : public ORVIK::Common::SingleReference<LevelsManager> {
public:
    // How often QuenbyLevelsEvents counts, in seconds.
    static constexpr float LEVEL_EVENTS_INTERVAL = 60.0f;

    // Set by the scene.
    GameConfigSO* _data = nullptr;
    engine::Ref<engine::Transform> _levelsContainer;
    // Templates with a Level component at their root.
    std::vector<const engine::Template*> _levels;

    // Raised after every level change.
    engine::Action<> OnLevelChanged;
    // Raised after the first visit of a bought level.
    engine::Action<> OnNewLevelUnlocked;
    // The live instance of the current level.
    engine::Ref<Level> CurrentLevel;

    const std::vector<const engine::Template*>& Levels() const { return _levels; }

    // The sculpture of the current level instance, inactive or not; null while no levels
    // manager is on the scene or it has no level. The new level's sculpture registers as
    // SculptureCore::Instance() while LoadLevel creates it, so the two agree from then on.
    static SculptureCore* CurrentSculpture();

    void Awake() override;

    // Moves to level index `level`. The caller has made sure that the balance covers the price
    // of a level not yet bought; an index past the list goes to level 0.
    void ChangeLevel(int level);
    // Replaces the current level instance with a new instance of the current level's template.
    void LoadLevel();
    // Counts Saves::QuenbyEventsLevelCounter up once a minute for as long as it runs.
    engine::Routine QuenbyLevelsEvents();
};
