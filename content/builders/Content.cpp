#include "content/builders/Content.h"

#include "engine/core/SceneManager.h"
#include "engine/files/Files.h"

namespace content {

namespace {
std::string g_folder;
}

const std::string& Folder() {
    return g_folder;
}

void RegisterAll(const std::string& folder) {
    if (!engine::Files::Exists(folder))
        throw ContentError("content folder " + folder + " does not exist");
    g_folder = folder;
    // The loading scene opens the app and hands over to the game scene at build index 1.
    engine::SceneManager::Register(0, "Loading", [] {});
    engine::SceneManager::Register(1, "Game", [] {});
}

} // namespace content
