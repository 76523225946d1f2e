// The medusa in the game scene, built from the shipped content (with a few fields changed per
// test): tentacle angles, phase, tap speed, merges, payments, the income counter and the
// rescue of a full sculpture that cannot merge.
#include "game/sculptures/SculptureMedusa.h"
#include "content/builders/Content.h"
#include "content/builders/JsonFields.h"
#include "engine/anim/Animator.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/Pools.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/ColliderEvents.h"
#include "game/sculptures/TentaclePart.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <functional>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Tovalin::Saves::Saves;

namespace {

// Length of one frame in the minute-long income test. The same value steps the clock and weighs
// each counter reading there, so the two must stay equal or the sums no longer compare.
constexpr float kFrame = 1.0f / 60.0f;

class Medusa : public testing_support::GameSceneTest {
protected:
    using Edit = std::function<void(Json& sculpture, Json& tentacle, Json& data)>;

    // A first run of the game scene on the medusa's level, from a copy of the content with
    // `edit` applied to the sculpture, tentacle and sculpture-data files.
    void Start(const Edit& edit = {}, int incomeLevel = 1) {
        ForgetGame();
        const std::string folder = MergesOfThree();
        if (edit)
            EditContent(folder, "Sculptures/Medusa_0", [&](Json& sculpture) {
                EditContent(folder, "Sculptures/MedusaTentacle", [&](Json& tentacle) {
                    EditContent(folder, "Configs/MedusaSculptureData",
                                [&](Json& data) { edit(sculpture, tentacle, data); });
                });
            });
        StartGame(folder, [&] {
            Saves::Level() = kMedusaLevel;
            auto record = Saves::Data();
            record.Upgrades.Income = incomeLevel;
            Saves::Data(record);
        });
        medusa = dynamic_cast<SculptureMedusa*>(Sculpture());
        ASSERT_NE(medusa, nullptr) << "the medusa's level did not load";
    }

    // A copy of the content whose medusa merges three tentacles, whatever the shipped balance:
    // the cases below are laid out for merges of three.
    std::string MergesOfThree() {
        const std::string folder = CopyContent();
        EditContent(folder, "Sculptures/Medusa_0",
                    [](Json& sculpture) { sculpture["_partsCountToMerge"] = 3; });
        return folder;
    }

    // Looks a tentacle up by its present list position, and at() throws when there is none. A
    // merge shortens the list, so the same index can name another tentacle afterwards; tests that
    // follow one through a merge keep the pointer instead.
    TentaclePart* Tentacle(int index) const {
        return static_cast<TentaclePart*>(medusa->Parts().at(static_cast<std::size_t>(index)).Get());
    }
    // Adds through the sculpture directly, not through the buy button, so no test here has to earn
    // the price first.
    TentaclePart* Add() { return static_cast<TentaclePart*>(medusa->AddPart(false, 0, false, 0)); }
    float Yaw(int index) const { return Tentacle(index)->transform()->eulerAngles().y; }
    std::uint64_t Coins() const { return Saves::CoinsOnLevel(); }
    void TapSculpture() { Tap(SculptureScreenPoint()); }

    static constexpr int kMedusaLevel = 1;
    SculptureMedusa* medusa = nullptr;
};

// The step is the full circle divided by the maximum count, not by the tentacles present. Only
// four are added in both cases, and they still stand 360 / 8 = 45 or 360 / 7 = 51.43 degrees
// apart.
TEST_F(Medusa, TentaclesStandAtEqualAnglesByListIndex) {
    struct Case {
        int maxParts;
        float step;
    };
    for (const Case c : {Case{8, 45.0f}, Case{7, 51.428571f}}) {
        SCOPED_TRACE(c.maxParts);
        Start([&](Json& s, Json&, Json&) { s["_maxPartsCount"] = c.maxParts; });
        EXPECT_FLOAT_EQ(medusa->RotPerPart(), c.step);
        for (int i = 0; i < 4; ++i)
            Add();
        for (int i = 0; i < 4; ++i) {
            // The yaw is read back from the transform's rotation and needs a tolerance, while the
            // calculated angle is compared exactly. With seven places, tentacle 3 stands at 154.29
            // degrees.
            EXPECT_NEAR(Yaw(i), c.step * static_cast<float>(i), 1e-3f);
            EXPECT_EQ(medusa->CalculatePartRotation(Tentacle(i)),
                      Vector3(0, c.step * static_cast<float>(i), 0));
        }
    }
}

// The second tentacle arrives 0.7 s after the first and has to take over its normalized time
// instead of starting its own swing at zero.
TEST_F(Medusa, AnAddedTentacleSwingsInThePhaseOfTheFirst) {
    Start();
    Add();
    Seconds(0.7f);
    Add();
    const float first = Tentacle(0)->Animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Without this, two animators both stuck at zero would pass the comparison below.
    EXPECT_GT(first, 0.3f);
    EXPECT_FLOAT_EQ(Tentacle(1)->Animator->GetCurrentAnimatorStateInfo(0).normalizedTime, first);
    // Equal phase on arrival is not enough: after another 1.3 s the two still agree only if they
    // also swing at the same speed.
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(Tentacle(1)->Animator->GetCurrentAnimatorStateInfo(0).normalizedTime,
                    Tentacle(0)->Animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
}

// The second tap comes 0.3 s after the first. At 0.4 s after the second, 0.7 s after the first,
// the swing is still fast, so the half second counts from the latest tap. Another 0.15 s makes
// 0.55 s, and the speed is back at rest.
TEST_F(Medusa, TapsSpeedTheSwingUntilHalfASecondAfterTheLast) {
    Start();
    Add();
    Add();
    const SculptureDataSO& data = medusa->Data();
    // Reads both animators anew at every call, so one lambda serves each stage of the test.
    const auto speeds = [&] {
        return std::vector<float>{Tentacle(0)->Animator->GetFloat("acceleration"),
                                  Tentacle(1)->Animator->GetFloat("acceleration")};
    };
    EXPECT_THAT(speeds(), ElementsAre(data.MoveSpeed, data.MoveSpeed));
    TapSculpture();
    EXPECT_THAT(speeds(), ElementsAre(data.Acceleration, data.Acceleration));
    // AccelerationValue and the animator's "acceleration" agree while fast but rest on different
    // numbers: the former returns to 1, the latter to MoveSpeed.
    EXPECT_EQ(medusa->AccelerationValue, data.Acceleration);
    Seconds(0.3f);
    TapSculpture();
    Seconds(0.4f);
    EXPECT_THAT(speeds(), ElementsAre(data.Acceleration, data.Acceleration))
        << "the second tap pushed the end";
    Seconds(0.15f);
    EXPECT_THAT(speeds(), ElementsAre(data.MoveSpeed, data.MoveSpeed));
    EXPECT_EQ(medusa->AccelerationValue, 1.0f);
    // A tentacle added while the swing is fast starts at the resting speed.
    TapSculpture();
    EXPECT_EQ(Add()->Animator->GetFloat("acceleration"), data.MoveSpeed);
}

// Each tentacle pays twice per swing, so the figure is tentacles * income * 2 / swing length. Two
// tentacles at 10 coins and 2 s give 20; one at 3 s gives 6.67, shown as 7; income level 2 raises
// the 20 by a tenth to 22.
TEST_F(Medusa, TheIncomeCounterCountsTwoPaymentsPerCycle) {
    struct Case {
        int tentacles;
        float swingSeconds;
        int incomeLevel;
        std::uint64_t shown;
    };
    for (const Case c : {Case{2, 2.0f, 1, 20}, Case{1, 3.0f, 1, 7}, Case{2, 2.0f, 2, 22}}) {
        SCOPED_TRACE(testing::Message() << c.tentacles << " tentacles, " << c.swingSeconds
                                        << " s, income level " << c.incomeLevel);
        Start(
            [&](Json&, Json& tentacle, Json& data) {
                // With a speed of 1 a cycle lasts exactly the swing length, which keeps the
                // expected numbers easy to work out. Index 0 of the income list belongs to level
                // 1, the level of every tentacle added here.
                data["MoveSpeed"] = 1.0;
                data["IncomePartByLevel"][0] = 10;
                tentacle["rig"]["swingLength"] = c.swingSeconds;
            },
            c.incomeLevel);
        EXPECT_EQ(medusa->CalculateIncomePerSec(), 0u) << "no tentacles, no income";
        for (int i = 0; i < c.tentacles; ++i)
            Add();
        EXPECT_EQ(medusa->CalculateIncomePerSec(), c.shown);
    }
}

// What the counter shows, summed over a minute, against the coins the touches really paid.
TEST_F(Medusa, CoinsOverAMinuteAgreeWithTheCounter) {
    struct Case {
        const char* what;
        float tapEvery; // 0: no taps
        int incomeLevel;
    };
    for (const Case c :
         {Case{"at rest", 0, 1}, Case{"tapping", 0.25f, 4}, Case{"tapping now and then", 1.3f, 1}}) {
        SCOPED_TRACE(c.what);
        Start({}, c.incomeLevel);
        for (int i = 0; i < 5; ++i)
            Add();
        Seconds(0.2f); // the tentacles listen from 0.1 s on
        const std::uint64_t before = Coins();
        double shown = 0;
        // The resting rate is the counter's when nobody taps, and stays so while they do.
        int wrongRest = 0;
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                Frames(1, kFrame);
                const std::uint64_t now = medusa->CalculateIncomePerSec();
                shown += static_cast<double>(now) * kFrame;
                const bool resting = medusa->AccelerationValue == 1.0f;
                wrongRest +=
                    resting ? medusa->IncomePerSecAtRest() != now : medusa->IncomePerSecAtRest() >= now;
            }
        };
        for (float t = 0; t < 60.0f;) {
            if (c.tapEvery > 0) {
                // A tap takes two frames, its press and its release.
                Input::QueuePointerDown(SculptureScreenPoint());
                frames(1);
                Input::QueuePointerUp(SculptureScreenPoint());
                const int wait = std::max(1, static_cast<int>(std::lround(c.tapEvery / kFrame)) - 1);
                frames(wait);
                t += static_cast<float>(wait + 1) * kFrame;
            } else {
                frames(1);
                t += kFrame;
            }
        }
        const double earned = static_cast<double>(Coins() - before);
        RecordProperty(std::string(c.what) + " earned", std::to_string(earned));
        RecordProperty(std::string(c.what) + " shown", std::to_string(shown));
        EXPECT_GT(earned, 0);
        EXPECT_NEAR(earned, shown, 0.05 * shown);
        EXPECT_EQ(wrongRest, 0);
    }
}

// Timeline at 60 degrees per second: the group stands at 0, 45 and 90 degrees, so its turning
// members need 0.75 s and 1.5 s. The two others go from 135 to 45 and from 180 to 90, also 1.5 s
// each. The checks fall at 0.5, 1.0 and 1.6 s.
TEST_F(Medusa, MergeTurnsTheGroupOntoTheMainTentacleAndTheOthersCloseRanks) {
    Start([](Json& s, Json&, Json&) {
        s["_debugBottleNeck"] = true;
        s["_bottleNeckPartsLevels"] = {1, 1, 1, 2, 2};
    });
    ASSERT_EQ(medusa->PartsCount(), 5);
    // The pointers are collected before the merge because list positions shift as soon as it
    // starts.
    TentaclePart* main = Tentacle(0);
    TentaclePart* turned[] = {Tentacle(1), Tentacle(2)};
    TentaclePart* others[] = {Tentacle(3), Tentacle(4)};
    int finished = 0;
    medusa->OnMergeFinished.Add([&] { ++finished; });

    ASSERT_TRUE(medusa->StartMergingParts());
    // A running merge blocks the next one.
    EXPECT_FALSE(medusa->CanMerge());
    EXPECT_EQ(medusa->PartsCount(), 3) << "the turned tentacles leave the list at once";
    Seconds(0.5f);
    // 60 degrees per second towards tentacle 0 at 0 degrees.
    EXPECT_NEAR(turned[0]->transform()->eulerAngles().y, 15.0f, 1.5f);
    EXPECT_NEAR(turned[1]->transform()->eulerAngles().y, 60.0f, 1.5f);
    // The others move up the list and towards their new angles, 45 and 90 degrees.
    EXPECT_EQ(Tentacle(1), others[0]);
    EXPECT_EQ(Tentacle(2), others[1]);
    EXPECT_NEAR(others[0]->transform()->eulerAngles().y, 135.0f - 30.0f, 1.5f);

    Seconds(0.5f); // the nearer one has arrived, the other has not
    // The main tentacle keeps its level until the last of the group has arrived; the nearer one's
    // arrival alone changes nothing and raises no event.
    EXPECT_EQ(main->Level, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(medusa->IsMerging());

    // 1.6 s in all, just past the 1.5 s that the longest turn takes.
    Seconds(0.6f);
    EXPECT_EQ(main->Level, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(medusa->IsMerging());
    // The merged tentacle is now level 2 like the two that closed ranks, which gives three equal
    // levels.
    EXPECT_THAT(medusa->GetPartsLevels(), ElementsAre(2, 2, 2));
    EXPECT_FALSE(turned[0]->gameObject()->activeSelf()) << "merged tentacles go back to the pool";
    EXPECT_FALSE(turned[1]->gameObject()->activeSelf());
    // The tolerance is much tighter than during the turn, since the tentacles have to stop on
    // their places and not merely near them.
    EXPECT_NEAR(others[0]->transform()->eulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(others[1]->transform()->eulerAngles().y, 90.0f, 1e-2f);

    // The effect plays at the main tentacle's merge point, riding on its model.
    ParticleSystem* effect = nullptr;
    // The effect is recognised by where it hangs: a playing particle system whose direct parent is
    // the main tentacle's model.
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
        if (ps->isPlaying() && ps->transform()->parent() == main->PartModel())
            effect = ps;
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(glm::distance(effect->transform()->position(), main->MergeFXPoint()->position()), 0.0f,
                1e-3f);
    EXPECT_EQ(effect->transform()->localRotation(), Quaternion(1, 0, 0, 0));
}

// The turned tentacles leave the list at once, but the merge is paid for: a save while they
// turn (a level change, the app paused and then killed) stores the merge's outcome.
// A tentacle's level shows beyond its colour: the segments take the meshes of its look (girth,
// bands), the body its finish and glow, the tip a glow of its own in the body's colour; a merge
// gives the main tentacle the next level's look.
TEST_F(Medusa, ATentacleShowsTheLookOfItsLevelAndTheMainTentacleTakesTheNextWithTheMerge) {
    Start([](Json& s, Json& tentacle, Json&) {
        s["_debugBottleNeck"] = true;
        s["_bottleNeckPartsLevels"] = {1, 1, 1, 2};
        tentacle["rig"]["tipSegments"] = 2;
        tentacle["rig"]["bandShade"] = 0.5;
        tentacle["levels"] = Json::parse(R"([{}, {"girth": 2, "bands": 2, "metallic": 0.5, "glow": 0.1,
                                               "tipGlow": 1.5}, {}, {}, {}, {}, {}, {}, {}])");
    });
    const auto meshes = [](TentaclePart* t) {
        std::vector<std::shared_ptr<Mesh>> out;
        for (MeshFilter* filter : t->PartModel()->GetComponentsInChildren<MeshFilter>(true))
            out.push_back(filter->sharedMesh());
        return out;
    };
    const auto levelOne = meshes(Tentacle(0));
    const auto expectLevelTwo = [&](TentaclePart* t) {
        const auto thick = meshes(t);
        ASSERT_EQ(thick.size(), levelOne.size());
        EXPECT_NEAR(thick[0]->bounds.extents.x, 2.0f * levelOne[0]->bounds.extents.x, 1e-4f)
            << "twice the girth";
        // Every second segment a band of half the shade.
        for (const std::size_t i : {std::size_t{0}, std::size_t{20}}) {
            EXPECT_NEAR(thick[1]->colors[i].r, 0.5f * levelOne[1]->colors[i].r, 2e-3f) << i;
            EXPECT_NEAR(thick[2]->colors[i].r, levelOne[2]->colors[i].r, 2e-3f) << i;
        }
        const auto drawn = t->PartModel()->GetComponentsInChildren<MeshRenderer>(true);
        const Material* body = drawn.front()->sharedMaterial();
        const Material* tip = drawn.back()->sharedMaterial();
        ASSERT_NE(body, tip);
        EXPECT_EQ(drawn[drawn.size() - 2]->sharedMaterial(), tip) << "the last two segments are the tip";
        EXPECT_FLOAT_EQ(body->metallic, 0.5f);
        EXPECT_FLOAT_EQ(body->glow, 0.1f);
        EXPECT_FLOAT_EQ(tip->glow, 1.5f);
        EXPECT_EQ(tip->color, body->color) << "the tip in the body's colour";
    };
    expectLevelTwo(Tentacle(3));
    TentaclePart* main = Tentacle(0);
    ASSERT_TRUE(medusa->StartMergingParts());
    Seconds(3.0f);
    ASSERT_EQ(main->Level, 2);
    Seconds(1.0f); // the colour's tween
    expectLevelTwo(main);
}

TEST_F(Medusa, ALevelChangeWhileTheGroupTurnsKeepsTheMerge) {
    ForgetGame();
    StartGame(MergesOfThree(), [] {
        Saves::Level() = kMedusaLevel;
        auto record = Saves::Data();
        record.SculptureParts = {1, 2, 1, 3, 1};
        record.LevelUnlocked = true;
        Saves::Data(record);
    });
    medusa = dynamic_cast<SculptureMedusa*>(Sculpture());
    ASSERT_NE(medusa, nullptr);
    ASSERT_TRUE(medusa->StartMergingParts());
    Seconds(0.3f);
    ASSERT_TRUE(medusa->IsMerging());
    EXPECT_THAT(medusa->GetPartsLevels(), ElementsAre(2, 2, 3)) << "what a save stores now";

    LevelsManager::Instance()->ChangeLevel(0);
    Frames(2);
    LevelsManager::Instance()->ChangeLevel(kMedusaLevel);
    Frames(1);
    medusa = dynamic_cast<SculptureMedusa*>(Sculpture());
    ASSERT_NE(medusa, nullptr);
    EXPECT_THAT(medusa->GetPartsLevels(), ElementsAre(2, 2, 3));
}

// The rescue is paid for as well: a save while it runs (the app quit right after the purchase
// that filled the sculpture) stores the level-2 tentacles it has still to give.
TEST_F(Medusa, AQuitWhileTheRescueRunsKeepsWhatItGives) {
    ForgetGame();
    StartGame(MergesOfThree(), [] {
        Saves::GameStarted() = true;
        Saves::Level() = kMedusaLevel;
        auto record = Saves::Data();
        record.SculptureParts = {1, 2, 2, 3, 3, 4, 4};
        record.LevelUnlocked = true;
        Saves::Data(record);
        Saves::CoinsOnLevel(1'000'000);
    });
    const auto button = Automation::LocateUi("BuyParts");
    ASSERT_TRUE(button);
    Input::QueuePointerDown(*button);
    Input::QueuePointerUp(*button);
    Frames(2);
    medusa = dynamic_cast<SculptureMedusa*>(Sculpture());
    ASSERT_TRUE(medusa->IsRescuing()) << "the eighth tentacle filled a sculpture that cannot merge";
    EXPECT_EQ(Dump()["sculpture"]["rescuing"], true);
    Seconds(0.3f);
    EXPECT_EQ(medusa->PartsCount(), 6) << "both level-1 tentacles burst";
    EXPECT_THAT(medusa->GetPartsLevels(), ElementsAre(2, 2, 3, 3, 4, 4, 2, 2)) << "what a save stores now";

    RestartGame();
    EXPECT_THAT(Sculpture()->GetPartsLevels(), ElementsAre(2, 2, 3, 3, 4, 4, 2, 2));
}

// Two parts of one level are too few, as a merge takes three. The refused call must leave the list
// and the merging state as they were.
TEST_F(Medusa, AMergeWithoutAGroupDoesNothing) {
    Start();
    Add();
    Add();
    EXPECT_FALSE(medusa->StartMergingParts());
    EXPECT_FALSE(medusa->IsMerging());
    EXPECT_EQ(medusa->PartsCount(), 2);
}

// The rescue of a full sculpture that cannot merge runs once: its own additions never start a
// second one, also when an addition leaves the sculpture full and unmergeable again.
TEST_F(Medusa, TheRescueRunsOnceForTheDebugSet) {
    struct Case {
        std::vector<int> levels;
        std::vector<int> after;
    };
    // The second set leaves the sculpture full and unmergeable again after the first addition.
    for (const Case& c : {Case{{1, 2, 2, 3, 3}, {2, 2, 3, 3, 2}}, Case{{1, 2, 4, 4, 5}, {2, 4, 4, 5, 2}},
                          Case{{1, 2, 3, 4, 5, 6, 7, 1}, {2, 3, 4, 5, 6, 7, 2, 2}}}) {
        SCOPED_TRACE(testing::PrintToString(c.levels));
        Start([&](Json& s, Json&, Json&) {
            // The maximum is set to the size of the set, so the sculpture is full from the start.
            s["_maxPartsCount"] = c.levels.size();
            s["_debugBottleNeck"] = true;
            s["_bottleNeckPartsLevels"] = c.levels;
        });
        // Searches the sculpture's children again at each call, so the counts before and after can
        // be compared.
        const auto broken = [] {
            std::vector<GameObject*> copies;
            for (Transform* t : SculptureCore::Instance()->transform()->children())
                if (t->gameObject()->name == "Broken")
                    copies.push_back(t->gameObject());
            return copies;
        };
        // One broken copy is expected for each level-1 part.
        const auto levelOnes = std::count(c.levels.begin(), c.levels.end(), 1);
        EXPECT_TRUE(medusa->IsRescuing());
        ASSERT_EQ(std::ssize(broken()), levelOnes);
        // Time enough for the additions, yet short of the five seconds a broken copy lives, so the
        // first copies can still be counted. An unchanged count shows that no further part burst.
        Seconds(2.0f);
        EXPECT_FALSE(medusa->IsRescuing());
        EXPECT_EQ(std::ssize(broken()), levelOnes);
        EXPECT_THAT(medusa->GetPartsLevels(), ElementsAreArray(c.after));
    }
}

// Three different levels in three places are full and cannot merge, so the level-1 tentacle bursts
// at the start. Entry 0 of the colour list is the colour of level 1, here pure red.
TEST_F(Medusa, ABrokenTentacleFliesApartInItsColour) {
    Start([](Json& s, Json&, Json&) {
        s["_maxPartsCount"] = 3;
        s["_debugBottleNeck"] = true;
        s["_bottleNeckPartsLevels"] = {2, 3, 1};
        s["_partColorLevels"][0] = "#ff0000";
    });
    GameObject* copy = nullptr;
    for (Transform* t : medusa->transform()->children())
        if (t->gameObject()->name == "Broken")
            copy = t->gameObject();
    ASSERT_NE(copy, nullptr);
    const auto pieces = copy->GetComponentsInChildren<Rigidbody>();
    // The last check compares pieces 0 and 1, so there must be at least two.
    ASSERT_GE(pieces.size(), 2u);
    std::vector<Vector3> start;
    for (Rigidbody* piece : pieces) {
        // Positions are noted before any time passes; they are what the drift is measured from.
        start.push_back(piece->transform()->position());
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->material()->color, Color(1, 0, 0, 1));
    }
    Seconds(0.5f);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_GT(glm::distance(pieces[i]->transform()->position(), start[i]), 0.5f) << "piece " << i;
    // Neighbouring pieces drift apart.
    EXPECT_GT(glm::distance(pieces[0]->transform()->position(), pieces[1]->transform()->position()),
              glm::distance(start[0], start[1]) + 0.1f);
}

// Bad medusa content stops start-up with one message naming the file and the field.
TEST_F(Medusa, BadContentIsNamedAtStartUp) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"Sculptures/Medusa_0",
         [](Json& s) {
             // Raises the place where tentacles spawn so far that their swing cannot reach the
             // base.
             s["_partSpawnLocalPos"] = {0, 9, 0};
         },
         {"Medusa_0.json", "_baseTemplates[0]", "never touches the base"}},
        {"Sculptures/Medusa_0",
         [](Json& s) { s["_baseTemplates"][1].erase("collider"); },
         {"Medusa_0.json", "_baseTemplates[1].collider", "SculptureBase"}},
        {"Sculptures/Medusa_0",
         [](Json& s) { s["_mergeRotationEase"] = "Wobbly"; },
         {"_mergeRotationEase", "no ease is named \"Wobbly\""}},
        {"Sculptures/MedusaTentacle",
         [](Json& t) { t["rig"]["segments"] = 0; },
         {"MedusaTentacle.json", "rig.segments", "1 to 32"}},
        {"Sculptures/MedusaTentacle",
         [](Json& t) { t["mergeBounce"][0]["type"] = "Spin"; },
         {"MedusaTentacle.json", "mergeBounce[0].type", "\"Spin\""}},
        {"Sculptures/MedusaTentacle",
         [](Json& t) { t.erase("_brokenPartTemplate"); },
         {"MedusaTentacle.json", "_brokenPartPath"}},
    };
    for (const Case& c : cases) {
        // A fresh copy for every case keeps one broken field from hiding behind another.
        const std::string folder = CopyContent();
        EditContent(folder, c.file, c.edit);
        try {
            content::RegisterAll(folder);
            // Reports the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.says);
        } catch (const content::ContentError& e) {
            for (const std::string& part : c.says)
                EXPECT_THAT(e.what(), testing::HasSubstr(part));
        }
    }
}

class MedusaPaying : public Medusa {
protected:
    // A tentacle held still, lifted clear of the base, and a box to bring to its tip.
    TentaclePart* StillTentacle() {
        TentaclePart* t = Add();
        t->Animator->SetEnabled(false);
        t->transform()->parent()->SetLocalPosition({0, 20, 0});
        return t;
    }
    GameObject* BoxAtTip(TentaclePart* t, const char* layer) {
        GameObject* box = GameObject::Create(layer);
        box->layer = Layers::NameToLayer(layer);
        box->transform()->SetPosition(t->GetComponentInChildren<SphereCollider>()->transform()->position());
        box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        return box;
    }
    // The level-1 income of the shipped data.
    std::uint64_t Pay() const { return Sculpture()->Data().IncomePartByLevel.front(); }
};

TEST_F(MedusaPaying, OnlyTouchesOfTheBaseLayerPayOncePerEntry) {
    // "Decor" is defined first because BoxAtTip looks the layer up by its name.
    Layers::Define(9, "Decor");
    Start();
    TentaclePart* t = StillTentacle();
    // Lets the 0.1 s delay pass, so that the missing payment below is due to the layer and not to
    // a tentacle that is not listening yet.
    Seconds(0.3f);
    const std::uint64_t before = Coins();
    GameObject* decor = BoxAtTip(t, "Decor");
    Seconds(0.3f);
    EXPECT_EQ(Coins(), before);
    Destroy(decor);
    GameObject* base = BoxAtTip(t, "SculptureBase");
    Seconds(1.0f);
    EXPECT_EQ(Coins(), before + Pay()) << "a touch pays once, however long it lasts";
    Destroy(base);
    // Gives the touch time to end. Only then does the next box count as a new entry and bring the
    // second payment.
    Seconds(0.1f);
    BoxAtTip(t, "SculptureBase");
    Seconds(0.1f);
    EXPECT_EQ(Coins(), before + 2 * Pay());
}

TEST_F(MedusaPaying, TouchesWithinATenthOfASecondOfSpawningPayNothing) {
    Start();
    TentaclePart* t = StillTentacle();
    GameObject* base = BoxAtTip(t, "SculptureBase");
    const std::uint64_t before = Coins();
    // Well beyond the 0.1 s delay, and still nothing is paid: a touch counts when it begins, and
    // one already going on when the tentacle starts to listen has no beginning left to report.
    Seconds(0.5f);
    EXPECT_EQ(Coins(), before) << "the touch began before the tentacle listened";
    Destroy(base);
    Seconds(0.1f);
    BoxAtTip(t, "SculptureBase");
    Seconds(0.1f);
    EXPECT_EQ(Coins(), before + Pay());
}

// Returning a tentacle to the pool has to take its listeners off, or a pooled tentacle could still
// pay and a reused one would pay twice for a touch.
TEST_F(MedusaPaying, ATentacleBackInThePoolPaysNothing) {
    Start();
    TentaclePart* t = StillTentacle();
    Seconds(0.3f);
    // The pointer stays usable after the despawn because the pool keeps the object and only puts
    // it away.
    ColliderEvents* events = t->ColEvents().front().Get();
    EXPECT_TRUE(events->TriggerEnter.HasListeners());
    ASSERT_TRUE(Pools::Despawn(t->gameObject()));
    EXPECT_FALSE(events->TriggerEnter.HasListeners());
    // Spawned again, it listens again only after its delay.
    TentaclePart* again = Add();
    EXPECT_EQ(again, t) << "the pool hands back the same tentacle";
    EXPECT_FALSE(events->TriggerEnter.HasListeners());
    // Just over the 0.1 s delay.
    Seconds(0.12f);
    EXPECT_TRUE(events->TriggerEnter.HasListeners());
}

TEST_F(Medusa, KeyALogsTheNormalizedTimeOfEveryTentacle) {
    Start();
    Add();
    Add();
    Add();
    // Counts the log lines that begin with the prefix; rfind with position 0 can match only at the
    // very start.
    const auto lines = [&] {
        int n = 0;
        for (const auto& line : log)
            n += line.text.rfind("Normalized time: ", 0) == 0 ? 1 : 0;
        return n;
    };
    // Half a second of swing gives the logged times a fraction above zero for the pattern below.
    Seconds(0.5f);
    // Press and release are queued together, so the key is not held down over the frames that
    // follow.
    const auto press = [] {
        Input::QueueKey(KeyCode::A, true);
        Input::QueueKey(KeyCode::A, false);
    };
    press();
    Frames(1);
    EXPECT_EQ(lines(), 3);
    EXPECT_THAT(log.back().text, testing::MatchesRegex("Normalized time: 0\\.[0-9]+"));
    Seconds(0.5f);
    EXPECT_EQ(lines(), 3) << "once per press";
    press();
    Frames(2);
    EXPECT_EQ(lines(), 6);
}

} // namespace
