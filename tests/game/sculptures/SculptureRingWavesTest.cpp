#include "tests/support/EngineTest.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/Content.h"
#include "content/builders/sculptures/RingTemplates.h"
#include "content/builders/sculptures/Sculptures.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/RingPart.h"
#include "game/sculptures/RingPartShards.h"
#include "game/sculptures/SculptureRingWaves.h"
#include "game/sculptures/SculptureRingWavesGizmos.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace engine;
using Tovalin::Saves::Saves;

namespace {

using content::Json;

// Tests convert cycle lengths and seconds into frame counts with this, so it has to match the step
// of a plain Frames(n).
constexpr float kDt = 1.0f / 60.0f;

// The ring sculpture with its progress and busy flag in reach of the tests.
struct TestRings : SculptureRingWaves {
    // Moves the wave to any phase without running a frame, so ring points can be compared at exact
    // progress values.
    void SetProgress(float p) { _baseMovingProgress = p; }
    // Stands in for a part on its way in, the state in which a merge is refused.
    void SetAddingPart(bool adding) { _addPartWorks = adding; }
    RingPart* Ring(int i) const {
        return dynamic_cast<RingPart*>(Parts()[static_cast<std::size_t>(i)].Get());
    }
};

// A sawtooth that rises from 0 to 1 over the cycle: the height shows the phase.
Json Sawtooth() {
    // Both tangents equal the slope between the two keys, so the curve is a straight line and its
    // value equals its time.
    return Json::parse(R"([{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                           {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}])");
}

class RingWaves : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterAll(SCULPTURE_SOURCE_CONTENT_DIR);
        file = content::ConfigAssets::FileOf("Sculptures/Rings_0");
        fields = content::ReadJsonFile(file);
        // Merges of three, whatever the shipped balance: the cases below are laid out for them.
        fields["_partsCountToMerge"] = 3;
        GameObject::Create("MoneyManager")->AddComponent<MoneyManager>();
        Saves::CoinsOnLevel(0);
    }

    // The level-0 ring sculpture, changed by `edit`, rebuilt from saved part levels.
    TestRings* Build(std::vector<int> savedLevels = {}) {
        auto record = Saves::Data();
        record.SculptureParts = std::move(savedLevels);
        Saves::Data(record);
        GameObject* object = GameObject::Create("RingWaves");
        // Kept inactive while its content is filled in, so the sculpture does not wake with empty
        // fields.
        object->SetActive(false);
        auto* rings = object->AddComponent<TestRings>();
        content::sculptures::SetUpRingSculpture(*rings, content::JsonFields(fields, file));
        object->SetActive(true);
        return rings;
    }

    std::uint64_t Coins() const { return Saves::CoinsOnLevel(); }
    // Expected amounts and speeds are read from the shipped data, so a change of balance there
    // does not break the tests.
    const SculptureDataSO& Data() const {
        return content::ConfigAssets::SculptureData("Configs/RingsSculptureData");
    }

    // Press and release each get a frame, so a tap moves the clock on by two frames. Tests that
    // count frames have to include them.
    void Tap() {
        Input::QueuePointerDown({5, 5});
        Frames(1);
        Input::QueuePointerUp({5, 5});
        Frames(1);
    }

    // Runs frames until `done` holds or `seconds` have passed; the seconds it took.
    float RunUntil(const std::function<bool()>& done, float seconds) {
        float t = 0;
        while (!done() && t < seconds) {
            Frames(1);
            t += kDt;
        }
        return t;
    }

    std::string file;
    Json fields;
};

// The offset falls by 1/8 per position: 1 for ring 0, 0.75 for ring 2, 0.5 for ring 4. On the
// sawtooth a lag in phase can be read directly as a difference in height.
TEST_F(RingWaves, RingZeroRunsHalfACycleAheadOfTheBaseAndEachRingLagsByItsShare) {
    fields["_pathCurve"] = Sawtooth();
    fields["_maxYPos"] = 4.0;
    TestRings* rings = Build();
    const float n = 8.0f;
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(rings->GetRingOffset(i), 1.0f - static_cast<float>(i) / n);
    // The last value lies beyond two full cycles and checks the wrap: 2.45 + 0.5 leaves 0.95 of a
    // cycle, a height of 3.8.
    for (float p : {0.0f, 0.1f, 0.3f, 2.45f}) {
        rings->SetProgress(p);
        // The base stands at the sawtooth of p; ring 0 at the sawtooth of p + 1/2.
        EXPECT_NEAR(rings->GetTargetRingPoint(0).y, 4.0f * std::fmod(p + 0.5f, 1.0f), 1e-4f) << p;
        EXPECT_EQ(rings->GetTargetRingPoint(0).x, 0.0f);
        EXPECT_EQ(rings->GetTargetRingPoint(0).z, 0.0f);
        const float ring0 = rings->GetTargetRingPoint(0).y;
        for (int i = 1; i < 8; ++i) {
            // Ring i gets to where ring 0 stood i/N of a cycle later.
            rings->SetProgress(p + static_cast<float>(i) / n);
            EXPECT_NEAR(rings->GetTargetRingPoint(i).y, ring0, 1e-4f) << p << " ring " << i;
            // Puts the progress back so that the next ring is measured from the same phase.
            rings->SetProgress(p);
        }
    }
    // Here a real frame moves the base. The progress is read again after it, since the frame has
    // carried it on from 0.2.
    rings->SetProgress(0.2f);
    Frames(1);
    EXPECT_NEAR(rings->BaseHeight(), 4.0f * std::fmod(rings->BaseMovingProgress(), 1.0f), 1e-4f);
}

TEST_F(RingWaves, ARingPaysAtEveryCrossingOfTheBaseInBothDirections) {
    // One ring on the symmetric wave: it meets the base a quarter and three quarters into
    // every cycle, once on the way down and once on the way up.
    TestRings* rings = Build({1});
    Frames(1);
    RingPart* ring = rings->Ring(0);
    ASSERT_TRUE(ring->CanMove);
    EXPECT_FALSE(ring->OverBaseSphere);
    EXPECT_EQ(Coins(), 0u);
    // The progress grows by half of MoveSpeed per second, so one cycle takes the inverse of that:
    // a speed of 1 would give 2 s.
    const float cycle = 1.0f / (0.5f * Data().MoveSpeed);
    const std::uint64_t income = Data().IncomePartByLevel[0];

    // The stops lie between crossings, clear of rounding in the frame counts. At 0.35 of a cycle
    // the crossing at 0.25 has paid; at 0.85 the one at 0.75 as well; two more cycles add four
    // payments, six in all.
    Frames(static_cast<int>(0.35f * cycle / kDt));
    EXPECT_EQ(Coins(), income);
    // The flag changes at each crossing and holds its side in between, so after two crossings it
    // is false again.
    EXPECT_TRUE(ring->OverBaseSphere);
    Frames(static_cast<int>(0.5f * cycle / kDt));
    EXPECT_EQ(Coins(), 2 * income);
    EXPECT_FALSE(ring->OverBaseSphere);
    Frames(static_cast<int>(2.0f * cycle / kDt));
    EXPECT_EQ(Coins(), 6 * income);
}

// Payment comes from a change of side, not from being at the base's height. Ten seconds level with
// the base count as being over it, but the side does not change, so no coin is paid.
TEST_F(RingWaves, ARingThatNeverCrossesTheBasePaysNothing) {
    // A flat profile: every ring stands level with the base all the time.
    fields["_pathCurve"] = Json::parse(R"([{"time": 0, "value": 0.5}, {"time": 1, "value": 0.5}])");
    TestRings* rings = Build({1, 2, 1});
    Frames(600);
    EXPECT_EQ(Coins(), 0u);
    EXPECT_TRUE(rings->Ring(0)->OverBaseSphere);
}

// Even positions get their label on the positive x side and odd ones on the negative, 0.3 beyond
// the ring's edge, at the ring's own height and depth.
TEST_F(RingWaves, IncomeLabelsAlternateSidesBesideTheRing) {
    TestRings* rings = Build({1, 1, 1});
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        RingPart* ring = rings->Ring(i);
        const Vector3 at = ring->transform()->position();
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const Vector3 label = rings->IncomeLabelPoint(*ring, i);
        EXPECT_FLOAT_EQ(label.x - at.x, side * (ring->Radius() + 0.3f)) << i;
        EXPECT_EQ(label.y, at.y);
        EXPECT_EQ(label.z, at.z);
    }
}

TEST_F(RingWaves, ASculptureOnItsWayOutPaysNothing) {
    // A level change destroys the old level at the end of the frame; its rings still move in
    // that frame, and what they paid went to the coins of the level the player had gone to.
    TestRings* probe = Build({1});
    // Equal builds run alike on the virtual clock, so the count measured on this probe also tells
    // when the second sculpture will cross.
    int untilCrossing = 0; // frames from the build to the first payment
    while (Coins() == 0 && untilCrossing < 600) {
        Frames(1);
        ++untilCrossing;
    }
    ASSERT_GT(Coins(), 0u);
    // Removed at once, so the probe cannot pay into the coins of the second run.
    DestroyImmediate(probe->gameObject());
    Saves::CoinsOnLevel(0);

    TestRings* rings = Build({1});
    // Stops one frame short of the payment, which puts the crossing into the very frame in which
    // the sculpture is destroyed.
    Frames(untilCrossing - 1);
    ASSERT_EQ(Coins(), 0u) << "the crossing is the next frame";
    // Destroy takes effect at the end of the frame, so the rings are still there during the next
    // one and must hold their payment back by themselves.
    Destroy(rings->gameObject());
    Frames(1);
    EXPECT_EQ(Coins(), 0u);
}

// Rings from the save skip the rise of a bought one: after a single frame they may move, stand
// exactly on the wave and have their position's size.
TEST_F(RingWaves, RingsRebuiltFromTheSaveStandOnTheirPointsAtOnce) {
    TestRings* rings = Build({1, 2, 1});
    Frames(1);
    ASSERT_EQ(rings->PartsCount(), 3);
    const auto sizes = rings->RingSizes();
    for (int i = 0; i < 3; ++i) {
        RingPart* ring = rings->Ring(i);
        EXPECT_TRUE(ring->CanMove) << i;
        EXPECT_EQ(ring->transform()->localPosition(), rings->GetTargetRingPoint(i)) << i;
        EXPECT_EQ(ring->Radius(), sizes[static_cast<std::size_t>(i)]);
    }
    EXPECT_THAT(rings->GetPartsLevels(), ::testing::ElementsAre(1, 2, 1));
    // Standing still is no crossing.
    EXPECT_EQ(Coins(), 0u);
}

TEST_F(RingWaves, ABoughtRingRisesStraightUpNeverPastItsPoint) {
    TestRings* rings = Build({1});
    Frames(1);
    RingPart* ring = dynamic_cast<RingPart*>(rings->AddPart(false, 0, false, 0));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Radius(), rings->RingSizes()[1]);
    EXPECT_FALSE(ring->CanMove);
    float last = ring->transform()->localPosition().y;
    int frames = 0;
    // The limit of 120 frames, two seconds, ends the loop should the ring not arrive; the check
    // after it then fails.
    while (!ring->CanMove && frames < 120) {
        Frames(1);
        ++frames;
        const Vector3 p = ring->transform()->localPosition();
        // In the frame of its arrival the ring joins the wave, so the limits for rising no longer
        // apply to it.
        if (ring->CanMove)
            break;
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        // At most 6 units per second, which is 0.1 per frame. The target moves with the wave and
        // is therefore read again each frame.
        EXPECT_LE(p.y - last, 6.0f * kDt + 1e-5f);
        EXPECT_LE(p.y, ring->TargetPosition.y + 1e-5f);
        last = p.y;
    }
    EXPECT_TRUE(ring->CanMove);
    // Rules out a ring that simply jumps to its place.
    EXPECT_GT(frames, 2);
    Frames(1);
    EXPECT_EQ(ring->transform()->localPosition(), ring->TargetPosition);
}

// With no duration the end value is there as soon as StartRoutine returns, before any frame. With
// 0.4 s, 12 frames are about halfway, and 32 frames, or 0.53 s, are past the end.
TEST_F(RingWaves, ChangeRadiusWithoutDurationSetsTheEndAtOnce) {
    TestRings* rings = Build({1});
    Frames(1);
    RingPart* ring = rings->Ring(0);
    rings->StartRoutine(rings->ChangeRadius(ring, 0.5f, 2.0f, 0.0f));
    EXPECT_EQ(ring->Radius(), 2.0f);
    // Over a duration the radius travels and ends exactly on its end value.
    rings->StartRoutine(rings->ChangeRadius(ring, 1.0f, 3.0f, 0.4f));
    EXPECT_EQ(ring->Radius(), 1.0f);
    Frames(12);
    EXPECT_GT(ring->Radius(), 1.0f);
    EXPECT_LT(ring->Radius(), 3.0f);
    Frames(20);
    EXPECT_EQ(ring->Radius(), 3.0f);
}

TEST_F(RingWaves, AMergeCollapsesTheGroupAndReLaysTheRingsBehindIt) {
    // Level 1 at positions 0, 2 and 3 merges into position 0; the rings at 1, 4 and 5 move up
    // to 1, 2 and 3 and take those positions' sizes.
    TestRings* rings = Build({1, 2, 1, 1, 2, 2});
    Frames(1);
    std::vector<RingPart*> before;
    for (int i = 0; i < 6; ++i)
        before.push_back(rings->Ring(i));
    int finished = 0;
    rings->OnMergeFinished.Add([&] { ++finished; });
    const int felt = engine::Haptics::MediumImpactCount();

    ASSERT_TRUE(rings->StartMergingParts());
    EXPECT_TRUE(rings->IsMerging());
    EXPECT_FALSE(before[2]->CanMove);
    EXPECT_EQ(before[2]->transform()->parent(), before[0]->transform());
    // A save while the group collapses (a level change, the app paused) keeps the merge that
    // was paid for.
    Frames(6);
    EXPECT_THAT(rings->GetPartsLevels(), ::testing::ElementsAre(2, 2, 2, 2));
    const float took = 6 * kDt + RunUntil([&] { return !rings->IsMerging(); }, 3.0f);
    EXPECT_NEAR(took, 0.9f, 0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(engine::Haptics::MediumImpactCount(), felt + 1) << "the merge is felt once, as it ends";

    ASSERT_EQ(rings->PartsCount(), 4);
    const std::vector<RingPart*> after = {rings->Ring(0), rings->Ring(1), rings->Ring(2), rings->Ring(3)};
    EXPECT_THAT(after, ::testing::ElementsAre(before[0], before[1], before[4], before[5]));
    EXPECT_THAT(rings->GetPartsLevels(), ::testing::ElementsAre(2, 2, 2, 2));
    Frames(1);
    const Transform* holder = before[0]->transform()->parent();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after[static_cast<std::size_t>(i)]->Radius(),
                  rings->RingSizes()[static_cast<std::size_t>(i)])
            << i;
        EXPECT_TRUE(after[static_cast<std::size_t>(i)]->CanMove) << i;
        EXPECT_EQ(after[static_cast<std::size_t>(i)]->transform()->parent(), holder) << i;
        EXPECT_EQ(after[static_cast<std::size_t>(i)]->transform()->localPosition(),
                  rings->GetTargetRingPoint(i))
            << i;
    }
    EXPECT_EQ(holder->Find("Pivot"), nullptr);
    // The merged rings went back to the pool.
    EXPECT_FALSE(before[2]->gameObject()->activeSelf());
    EXPECT_FALSE(before[3]->gameObject()->activeSelf());
}

// A ring's level shows beyond its colour: its band, posts and finish follow the look of its
// level in the ring's content (times the template's own band), and a merge raises the main
// ring's look with its level.
TEST_F(RingWaves, ARingShowsTheLookOfItsLevelAndTheMainRingTakesTheNextWithTheMerge) {
    const Json part = content::ReadJsonFile(content::ConfigAssets::FileOf("Sculptures/RingsPart"));
    const Json& looks = part["levels"];
    ASSERT_GE(looks.size(), 4u);
    const auto expectLook = [&](RingPart* ring, int level) {
        const Json& look = looks[static_cast<std::size_t>(level - 1)];
        const auto factor = [&](const char* name) { return look.value(name, 1.0f); };
        const auto* band = ring->GetComponent<PathMeshGenerator>();
        EXPECT_FLOAT_EQ(band->width, part["width"].get<float>() * factor("width")) << level;
        EXPECT_FLOAT_EQ(band->thickness, part["thickness"].get<float>() * factor("girth")) << level;
        for (const auto& material : ring->MyRenderer()->sharedMaterials()) {
            EXPECT_FLOAT_EQ(material->metallic, look.value("metallic", 0.0f)) << level;
            EXPECT_FLOAT_EQ(material->glow, look.value("glow", 0.0f)) << level;
        }
        const Transform* post = ring->transform()->Find("LeftPillar");
        ASSERT_NE(post, nullptr);
        EXPECT_FLOAT_EQ(post->localScale().x, factor("posts")) << level;
        // Standing on the band's top however big it grows.
        const float authoredY = part["pillar"]["y"].get<float>();
        EXPECT_NEAR(post->localPosition().y,
                    RingPart::Y_OFFSET + (authoredY - RingPart::Y_OFFSET) * factor("posts"), 1e-5f)
            << level;
    };
    TestRings* rings = Build({1, 1, 1, 4});
    Frames(1);
    expectLook(rings->Ring(0), 1);
    expectLook(rings->Ring(3), 4);
    ASSERT_TRUE(rings->StartMergingParts());
    RunUntil([&] { return !rings->IsMerging(); }, 3.0f);
    ASSERT_EQ(rings->Ring(0)->Level, 2);
    expectLook(rings->Ring(0), 2);
}

// A bought ring is raised over several frames, and a merge can take it in the middle of that. The
// rise has to end with the merge, or it would go on moving a ring that lies in the pool.
TEST_F(RingWaves, ARingStillRisingCanBeMergedAndIsLeftAloneAfterwards) {
    TestRings* rings = Build({1, 1});
    Frames(1);
    RingPart* rising = dynamic_cast<RingPart*>(rings->AddPart(false, 0, false, 0));
    // Two frames are too few to arrive, which the next line makes sure of.
    Frames(2);
    ASSERT_FALSE(rising->CanMove);
    ASSERT_TRUE(rings->StartMergingParts());
    RunUntil([&] { return !rings->IsMerging(); }, 3.0f);
    EXPECT_THAT(rings->GetPartsLevels(), ::testing::ElementsAre(2));
    // Back in the pool, nothing moves it any more.
    ASSERT_FALSE(rising->gameObject()->activeSelf());
    // One second at the same place shows that nothing is moving the pooled ring any longer.
    const Vector3 resting = rising->transform()->localPosition();
    Frames(60);
    EXPECT_EQ(rising->transform()->localPosition(), resting);
    EXPECT_FALSE(rising->CanMove);
    // Bought again, it rises like any new ring.
    RingPart* again = dynamic_cast<RingPart*>(rings->AddPart(false, 0, false, 0));
    EXPECT_FALSE(again->CanMove);
    RunUntil([&] { return again->CanMove; }, 2.0f);
    EXPECT_TRUE(again->CanMove);
}

// Two level-1 rings are no group. The added ring makes three, and then only the busy flag stands
// in the way; once it is cleared, the same call succeeds.
TEST_F(RingWaves, AMergeStartsOnlyWithAGroupAndNoPartOnItsWay) {
    TestRings* rings = Build({1, 2, 1});
    Frames(1);
    EXPECT_FALSE(rings->StartMergingParts());
    EXPECT_FALSE(rings->IsMerging());
    rings->AddPart(false, 0, false, 0);
    rings->SetAddingPart(true);
    EXPECT_FALSE(rings->StartMergingParts());
    rings->SetAddingPart(false);
    EXPECT_TRUE(rings->StartMergingParts());
}

TEST_F(RingWaves, TapsSpeedTheWaveUpUntilHalfASecondAfterTheLast) {
    TestRings* rings = Build({1});
    Frames(1);
    const float idle = rings->BaseMovingProgress();
    Frames(30);
    // Progress made in 30 frames at rest, the measure for the fast stretch below.
    const float restStep = rings->BaseMovingProgress() - idle;
    Tap();
    EXPECT_EQ(rings->AccelerationValue, Data().Acceleration);
    // 16 frames and the two of the tap put 0.3 s between taps. The series lasts far longer than
    // half a second, so the speed holds only if every tap renews it.
    for (int i = 0; i < 5; ++i) {
        Frames(16);
        Tap();
        EXPECT_EQ(rings->AccelerationValue, Data().Acceleration);
    }
    const float fast = rings->BaseMovingProgress();
    Frames(24);
    EXPECT_EQ(rings->AccelerationValue, Data().Acceleration);
    // 24 frames are 0.8 of the 30 measured at rest, so the progress should be that share times the
    // acceleration.
    EXPECT_NEAR(rings->BaseMovingProgress() - fast, restStep * 0.8f * Data().Acceleration, 1e-3f);
    // 36 frames after the last tap, or 0.6 s, the half second is over.
    Frames(12);
    EXPECT_EQ(rings->AccelerationValue, 1.0f);
}

// What the counter shows against what the rings pay over a minute of the virtual clock.
struct IncomeCase {
    const char* name;
    std::vector<int> levels;
    int incomeLevel;
    bool tapping;
};

class RingIncome : public RingWaves, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(RingIncome, TheCounterShowsWhatTheRingsPayOverAMinute) {
    const IncomeCase& c = GetParam();
    auto record = Saves::Data();
    record.Upgrades.Income = c.incomeLevel;
    Saves::Data(record);
    TestRings* rings = Build(c.levels);
    Frames(1);
    const std::uint64_t start = Coins();
    double shown = 0;
    int samples = 0;
    int wrongRest = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (c.tapping && frame % 15 == 0) {
            Input::QueuePointerDown({5, 5});
            Frames(1);
            Input::QueuePointerUp({5, 5});
            ++frame;
        }
        Frames(1);
        const std::uint64_t now = rings->CalculateIncomePerSec();
        shown += static_cast<double>(now);
        ++samples;
        // The resting rate is the counter's when nobody taps, and stays so while they do.
        const bool resting = rings->AccelerationValue == 1.0f;
        wrongRest += resting ? rings->IncomePerSecAtRest() != now : rings->IncomePerSecAtRest() >= now;
    }
    EXPECT_EQ(wrongRest, 0);
    const double counter = shown / samples * 60.0;
    const double earned = static_cast<double>(Coins() - start);
    std::printf("[ income ] %-22s counter %8.0f/min  earned %8.0f/min  (%+.2f%%)\n", c.name, counter, earned,
                (earned - counter) / counter * 100.0);
    EXPECT_NEAR(earned, counter, counter * 0.05);
}

// Covers a single ring, all eight places filled, and high levels with an income upgrade, each at
// rest and with taps.
INSTANTIATE_TEST_SUITE_P(
    AtRestAndTapping, RingIncome,
    ::testing::Values(IncomeCase{"one ring, resting", {1}, 1, false},
                      IncomeCase{"one ring, tapping", {1}, 1, true},
                      IncomeCase{"full, resting", {1, 2, 1, 3, 2, 1, 4, 2}, 1, false},
                      IncomeCase{"full, tapping", {1, 2, 1, 3, 2, 1, 4, 2}, 1, true},
                      IncomeCase{"high levels, income 15", {5, 4, 6, 3, 5, 4, 6, 5}, 15, false},
                      IncomeCase{"high levels, tapping", {5, 4, 6, 3, 5, 4, 6, 5}, 15, true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so anything else is replaced:
        // "one ring, resting" becomes "one_ring__resting". The cast is needed because isalnum is
        // undefined for negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Each case spoils one field: a doubled part template, a size list too short for the eight
// positions, or a ring size of zero. The error has to name both the file and the field.
TEST_F(RingWaves, ContentThatWouldLoseTheMainRingOrAPositionIsRefused) {
    struct Case {
        const char* field;
        Json value;
    };
    const Case cases[] = {
        {"_partTemplates", Json::parse(R"(["Sculptures/RingsPart", "Sculptures/RingsPart"])")},
        {"_ringSizes", Json::parse("[1.0, 1.2, 1.4]")},
        {"_mergeEffectSizes", Json::parse("[1.0]")},
        {"_ringSizes", Json::parse("[1.0, 1.2, 1.4, 1.6, 0.0, 2.0, 2.2, 2.4]")},
    };
    const Json original = fields;
    for (const Case& c : cases) {
        // Starts again from the good fields, so that exactly one of them is wrong in each case.
        fields = original;
        fields[c.field] = c.value;
        GameObject* level = GameObject::Create("Level");
        try {
            content::sculptures::BuildRingSculpture(*level, content::JsonFields(fields, file));
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const content::ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(file));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.field));
        }
        // Reached after an error too, since the catch is inside the loop, so no half-built level
        // stays for the next case.
        DestroyImmediate(level);
    }
}

TEST_F(RingWaves, TheDebugKeyShowsAWireBoxAtEveryPart) {
    TestRings* rings = Build({1, 2, 1});
    Frames(1);
    EXPECT_FALSE(rings->GizmosVisible());
    // The boxes switch when the key goes down. The release in the next frame is needed so that the
    // later key down counts as a new press.
    Input::QueueKey(SculptureRingWavesGizmos::GIZMOS_KEY, true);
    Frames(1);
    Input::QueueKey(SculptureRingWavesGizmos::GIZMOS_KEY, false);
    Frames(1);
    ASSERT_TRUE(rings->GizmosVisible());
    GameObject* gizmos = rings->transform()->Find("Gizmos")->gameObject();
    std::vector<MeshRenderer*> boxes = gizmos->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        MeshRenderer* box = boxes[static_cast<std::size_t>(i)];
        EXPECT_EQ(box->transform()->position(), rings->Ring(i)->transform()->position());
        const Color c = box->sharedMaterial()->color;
        EXPECT_EQ(c.g > c.r, i == 0) << "green first, red after";
        // (1 + x) wide, x = 1 + 0.1 i, plus the edges' own thickness.
        const Vector3 size = box->meshFilter()->sharedMesh()->bounds.size();
        EXPECT_NEAR(size.x, 2.0f + 0.1f * static_cast<float>(i), 0.05f);
        EXPECT_NEAR(size.y, 0.05f, 0.05f);
    }
    // The second press hides the boxes by deactivating their object, not destroying it, so the
    // pointer can still be asked.
    Input::QueueKey(SculptureRingWavesGizmos::GIZMOS_KEY, true);
    Frames(1);
    EXPECT_FALSE(rings->GizmosVisible());
    EXPECT_FALSE(gizmos->activeSelf());
}

TEST_F(RingWaves, ABurstRingBreaksIntoPiecesOnItsOwnCircle) {
    // Seven rings and one bought at level 1: full, and no level has three to merge.
    TestRings* rings = Build({1, 2, 2, 3, 3, 4, 4});
    Frames(1);
    // Read while the ring is whole; the radius is needed after it has burst.
    const float radius = rings->Ring(0)->Radius();
    rings->AddPart(false, 0, false, 0);
    RunUntil([&] { return !FindObjectsOfType<RingPartShards>().empty(); }, 2.0f);
    const auto broken = FindObjectsOfType<RingPartShards>();
    // The saved level-1 ring and the bought one both burst, so there are two broken rings.
    ASSERT_EQ(broken.size(), 2u);
    for (const auto& piece : broken[0]->pieces) {
        const Vector3 p = piece->localPosition();
        // The distance from the vertical axis, taken in x and z only, has to be the ring's radius
        // for each piece.
        EXPECT_NEAR(std::hypot(p.x, p.z), radius, 1e-4f);
    }
}

} // namespace
