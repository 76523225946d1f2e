#pragma once
// Owns the ordered list of level templates; a level's position in the list is the level index
// kept by the save store.
#include "game/foundation/SingleReference.h"

#include <vector>

namespace engine {
class Template;
}

class LevelsManager : public ORVIK::Common::SingleReference<LevelsManager> {
public:
    // Authored: templates with a Level component at their root, filled by the scene builder.
    std::vector<const engine::Template*> _levels;

    const std::vector<const engine::Template*>& Levels() const { return _levels; }
};
