#pragma once
// A second, simpler level loader: it takes the level template for Saves::Level from the
// content folder ("Levels/Level_{0}") and keeps one instance under its own object. The game's
// flow runs through LevelsManager; Map serves the complete and fail windows.
#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

class Level;

class Map : public Singleton<Map> {
public:
    engine::Ref<Level> CurrentLevel;

    void Awake() override;
    void LoadLevel();
};
