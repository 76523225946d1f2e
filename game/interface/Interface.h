#pragma once
// The interface singleton: the one way the rest of the game reaches the five windows of the
// game scene, and the coarse game status.
#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

#include <cstdint>

class CompleteWindow;
class FailWindow;
class MenuWindow;
class UpgradesWindow;
class GameWindow;

enum class StatusOfGame : std::int32_t { Menu = 0, Game = 1, End = 2 };

// One reference per window, set by the scene builder; every one must be present.
struct WindowsPreset {
    engine::Ref<CompleteWindow> Complete;
    engine::Ref<FailWindow> Fail;
    engine::Ref<MenuWindow> Menu;
    engine::Ref<UpgradesWindow> Upgrades;
    engine::Ref<GameWindow> Game;
};

class Interface : public Singleton<Interface> {
public:
    WindowsPreset _windows;
    // Nothing in the game sets Game or Menu; the complete and fail windows set End.
    StatusOfGame GameStatus = StatusOfGame::Menu;

    const WindowsPreset& Windows() const { return _windows; }
    // Kept for the platforms that ask; it has no effect here.
    void RequestTrackingPermission() {}

    void Awake() override;
};
