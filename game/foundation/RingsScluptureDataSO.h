#pragma once
// A tuning asset of SculptureDataSO's shape under the ring sculpture's own field names.
// Nothing in the game reads it; content may carry it and it loads like the others.
#include <cstdint>
#include <vector>

class RingsScluptureDataSO {
public:
    float SculptureMoveSpeed = 1.0f;
    float SculptureAccelerationSpeed = 2.0f;
    std::vector<std::uint64_t> IncomeRingByLevel = std::vector<std::uint64_t>(8, 0);
    std::vector<std::uint64_t> UpgradeCostPart;
    std::vector<std::uint64_t> UpgradeCostIncome;
    std::vector<std::uint64_t> UpgradeCostMerge;
};
