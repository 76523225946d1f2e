/*
 * Exercises the general helpers on a test engine whose frames and input are driven by hand:
 * delayed actions, frame pacing, touch detection, shuffling and lazy enumeration. Delayed actions
 * are routines, so they need a component to run on and advance only when the test steps frames.
 * The random helpers draw from one global generator, so a test that compares two results has to
 * seed it again before each call.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/foundation/HelperMethods.h"
#include "game/foundation/SculptureType.h"

#include <gmock/gmock.h>

#include <list>
#include <set>
#include <sstream>

using namespace engine;
using OrvikSDK::Internal::Tools::HelperMethods;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

class Helpers : public testing_support::EngineTest {
protected:
    // A bare component is enough to carry a routine. Each call creates a new object, so routines
    // in one test do not share a host.
    Component* Host() { return GameObject::Create("host")->AddComponent<Component>(); }
};

TEST_F(Helpers, WaitAndDoRunsTheActionOnceTheTimeHasPassed) {
    int runs = 0;
    Host()->StartRoutine(HelperMethods::WaitAndDo(0.5f, [&] { ++runs; }));
    // 29 frames of 1/60 s make about 0.483 s, just short of the delay. Two more make about 0.517 s
    // and pass it.
    Frames(29, 1.0f / 60.0f);
    EXPECT_EQ(runs, 0);
    Frames(2, 1.0f / 60.0f);
    EXPECT_EQ(runs, 1);
    Frames(60);
    EXPECT_EQ(runs, 1);

    // No action: it only waits.
    Host()->StartRoutine(HelperMethods::WaitAndDo(0.1f, nullptr));
    Frames(10);
}

TEST_F(Helpers, WaitUpdateAndDoRunsAfterTheNextFixedStep) {
    int runs = 0;
    bool inFixedStep = false;
    Host()->StartRoutine(HelperMethods::WaitUpdateAndDo([&] {
        ++runs;
        // The flag is captured inside the action, because by the time Frames returns the fixed
        // step is over.
        inFixedStep = Time::inFixedTimeStep;
    }));
    EXPECT_EQ(runs, 0);
    Frames(1, 0.01f); // not long enough for a fixed step
    EXPECT_EQ(runs, 0);
    Frames(1, 0.01f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(inFixedStep);
}

TEST_F(Helpers, FramePacingPresets) {
    struct Case {
        void (*preset)();
        int vSync;
        int frameRate;
    };
    const Case cases[] = {
        {&HelperMethods::SetVsync1, 1, -1},         {&HelperMethods::SetVsync2, 2, -1},
        {&HelperMethods::SetVsync0_Default, 0, -1}, {&HelperMethods::SetFPS60, 0, 60},
        {&HelperMethods::SetFPS120, 0, 120},
    };
    for (const auto& c : cases) {
        // No preset uses 7, so a preset that forgets to set one of the two values is caught.
        Application::vSyncCount = 7;
        Application::targetFrameRate = 7;
        c.preset();
        EXPECT_EQ(Application::vSyncCount, c.vSync);
        EXPECT_EQ(Application::targetFrameRate, c.frameRate);
    }
    // Both settings are static and outlive the test, so they are set to 1 and -1 for those that
    // follow.
    Application::vSyncCount = 1;
    Application::targetFrameRate = -1;
}

TEST_F(Helpers, ADesktopBuildIsMobileOnlyWhileAFingerIsDown) {
    EXPECT_FALSE(HelperMethods::IsMobile());
    Input::QueueTouch(0, TouchPhase::Began, {100, 200});
    Frames(1);
    EXPECT_TRUE(HelperMethods::IsMobile());
    Input::QueueTouch(0, TouchPhase::Ended, {100, 200});
    Frames(2);
    EXPECT_FALSE(HelperMethods::IsMobile());
}

TEST_F(Helpers, ShuffleIsARepeatablePermutation) {
    const std::vector<int> source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Random::InitState(42);
    const auto first = HelperMethods::Shuffle(source);
    EXPECT_THAT(first, UnorderedElementsAreArray(source));
    Random::InitState(42);
    EXPECT_EQ(HelperMethods::Shuffle(source), first) << "seeded runs repeat";

    // Over many shuffles every element reaches the front.
    std::set<int> fronts;
    // With ten elements, an even shuffle would keep a given one from the front 200 times with a
    // chance of 0.9 to the power 200, below one in a billion. A missing front therefore points to
    // a biased shuffle.
    for (int i = 0; i < 200; ++i)
        fronts.insert(HelperMethods::Shuffle(source).front());
    EXPECT_EQ(fronts.size(), source.size());

    const std::list<std::string> words = {"a", "b"};
    EXPECT_THAT(HelperMethods::Shuffle(words), ::testing::UnorderedElementsAre("a", "b"));
    EXPECT_TRUE(HelperMethods::Shuffle(std::vector<int>{}).empty());
}

TEST_F(Helpers, PickRandomTakesTheFrontOfAShuffle) {
    const std::vector<int> source = {4, 8, 15, 16, 23, 42};
    Random::InitState(7);
    const auto shuffled = HelperMethods::Shuffle(source);
    // Seeding with 7 again replays the draws of the shuffle above, so the pick can be compared
    // with its first three elements.
    Random::InitState(7);
    EXPECT_EQ(HelperMethods::PickRandom(source, 3), std::vector<int>(shuffled.begin(), shuffled.begin() + 3));
    Random::InitState(7);
    EXPECT_EQ(HelperMethods::PickRandom(source), shuffled.front());

    const auto all = HelperMethods::PickRandom(source, 10);
    EXPECT_THAT(all, UnorderedElementsAreArray(source)) << "more than there are: each once";
    // Picking a single element has no value to return for an empty input, so it throws, whereas
    // shuffling an empty input just gives an empty result.
    EXPECT_THROW(HelperMethods::PickRandom(std::vector<int>{}), std::out_of_range);
}

TEST_F(Helpers, EnumeratePairsEachElementWithARunningIndexLazily) {
    std::vector<std::string> names = {"a", "b", "c"};
    std::ostringstream seen;
    for (auto [name, index] : HelperMethods::Enumerate(names, 5))
        seen << name << index << ' ';
    EXPECT_EQ(seen.str(), "a5 b6 c7 ");

    // Elements are the input's own, and only those read are produced.
    int reads = 0;
    // The lambda returns a reference, so the pair's first member is still the string in names, and
    // the counter shows when an element is actually read. Taking begin() reads nothing; the one
    // dereference reads once.
    auto counted = names | std::views::transform([&](std::string& s) -> std::string& {
                       ++reads;
                       return s;
                   });
    auto pairs = HelperMethods::Enumerate(counted, 0);
    auto it = pairs.begin();
    EXPECT_EQ(reads, 0);
    (*it).first = "z";
    EXPECT_EQ(names[0], "z");
    EXPECT_EQ(reads, 1);

    int steps = 0;
    for ([[maybe_unused]] auto pair : HelperMethods::Enumerate(std::vector<int>{}, 5))
        ++steps;
    EXPECT_EQ(steps, 0);
}

TEST_F(Helpers, GetValuesListsAnEnumerationInDeclarationOrder) {
    EXPECT_THAT(HelperMethods::GetValues<Utils::SculptureType>(),
                ElementsAre(Utils::SculptureType::Rings, Utils::SculptureType::Medusa));
}

} // namespace
