#pragma once
// The tuning of one sculpture: speeds, income by part level and the three upgrade price tables.
#include <cstdint>
#include <vector>

class SculpturePart;

class SculptureDataSO {
public:
    float MoveSpeed = 1.0f;
    // Speed factor while the player taps.
    float Acceleration = 2.0f;
    // Entry L - 1 is what one part of level L pays per cycle.
    std::vector<std::uint64_t> IncomePartByLevel = std::vector<std::uint64_t>(8, 0);
    // Entry N - 1 is the price at upgrade level N; UpgradeCostPart[0] is also a fresh level's coins.
    std::vector<std::uint64_t> UpgradeCostPart;
    std::vector<std::uint64_t> UpgradeCostIncome;
    std::vector<std::uint64_t> UpgradeCostMerge;

    // The income of the part's level. Content covers every level a part can reach; a level
    // outside the table pays nothing, with one warning per asset.
    std::uint64_t GetBasePartIncome(const SculpturePart& part) const;

private:
    mutable bool warnedOutsideIncomeTable_ = false;
};
