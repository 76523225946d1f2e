#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/files/ScratchFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

void EngineTest::SetUp() {
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    // The fixed seed restarts the random sequence at the same point for each test.
    engine::Random::InitState(1);
    engine::Application::persistentDataPath.clear();
    engine::Application::ClearOpenedUrls();
    engine::Application::ClearQuitRequest();
    previousSink_ = engine::Debug::SetSink([this](bool warning, std::string_view text) {
        log.push_back({warning, std::string(text)});
    });
}

void EngineTest::TearDown() {
    engine::Engine::Reset();
    engine::PlayerPrefs::Clear();
    engine::Application::persistentDataPath.clear();
    // The sink set in SetUp captures `this`, so it must be replaced before the fixture is
    // destroyed. Doing so after the reset keeps lines logged during the reset in `log`.
    engine::Debug::SetSink(std::move(previousSink_));
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

void EngineTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        engine::Engine::Tick(dt);
}

const std::string& EngineTest::TempDir() {
    if (tempDir_.empty()) {
        tempDir_ = engine::MakeScratchFolder("sculpture-test");
        if (tempDir_.empty())
            throw std::runtime_error("cannot make a temporary folder");
    }
    return tempDir_;
}

bool EngineTest::LogContains(const std::string& fragment) const {
    for (const auto& l : log)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

int EngineTest::WarningCount() const {
    int n = 0;
    for (const auto& l : log)
        n += l.warning ? 1 : 0;
    return n;
}

} // namespace testing_support
