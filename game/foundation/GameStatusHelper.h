#pragma once
// The object that outlives scene changes to save the game when the app is paused or quits,
// and when it is torn down itself.
#include "engine/core/Component.h"

#include <string_view>

namespace Tovalin::Saves {

class GameStatusHelper : public engine::Component {
public:
    static constexpr std::string_view OBJECT_NAME = "[Pellix/Saves.Helper]";

    static bool Created() { return created_; }
    // Makes the helper object, once for the run.
    static void Create();
    // The engine's reset has destroyed the helper with every other object: the next Create
    // makes it again.
    static void Forget() { created_ = false; }

    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static inline bool created_ = false;
};

} // namespace Tovalin::Saves
