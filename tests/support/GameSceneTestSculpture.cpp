/*
 * Builds a small sculpture level in code and registers it under the template name of a content
 * level, so that whatever looks that name up gets this level instead. RegisterTestLevel registers
 * the part, broken part and base templates first, because the level's builder finds them by name.
 * Once the level stands, the TestSculpture overrides run the core's own step and add what a test
 * needs, such as a merge that is finished before the call returns.
 */
#include "tests/support/GameSceneTestSculpture.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/economy/Level.h"

#include <memory>
#include <string>

namespace testing_support {

SculpturePart* TestSculpture::AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex) {
    SculpturePart* part = SculptureCore::AddPart(customPartLevel, customLevel, insert, insertIndex);
    // The check has to follow the core's add so that it sees the new part; an add that returned
    // null skips it.
    if (part && checkAfterAdd)
        CheckBottleNeck();
    return part;
}

// Returns true only when a whole merge has run inside this call, so a test can look at the result
// without running frames.
bool TestSculpture::StartMergingParts() {
    if (!SculptureCore::StartMergingParts())
        return false;
    const PartList group = GetMergeParts();
    // This path never reaches FinishMergingParts, so the flag is cleared by hand; left true, it
    // would tell of a merge that is not running.
    if (group.empty()) {
        _mergeWorks = false;
        return false;
    }
    MergeParts(group);
    FinishMergingParts();
    return true;
}

void TestSculpture::Accelerate() {
    // Set before the core's step, so that the step already works with the new value, which is 2
    // with the data below.
    AccelerationValue = Data().Acceleration;
    SculptureCore::Accelerate();
}

void TestSculpture::DisableAcceleration() {
    // Unlike Accelerate, this replaces the core's step and does not extend it: only the value goes
    // back to 1.
    AccelerationValue = 1.0f;
}

SculptureDataSO& TestSculptureData() {
    // Built once, on the first call. Levels keep its address in _data, so it must outlive them,
    // and an edit made by one test is still there for the next level in the same process.
    static SculptureDataSO data = [] {
        SculptureDataSO d;
        d.MoveSpeed = 1.0f;
        d.Acceleration = 2.0f;
        // Entry i is 2 to the power i, eight entries to match the eight part colours of the test
        // level.
        d.IncomePartByLevel = {1, 2, 4, 8, 16, 32, 64, 128};
        // Ten prices, 100 included, and the same for all three upgrades: the third one costs 30
        // whichever is bought.
        for (std::uint64_t price = 10; price <= 100; price += 10) {
            d.UpgradeCostPart.push_back(price);
            d.UpgradeCostIncome.push_back(price);
            d.UpgradeCostMerge.push_back(price);
        }
        return d;
    }();
    return data;
}

namespace {

// Runs again on each RegisterTestLevel, which registers the same three names with the same
// builders.
void RegisterParts() {
    engine::Templates::Register("Test/BrokenPart", [](engine::GameObject& root) {
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* piece =
                engine::GameObject::Create("Piece_" + std::to_string(i), root.transform());
            piece->transform()->SetLocalPosition({0.3f * static_cast<float>(i), 0.0f, 0.0f});
            piece->AddComponent<engine::BoxCollider>();
            // Without gravity a piece does not start to fall by itself while a test runs its
            // frames.
            piece->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            piece->AddComponent<engine::MeshRenderer>(
                std::vector<std::shared_ptr<engine::Material>>{engine::Material::Create("piece")});
        }
    });
    engine::Templates::Register("Test/Part", [](engine::GameObject& root) {
        engine::GameObject* model = engine::GameObject::Create("Model", root.transform());
        model->AddComponent<engine::MeshFilter>(engine::Primitives::Cube());
        model->AddComponent<engine::MeshRenderer>(
            std::vector<std::shared_ptr<engine::Material>>{engine::Material::Create("part")});
        auto* part = root.AddComponent<TestPart>();
        part->_partModel = model->transform();
        part->_brokenPartTemplate = engine::Templates::Find("Test/BrokenPart");
    });
    engine::Templates::Register("Test/Base", [](engine::GameObject& root) {
        root.AddComponent<engine::MeshFilter>(engine::Primitives::Cylinder());
        root.AddComponent<engine::MeshRenderer>(
            std::vector<std::shared_ptr<engine::Material>>{engine::Material::Create("base")});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Idle", 1.0f, true);
        controller->AddState("Upgrade", 0.5f, false).trigger = "Upgrade";
        root.AddComponent<engine::Animator>()->controller = std::move(controller);
    });
}

} // namespace

void RegisterTestLevel(int index, std::function<void(TestSculpture&)> configure) {
    RegisterParts();
    // The builder holds its own copy of `configure`, since it can run after this function has
    // returned. Whatever `configure` refers to must still be alive then.
    engine::Templates::Register(
        "Levels/Level_" + std::to_string(index), [configure](engine::GameObject& root) {
            auto* level = root.AddComponent<Level>();
            level->_backGroundCanvas =
                engine::GameObject::Create("Background", root.transform())->AddComponent<engine::Canvas>();
            engine::GameObject* object = engine::GameObject::Create("TestSculpture", root.transform());
            auto* sculpture = object->AddComponent<TestSculpture>();
            sculpture->_data = &TestSculptureData();
            sculpture->_baseTemplates = {engine::Templates::Find("Test/Base")};
            sculpture->_partTemplates = {engine::Templates::Find("Test/Part")};
            sculpture->_maxPartsCount = 8;
            // Nine entries for 0 to 8 parts: three parts give entry 3, a distance of 13. A larger
            // _maxPartsCount needs more entries here.
            sculpture->_cameraZoomOnParts = {10, 11, 12, 13, 14, 15, 16, 17, 18};
            // All eight colours differ, so a recorded colour tells which entry it came from.
            sculpture->_partColorLevels = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                                           {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
            sculpture->_changePartsColor = true;
            // Runs after the defaults, so it can change any of them, but before the "Parts" holder
            // and its pool exist, so it cannot reach those. An empty function is skipped because
            // calling it would throw.
            if (configure)
                configure(*sculpture);
            engine::GameObject* holder = engine::GameObject::Create("Parts", object->transform());
            auto* pool = holder->AddComponent<engine::ObjectPool>();
            pool->objectTemplate = engine::Templates::Find("Test/Part");
        });
}

} // namespace testing_support
