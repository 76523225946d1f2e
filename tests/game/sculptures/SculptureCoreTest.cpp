#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct HoldingSculpture : SculptureCore {
    SculpturePart* Hold(int level) {
        auto* part = GameObject::Create("part", transform())->AddComponent<SculpturePart>();
        part->Level = level;
        _parts.emplace_back(part);
        return part;
    }
};

class Sculpture : public testing_support::EngineTest {};

TEST_F(Sculpture, PartsLevelsFollowTheListOrder) {
    auto* sculpture = GameObject::Create("sculpture")->AddComponent<HoldingSculpture>();
    EXPECT_TRUE(sculpture->GetPartsLevels().empty());
    sculpture->Hold(1);
    SculpturePart* second = sculpture->Hold(1);
    sculpture->Hold(2);
    EXPECT_THAT(sculpture->GetPartsLevels(), ElementsAre(1, 1, 2));
    second->Level = 3;
    EXPECT_THAT(sculpture->GetPartsLevels(), ElementsAre(1, 3, 2));
}

TEST_F(Sculpture, TheCurrentSculptureIsTheLastOneCreated) {
    auto* first = GameObject::Create("first")->AddComponent<HoldingSculpture>();
    EXPECT_EQ(SculptureCore::Instance(), first);
    auto* second = GameObject::Create("second")->AddComponent<HoldingSculpture>();
    EXPECT_EQ(SculptureCore::Instance(), second);
}

} // namespace
