#include "tests/support/GameSceneTest.h"

#include "content/builders/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/sculptures/SculptureCore.h"
#include "game/services/StateDump.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
}

void GameSceneTest::TearDown() {
    EngineTest::TearDown();
    engine::Application::isPlaying = false;
}

const std::string& GameSceneTest::DataDir() {
    if (dataDir_.empty()) {
        dataDir_ = TempDir() + "/data";
        std::filesystem::create_directories(dataDir_);
    }
    return dataDir_;
}

std::string GameSceneTest::CopyContent() {
    const std::string folder = TempDir() + "/content";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(SCULPTURE_SOURCE_CONTENT_DIR, folder, std::filesystem::copy_options::recursive);
    return folder;
}

void GameSceneTest::EditContent(const std::string& folder, const std::string& contentPath,
                                const std::function<void(Json&)>& edit) {
    const std::string file = folder + "/" + contentPath + ".json";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("no content file " + file);
    Json json = Json::parse(in);
    in.close();
    edit(json);
    std::ofstream(file) << json.dump(2);
}

void GameSceneTest::StartGame(const std::string& contentFolder, const std::function<void()>& beforeScene) {
    contentFolder_ = contentFolder;
    engine::Application::persistentDataPath = DataDir();
    engine::Application::isPlaying = true;
    content::RegisterAll(contentFolder);
    StateDump::Register();
    engine::PlayerPrefs::Load();
    if (beforeScene)
        beforeScene();
    if (!engine::SceneManager::LoadScene(1))
        throw std::runtime_error("the game scene is not registered");
    Frames(1, kFrame);
}

void GameSceneTest::RestartGame(const std::function<void()>& beforeScene) {
    engine::Engine::Quit();
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    StartGame(contentFolder_, beforeScene);
}

void GameSceneTest::ForgetGame() {
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    if (!dataDir_.empty()) {
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
    }
}

void GameSceneTest::Seconds(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    Frames(frames, kFrame);
}

void GameSceneTest::Tap(engine::Vector2 screenPoint) {
    engine::Input::QueuePointerDown(screenPoint);
    engine::Input::QueuePointerUp(screenPoint);
    Frames(2, kFrame);
}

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
