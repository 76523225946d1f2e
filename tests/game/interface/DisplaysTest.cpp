// The money display, the income counter and the floating income label.
#include "tests/support/EngineTest.h"
#include "tests/support/GameSceneTest.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/Saves.h"
#include "game/foundation/UITools.h"
#include "game/interface/IncomeCounter.h"
#include "game/interface/IncomeLabel.h"
#include "game/interface/MoneyHolder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace engine;
using Tovalin::Saves::Saves;
using Tovalin::UI::Tools::UITools;

namespace {

// Each test builds its own scene objects; label and image point into the money display made last.
class Displays : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::persistentDataPath = TempDir();
    }
    void TearDown() override {
        // Screen size is global and the income label tests change the width, so 1080 is put back
        // for whichever test runs next.
        Screen::width = 1080;
        EngineTest::TearDown();
    }

    MoneyHolder* MakeMoney() {
        GameObject* o = GameObject::CreateWith<RectTransform>("Money");
        label = GameObject::CreateWith<RectTransform>("Amount", o->transform())->AddComponent<Text>();
        image = o->AddComponent<Image>();
        auto* holder = o->AddComponent<MoneyHolder>();
        holder->_label = label;
        holder->_image = image;
        // Sprites are picked by level index: with the level set to 1, the second entry, lock, is
        // shown.
        holder->_moneySprites = {Sprites::RegisterProcedural("coin", {64, 64}),
                                 Sprites::RegisterProcedural("lock", {64, 64})};
        return holder;
    }

    Text* label = nullptr;
    Image* image = nullptr;
};

TEST_F(Displays, MoneyCountsFromWhatItShowsAndEndsExactlyOnTheBalance) {
    MoneyHolder* money = MakeMoney();
    Saves::CoinsOnLevel(1000);
    money->Redraw();
    Frames(6); // 0.1 s into the count
    const float shown = money->TargetMoney();
    EXPECT_GT(shown, 0.0f);
    EXPECT_LT(shown, 1000.0f);
    // Three changes within 0.3 s: each count starts from the value shown at that moment.
    Saves::CoinsOnLevel(1500);
    money->Redraw();
    Frames(2);
    Saves::CoinsOnLevel(1700);
    money->Redraw();
    // A redraw in mid-count must not drop back to an earlier value; the new count continues from
    // the one on display.
    EXPECT_GE(money->TargetMoney(), shown);
    Frames(2);
    Saves::CoinsOnLevel(1234);
    money->Redraw();
    Frames(30);
    // Exact equality is meant: the last step has to land on the target itself, not on a value that
    // interpolation left close to it.
    EXPECT_EQ(money->TargetMoney(), 1234.0f);
    EXPECT_EQ(label->text, UITools::ShrinkWorker(1234));
}

TEST_F(Displays, MoneyTypeSwitchStopsTheCountAndShowsTheLevelAtOnce) {
    MoneyHolder* money = MakeMoney();
    Saves::CoinsOnLevel(5000);
    money->Redraw();
    // Leaves the count towards 5000 unfinished, so the switch has a running count to stop.
    Frames(3);
    Saves::Level() = 1;
    Saves::CoinsOnLevel(42);
    money->UpdateMoneyType();
    EXPECT_EQ(image->sprite, Sprites::Find("lock"));
    EXPECT_EQ(label->text, "42");
    Frames(30);
    EXPECT_EQ(label->text, "42") << "the killed count must not come back";
}

TEST_F(Displays, MoneyLabelClampsAmountsPastTheLargestCoinCount) {
    MoneyHolder* money = MakeMoney();
    // 2^64 - 2^39 rounds up to 2^64 as a float: shown as the largest amount, not wrapped.
    Saves::CoinsOnLevel(std::numeric_limits<std::uint64_t>::max() - (std::uint64_t{1} << 38));
    // Floats just below 2^64 are 2^40 apart. The balance is 2^38 + 1 short of 2^64, so as a float
    // it becomes 2^64 itself, one more than a 64-bit integer can hold. The amount therefore has to
    // be limited before it is turned back into an integer for the label.
    money->UpdateMoneyType();
    EXPECT_EQ(label->text, UITools::ShrinkWorker(std::numeric_limits<std::uint64_t>::max()));
    Saves::CoinsOnLevel(0);
    money->UpdateMoneyType();
    EXPECT_EQ(label->text, UITools::ShrinkWorker(0));
}

TEST_F(Displays, BouncesPlayTheirTrigger) {
    MoneyHolder* money = MakeMoney();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Bounce", 0.3f, false).trigger = "Bounce";
    auto* animator = money->gameObject()->AddComponent<Animator>();
    animator->controller = controller;
    money->_myAnimator = animator;
    auto* counter = GameObject::Create("Income")->AddComponent<IncomeCounter>();
    auto* counterAnimator = counter->gameObject()->AddComponent<Animator>();
    counterAnimator->controller = controller;
    counter->_myAnimator = counterAnimator;
    Frames(1);
    money->DoBounce();
    counter->DoBounce();
    // No frame passes between the calls and these checks, so the trigger has to switch the state
    // at once.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
    EXPECT_TRUE(counterAnimator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
}

TEST_F(Displays, IncomeCounterWritesTheRateWithItsMarkup) {
    auto* counter = GameObject::Create("Income")->AddComponent<IncomeCounter>();
    auto* value = GameObject::CreateWith<RectTransform>("Value")->AddComponent<Text>();
    counter->_valueLabel = value;
    counter->Redraw(0);
    EXPECT_EQ(value->text, "$" + UITools::ShrinkWorker(0) + "/<size=25>sec</font>");
    counter->Redraw(1234);
    EXPECT_EQ(value->text, "$" + UITools::ShrinkWorker(1234) + "/<size=25>sec</font>");
}

class IncomeLabels : public Displays {
protected:
    // The object stays inactive while it is put together, because the label starts moving when
    // enabled and needs its curve and animator by then. The curve ends at 2, which means a drift
    // of twice 2.5 % of the screen width: 50 at a width of 1000.
    IncomeLabel* MakeLabel(float clipLength, float startTime) {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Rise", clipLength, false);
        GameObject* o = GameObject::Create("Label");
        o->SetActive(false);
        o->transform()->SetPosition({300.0f, 500.0f, 0.0f});
        auto* animator = o->AddComponent<Animator>();
        animator->controller = controller;
        auto* label = o->AddComponent<IncomeLabel>();
        label->_xPositionCurve = {{0.0f, 0.0f}, {1.0f, 2.0f}};
        o->SetActive(true);
        if (startTime > 0)
            animator->Play("Rise", 0, startTime);
        return label;
    }
};

TEST_F(IncomeLabels, DriftSidewaysAlongTheCurveAndStopAfterTheAnimation) {
    Screen::width = 1000;
    IncomeLabel* label = MakeLabel(1.0f, 0.0f);
    Frames(30);
    // Half way: the curve gives 1, times 2.5 % of the screen width.
    EXPECT_NEAR(label->transform()->position().x, 300.0f + 25.0f, 1.5f);
    Frames(40);
    const float end = label->transform()->position().x;
    // Moved by hand after 70 frames, past the 60 of the one-second clip: a routine still running
    // would overwrite this position within the next frames.
    label->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    Frames(5);
    EXPECT_EQ(label->transform()->position().x, 0.0f) << "the routine has ended";
    EXPECT_NEAR(end, 300.0f + 50.0f, 1.0f);
}

TEST_F(IncomeLabels, PastTheEndWhenEnabledStillMovesOnce) {
    Screen::width = 1000;
    IncomeLabel* label = MakeLabel(1.0f, 0.0f);
    auto* animator = label->GetComponent<Animator>();
    // Without this the animator would start over when the object is switched on again, and the
    // time of 1.5 would be lost.
    animator->keepStateOnDisable = true;
    animator->Play("Rise", 0, 1.5f);
    label->gameObject()->SetActive(false);
    label->transform()->SetPosition({300.0f, 500.0f, 0.0f});
    label->gameObject()->SetActive(true);
    // The time lies past the last key, so the curve holds at 2 and the shift is 50; no frame has
    // run since enabling.
    EXPECT_FLOAT_EQ(label->transform()->position().x, 350.0f) << "the first step always runs";
    label->transform()->SetPosition({7.0f, 500.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(label->transform()->position().x, 7.0f);
}

TEST(IncomeLabelCurve, JoinsKeysByLinesAndHoldsTheEnds) {
    // 0.25 lies half way between the values 1 and 3 and gives 2; 0.75 lies half way between 3 and
    // -1 and gives 1. Outside the range the nearest end key applies, and a curve without keys
    // gives 0.
    const std::vector<Vector2> curve{{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, -1.0f}};
    EXPECT_FLOAT_EQ(IncomeLabel::Evaluate(curve, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(IncomeLabel::Evaluate(curve, 0.25f), 2.0f);
    EXPECT_FLOAT_EQ(IncomeLabel::Evaluate(curve, 0.75f), 1.0f);
    EXPECT_FLOAT_EQ(IncomeLabel::Evaluate(curve, 2.0f), -1.0f);
    EXPECT_FLOAT_EQ(IncomeLabel::Evaluate({}, 0.5f), 0.0f);
}

// The money display as the player sees it in the game scene: the label's own text.
class MoneyOnScreen : public testing_support::GameSceneTest {
protected:
    std::string Shown() const { return MoneyHolder::Instance()->_label->text; }
};

TEST_F(MoneyOnScreen, APurchaseCountsTheLabelDownToTheNewBalance) {
    StartOnTestMaps({}, 0, 1000);
    Seconds(0.5f);
    ASSERT_EQ(Shown(), UITools::ShrinkWorker(1000));
    Click(Buy(UpgradesWindow::UpgradeType::Parts));
    ASSERT_EQ(Saves::CoinsOnLevel(), 990u);
    Seconds(0.5f);
    EXPECT_EQ(Shown(), UITools::ShrinkWorker(990));
}

TEST_F(MoneyOnScreen, MidwayThroughACountTheLabelShowsAnAmountBetweenTheOldAndTheNew) {
    StartOnTestMaps({}, 0, 100);
    Seconds(0.5f);
    ASSERT_EQ(Shown(), "100");
    MoneyManager::Instance()->AddMoney(800);
    Frames(9); // half of the 0.3 s count
    const int shown = std::stoi(Shown());
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 900);
    Seconds(0.5f);
    EXPECT_EQ(Shown(), "900");
}

} // namespace
