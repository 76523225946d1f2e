#include "game/foundation/Saves.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/files/Files.h"
#include "engine/files/TextExcerpt.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/LevelsManager.h"
#include "game/economy/OfflineEarnings.h"
#include "game/foundation/GameStatusHelper.h"
#include "game/sculptures/SculptureCore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace Tovalin::Saves {

namespace {

struct State {
    bool loaded = false;
    int Level = 0;
    std::vector<std::uint64_t> CoinsList;
    bool GameStarted = false;
    int TutorStep = 1;
    bool SoundEnabled = true;
    bool VibroEnabled = true;
    int LevelsCount = 2;
    int QuenbyEventsLevelCounter = 1;
    std::vector<DataPreset> Datas;

    // Autosave: a save asked for and not taken yet, and what the last save took.
    bool saveRequested = false;
    std::vector<std::uint64_t> coinsAtLastSave;
    double lastSaveTime = 0.0;
};

State& Raw() {
    static State state;
    return state;
}

Saves::SaveObserver& Observer() {
    static Saves::SaveObserver observer;
    return observer;
}

// A stored entry as the file holds it, short and safe to print: "two", 12.5, 12345.
std::string Shown(const std::string& key) {
    return engine::TextExcerpt(engine::PlayerPrefs::StoredText(key));
}

// An int key of the store as the game reads it. An entry of another kind (text, a fraction) is
// noted in `unreadable` and takes `fallback`, which the store holds from now on.
int ReadInt(const std::string& key, int fallback, std::vector<std::string>& unreadable) {
    using engine::PlayerPrefs;
    if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, 0) == 0 && PlayerPrefs::GetInt(key, 1) == 1) {
        unreadable.push_back("\"" + key + "\" holds " + Shown(key) + ", not a whole number; it is reset to " +
                             std::to_string(fallback));
        PlayerPrefs::SetInt(key, fallback);
        return fallback;
    }
    return PlayerPrefs::GetInt(key, fallback);
}

// A store with entries the game could not read is kept whole before anything replaces them,
// and is written again at once as the game read it. False when there is no such file.
bool KeepPrefsAside(const std::vector<std::string>& unreadable) {
    const std::string path = engine::PlayerPrefs::FilePath();
    if (unreadable.empty() || engine::Application::persistentDataPath.empty() || !engine::Files::Exists(path))
        return false;
    std::string reasons;
    for (const std::string& reason : unreadable)
        reasons += (reasons.empty() ? "" : "; ") + reason;
    if (engine::Files::KeepCopy(path, reasons, "wrote it again with only those entries reset").empty()) {
        engine::PlayerPrefs::RefuseSaves("could not keep a copy of " + path);
        return true;
    }
    engine::PlayerPrefs::Save();
    return true;
}

// Only the plain decimal digits a save writes; `out` is left alone otherwise.
bool ParseCoins(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return false;
    out = value;
    return true;
}

std::string EncodeRecords(const std::vector<DataPreset>& records) {
    std::string text;
    for (const auto& record : records) {
        text += record.ToJson();
        text += '\n';
    }
    return text;
}

// Reads the data file into one record per line (none when there is no file). Lines that cannot
// be read become their level's default record; a copy of the file is then kept and the file is
// written again at once without the damage, so that the good records survive even if the game
// never gets to save. The game never writes an empty file: an empty one is damage too. A file
// that cannot be read is left as it is, and nothing is saved in this run.
std::vector<DataPreset> ReadRecords(const std::string& path) {
    std::vector<DataPreset> records;
    const engine::Files::ReadResult file = engine::Files::ReadOwn(path, Saves::kMaxDataFileBytes);
    if (file.status == engine::Files::ReadStatus::Missing)
        return records;
    if (!file.readWhole()) {
        engine::PlayerPrefs::RefuseSaves("could not read " + path + " (" + file.error + ")");
        return records;
    }
    const auto dropWhole = [&](const std::string& problem) {
        if (engine::Files::KeepCopy(path, problem, "every level starts from its default record").empty())
            engine::PlayerPrefs::RefuseSaves("could not keep a copy of the damaged " + path);
        else
            engine::Files::Remove(path);
    };
    if (!file.ok() || file.text.empty()) {
        dropWhole(file.ok() ? "it is empty" : file.error);
        return records;
    }
    std::vector<DataPreset::DamagedLine> damaged;
    records = DataPreset::FromLines(file.text, damaged);
    // A few lines are named; a file of nothing but damage is not read out line by line.
    constexpr std::size_t kNamed = 5;
    for (std::size_t i = 0; i < damaged.size() && i < kNamed; ++i) {
        const int level = damaged[i].line - 1;
        engine::Debug::LogWarning("Line " + std::to_string(damaged[i].line) + " of " + path +
                                  " is damaged (" + damaged[i].error + "); level " + std::to_string(level) +
                                  " starts from its default record");
    }
    if (damaged.size() > kNamed)
        engine::Debug::LogWarning(std::to_string(damaged.size() - kNamed) + " more lines of " + path +
                                  " are damaged; their levels start from their default records");
    if (damaged.empty())
        return records;
    const std::string problem = std::to_string(damaged.size()) + " damaged line(s)";
    if (damaged.size() == records.size()) {
        dropWhole(problem);
    } else if (engine::Files::KeepCopy(path, problem, "wrote it again with the other lines as they were")
                   .empty()) {
        engine::PlayerPrefs::RefuseSaves("could not keep a copy of the damaged " + path);
    } else {
        engine::Files::WriteAllText(path, EncodeRecords(records));
    }
    return records;
}

void Load(State& s) {
    s = State();
    s.loaded = true;

    s.LevelsCount = 2;
    if (!engine::Application::isPlaying)
        return;

    using engine::PlayerPrefs;
    std::vector<std::string> unreadable;
    s.Level = ReadInt("Level", 0, unreadable);
    s.GameStarted = ReadInt("GameStarted", 0, unreadable) == 1;
    s.SoundEnabled = ReadInt("SoundEnabled", 1, unreadable) == 1;
    s.VibroEnabled = ReadInt("VibroEnabled", 1, unreadable) == 1;
    s.TutorStep = ReadInt("TutorStep", 1, unreadable);
    s.QuenbyEventsLevelCounter = ReadInt("QuenbyEventsLevelCounter", 1, unreadable);
    OfflineEarnings::Load();

    // Every level that can become current needs a record and a coin entry: the level list's
    // length when it is known, and never fewer than the records already saved.
    const LevelsManager* levels = LevelsManager::Instance();
    if (levels)
        s.LevelsCount = static_cast<int>(levels->Levels().size());
    // Without a data folder there is no file of ours to read (and "data" in the working folder
    // is not one).
    if (!engine::Application::persistentDataPath.empty()) {
        s.Datas = ReadRecords(Saves::FILE_PATH());
        s.LevelsCount = std::max(s.LevelsCount, static_cast<int>(s.Datas.size()));
    }
    for (int i = static_cast<int>(s.Datas.size()); i < s.LevelsCount; ++i)
        s.Datas.emplace_back(i);

    const int levelLimit = levels ? static_cast<int>(levels->Levels().size()) : s.LevelsCount;
    if (s.Level < 0 || s.Level >= levelLimit) {
        engine::Debug::LogWarning("The saved level " + std::to_string(s.Level) + " is not one of the " +
                                  std::to_string(levelLimit) + " levels; starting on level 0");
        s.Level = 0;
    }
    // A level is current only once it is bought: any other is damage of the key (opened, it
    // would show a map with no coins, and the way back would sell the one before for nothing).
    if (static_cast<std::size_t>(s.Level) < s.Datas.size() &&
        !s.Datas[static_cast<std::size_t>(s.Level)].LevelUnlocked) {
        int bought = 0;
        while (bought < static_cast<int>(s.Datas.size()) &&
               !s.Datas[static_cast<std::size_t>(bought)].LevelUnlocked)
            ++bought;
        if (bought == static_cast<int>(s.Datas.size()))
            bought = 0;
        unreadable.push_back("\"Level\" holds " + std::to_string(s.Level) +
                             ", a level not bought yet; it is reset to " + std::to_string(bought) +
                             ", the first level bought");
        s.Level = bought;
        PlayerPrefs::SetInt("Level", bought);
    }

    s.CoinsList.assign(static_cast<std::size_t>(s.LevelsCount), 0);
    for (int i = 0; i < s.LevelsCount; ++i) {
        const std::string key = Saves::CoinsKey(i);
        if (!PlayerPrefs::HasKey(key))
            continue;
        // A key of another type reads as the empty text and is reported like any other damage.
        const std::string text = PlayerPrefs::GetString(key, "");
        if (!ParseCoins(text, s.CoinsList[static_cast<std::size_t>(i)])) {
            // What was read, as the file has it: a number stored where the game keeps text is
            // shown as the number, not as the empty text it reads as.
            unreadable.push_back("the coins of level " + std::to_string(i) + " (\"" + key + "\" holds " +
                                 Shown(key) + (PlayerPrefs::GetString(key, "?") == "?" ? ", not text" : "") +
                                 ") are not a whole number; level " + std::to_string(i) +
                                 " starts with 0 coins");
            PlayerPrefs::SetString(key, "0");
        }
    }
    // One warning: the copy kept of the file says why; without a file, each entry does.
    if (!KeepPrefsAside(unreadable))
        for (std::string& line : unreadable) {
            line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
            engine::Debug::LogWarning(line);
        }

    // What was loaded is what is on disk: the autosave counts from here.
    s.coinsAtLastSave = s.CoinsList;
    s.lastSaveTime = engine::Time::UnscaledNow();
    if (const auto& observer = Observer())
        observer(Saves::SaveStage::Loaded, false, Saves::StateJson());
    GameStatusHelper::Create();
}

State& S() {
    State& s = Raw();
    if (!s.loaded)
        Load(s);
    return s;
}

// The current level's record; a level past the end of the records gets default ones up to it.
DataPreset& Current(State& s) {
    if (s.Level < 0)
        throw std::out_of_range("Saves::Level() is negative: " + std::to_string(s.Level));
    for (int i = static_cast<int>(s.Datas.size()); i <= s.Level; ++i)
        s.Datas.emplace_back(i);
    return s.Datas[static_cast<std::size_t>(s.Level)];
}

std::string JoinLevels(const std::vector<int>& levels) {
    std::string text;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(levels[i]);
    }
    return text;
}

} // namespace

int& Saves::Level() {
    return S().Level;
}
std::vector<std::uint64_t>& Saves::CoinsList() {
    return S().CoinsList;
}
bool& Saves::GameStarted() {
    return S().GameStarted;
}
int& Saves::TutorStep() {
    return S().TutorStep;
}
bool& Saves::SoundEnabled() {
    return S().SoundEnabled;
}
bool& Saves::VibroEnabled() {
    return S().VibroEnabled;
}
int& Saves::LevelsCount() {
    return S().LevelsCount;
}
int& Saves::QuenbyEventsLevelCounter() {
    return S().QuenbyEventsLevelCounter;
}
std::vector<DataPreset>& Saves::Datas() {
    return S().Datas;
}

std::string Saves::FILE_PATH() {
    return engine::Files::Join(engine::Application::persistentDataPath, "data");
}

std::string Saves::CoinsKey(int level) {
    return level == 0 ? "Coins" : "Coins" + std::to_string(level);
}

std::uint64_t Saves::CoinsOnLevel() {
    State& s = S();
    if (s.Level < 0)
        throw std::out_of_range("Saves::Level() is negative: " + std::to_string(s.Level));
    const auto index = static_cast<std::size_t>(s.Level);
    if (index >= s.CoinsList.size())
        s.CoinsList.resize(index + 1, 0);
    return s.CoinsList[index];
}

void Saves::CoinsOnLevel(std::uint64_t value) {
    CoinsOnLevel(); // makes room for the current level
    S().CoinsList[static_cast<std::size_t>(S().Level)] = value;
}

DataPreset Saves::Data() {
    return Current(S());
}

void Saves::Data(const DataPreset& value) {
    Current(S()) = value;
}

namespace {

// What a save hands to the writer: the data file's text (the preference store's own text is
// taken by the store) and the report of the save for tools outside the game.
struct Snapshot {
    std::vector<engine::Files::FileText> files;
    engine::PlayerPrefs::SaveHooks hooks;
};

// Puts everything held in memory into the preference store, as every save writes it. A key
// that every save must write joins here.
void RecordState(const State& s) {
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt("Level", s.Level);
    PlayerPrefs::SetInt("GameStarted", 1);
    PlayerPrefs::SetInt("TutorStep", s.TutorStep);
    PlayerPrefs::SetInt("SoundEnabled", s.SoundEnabled ? 1 : 0);
    PlayerPrefs::SetInt("VibroEnabled", s.VibroEnabled ? 1 : 0);
    PlayerPrefs::SetInt("QuenbyEventsLevelCounter", s.QuenbyEventsLevelCounter);
    for (std::size_t i = 0; i < s.CoinsList.size(); ++i)
        PlayerPrefs::SetString(Saves::CoinsKey(static_cast<int>(i)), std::to_string(s.CoinsList[i]));
    OfflineEarnings::WriteKeys();
}

// The state of this moment, ready to be written. Nothing without a sculpture to record.
std::optional<Snapshot> TakeSnapshot(State& s) {
    const SculptureCore* sculpture = SculptureCore::Instance();
    // A pause or quit in the level's first frame, before the scene start: a save then would
    // mark the game as started before a new player got the starting coins, and store parts
    // not yet rebuilt. The state in the store is still the truth; keep it.
    if (!sculpture || !sculpture->HasStarted())
        return std::nullopt;
    if (engine::Application::persistentDataPath.empty()) {
        engine::Debug::LogWarning("Saves: no data folder is set; the game is not saved");
        return std::nullopt;
    }
    RecordState(s);
    DataPreset& record = Current(s);
    record.SculptureParts = sculpture->GetPartsLevels();
    engine::Debug::Log(JoinLevels(record.SculptureParts));

    s.saveRequested = false;
    s.coinsAtLastSave = s.CoinsList;
    s.lastSaveTime = engine::Time::UnscaledNow();

    Snapshot snapshot;
    snapshot.files.push_back({Saves::FILE_PATH(), EncodeRecords(s.Datas)});
    if (const Saves::SaveObserver& observer = Observer()) {
        // Told on the thread that writes, with the state of this moment.
        snapshot.hooks.begin = [observer, state = Saves::StateJson()] {
            observer(Saves::SaveStage::Begin, false, state);
        };
        snapshot.hooks.end = [observer](bool written) { observer(Saves::SaveStage::End, written, {}); };
    }
    return snapshot;
}

} // namespace

bool Saves::Save() {
    auto snapshot = TakeSnapshot(S());
    if (!snapshot)
        return false;
    return engine::PlayerPrefs::SaveTogether(std::move(snapshot->files), std::move(snapshot->hooks));
}

bool Saves::SaveInBackground() {
    auto snapshot = TakeSnapshot(S());
    if (!snapshot)
        return false;
    engine::PlayerPrefs::SaveTogetherInBackground(std::move(snapshot->files), std::move(snapshot->hooks));
    return true;
}

void Saves::RequestSave() {
    S().saveRequested = true;
}

bool Saves::SaveRequested() {
    return S().saveRequested;
}

bool Saves::CoinsChangedSinceSave() {
    State& s = S();
    return s.CoinsList != s.coinsAtLastSave;
}

double Saves::SecondsSinceSave() {
    return engine::Time::UnscaledNow() - S().lastSaveTime;
}

std::string Saves::StateJson() {
    State& s = S();
    std::string datas = "[";
    for (std::size_t i = 0; i < s.Datas.size(); ++i)
        datas += (i > 0 ? "," : "") + s.Datas[i].ToJson();
    datas += "]";
    return "{\"level\":" + std::to_string(s.Level) + ",\"coins\":" + nlohmann::json(s.CoinsList).dump() +
           ",\"tutorStep\":" + std::to_string(s.TutorStep) + ",\"datas\":" + datas + "}";
}

void Saves::SetSaveObserver(SaveObserver observer) {
    Observer() = std::move(observer);
}

void Saves::Unload() {
    Raw() = State();
    OfflineEarnings::Unload();
}

} // namespace Tovalin::Saves
