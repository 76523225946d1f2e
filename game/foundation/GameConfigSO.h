#pragma once
// The game-wide economy and per-level settings, authored in content and shared by reference.
// The game only reads it, except for the debug switch and the camera write-back.
#include "game/foundation/CameraProperties.h"

#include <cstdint>
#include <vector>

class GameConfigSO {
public:
    // Authored values, named as in the content file.
    // Entry k - 1 prices level index k; level 0 is never bought.
    std::vector<std::uint64_t> _levelsUnlockCost;
    int _incomeLevelForNextMap = 10;
    bool _debug = false;
    std::uint64_t _money = 0;
    std::uint32_t _level = 0;
    // Entry i is the camera of level index i.
    std::vector<CameraProperties> _levelsCamProperties;
    // The longest stretch of play between two saves while coins come in (optional, seconds).
    float autosaveSeconds = 15.0f;

    const std::vector<std::uint64_t>& LevelsUnlockCost() const { return _levelsUnlockCost; }
    int IncomeLevelForNextMap() const { return _incomeLevelForNextMap; }
    // Debug start: the configured level and coins replace the saved ones.
    bool Debug() const { return _debug; }
    void Debug(bool value) { _debug = value; }
    std::uint64_t Money() const { return _money; }
    int Level() const { return static_cast<int>(_level); }
    std::vector<CameraProperties>& LevelsCamProperties() { return _levelsCamProperties; }
    const std::vector<CameraProperties>& LevelsCamProperties() const { return _levelsCamProperties; }
};
