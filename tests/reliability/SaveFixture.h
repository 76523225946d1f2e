#pragma once
// A data folder with a save store in it, as the game scene has it: a levels manager and a
// sculpture to record, and a way to start the next run from what is on disk.
#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/economy/LevelsManager.h"
#include "game/foundation/Saves.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <functional>
#include <initializer_list>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

struct HeldSculpture : SculptureCore {
    // A sculpture of a started scene, holding parts of these levels.
    void Hold(std::initializer_list<int> levels) {
        partsRebuilt_ = true;
        for (int level : levels) {
            auto* part = engine::GameObject::Create("part", transform())->AddComponent<SculpturePart>();
            part->Level = level;
            _parts.emplace_back(part);
        }
    }
};

class SaveFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::persistentDataPath = TempDir();
        engine::Application::isPlaying = true;
    }
    void TearDown() override {
        engine::Files::SetWriteHook(nullptr);
        EngineTest::TearDown();
        engine::Application::isPlaying = false;
    }

    // A scene of two levels whose sculpture holds these parts.
    void Scene(std::initializer_list<int> parts) {
        auto* manager = engine::GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
        for (int i = 0; i < 2; ++i)
            manager->_levels.push_back(
                engine::Templates::Register("Test/Level_" + std::to_string(i), [](engine::GameObject&) {}));
        engine::GameObject::Create("Sculpture")->AddComponent<HeldSculpture>()->Hold(parts);
    }
    // The next run: the scene is gone and storage is read again from disk.
    void Restart() {
        engine::Engine::Reset();
        engine::PlayerPrefs::Clear();
        engine::Application::isPlaying = true;
        engine::PlayerPrefs::Load();
    }
    std::string Read(const std::string& path) {
        return engine::Files::ReadAllText(path).value_or("<missing>");
    }
    // Drops root for the rest of a child process, so that file permissions hold for it as they
    // do for a player (the tests may run as root). A user that is not root is unprivileged
    // already.
    static bool BecomeNobody() {
        if (::geteuid() != 0)
            return true;
        return ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
    }
    // Runs `body` in a child process and returns its exit status (-1 when it did not exit).
    static int InChild(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace reliability
