#include "game/sculptures/SculptureCore.h"

#include "game/sculptures/SculpturePart.h"

std::vector<int> SculptureCore::GetPartsLevels() const {
    std::vector<int> levels;
    levels.reserve(_parts.size());
    for (const auto& part : _parts)
        if (part) // a part that is already gone has nothing left to save
            levels.push_back(part->Level);
    return levels;
}
