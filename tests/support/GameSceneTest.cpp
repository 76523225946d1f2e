#include "tests/support/GameSceneTest.h"

#include "content/builders/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/economy/UpgradesItem.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/StateDump.h"
#include "tests/support/ContentFiles.h"
#include "tests/support/GameSceneTestSculpture.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Build indexes of the app's scenes.
constexpr int kLoadingScene = 0;
constexpr int kGameScene = 1;
} // namespace

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
}

void GameSceneTest::TearDown() {
    EngineTest::TearDown();
    engine::Application::isPlaying = false;
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
}

const std::string& GameSceneTest::DataDir() {
    // Made on first use inside TempDir, so the base TearDown removes it too.
    if (dataDir_.empty()) {
        dataDir_ = TempDir() + "/data";
        std::filesystem::create_directories(dataDir_);
    }
    return dataDir_;
}

std::string GameSceneTest::CopyContent() {
    const std::string folder = TempDir() + "/content";
    CopyShippedContent(folder);
    return folder;
}

void GameSceneTest::EditContent(const std::string& folder, const std::string& contentPath,
                                const std::function<void(Json&)>& edit) {
    EditContentFile(folder, contentPath, edit);
}

void GameSceneTest::StartGame(const std::string& contentFolder, const std::function<void()>& beforeScene) {
    Start(kGameScene, contentFolder, beforeScene);
}

void GameSceneTest::LaunchApp(const std::string& contentFolder, const std::function<void()>& beforeScene) {
    Start(kLoadingScene, contentFolder, beforeScene);
}

void GameSceneTest::Start(int sceneIndex, const std::string& contentFolder,
                          const std::function<void()>& beforeScene) {
    sceneIndex_ = sceneIndex;
    contentFolder_ = contentFolder;
    engine::Application::persistentDataPath = DataDir();
    engine::Application::isPlaying = true;
    content::RegisterAll(contentFolder);
    StateDump::Register();
    engine::PlayerPrefs::Load();
    // The hook runs after the preferences are loaded, so the load cannot undo what it sets, and
    // before any object of the scene exists.
    if (beforeScene)
        beforeScene();
    if (!engine::SceneManager::LoadScene(sceneIndex))
        throw std::runtime_error("no scene " + std::to_string(sceneIndex) + " is registered");
    Frames(1, kFrame);
}

void GameSceneTest::StartOnTestMaps(const TestMaps& maps, int level, std::uint64_t coins,
                                    const std::function<void()>& beforeScene) {
    const std::string content = CopyContent();
    for (int i = maps.count;; ++i) {
        const std::filesystem::path file = content + "/Levels/Level_" + std::to_string(i) + ".json";
        if (!std::filesystem::remove(file))
            break;
    }
    EditContent(content, "Configs/GameConfig", [&](Json& config) {
        config["_levelsUnlockCost"] = maps.unlockCosts;
        config["_incomeLevelForNextMap"] = maps.incomeLevelForNextMap;
    });
    StartGame(content, [&] {
        // The levels are built again at every change of map, long after this call: the part
        // limit goes by value.
        const std::uint32_t maxParts = maps.maxParts;
        for (int i = 0; i < maps.count; ++i)
            RegisterTestLevel(i, [maxParts](TestSculpture& s) { s._maxPartsCount = maxParts; });
        using Tovalin::Saves::Saves;
        Saves::Level() = level;
        Saves::CoinsList().assign(static_cast<std::size_t>(maps.count), 0);
        Saves::CoinsList()[static_cast<std::size_t>(level)] = coins;
        Saves::GameStarted() = true;
        if (beforeScene)
            beforeScene();
    });
}

// The data folder is left alone, so files the earlier run wrote there are present for the new one;
// ForgetGame empties it instead.
void GameSceneTest::RestartGame(const std::function<void()>& beforeScene) {
    engine::Engine::Quit();
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    Start(sceneIndex_, contentFolder_, beforeScene);
}

void GameSceneTest::KillAndRestartGame(const std::function<void()>& beforeScene) {
    // Without a data folder nothing the teardown does can reach the disk.
    engine::Application::persistentDataPath.clear();
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    Start(sceneIndex_, contentFolder_, beforeScene);
}

void GameSceneTest::ForgetGame() {
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    if (!dataDir_.empty()) {
        std::filesystem::remove_all(dataDir_);
        // DataDir creates the folder on its first call and afterwards just returns the path, so it
        // must be made again here.
        std::filesystem::create_directories(dataDir_);
    }
}

void GameSceneTest::Seconds(float seconds) {
    // Rounds to whole frames: 0.5 s gives 30 frames, 0.02 s (1.2 frames) gives 1, and less than
    // half a frame gives none.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    Frames(frames, kFrame);
}

// Press and release are both queued before a frame runs, and the clock then moves on by two
// frames.
void GameSceneTest::Tap(engine::Vector2 screenPoint) {
    engine::Input::QueuePointerDown(screenPoint);
    engine::Input::QueuePointerUp(screenPoint);
    Frames(2, kFrame);
}

void GameSceneTest::Click(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    // Where the button's own graphic is drawn; a button drawn only by its children is found by
    // the first of them.
    const engine::UiElement* drawn = nullptr;
    for (const engine::UiElement& e : engine::UiLayout::Build().elements) {
        const engine::Transform* t = e.gameObject ? e.gameObject->transform() : nullptr;
        if (t == button->transform()) {
            drawn = &e;
            break;
        }
        for (; t && !drawn; t = t->parent())
            if (t == button->transform())
                drawn = &e;
    }
    ASSERT_NE(drawn, nullptr) << "the button " << button->gameObject()->name << " is not on the screen";
    Tap(drawn->toScreen.Apply(drawn->rect.center()));
}

UpgradesItem* GameSceneTest::Item(UpgradesWindow::UpgradeType type) const {
    for (UpgradesItem* item : engine::FindObjectsOfType<UpgradesItem>(true))
        if (item->Type() == type)
            return item;
    return nullptr;
}

engine::Button* GameSceneTest::Buy(UpgradesWindow::UpgradeType type) const {
    UpgradesItem* item = Item(type);
    return item ? item->_buyButton.Get() : nullptr;
}

GameWindow* GameSceneTest::Window() const {
    return GameWindow::Current();
}

// Needs a loaded scene. The point can be passed straight to Tap; the depth in `screen.z` is
// dropped.
engine::Vector2 GameSceneTest::SculptureScreenPoint() const {
    const SculptureCore* sculpture = Sculpture();
    const engine::Camera* camera = engine::Camera::main();
    if (!sculpture || !camera)
        throw std::runtime_error("no sculpture or no camera in the scene");
    const engine::Vector3 screen = camera->WorldToScreenPoint(sculpture->CentrePoint());
    return {screen.x, screen.y};
}

GameSceneTest::Json GameSceneTest::Dump() const {
    return engine::Automation::Dump();
}

SculptureCore* GameSceneTest::Sculpture() const {
    return SculptureCore::Instance();
}

} // namespace testing_support
