#include "tools/frame/Snapshots.h"

#include "engine/core/GameObject.h"
#include "game/economy/ChangeLevelButton.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/Saves.h"
#include "game/interface/GameWindow.h"
#include "game/sculptures/SculptureCore.h"
#include "tools/balance/Simulator.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace frame {

namespace {

namespace fs = std::filesystem;
using Tovalin::Saves::Saves;

std::string MapFolder(const std::string& folder, int level) {
    return (fs::path(folder) / ("map-" + std::to_string(level + 1))).string();
}

bool NextMapAffordable() {
    const GameWindow* window = GameWindow::Current();
    const ChangeLevelButton* next = window ? window->_nextMapButton.Get() : nullptr;
    return next && next->gameObject()->activeInHierarchy() && next->Interactable() && !next->Unlocked();
}

// The game's save, written now, copied to `to`.
bool CopySave(const std::string& from, const std::string& to, std::string& error) {
    if (!Saves::Save()) {
        error = "the game did not save";
        return false;
    }
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* name : {"prefs.json", "data"})
        if (!ec)
            fs::copy_file(fs::path(from) / name, fs::path(to) / name, fs::copy_options::overwrite_existing,
                          ec);
    if (ec)
        error = "cannot copy the save to " + to + ": " + ec.message();
    return !ec;
}

// When each save was taken, kept beside them: <folder>/moments.json, {"map-1": seconds, …}.
std::string MomentsFile(const std::string& folder) {
    return (fs::path(folder) / "moments.json").string();
}

bool WriteMoments(const std::string& folder, const std::vector<SavedMoment>& moments, std::string& error) {
    nlohmann::ordered_json times = nlohmann::ordered_json::object();
    for (const SavedMoment& m : moments)
        times["map-" + std::to_string(m.level + 1)] = m.playSeconds;
    std::ofstream out(MomentsFile(folder), std::ios::trunc);
    out << times.dump(1) << '\n';
    if (!out)
        error = "cannot write " + MomentsFile(folder);
    return static_cast<bool>(out);
}

} // namespace

std::vector<SavedMoment> MakeSnapshots(const SnapshotOptions& options, std::string& error) {
    std::vector<SavedMoment> moments;
    std::error_code ec;
    if (fs::exists(MapFolder(options.folder, 0), ec)) {
        error = "the folder " + options.folder + " already holds saves";
        return moments;
    }
    const std::string play = (fs::path(options.folder) / "play").string();
    fs::remove_all(play, ec);

    balance::Options run;
    run.strategy = balance::Strategy::Active;
    run.playSeconds = options.mostSeconds;
    run.seed = options.seed;
    run.contentDir = options.contentDir;
    run.dataDir = play;
    run.log = options.log;
    std::vector<double> enteredAt; // play time at which each map was first seen
    std::size_t levelCount = 0;
    run.onFrame = [&](double now) {
        const LevelsManager* levels = LevelsManager::Instance();
        const SculptureCore* sculpture = SculptureCore::Instance();
        if (!levels || !sculpture || !sculpture->HasStarted() || !error.empty())
            return error.empty();
        const int level = Saves::Level();
        levelCount = levels->Levels().size();
        const int last = static_cast<int>(levelCount) - 1;
        while (static_cast<int>(enteredAt.size()) <= level)
            enteredAt.push_back(now);
        if (level != static_cast<int>(moments.size()))
            return true; // a map already saved, or one before it was skipped over
        const bool due =
            level < last ? NextMapAffordable()
                         : level == 0 || now - enteredAt[level] >= enteredAt[level] - enteredAt[level - 1];
        if (!due)
            return true;
        SavedMoment moment;
        moment.level = level;
        moment.playSeconds = now;
        moment.folder = MapFolder(options.folder, level);
        moment.parts = sculpture->GetPartsLevels();
        moment.incomeLevel = UpgradesWindow::CurrentUpgrades().Income;
        if (!CopySave(play, moment.folder, error))
            return false;
        moments.push_back(std::move(moment));
        return WriteMoments(options.folder, moments, error) && level < last;
    };
    const balance::Run done = balance::Simulate(run);
    fs::remove_all(play, ec);
    if (error.empty() && !done.error.empty())
        error = done.error;
    if (error.empty() && (levelCount == 0 || moments.size() < levelCount))
        error = "the bot did not reach every map's moment within its play time";
    return moments;
}

std::vector<SavedMoment> ReadSnapshots(const std::string& folder, std::string& error) {
    std::vector<SavedMoment> moments;
    nlohmann::json times = nlohmann::json::object();
    if (std::ifstream in(MomentsFile(folder)); in) {
        times = nlohmann::json::parse(in, nullptr, false);
        if (!times.is_object()) {
            error = MomentsFile(folder) + " is not a JSON object";
            return {};
        }
    }
    for (int level = 0;; ++level) {
        const std::string path = MapFolder(folder, level);
        std::ifstream prefs(fs::path(path) / "prefs.json");
        std::ifstream data(fs::path(path) / "data");
        if (!prefs || !data)
            break;
        SavedMoment moment;
        moment.level = level;
        moment.folder = path;
        if (const auto at = times.find("map-" + std::to_string(level + 1));
            at != times.end() && at->is_number())
            moment.playSeconds = at->get<double>();
        try {
            const nlohmann::json values = nlohmann::json::parse(prefs);
            if (values.value("Level", -1) != level) {
                error = path + " is a save on another map";
                return {};
            }
            std::string line;
            for (int i = 0; i <= level && std::getline(data, line); ++i)
                if (i == level) {
                    const nlohmann::json record = nlohmann::json::parse(line);
                    moment.parts = record.at("SculptureParts").get<std::vector<int>>();
                    moment.incomeLevel = record.at("Upgrades").at("Income").get<int>();
                }
        } catch (const nlohmann::json::exception& e) {
            error = "cannot read the save " + path + ": " + e.what();
            return {};
        }
        moments.push_back(std::move(moment));
    }
    return moments;
}

} // namespace frame
