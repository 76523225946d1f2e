/*
 * Looks up what one part pays by its level, falling back to 0 outside the table.
 */
#include "game/foundation/SculptureDataSO.h"

#include "engine/core/Debug.h"
#include "game/sculptures/SculpturePart.h"

#include <string>

std::uint64_t SculptureDataSO::GetBasePartIncome(const SculpturePart& part) const {
    // Levels count from 1, so level 3 reads entry 2; level 0 gives -1, which must fail the sign
    // test before the cast makes it huge.
    const int index = part.Level - 1;
    if (index >= 0 && static_cast<std::size_t>(index) < IncomePartByLevel.size())
        return IncomePartByLevel[static_cast<std::size_t>(index)];
    if (!warnedOutsideIncomeTable_) {
        warnedOutsideIncomeTable_ = true;
        engine::Debug::LogWarning("A part of level " + std::to_string(part.Level) +
                                  " is outside the income table (" +
                                  std::to_string(IncomePartByLevel.size()) + " levels); it pays nothing");
    }
    return 0;
}
