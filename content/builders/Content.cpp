#include "content/builders/Content.h"

#include "content/builders/ConfigAssets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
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
    // Configuration is read now, so that bad content stops start-up instead of a level later.
    ConfigAssets::Clear();
    ConfigAssets::GameConfig();
    ConfigAssets::SculptureData(kRingsSculptureDataPath);
    ConfigAssets::SculptureData(kMedusaSculptureDataPath);
    // The loading scene opens the app and hands over to the game scene at build index 1.
    engine::SceneManager::Register(0, "Loading", [] {});
    engine::SceneManager::Register(1, "Game", [] {});
    // Last, once every level template is registered.
    CheckCoversLevels(ConfigAssets::GameConfig(), engine::Templates::FindAll("Levels").size(),
                      ConfigAssets::FileOf(kGameConfigPath));
}

} // namespace content
