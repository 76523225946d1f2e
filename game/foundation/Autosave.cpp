#include "game/foundation/Autosave.h"

#include "game/foundation/Saves.h"

namespace Tovalin::Saves {

void Autosave::LateUpdate() {
    const bool due = Saves::SaveRequested() ||
                     (Saves::CoinsChangedSinceSave() && Saves::SecondsSinceSave() >= _autosaveSeconds);
    if (due)
        Saves::SaveInBackground();
}

} // namespace Tovalin::Saves
