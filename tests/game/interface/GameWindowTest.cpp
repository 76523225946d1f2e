// The game window on a live canvas: floating labels, confetti and the tutorial.
#include "tests/support/GameSceneTest.h"

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/interface/IncomeCounter.h"
#include "game/interface/IncomeLabel.h"
#include "game/interface/LabelPlacement.h"
#include "game/interface/MoneyHolder.h"
#include "game/sculptures/SculptureCore.h"

#include <gmock/gmock.h>

using namespace testing_support;
using Tovalin::Saves::Saves;

namespace {

class GameWindowScene : public GameSceneTest {
protected:
    using Type = UpgradesWindow::UpgradeType;

    void Start(int level, std::uint64_t coins) { StartOnTestMaps({}, level, coins); }
    ChangeLevelButton* Prev() const { return Window()->_prevMapButton.Get(); }
    std::vector<std::string> Hints() const {
        std::vector<std::string> shown;
        const GameWindow* w = Window();
        if (w->_upgradePartTutorial->activeInHierarchy())
            shown.push_back("Parts");
        if (w->_accelerationTutorial->activeInHierarchy())
            shown.push_back("Acceleration");
        if (w->_upgradeMergeTutorial->activeInHierarchy())
            shown.push_back("Merge");
        return shown;
    }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(GameWindowScene, TheTutorialWalksThroughItsThreeHints) {
    Start(0, 1000);
    EXPECT_THAT(Hints(), ElementsAre("Parts"));
    Item(Type::Parts)->Buy();
    Frames(1);
    EXPECT_THAT(Hints(), IsEmpty());
    EXPECT_EQ(Saves::TutorStep(), 2);
    // With the frame before, 295 frames have passed since the purchase, just short of five
    // seconds; the 12 that follow cross the 300.
    Seconds(4.9f);
    EXPECT_THAT(Hints(), IsEmpty());
    Seconds(0.2f);
    EXPECT_THAT(Hints(), ElementsAre("Acceleration"));
    // A value above 1 for one frame counts as acceleration and closes the hint, which stays closed
    // once the value is back at 1.
    Sculpture()->AccelerationValue = 2.0f;
    Frames(1);
    Sculpture()->AccelerationValue = 1.0f;
    EXPECT_THAT(Hints(), IsEmpty());
    // The merge hint waits for a possible, affordable merge.
    Item(Type::Parts)->Buy();
    Frames(5);
    EXPECT_THAT(Hints(), IsEmpty());
    // This is the third part bought; after two the merge is not yet offered.
    Item(Type::Parts)->Buy();
    Frames(1);
    EXPECT_THAT(Hints(), ElementsAre("Merge"));
    Item(Type::Merge)->Buy();
    Frames(1);
    EXPECT_THAT(Hints(), IsEmpty());
    EXPECT_EQ(Saves::TutorStep(), 3);
}

TEST_F(GameWindowScene, AFinishedTutorialStillShowsTheTapHintAfterFiveSeconds) {
    Saves::TutorStep() = 3;
    Start(0, 1000);
    EXPECT_THAT(Hints(), IsEmpty());
    Seconds(5.0f);
    EXPECT_THAT(Hints(), ElementsAre("Acceleration"));
    Sculpture()->AccelerationValue = 2.0f;
    Frames(1);
    EXPECT_THAT(Hints(), IsEmpty());
    // Three parts make a merge possible in the walkthrough above, but here no merge hint may
    // follow.
    Item(Type::Parts)->Buy();
    Item(Type::Parts)->Buy();
    Item(Type::Parts)->Buy();
    Seconds(2.0f);
    EXPECT_THAT(Hints(), IsEmpty());
    EXPECT_EQ(Saves::TutorStep(), 3);
}

TEST_F(GameWindowScene, NoHintsAwayFromTheFirstLevel) {
    Start(1, 1000);
    // Eight seconds outlast the five-second delay of the acceleration hint, so a late hint would
    // be caught too.
    Seconds(8.0f);
    EXPECT_THAT(Hints(), IsEmpty());
    EXPECT_TRUE(Prev()->gameObject()->activeInHierarchy());
}

TEST_F(GameWindowScene, ALevelChangeStopsTheTutorialWhereItIs) {
    Saves::Datas().assign(3, Tovalin::Saves::DataPreset(0));
    Start(0, 1000);
    ASSERT_THAT(Hints(), ElementsAre("Parts"));
    LevelsManager::Instance()->ChangeLevel(1);
    Item(Type::Parts)->Buy();
    Seconds(6.0f);
    EXPECT_THAT(Hints(), ElementsAre("Parts")) << "the hint stays as it was";
    EXPECT_EQ(Saves::TutorStep(), 1);
}

TEST_F(GameWindowScene, LabelsGoBackToThePoolAfterTheirTimeOrAtOnceOnALevelChange) {
    // A half-size screen: the canvas scales its interface, labels included, to fit.
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    Start(1, 0);
    GameWindow* w = Window();
    w->_showLabelsDuration = 2.0f; // the times below are this test's, not the content's
    w->ShowIncomeLabel(1234, {0, 0, 0});
    ASSERT_EQ(w->ActiveLabels().size(), 1u);
    engine::GameObject* label = w->ActiveLabels()[0].Get();
    EXPECT_EQ(label->transform()->parent(), w->transform());
    EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(label->transform()->lossyScale().x, 0.5f);
    EXPECT_EQ(label->GetComponentInChildren<engine::Text>()->text, "+$1.23K");
    Seconds(2.05f);
    EXPECT_TRUE(w->ActiveLabels().empty());
    EXPECT_FALSE(label->activeSelf());

    for (int i = 0; i < 3; ++i)
        w->ShowIncomeLabel(5, {0, 0, 0});
    w->ShowLevelUpLabel({0, 0, 0});
    ASSERT_EQ(w->ActiveLabels().size(), 4u);
    std::vector<engine::Ref<engine::GameObject>> shown = w->ActiveLabels();
    Saves::Datas()[0].LevelUnlocked = true;
    LevelsManager::Instance()->ChangeLevel(0);
    EXPECT_TRUE(w->ActiveLabels().empty());
    for (const auto& l : shown)
        EXPECT_FALSE(l->activeSelf());
    // A label shown after the change keeps its own full time; no earlier despawn takes it.
    Seconds(1.0f);
    w->ShowIncomeLabel(7, {0, 0, 0});
    Seconds(1.5f);
    EXPECT_EQ(w->ActiveLabels().size(), 1u);
}

TEST_F(GameWindowScene, LabelsBesideTheScreenEdgesMoveInJustFarEnoughToShowWhole) {
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    Start(1, 0);
    // Points on the screen, as the scene's camera sees them.
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    GameWindow* w = Window();
    const float width = 540.0f, margin = 5.4f;
    const float depth = camera->WorldToScreenPoint({0, 0, 0}).z;
    struct Case {
        float screenX;
        const char* where;
    };
    for (const Case c :
         {Case{540.0f, "right edge"}, Case{-20.0f, "past the left edge"}, Case{270.0f, "middle"}}) {
        w->ShowIncomeLabel(123456789, camera->ScreenToWorldPoint({c.screenX, 480.0f, depth}));
        engine::GameObject* label = w->ActiveLabels().back().Get();
        auto* shape = label->GetComponent<LabelPlacement>()->_chip.Get();
        ASSERT_NE(shape, nullptr);
        // Inside the screen a label goes only as far as its authored drift takes it.
        float drift = 0.0f;
        for (const engine::Vector2& key : label->GetComponent<IncomeLabel>()->_xPositionCurve)
            drift = std::max(drift, std::abs(key.y) * 0.025f * width);
        // Through the pop-in and most of the climb: the chip stays whole on screen all the way.
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            engine::Vector3 corners[4];
            shape->GetWorldCorners(corners);
            const float left = std::min(corners[0].x, corners[1].x),
                        right = std::max(corners[0].x, corners[1].x);
            ASSERT_GE(left, margin - 0.5f) << c.where << ", frame " << frame;
            ASSERT_LE(right, width - margin + 0.5f) << c.where << ", frame " << frame;
            if (frame == 30 && c.screenX >= width) {
                EXPECT_NEAR(right, width - margin, 0.5f) << "moved in no further than needed";
            }
            if (c.screenX == 270.0f) {
                ASSERT_NEAR(label->transform()->position().x, 270.0f, drift + 0.5f) << "frame " << frame;
            }
        }
        Seconds(2.05f);
    }
}

// The band the labels keep to: under the income counter, over the cards.
struct Band {
    float top, bottom;
};
Band LabelsBand() {
    const engine::RectTransform* counter = engine::RectTransform::Of(IncomeCounter::Instance()->transform());
    Band band{counter->GetWorldBounds().yMax(), 1e9f};
    for (const UpgradesItem* card : engine::FindObjectsOfType<UpgradesItem>())
        band.bottom =
            std::min(band.bottom, engine::RectTransform::Of(card->transform())->GetWorldBounds().yMin());
    return band;
}

const LabelPlacement& Placement(const engine::Ref<engine::GameObject>& label) {
    return *label->GetComponent<LabelPlacement>();
}

float Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

TEST_F(GameWindowScene, LabelsShownAtOnePointNeverBuryOneAnother) {
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    Start(1, 0);
    GameWindow* w = Window();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float depth = camera->WorldToScreenPoint({0, 0, 0}).z;
    struct Case {
        float screenX;
        int every; // frames between two payouts after the first ones
        const char* where;
    };
    // Beside the edge fewer places are left: payouts come there a little less often.
    for (const Case c : {Case{270.0f, 5, "middle"}, Case{560.0f, 8, "past the right edge"}}) {
        const engine::Vector3 point = camera->ScreenToWorldPoint({c.screenX, 400.0f, depth});
        // Many parts' payouts at once, then one every few frames while those climb. They come in
        // the middle of a frame as a part's do: after the labels in flight drifted, before they
        // are kept on screen.
        const std::uint64_t amounts[] = {5u, 1234u, 56789u, 7u, 900000u};
        const auto pay = [w, point](std::uint64_t amount) {
            engine::Tweens::DelayedCall(w, 0.0f, [w, point, amount] { w->ShowIncomeLabel(amount, point); });
        };
        for (int frame = 0; frame < 100; ++frame) {
            if (frame == 0)
                for (std::uint64_t amount : amounts)
                    pay(amount);
            else if (frame % c.every == 0 && frame < 60)
                pay(amounts[frame / c.every % 5]);
            Frames(1);
            const auto& labels = w->ActiveLabels();
            for (std::size_t i = 0; i < labels.size(); ++i)
                for (std::size_t j = i + 1; j < labels.size(); ++j) {
                    const LabelPlacement &a = Placement(labels[i]), &b = Placement(labels[j]);
                    // Their drift sideways may bring the corners of two neighbours together.
                    const float corner = 0.02f * a.ChipRect().width * a.ChipRect().height;
                    if (a.Opacity() > 0.0f && b.Opacity() > 0.0f) {
                        ASSERT_LT(Overlap(a.ChipRect(), b.ChipRect()), corner)
                            << c.where << ": labels " << i << " and " << j << " in frame " << frame;
                    }
                }
        }
        Seconds(2.05f);
    }
}

TEST_F(GameWindowScene, LabelsNeverDrawOverTheCountersOrTheCards) {
    engine::Screen::width = 1536;
    engine::Screen::height = 2048;
    Start(1, 0);
    Frames(2);
    GameWindow* w = Window();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float depth = camera->WorldToScreenPoint({0, 0, 0}).z;
    const Band band = LabelsBand();
    ASSERT_LT(band.top, band.bottom);
    struct Case {
        float screenY;
        bool levelUp, reachesTheCounter;
        const char* where;
    };
    for (const Case c : {Case{band.top + 5.0f, false, true, "just under the income counter"},
                         Case{band.top - 60.0f, false, true, "on the income counter"},
                         Case{band.bottom + 40.0f, false, false, "on a card"},
                         Case{band.top + 5.0f, true, true, "level-up"}}) {
        const engine::Vector3 point = camera->ScreenToWorldPoint({768.0f, c.screenY, depth});
        if (c.levelUp)
            w->ShowLevelUpLabel(point);
        else
            w->ShowIncomeLabel(123, point);
        const engine::Ref<engine::GameObject> shown = w->ActiveLabels().back();
        const LabelPlacement& label = Placement(shown);
        const engine::Rect start = label.ChipRect();
        EXPECT_GE(start.yMin(), band.top + label._clearance * start.height - 0.5f)
            << c.where << ": read first";
        EXPECT_LE(start.yMax(), band.bottom + 0.5f) << c.where;
        bool faded = false;
        for (int frame = 0; frame < 120 && shown->activeInHierarchy(); ++frame) {
            Frames(1);
            if (shown->activeInHierarchy() && label.ChipRect().yMin() < band.top) {
                ASSERT_EQ(label.Opacity(), 0.0f) << c.where << ", frame " << frame;
                faded = true;
            }
        }
        EXPECT_EQ(faded, c.reachesTheCounter) << c.where;
        Seconds(2.05f);
    }
}

TEST_F(GameWindowScene, LabelsAreSmallerWhereTheBandIsShort) {
    // The canvas is as wide on every screen: a 3:4 band is half as tall as a 9:16 one, and so
    // is the sculpture in it.
    struct Case {
        int width, height;
        bool smaller;
    };
    Start(1, 0);
    GameWindow* w = Window();
    for (const Case c : {Case{1080, 2400, false}, Case{1536, 2048, true}, Case{1080, 1920, false}}) {
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        Frames(2);
        w->ShowIncomeLabel(5, {0, 0, 0});
        const float scale = w->ActiveLabels().back()->transform()->localScale().x;
        if (c.smaller) {
            EXPECT_LT(scale, 1.0f) << c.width << "x" << c.height;
            EXPECT_GE(scale, w->_labelsLeastScale) << c.width << "x" << c.height;
        } else {
            EXPECT_EQ(scale, 1.0f) << c.width << "x" << c.height;
        }
        Seconds(2.05f);
    }
}

TEST_F(GameWindowScene, EveryIncomeLabelShowsItsOwnAmountInTheCurrentCulture) {
    // Resets the culture on every way out, also when an ASSERT leaves the test early.
    struct CultureScope {
        ~CultureScope() { NumberCulture::SetCurrent(std::nullopt); }
    } restore;
    Start(1, 0);
    GameWindow* w = Window();
    const NumberCulture point{".", ","}, comma{",", "."};
    struct Shown {
        std::uint64_t amount;
        const NumberCulture& culture;
        const char* text;
    };
    // The same amount appears twice in one culture and once in another, so a text remembered by
    // amount alone, or left over from the pool, would show up as wrong.
    const Shown shown[] = {
        {1234, point, "+$1.23K"}, {1234, point, "+$1.23K"}, {5, point, "+$5"}, {1234, comma, "+$1,23K"}};
    // The second round gets the same labels back from the pool.
    for (int round = 0; round < 2; ++round) {
        for (const Shown& s : shown) {
            NumberCulture::SetCurrent(s.culture);
            w->ShowIncomeLabel(s.amount, {0, 0, 0});
            EXPECT_EQ(w->ActiveLabels().back()->GetComponentInChildren<engine::Text>()->text, s.text)
                << "round " << round;
        }
        Seconds(2.05f);
        ASSERT_TRUE(w->ActiveLabels().empty());
    }
}

TEST_F(GameWindowScene, ConfettiPlaysEveryEffect) {
    Start(1, 0);
    GameWindow* w = Window();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(w->_confettiEffects.empty());
    w->ShowConfetti();
    Frames(2);
    for (const auto& effect : w->_confettiEffects)
        EXPECT_GT(effect->particleCount(), 0);
}

TEST_F(GameWindowScene, ANewMapOpensWithConfettiAndARevisitWithout) {
    Saves::Datas() = {Tovalin::Saves::DataPreset(0), Tovalin::Saves::DataPreset(1),
                      Tovalin::Saves::DataPreset(2)};
    Start(0, 0);
    GameWindow* w = Window();
    ASSERT_FALSE(w->_confettiEffects.empty());
    LevelsManager::Instance()->ChangeLevel(1);
    Frames(2);
    for (const auto& effect : w->_confettiEffects)
        EXPECT_GT(effect->particleCount(), 0) << "a map bought";
    Seconds(4.0f);
    LevelsManager::Instance()->ChangeLevel(0);
    Frames(2);
    for (const auto& effect : w->_confettiEffects)
        EXPECT_EQ(effect->particleCount(), 0) << "a map visited again";
}

TEST_F(GameWindowScene, ALevelUpLabelStaysOverTheIncomeLabelsThatFollowIt) {
    Start(1, 0);
    GameWindow* w = Window();
    w->ShowIncomeLabel(5, {0, 0, 0});
    w->ShowLevelUpLabel({0, 0, 0});
    w->ShowIncomeLabel(6, {0, 0, 0});
    w->ShowIncomeLabel(7, {0, 0, 0});
    ASSERT_EQ(w->ActiveLabels().size(), 4u);
    const int levelUp = w->ActiveLabels()[1]->transform()->GetSiblingIndex();
    for (std::size_t i : {0u, 2u, 3u})
        EXPECT_LT(w->ActiveLabels()[i]->transform()->GetSiblingIndex(), levelUp) << i;
}

TEST_F(GameWindowScene, ATapOnTheSculptureRipplesWhereTheFingerWasAndATapOnACardDoesNot) {
    Start(1, 0);
    engine::GameObject* ripple = Window()->_tapRipple.Get();
    ASSERT_NE(ripple, nullptr);
    EXPECT_FALSE(ripple->activeSelf());
    const engine::Vector2 card = *engine::Automation::LocateUi("BuyParts");
    Tap(card);
    Frames(1);
    EXPECT_FALSE(ripple->activeSelf()) << "the interface took the tap";
    const engine::Vector2 point = SculptureScreenPoint() + engine::Vector2(12, -8);
    Tap(point);
    Frames(1);
    ASSERT_TRUE(ripple->activeSelf());
    EXPECT_NEAR(ripple->transform()->position().x, point.x, 0.5f);
    EXPECT_NEAR(ripple->transform()->position().y, point.y, 0.5f);
    const auto* dot = ripple->GetComponentsInChildren<engine::Image>().back();
    EXPECT_GT(dot->color.a, 0.2f) << "seen at first";
    Seconds(0.6f);
    EXPECT_EQ(dot->color.a, 0.0f) << "gone once it has spread";
}

TEST_F(GameWindowScene, TheCoinDisplayShowsTheLevelsIconAndBalance) {
    Saves::Datas().assign(3, Tovalin::Saves::DataPreset(0));
    Start(0, 250);
    MoneyHolder* holder = MoneyHolder::Instance();
    EXPECT_EQ(holder->_label->text, "250");
    const engine::Sprite* first = holder->_image->sprite;
    LevelsManager::Instance()->ChangeLevel(1);
    EXPECT_NE(holder->_image->sprite, first);
}

} // namespace
