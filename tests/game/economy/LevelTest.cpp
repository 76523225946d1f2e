/*
 * Registers a level template whose sculpture sits under an inactive holder, then checks that the
 * level already refers to that sculpture when Instantiate returns. The search has to cover
 * inactive objects, which the true passed to GetComponentInChildren asks for as well.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/economy/Level.h"
#include "game/sculptures/SculptureCore.h"

using namespace engine;

namespace {

class Levels : public testing_support::EngineTest {};

TEST_F(Levels, ALevelFindsItsSculptureBelowItEvenWhenInactive) {
    Templates::Register("Test/Level_0", [](GameObject& root) {
        root.AddComponent<Level>();
        GameObject* holder = GameObject::Create("holder", root.transform());
        holder->SetActive(false);
        GameObject::Create("sculpture", holder->transform())->AddComponent<SculptureCore>();
    });
    GameObject* root = Instantiate(*Templates::Find("Test/Level_0"));
    const Level* level = root->GetComponent<Level>();
    ASSERT_TRUE(level->Sculpture);
    EXPECT_EQ(level->Sculpture.Get(), root->GetComponentInChildren<SculptureCore>(true));
}

} // namespace
