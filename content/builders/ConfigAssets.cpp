#include "content/builders/ConfigAssets.h"

#include "content/builders/Content.h"
#include "engine/files/Files.h"

#include <map>
#include <memory>

namespace content {

namespace {

template <class T> struct Cache {
    std::map<std::string, std::unique_ptr<T>, std::less<>> assets;
    T& Get(std::string_view path, T (*read)(const std::string&)) {
        auto it = assets.find(path);
        // The read finishes before anything is inserted, so one that throws leaves no entry and
        // the next request tries again.
        if (it == assets.end())
            it = assets.emplace(std::string(path), std::make_unique<T>(read(ConfigAssets::FileOf(path))))
                     .first;
        return *it->second;
    }
};
Cache<GameConfigSO> g_gameConfigs;
Cache<SculptureDataSO> g_sculptureData;
Cache<RingsScluptureDataSO> g_ringsSculptureData;
Cache<OfflineConfigSO> g_offline;

} // namespace

GameConfigSO& ConfigAssets::GameConfig(std::string_view path) {
    return g_gameConfigs.Get(path, &ReadGameConfig);
}

SculptureDataSO& ConfigAssets::SculptureData(std::string_view path) {
    return g_sculptureData.Get(path, &ReadSculptureData);
}

RingsScluptureDataSO& ConfigAssets::RingsSculptureData(std::string_view path) {
    return g_ringsSculptureData.Get(path, &ReadRingsSculptureData);
}

OfflineConfigSO& ConfigAssets::Offline(std::string_view path) {
    return g_offline.Get(path, &ReadOfflineConfig);
}

std::string ConfigAssets::FileOf(std::string_view path) {
    return engine::Files::Join(Folder(), std::string(path) + ".json");
}

void ConfigAssets::Clear() {
    g_gameConfigs.assets.clear();
    g_sculptureData.assets.clear();
    g_ringsSculptureData.assets.clear();
    g_offline.assets.clear();
}

} // namespace content
