#pragma once
// Saves the game as it is played, so that a crash, a kill or a lost battery costs seconds of
// play rather than the session: after every purchase, merge and change of map (each asks with
// Saves::RequestSave), and every `_autosaveSeconds` while coins come in. Its saves are written
// off the frame (Saves::SaveInBackground); the pause and quit saves of GameStatusHelper stay
// immediate, as the app may be gone right after them.
#include "engine/core/Component.h"

namespace Tovalin::Saves {

class Autosave : public engine::Component {
public:
    // Content: the longest stretch of play whose coins a crash may cost.
    float _autosaveSeconds = 15.0f;

    // After the frame's purchases, merges and payments: one save at most per frame.
    void LateUpdate() override;
};

} // namespace Tovalin::Saves
