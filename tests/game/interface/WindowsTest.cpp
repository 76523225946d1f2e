// The window registry and the complete, fail and upgrades windows on a live canvas.
#include "tests/support/GameSceneTest.h"

#include "content/builders/ui/Ui.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/Saves.h"
#include "game/interface/CompleteWindow.h"
#include "game/interface/FailWindow.h"
#include "game/interface/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/interface/MenuWindow.h"
#include "game/presentation/CreativeHand.h"
#include "game/services/Analytics.h"

#include <gmock/gmock.h>

using namespace testing_support;
using ::testing::ElementsAre;
using Tovalin::Saves::Saves;

namespace {

class Windows : public GameSceneTest {
protected:
    void Start(int level, std::uint64_t coins) { StartOnTestMaps({}, level, coins); }
    const WindowsPreset& All() const { return Interface::Instance()->Windows(); }
};

TEST_F(Windows, TheRegistryHoldsEveryWindowAndTheStatusStartsInTheMenu) {
    Start(0, 0);
    const WindowsPreset& w = All();
    EXPECT_TRUE(w.Complete && w.Fail && w.Menu && w.Upgrades && w.Game);
    EXPECT_EQ(Interface::Instance()->GameStatus, StatusOfGame::Menu);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
}

TEST_F(Windows, TheUpgradesWindowOpensOnlyWhilePlaying) {
    Start(0, 0);
    UpgradesWindow* upgrades = All().Upgrades.Get();
    // Hidden first, so that an open window afterwards can only come from Show, which has to refuse
    // while the status is still Menu.
    upgrades->Hide();
    upgrades->Show();
    EXPECT_FALSE(upgrades->gameObject()->activeSelf());
    Interface::Instance()->GameStatus = StatusOfGame::Game;
    upgrades->Show();
    EXPECT_TRUE(upgrades->gameObject()->activeSelf());
}

TEST_F(Windows, CompleteShowsAfterASecondAndReportsTheZeroBasedLevel) {
    Start(1, 0);
    std::vector<int> reported;
    Analytics::OnLevelComplete.Add([&](int level) { reported.push_back(level); });
    CompleteWindow* complete = All().Complete.Get();
    complete->Show();
    // The first Show activates the window after 1 s and the second after 1.5 s. The checks at 0.5,
    // 1.05 and 1.55 s see it still inactive, then active, then activated a second time.
    Seconds(0.5f);
    complete->Show(); // a second call within the second: one more activation, no harm
    EXPECT_TRUE(complete->Opened());
    EXPECT_FALSE(complete->gameObject()->activeSelf());
    EXPECT_EQ(Interface::Instance()->GameStatus, StatusOfGame::End);
    Seconds(0.55f);
    EXPECT_TRUE(complete->gameObject()->activeSelf());
    Seconds(0.5f);
    EXPECT_TRUE(complete->Opened());
    // Each activation reports the level, hence two entries, and level 1 is reported as 1 without
    // an offset.
    EXPECT_THAT(reported, ElementsAre(1, 1));
    complete->Hide();
    // The second Hide checks that closing a closed window changes nothing.
    complete->Hide();
    EXPECT_FALSE(complete->Opened());
    EXPECT_FALSE(complete->gameObject()->activeSelf());
}

TEST_F(Windows, NextOnTheLastLevelWrapsToTheFirst) {
    Start(0, 0);
    const int count = static_cast<int>(engine::Templates::FindAll("Levels").size());
    ASSERT_GE(count, 1);
    Saves::Level() = count - 1;
    All().Complete->Next();
    EXPECT_EQ(Saves::Level(), 0);
    Saves::Level() = 0;
    All().Complete->Next();
    EXPECT_EQ(Saves::Level(), count > 1 ? 1 : 0);
}

TEST_F(Windows, FailShowsAtOnceAndRestartHidesIt) {
    Start(0, 0);
    std::vector<int> reported;
    Analytics::OnLevelFail.Add([&](int level) { reported.push_back(level); });
    FailWindow* fail = All().Fail.Get();
    fail->Show();
    EXPECT_TRUE(fail->Opened());
    // No frame runs after Show here, so the window has to be active within the call, unlike the
    // complete window with its second of delay.
    EXPECT_TRUE(fail->gameObject()->activeSelf());
    EXPECT_EQ(Interface::Instance()->GameStatus, StatusOfGame::End);
    fail->Restart();
    EXPECT_FALSE(fail->Opened());
    EXPECT_FALSE(fail->gameObject()->activeSelf());
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_THAT(reported, ElementsAre(0));
}

} // namespace

namespace {

TEST_F(Windows, TheCaptureHandComesWithTheCanvasOnlyWhenAsked) {
    Start(0, 0);
    EXPECT_EQ(engine::FindObjectOfType<CreativeHand>(), nullptr);
    ForgetGame();
    content::ui::SetCreativeHand(true);
    Start(0, 0);
    content::ui::SetCreativeHand(false);
    Frames(1);
    CreativeHand* hand = engine::FindObjectOfType<CreativeHand>();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->gameObject()->GetComponentInParent<engine::Canvas>(),
              Interface::Instance()->GetComponent<engine::Canvas>());
}

} // namespace
