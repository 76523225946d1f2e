#pragma once
// A plain sculpture for whole-scene tests of the core: parts that record their colours, a
// merge without animation, and its fields open to the test. RegisterTestLevel puts it in the
// place of a level of the content, so that the rest of the game scene stays the real one.
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <functional>
#include <vector>

namespace testing_support {

class TestPart : public SculpturePart {
public:
    using SculpturePart::_brokenPartPath;
    using SculpturePart::_brokenPartTemplate;
    using SculpturePart::_copyColorWhenBreak;
    using SculpturePart::_explosionForce;
    using SculpturePart::_explosionRadius;
    using SculpturePart::_explosionUpwardsModifier;
    using SculpturePart::_partModel;
    using SculpturePart::_renderer;

    struct Colouring {
        engine::Color color;
        float duration;
        bool force;
    };
    std::vector<Colouring> colourings;

    void SetColor(const engine::Color& color, float duration, bool force) override {
        colourings.push_back({color, duration, force});
    }
};

class TestSculpture : public SculptureCore {
public:
    using SculptureCore::_addPartWorks;
    using SculptureCore::_baseColorLevels;
    using SculptureCore::_baseMovingProgress;
    using SculptureCore::_baseTemplates;
    using SculptureCore::_bottleNeckPartsLevels;
    using SculptureCore::_cameraZoomOnParts;
    using SculptureCore::_changeBaseColor;
    using SculptureCore::_changePartsColor;
    using SculptureCore::_colorChangeDuration;
    using SculptureCore::_customLevel;
    using SculptureCore::_data;
    using SculptureCore::_debugBottleNeck;
    using SculptureCore::_debugCustomLevel;
    using SculptureCore::_desynchronizeIncomeNumbers;
    using SculptureCore::_desynchronNumbersValue;
    using SculptureCore::_maxPartsCount;
    using SculptureCore::_maxYPos;
    using SculptureCore::_mergeWorks;
    using SculptureCore::_partColorLevels;
    using SculptureCore::_partIndexToMergeTo;
    using SculptureCore::_parts;
    using SculptureCore::_partsCountToMerge;
    using SculptureCore::_partSpawnLocalPos;
    using SculptureCore::_partTemplates;
    using SculptureCore::_pathCurve;
    using SculptureCore::_zoomOnParts;

    // Calls of CheckBottleNeck after each add, as the medusa makes them.
    bool checkAfterAdd = false;

    SculpturePart* AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex) override;
    // The core step, then the merge at once.
    bool StartMergingParts() override;
    void Accelerate() override;
    void DisableAcceleration() override;
};

// The sculpture data of test levels: incomes 1, 2, 4, … by level, prices 10, 20, 30, … .
SculptureDataSO& TestSculptureData();

// Replaces the template of level `index` ("Levels/Level_{index}") with a level holding a
// TestSculpture of 8 parts at most (merges of 3 into the first, one part template, one base
// template, camera distances 10 + count), changed by `configure` before it wakes.
void RegisterTestLevel(int index, std::function<void(TestSculpture&)> configure = {});

} // namespace testing_support
