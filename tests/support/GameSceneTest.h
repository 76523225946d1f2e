#pragma once
// The fixture for whole-scene tests of the game: the game scene, headless, on the virtual
// clock, with a fresh data folder and the content a test gives it.
//
//   TEST_F(MyGameTest, Something) {
//       const std::string content = CopyContent();          // a copy of the shipped content
//       EditContent(content, "Configs/GameConfig", [](Json& j) { j["_debug"] = true; });
//       StartGame(content);                                 // the game scene, one frame run
//       Seconds(2.0f);                                      // frames of 1/60 s
//       Tap(SculptureScreenPoint());
//       EXPECT_EQ(Dump()["coins"][0], 10);
//       RestartGame();                                      // quit, then the next run
//   }
//
// A test may also replace templates (a level, a sculpture) between the content's registration
// and the scene: pass `beforeScene` to StartGame.
//
// Tests of the interface and the economy play on maps of their own, with prices and thresholds
// that read plainly, and click as the player does, through the input and the interface's raycast:
//
//   StartOnTestMaps({}, 0, 1000);                       // three test maps, on map 0 with 1000 coins
//   Click(Buy(UpgradeType::Parts));                     // a purchase of 10
//   EXPECT_EQ(Item(UpgradeType::Parts)->_costLabel->text, "$20");
#include "engine/core/Math.h"
#include "game/economy/UpgradesWindow.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
}
class GameWindow;
class SculptureCore;
class UpgradesItem;

namespace testing_support {

class GameSceneTest : public EngineTest {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override;
    void TearDown() override;

    // The data folder of the run (empty until the first start, kept across RestartGame).
    const std::string& DataDir();
    // A copy of the shipped content folder in the test's temporary folder.
    std::string CopyContent();
    // Rewrites one JSON file of a content folder, by content path ("Configs/GameConfig").
    void EditContent(const std::string& folder, const std::string& contentPath,
                     const std::function<void(Json&)>& edit);

    // Registers the content, loads the preference store from the data folder, runs `beforeScene`
    // and enters the game scene; then runs one frame, so that every scene-start step has run.
    void StartGame(const std::string& contentFolder = SCULPTURE_SOURCE_CONTENT_DIR,
                   const std::function<void()>& beforeScene = {});
    // The same from the app's first scene, the loading scene, as a launch of the app begins.
    void LaunchApp(const std::string& contentFolder = SCULPTURE_SOURCE_CONTENT_DIR,
                   const std::function<void()>& beforeScene = {});
    // Maps of the tests' own: the content cut to `count` maps, each holding the test sculpture
    // (RegisterTestLevel: prices 10, 20, 30, ... in every table, merges of three) with at most
    // `maxParts` parts, and the game configuration's unlock prices and next-map threshold
    // replaced.
    struct TestMaps {
        int count = 3;
        std::vector<std::uint64_t> unlockCosts{100, 200, 300};
        int incomeLevelForNextMap = 2;
        std::uint32_t maxParts = 8;
    };
    // The game scene on those maps, the player on map `level` with `coins` there and past the
    // first start (no starting coins). `beforeScene` runs last before the scene.
    void StartOnTestMaps(const TestMaps& maps, int level, std::uint64_t coins,
                         const std::function<void()>& beforeScene = {});
    // Quits as the app does (the game saves), then starts the next run on the same data folder
    // and content, from the scene the last start entered.
    void RestartGame(const std::function<void()>& beforeScene = {});
    // The same after a kill: the run ends where it stands, without quit notifications or a
    // save, and the next one starts from what the files hold.
    void KillAndRestartGame(const std::function<void()>& beforeScene = {});
    // Tears the game down and forgets everything it stored: the next StartGame is a first run
    // (for tables of cases in one test).
    void ForgetGame();
    // Runs frames of 1/60 s for `seconds` of game time.
    void Seconds(float seconds);

    // A press this frame and its release in the next one, as a finger's tap.
    void Tap(engine::Vector2 screenPoint);
    // A tap at the centre of `button` as it is drawn: the press goes through the interface's
    // raycast, so a button that is covered or not interactable does nothing, as for the player.
    // A button that is not drawn at all fails the test.
    void Click(const engine::Button* button);
    // The upgrade card of `type`, its buy button, and the game window of the interface.
    UpgradesItem* Item(UpgradesWindow::UpgradeType type) const;
    engine::Button* Buy(UpgradesWindow::UpgradeType type) const;
    GameWindow* Window() const;
    // Where the current sculpture's centre is seen on the screen.
    engine::Vector2 SculptureScreenPoint() const;
    // The automation dump of this moment.
    Json Dump() const;
    SculptureCore* Sculpture() const;

private:
    void Start(int sceneIndex, const std::string& contentFolder, const std::function<void()>& beforeScene);

    int sceneIndex_ = 0;
    std::string contentFolder_;
    std::string dataDir_;
};

} // namespace testing_support
