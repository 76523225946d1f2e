#include "content/builders/Content.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/audio/SoundClips.h"
#include "content/builders/effects/Effects.h"
#include "content/builders/levels/Levels.h"
#include "content/builders/scenes/Scenes.h"
#include "content/builders/scenes/ServicesContent.h"
#include "content/builders/sculptures/Pedestal.h"
#include "content/builders/sculptures/Sculptures.h"
#include "content/builders/ui/InterfaceContent.h"
#include "content/builders/ui/Ui.h"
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
    sculptures::ForgetPedestals();
    sculptures::ForgetLevelLooks();
    ConfigAssets::GameConfig();
    ConfigAssets::SculptureData(kRingsSculptureDataPath);
    ConfigAssets::SculptureData(kMedusaSculptureDataPath);
    ConfigAssets::Offline();
    scenes::LoadServicesContent();
    audio::ForgetSounds();
    audio::Sounds();
    // Each kind of builder registers its own templates; levels last, since they refer to
    // the part, effect and interface templates.
    sculptures::RegisterRings();
    sculptures::RegisterMedusa();
    effects::Register();
    ui::Register();
    levels::Register();
    scenes::Register();
    // Last, once every level template is registered: the levels of this folder, not every level
    // template a content folder registered earlier in the process.
    const std::size_t levelCount = levels::LevelTemplates().size();
    CheckCoversLevels(ConfigAssets::GameConfig(), levelCount, ConfigAssets::FileOf(kGameConfigPath));
    ui::CheckCoversLevels(ui::Content(), levelCount);
}

} // namespace content
