// The sculpture core in the game scene: parts, merges, the rescue of a full sculpture, income,
// taps and the base, on a plain test sculpture in place of level 0's.
#include "tests/support/GameSceneTest.h"
#include "tests/support/GameSceneTestSculpture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/orbit/OrbitCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/presentation/CameraManager.h"

#include <gmock/gmock.h>

#include <cstdint>

using namespace testing_support;
using engine::Engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Tovalin::Saves::Saves;

namespace {

class Core : public GameSceneTest {
protected:
    // Level 0 holds the test sculpture; `configure` changes it before it wakes and `record`
    // the level's saved record before the scene starts.
    void Start(std::function<void(TestSculpture&)> configure = {},
               std::function<void(Tovalin::Saves::DataPreset&)> record = {}) {
        StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [&] {
            RegisterTestLevel(0, configure);
            if (record)
                record(Saves::Datas()[0]);
        });
    }
    TestSculpture& S() const { return *static_cast<TestSculpture*>(Sculpture()); }
    std::vector<int> Levels() const { return S().GetPartsLevels(); }
    // The levels of the parts the sculpture holds now (a save also counts what is under way).
    std::vector<int> Held() const {
        std::vector<int> levels;
        for (const auto& part : S()._parts)
            levels.push_back(part->Level);
        return levels;
    }
    void Add(const std::vector<int>& levels) {
        for (int level : levels)
            ASSERT_NE(S().AddPart(true, level, false, 0), nullptr);
    }
    std::vector<int> GroupIndices() const {
        std::vector<int> indices;
        for (const auto& part : S().GetMergeParts())
            for (std::size_t i = 0; i < S()._parts.size(); ++i)
                if (S()._parts[i] == part)
                    indices.push_back(static_cast<int>(i));
        return indices;
    }
    float Distance() const { return CameraManager::Instance()->OrbitCamera()->distance; }
    std::uint64_t Coins() const { return Saves::CoinsOnLevel(); }
    int Labels() const {
        return static_cast<int>(Interface::Instance()->Windows().Game->ActiveLabels().size());
    }
    void Income(int level) {
        auto record = Saves::Data();
        record.Upgrades.Income = level;
        Saves::Data(record);
    }
    void Upgrade(UpgradesWindow::UpgradeType type) {
        Interface::Instance()->Windows().Upgrades->OnUpgrade.Invoke(type);
    }
};

// --- parts ---

TEST_F(Core, TheMergeGroupIsTheFirstPartsOfTheLowestLevelThatCanMerge) {
    struct Case {
        std::vector<int> levels;
        std::vector<int> group;
    };
    // Three parts of one level are needed. In {2, 2, 2, 1, 1} level 1 has only two, so level 2
    // goes; in {1, 2, 1, 2, 3} no level has three and the group is empty.
    const Case cases[] = {
        {{2, 1, 2, 1, 2, 1}, {1, 3, 5}}, // the lowest level wins although level 2 could merge
        {{2, 2, 2, 1, 1}, {0, 1, 2}},    {{1, 1, 1, 1, 2, 2, 2}, {0, 1, 2}}, // the first three of four
        {{1, 2, 1, 2, 3}, {}},           {{}, {}},
    };
    for (const Case& c : cases) {
        Start();
        Add(c.levels);
        EXPECT_THAT(GroupIndices(), ElementsAreArray(c.group)) << ::testing::PrintToString(c.levels);
        EXPECT_EQ(S().CanMerge(), !c.group.empty());
        ForgetGame();
    }
}

TEST_F(Core, AMergeRaisesTheMainPartAndGivesTheOthersBack) {
    Start();
    // The level-1 parts are at 1, 2 and 4, so the one at 1 is the main part. It rises to level 2
    // in place and the other two leave, which gives {2, 2, 2}. The three could merge again, but
    // one call does one merge.
    Add({2, 1, 1, 2, 1});
    const SculptureCore::PartList group = S().GetMergeParts();
    SculpturePart* main = group[0].Get();
    SculpturePart* merged = S().MergeParts(group);
    // One part template: a level-2 part is past it, so the main part stays the same object.
    EXPECT_EQ(merged, main);
    EXPECT_THAT(Levels(), ElementsAre(2, 2, 2));
    EXPECT_EQ(S()._parts[1].Get(), main);
    EXPECT_FALSE(group[1]->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_FALSE(group[2]->gameObject()->activeSelf());
    auto* part = static_cast<TestPart*>(main);
    ASSERT_FALSE(part->colourings.empty());
    EXPECT_FALSE(part->colourings.back().force) << "recoloured with animation";
    // Colours are indexed from zero: level 2 uses entry 1.
    EXPECT_EQ(part->colourings.back().color, S()._partColorLevels[1]);
    Seconds(1.1f);
    // The zoom list is indexed by the number of parts, so entry 0 is for an empty sculpture and
    // three parts use entry 3.
    EXPECT_FLOAT_EQ(Distance(), S()._cameraZoomOnParts[3]) << "the zoom follows the count";
}

TEST_F(Core, AMergeBelowThePartTemplatesCountReplacesTheMainPartInItsPlace) {
    // With three templates level 2 has one of its own, so the merge has to build a new object
    // instead of raising the old one.
    Start([](TestSculpture& s) { s._partTemplates.resize(3, s._partTemplates.front()); });
    Add({3, 1, 1, 1});
    const SculptureCore::PartList group = S().GetMergeParts();
    SculpturePart* merged = S().MergeParts(group);
    ASSERT_NE(merged, nullptr);
    EXPECT_THAT(Levels(), ElementsAre(3, 2));
    // The new part takes the main part's position and not the end of the list, so the saved order
    // stays meaningful.
    EXPECT_EQ(S()._parts[1].Get(), merged);
    auto* part = static_cast<TestPart*>(merged);
    EXPECT_TRUE(part->colourings.back().force) << "a fresh part is coloured at once";
}

TEST_F(Core, InsertingPastTheListWarnsAndAddsNothing) {
    Start();
    Add({1, 1});
    ASSERT_NE(S().AddPart(true, 1, true, 2), nullptr) << "the index equal to the count appends";
    EXPECT_EQ(S()._parts.size(), 3u);
    log.clear();
    // The count is 3 now, so index 3 would still append and 4 is the first one refused.
    EXPECT_EQ(S().AddPart(true, 1, true, 4), nullptr);
    EXPECT_TRUE(LogContains("You try to insert a part to an index greater than parts list count!"));
    EXPECT_EQ(S()._parts.size(), 3u);
    // The refused call must not leave the sculpture marked as adding, or later merges would be
    // blocked.
    EXPECT_FALSE(S().IsAddingPart());
    EXPECT_TRUE(S().StartMergingParts()) << "a merge can still start";
}

TEST_F(Core, ABoughtPartStartsAtLevelTwoWhileAPartHasHalfTheMostPartsPlusOne) {
    struct Case {
        std::vector<int> levels;
        int bought;
    };
    // Eight parts at most: level 5 is the mark.
    const Case cases[] = {{{}, 1}, {{4}, 1}, {{5}, 2}, {{1, 5, 1}, 2}, {{6}, 1}};
    // The mark is 8 / 2 + 1 = 5, and it has to be met exactly: neither a level-4 nor a level-6
    // part raises the bought one. The position of the level-5 part does not matter.
    for (const Case& c : cases) {
        Start();
        Add(c.levels);
        SculpturePart* part = S().AddPart(false, 0, false, 0);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Level, c.bought) << ::testing::PrintToString(c.levels);
        ForgetGame();
    }
}

// Played as far as it goes (the rescue left to run, else a merge when it can, else a part), a sculpture
// ends with its parts one level apart, the first at the highest level its room allows.
TEST_F(Core, PartsReachTheHighestLevelTheRoomAllowsAndNoFurther) {
    Start([](TestSculpture& s) {
        s._maxPartsCount = 4;
        s._partsCountToMerge = 2;
        s.checkAfterAdd = true;
    });
    for (int step = 0; step < 200; ++step) {
        if (S().IsRescuing()) {
            Seconds(0.5f);
        } else if (S().CanMerge()) {
            ASSERT_TRUE(S().StartMergingParts());
        } else if (S().CanAddPart()) {
            ASSERT_NE(S().AddPart(false, 0, false, 0), nullptr);
        }
    }
    EXPECT_THAT(Levels(), ElementsAre(5, 4, 3, 2));
    EXPECT_EQ(SculptureCore::HighestPartLevel(4, 2), 5);

    struct Case {
        std::uint32_t maxParts;
        int partsToMerge, entryLevel, highest;
    };
    // Eight parts merged three at a time from level 1: 2(L - 1) + 1 parts make level L.
    const Case cases[] = {{8, 3, 1, 4}, {8, 3, 2, 5}, {8, 2, 2, 9}, {10, 2, 2, 11},
                          {1, 2, 2, 2}, {3, 3, 2, 3}, {8, 2, 4, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(SculptureCore::HighestPartLevel(c.maxParts, c.partsToMerge, c.entryLevel), c.highest)
            << c.maxParts << " parts, merges of " << c.partsToMerge << " from level " << c.entryLevel;
}

TEST_F(Core, AFullSculptureTakesNoPart) {
    Start([](TestSculpture& s) { s._maxPartsCount = 2; });
    Add({1, 2});
    EXPECT_FALSE(S().CanAddPart());
    EXPECT_EQ(S().AddPart(false, 0, false, 0), nullptr);
    EXPECT_THAT(Levels(), ElementsAre(1, 2));
}

TEST_F(Core, SavedPartsComeBackInOrderColouredAndZoomedAtOnce) {
    Start({}, [](auto& record) { record.SculptureParts = {1, 2, 1}; });
    EXPECT_THAT(Levels(), ElementsAre(1, 2, 1));
    // Looks at the first colouring each part received, which must be the immediate kind: a loaded
    // sculpture should not fade in.
    for (const auto& part : S()._parts)
        EXPECT_TRUE(static_cast<TestPart*>(part.Get())->colourings.front().force);
    // No time has been stepped since the start, so the camera was placed at once and did not
    // travel.
    EXPECT_FLOAT_EQ(Distance(), S()._cameraZoomOnParts[3]);
}

// A sculpture rebuilds its parts when the scene starts, a frame after it was made. A save in
// between (the app paused or quit in the level's first frame) keeps the saved parts.
TEST_F(Core, ASaveBeforeTheSculptureHasRebuiltItsPartsKeepsTheSavedOnes) {
    // The hook is used here to prepare level 1 before the scene starts; the record of level 0 that
    // it receives is ignored.
    Start({}, [](auto&) {
        RegisterTestLevel(1);
        auto& record = Saves::Datas()[1];
        record.SculptureParts = {1, 2, 1};
        record.LevelUnlocked = true;
    });
    // No frame is stepped afterwards, so the new sculpture exists but its parts list is still
    // empty. Saving that list as it stands would wipe the player's parts.
    LevelsManager::Instance()->ChangeLevel(1);
    EXPECT_THAT(Levels(), ElementsAre(1, 2, 1)) << "not rebuilt yet, as saved";
    Engine::PostPause(true);
    Frames(1);
    EXPECT_THAT(Saves::Datas()[1].SculptureParts, ElementsAre(1, 2, 1));
    EXPECT_THAT(Levels(), ElementsAre(1, 2, 1));
    // The rebuild adds the saved parts once, not on top of an earlier set.
    EXPECT_EQ(S()._parts.size(), 3u);
}

TEST_F(Core, AnEmptySaveLeavesNoPartsAndTooManyAreCutToTheMost) {
    Start();
    EXPECT_TRUE(Levels().empty());
    EXPECT_FLOAT_EQ(Distance(), S()._cameraZoomOnParts[0]);
    ForgetGame();
    // Ten saved parts against a limit of eight: the first eight stay in order and both level-5
    // parts are dropped.
    Start({}, [](auto& record) { record.SculptureParts = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}; });
    EXPECT_THAT(Levels(), ElementsAre(1, 1, 2, 2, 3, 3, 4, 4));
}

TEST_F(Core, WithoutZoomOnPartsTheDistanceIsTheLevelsOwn) {
    Start([](TestSculpture& s) { s._zoomOnParts = false; });
    const float before = Distance();
    Add({1, 1, 1});
    S().MergeParts(S().GetMergeParts());
    // Longer than the zoom takes elsewhere, so a camera move that should not happen would show.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Distance(), before);
}

// --- the rescue of a full sculpture that cannot merge ---

TEST_F(Core, AFullUnmergeableSculptureBurstsItsLevelOnePartsAndGetsTwoLevelTwoParts) {
    Start([](TestSculpture& s) {
        s._maxPartsCount = 5;
        s.checkAfterAdd = true;
        s._debugBottleNeck = true;
        s._bottleNeckPartsLevels = {1, 2, 2, 3, 3};
    });
    // The fifth addition of the debug set found it full: the level-1 part burst at once.
    EXPECT_THAT(Held(), ElementsAre(2, 2, 3, 3));
    EXPECT_THAT(Levels(), ElementsAre(2, 2, 3, 3, 2)) << "a save counts the rescue as done";
    EXPECT_TRUE(S().IsRescuing());
    const auto& confetti = Interface::Instance()->Windows().Game->_confettiEffects;
    ASSERT_FALSE(confetti.empty());
    EXPECT_TRUE(confetti.front()->isPlaying());
    Seconds(0.95f);
    EXPECT_EQ(S()._parts.size(), 4u) << "one second before the first addition";
    Seconds(0.1f);
    EXPECT_THAT(Held(), ElementsAre(2, 2, 3, 3, 2));
    // The second addition 0.4 s later finds the sculpture full, and level 2 can merge now.
    Seconds(0.4f);
    EXPECT_THAT(Held(), ElementsAre(2, 2, 3, 3, 2));
    EXPECT_THAT(Levels(), ElementsAre(2, 2, 3, 3, 2));
    EXPECT_TRUE(S().IsRescuing());
    Seconds(0.4f);
    EXPECT_FALSE(S().IsRescuing()) << "0.4 s after the second addition and a frame";
    EXPECT_TRUE(S().CanMerge());
}

TEST_F(Core, WithoutLevelOnePartsTheRescueLeavesTheSculptureAsItIs) {
    Start([](TestSculpture& s) {
        s._maxPartsCount = 3;
        s.checkAfterAdd = true;
        s._debugBottleNeck = true;
        s._bottleNeckPartsLevels = {2, 3, 4};
    });
    EXPECT_FALSE(S().IsRescuing());
    // Longer than a whole rescue of about 1.8 s, so a delayed one would be seen. The flags must
    // all be clear, or the player could neither add nor merge.
    Seconds(2.0f);
    EXPECT_THAT(Levels(), ElementsAre(2, 3, 4));
    EXPECT_FALSE(S().IsRescuing());
    EXPECT_FALSE(S().IsMerging());
    EXPECT_FALSE(S().IsAddingPart());
}

TEST_F(Core, NoSecondRescueStartsWhileOneRuns) {
    Start([](TestSculpture& s) {
        s._maxPartsCount = 3;
        s.checkAfterAdd = true;
        s._debugBottleNeck = true;
        s._bottleNeckPartsLevels = {1, 2, 3};
    });
    EXPECT_THAT(Held(), ElementsAre(2, 3));
    // Full and unmergeable again, with a level-1 part, while the rescue waits.
    Seconds(0.5f);
    ASSERT_NE(S().AddPart(true, 1, false, 0), nullptr);
    S().CheckBottleNeck();
    EXPECT_THAT(Held(), ElementsAre(2, 3, 1)) << "the new level-1 part did not burst";
    EXPECT_THAT(Levels(), ElementsAre(2, 3, 1)) << "no room left for what the rescue would give";
    Seconds(1.5f);
    EXPECT_THAT(Levels(), ElementsAre(2, 3, 1));
    EXPECT_FALSE(S().IsRescuing());
}

// --- income ---

TEST_F(Core, IncomeIsTheBaseTimesTheMultiplierRoundedHalfToEven) {
    struct Case {
        int incomeLevel;
        std::uint64_t value;
        std::uint64_t paid;
    };
    // The multiplier grows by 0.1 a level from 1.0. At level 2, 5 gives 5.5 and pays 6, while 15
    // gives 16.5 and pays 16: halves go to the even side. At level 4, 25 * 1.3 = 32.5 pays 32. The
    // value 2^24 + 1 has no exact float, so it pays 2^24 even at multiplier 1.
    const Case cases[] = {
        {1, 10, 10}, {2, 5, 6}, {2, 15, 16}, {2, 7, 8}, {4, 25, 32}, {1, (1u << 24) + 1, 1u << 24},
        {11, 3, 6},
    };
    Start();
    for (const Case& c : cases) {
        Income(c.incomeLevel);
        const std::uint64_t before = Coins();
        const int labels = Labels();
        // Without a part there is no list index to delay by, so the label appears at once.
        S().AccrueIncome(c.value, {0, 1, 0}, nullptr);
        EXPECT_EQ(Coins() - before, c.paid) << c.incomeLevel << " x " << c.value;
        EXPECT_EQ(Labels(), labels + 1);
    }
    const std::uint64_t before = Coins();
    const int labels = Labels();
    S().AccrueIncome(0, {0, 1, 0}, nullptr);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Labels(), labels) << "nothing paid, nothing shown";
}

TEST_F(Core, DesynchronisedLabelsFanOutByListIndex) {
    Start([](TestSculpture& s) { s._desynchronizeIncomeNumbers = true; });
    // Every label stays longer than the fan-out lasts, whatever the content says.
    Interface::Instance()->Windows().Game->_showLabelsDuration = 2.0f;
    Add({1, 1, 1, 1, 1, 1, 1, 1});
    const std::uint64_t before = Coins();
    for (int index : {0, 1, 7})
        S().AccrueIncome(1, {0, 0, 0}, S()._parts[static_cast<std::size_t>(index)].Get());
    EXPECT_EQ(Coins() - before, 3u) << "coins come at once";
    EXPECT_EQ(Labels(), 1);
    Seconds(1.0f / 7.0f + 0.02f);
    EXPECT_EQ(Labels(), 2);
    Seconds(0.8f);
    EXPECT_EQ(Labels(), 2);
    Seconds(0.1f);
    EXPECT_EQ(Labels(), 3);
}

TEST_F(Core, TheIncomePerSecondSumsTheBaseIncomes) {
    Start();
    // One part each of levels 1, 2 and 3, with base incomes 1, 2 and 4.
    Add({1, 2, 3});
    EXPECT_EQ(S().CalculateIncomePerSec(), 1u + 2u + 4u);
}

// --- taps ---

TEST_F(Core, APressAndReleaseUnderTwentyPixelsApartIsATap) {
    struct Case {
        float apart;
        bool accelerates;
    };
    // 20 pixels is already a drag, so the limit itself is excluded. A new game for each case keeps
    // the acceleration of one tap out of the next.
    for (const Case c : {Case{19.0f, true}, Case{20.0f, false}, Case{0.0f, true}}) {
        Start();
        engine::Input::QueuePointerDown({300, 900});
        Frames(1);
        engine::Input::QueuePointerMove({300 + c.apart, 900});
        engine::Input::QueuePointerUp({300 + c.apart, 900});
        Frames(1);
        EXPECT_EQ(S().AccelerationValue > 1.0f, c.accelerates) << c.apart << " px";
        ForgetGame();
    }
}

TEST_F(Core, AReleaseOverTheInterfaceIsNoTap) {
    Start();
    const auto button = engine::Automation::LocateUi("SettingsButton");
    ASSERT_TRUE(button);
    // A tap at this point on bare screen would accelerate; the button under the release is what
    // prevents it.
    Tap(*button);
    EXPECT_FLOAT_EQ(S().AccelerationValue, 1.0f);
}

TEST_F(Core, TheAccelerationEndsHalfASecondAfterTheLastTap) {
    Start();
    const int haptics = engine::Haptics::LightImpactCount();
    Tap({300, 900});
    // The tap itself takes two frames, so they are taken off the wait to keep the taps 0.3 s
    // apart.
    Seconds(0.3f - 2.0f / 60.0f);
    Tap({300, 900});
    EXPECT_EQ(engine::Haptics::LightImpactCount(), haptics + 2);
    // 0.45 s after the second tap but 0.75 s after the first: still being fast shows that each tap
    // restarts the half second. A further 0.1 s passes the end.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(S().AccelerationValue, S().Data().Acceleration);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(S().AccelerationValue, 1.0f);
}

// --- the base ---

TEST_F(Core, EveryTenthIncomeLevelBringsTheNextBaseWithItsEffectAndLabel) {
    // Three bases, so the next tier has one to move to. With tiers as (level - 1) / 10, level 10
    // is in tier 0 and levels 11 and 12 are in tier 1.
    Start([](TestSculpture& s) { s._baseTemplates.resize(3, s._baseTemplates.front()); },
          [](auto& record) { record.Upgrades.Income = 10; });
    engine::GameObject* first = S().Base()->gameObject();
    Income(11);
    const int labels = Labels();
    Upgrade(UpgradesWindow::UpgradeType::Income);
    engine::MeshRenderer* base = S().Base();
    ASSERT_NE(base, nullptr);
    EXPECT_NE(base->gameObject(), first);
    // Read before any frame is stepped, while the old object is only marked for destruction and
    // its pointer can still be used.
    EXPECT_TRUE(first->isDestroying());
    EXPECT_EQ(Labels(), labels + 1) << "the level-up label";
    const auto effects = base->GetComponentsInChildren<engine::ParticleSystem>();
    ASSERT_FALSE(effects.empty()) << "the effect rides on the new base";
    EXPECT_TRUE(effects.front()->isPlaying());
    EXPECT_TRUE(base->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Upgrade"));

    // Waiting here makes the later check meaningful: finding the Upgrade state again means the
    // second purchase triggered it, not that the first was still playing.
    Frames(40); // the trigger's state has run out
    Income(12);
    Upgrade(UpgradesWindow::UpgradeType::Income);
    // Within a tier the base object and the label count stay as they were, but the upgrade
    // animation still plays.
    EXPECT_EQ(S().Base(), base) << "11 to 12 keeps the base";
    EXPECT_EQ(Labels(), labels + 1);
    EXPECT_TRUE(base->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Upgrade"));

    Upgrade(UpgradesWindow::UpgradeType::Parts);
    EXPECT_EQ(S().Base(), base) << "other upgrades leave the base alone";
}

TEST_F(Core, HighTiersUseTheLastBaseAndTheLastTint) {
    Start(
        [](TestSculpture& s) {
            // Income level 35 is in tier 3, past the two tints, so the index stops at the last
            // one, blue, instead of running off the list.
            s._changeBaseColor = true;
            s._baseColorLevels = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        },
        [](auto& record) { record.Upgrades.Income = 35; });
    Seconds(0.6f);
    EXPECT_EQ(S().Base()->material()->color, (engine::Color{0, 0, 1, 1}));
}

} // namespace
