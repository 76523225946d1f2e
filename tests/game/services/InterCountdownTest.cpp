/*
 * Drives the countdown display frame by frame and checks its pop animation, its seconds text and
 * its fill. The fixture builds the display with a text and an image child, wires them in, and lets
 * one frame pass so that the display hides itself. Tests then call SetActive to show it,
 * SetCountdown to start the count, and Seconds to let time run.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/InterCountdownUI.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using ORVIK::Common::Interface::InterCountdownUI;

class InterCountdown : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* display = engine::GameObject::Create("InterCountdown");
        // A scale other than 1 tells a return to the authored scale apart from a return to a
        // default one.
        display->transform()->SetLocalScale(engine::Vector3(2.0f));
        countdown = display->AddComponent<InterCountdownUI>();
        text = engine::GameObject::Create("Timer", display->transform())->AddComponent<engine::Text>();
        fill = engine::GameObject::Create("Fill", display->transform())->AddComponent<engine::Image>();
        countdown->_timerText = text;
        countdown->_fillImage = fill;
        Frames(1); // the display hides itself when the scene starts
    }
    // Adding 0.5 rounds to the nearest frame at 60 a second: 0.4 s gives 24.5, cut to 24 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    InterCountdownUI* countdown = nullptr;
    engine::Text* text = nullptr;
    engine::Image* fill = nullptr;
};

TEST_F(InterCountdown, StartsHiddenAndPopsInToItsAuthoredScale) {
    EXPECT_FALSE(countdown->IsVisible());
    EXPECT_EQ(countdown->transform()->localScale().x, 0.0f);
    countdown->SetActive(true);
    Seconds(0.2);
    EXPECT_TRUE(countdown->IsVisible());
    EXPECT_FLOAT_EQ(countdown->transform()->localScale().x, 2.0f);
    countdown->SetActive(false);
    Seconds(0.2);
    EXPECT_FALSE(countdown->IsVisible());
    EXPECT_FALSE(countdown->gameObject()->activeSelf());
}

TEST_F(InterCountdown, ShowingAgainDuringThePopOutGrowsFromWhereItIs) {
    countdown->SetActive(true);
    Seconds(0.2);
    countdown->SetActive(false);
    // Four frames are about 0.07 s, short enough to catch the display while it is still shrinking.
    Frames(4);
    const float partWay = countdown->transform()->localScale().x;
    ASSERT_GT(partWay, 0.0f);
    countdown->SetActive(true);
    Frames(1);
    EXPECT_NEAR(countdown->transform()->localScale().x, partWay, 0.5f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(countdown->transform()->localScale().x, 2.0f);
}

struct CountdownCase {
    float time;
    std::vector<std::pair<double, std::string>> textsAfter; // seconds since the start, text
    float finalFill;
};

TEST_F(InterCountdown, ShowsTheWholeSecondsLeftRoundedUpAndFillsOnGameTime) {
    // With 2.5 s the text starts at "3", and after 0.6 s the 1.9 s left round up to "2". A zero
    // duration shows "0" at once and leaves the fill at 0.
    const CountdownCase cases[] = {
        {3.0f, {{0.0, "3"}, {0.4, "3"}, {1.1, "2"}, {2.1, "1"}, {3.05, "0"}}, 1.0f},
        {2.5f, {{0.0, "3"}, {0.6, "2"}, {2.55, "0"}}, 1.0f},
        {0.0f, {{0.0, "0"}, {0.5, "0"}}, 0.0f},
    };
    for (const CountdownCase& c : cases) {
        countdown->SetActive(true);
        countdown->SetCountdown(c.time);
        const double start = engine::Time::Now();
        for (const auto& [at, expected] : c.textsAfter) {
            // The small tolerance keeps rounding errors in the summed time from costing an extra
            // frame.
            while (engine::Time::Now() - start < at - 1e-6)
                Frames(1);
            EXPECT_EQ(text->text, expected) << c.time << " s, after " << at;
        }
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.finalFill) << c.time;
        countdown->SetActive(false);
        // Lets the pop-out finish, so the next case starts from a hidden display.
        Seconds(0.3);
    }
}

TEST_F(InterCountdown, TheFillIsTheElapsedShareAndHidingStopsTheCount) {
    countdown->SetActive(true);
    countdown->SetCountdown(3.0f);
    Seconds(0.4);
    EXPECT_NEAR(fill->fillAmount(), 0.4f / 3.0f, 0.01f);
    countdown->SetActive(false);
    Seconds(1.0);
    // Waking the object directly, not through the display's own SetActive, lets frames reach it
    // again without a new show. The count stopped with 2.6 s left, shown as "3"; had it gone on
    // for another second, the text would be "2".
    countdown->gameObject()->SetActive(true);
    Seconds(1.0);
    EXPECT_EQ(text->text, "3");
}

TEST_F(InterCountdown, TheCountFollowsTheTimeScale) {
    engine::Time::timeScale = 0.5f;
    countdown->SetActive(true);
    countdown->SetCountdown(2.0f);
    // At half speed 2.1 s of frames are 1.05 s of game time, so 0.95 s remain and show as "1".
    Seconds(2.1);
    EXPECT_EQ(text->text, "1");
    engine::Time::timeScale = 1.0f;
}

} // namespace
