#pragma once
// The base of every sculpture. The current sculpture of the loaded level is
// SculptureCore::Instance(); its parts list fixes the part order for saving and merging.
#include "engine/core/Ref.h"
#include "game/foundation/SingleReference.h"

#include <vector>

class SculpturePart;

class SculptureCore : public ORVIK::Common::SingleReference<SculptureCore> {
public:
    // The levels of the parts, in list order: what a save stores for this level.
    std::vector<int> GetPartsLevels() const;

protected:
    std::vector<engine::Ref<SculpturePart>> _parts;
};
