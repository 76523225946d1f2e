#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/files/SaveJournal.h"
#include "engine/files/TextExcerpt.h"
#include "engine/prefs/detail/SaveQueue.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::json;

// The entries in the order their keys were first set, with an index for lookups, so that
// neither loading nor a lookup grows with the square of the number of keys.
class Entries {
public:
    // The pointer leads into items_, so it is good only until the next Slot that adds a key, or
    // the next Erase or clear.
    const Json* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    // A new key starts as a JSON null, which matches none of the setters' type checks. That is why
    // SetInt(key, 0) on a missing key still counts as a change.
    Json& Slot(std::string_view key) {
        auto it = index_.find(key);
        if (it != index_.end())
            return items_[it->second].second;
        // The index entry goes in first because size() is then the position the new item is about
        // to take.
        index_.emplace(std::string(key), items_.size());
        items_.emplace_back(std::string(key), Json());
        return items_.back().second;
    }
    bool Erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return false;
        // Copied out first, since erasing the index entry invalidates `it`.
        const std::size_t at = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        // Closes the gap in the index: with keys at 0, 1 and 2, erasing the one at 1 moves the
        // last from 2 to 1. Without this, later lookups would return a neighbour's value.
        for (auto& [name, position] : index_)
            if (position > at)
                --position;
        return true;
    }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    // Assembled by hand because a nlohmann::json object sorts its keys, which would lose the order
    // of first setting. An empty store gives "{}".
    std::string Dump() const {
        std::string out = "{";
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i > 0)
                out += ',';
            // Text that is not UTF-8 is stored with replacement characters rather than refused.
            out += Json(items_[i].first).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            out += items_[i].second.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        out += '}';
        return out;
    }

private:
    std::vector<std::pair<std::string, Json>> items_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

// Reads the top-level members of the store's one object as they stream past. Values of the
// three kinds the store holds are kept; the keys of any other are collected for a warning.
class StoreReader {
public:
    explicit StoreReader(Entries& into) : into_(into) {}

    bool null() { return Other("null"); }
    bool boolean(bool) { return Other("true or false"); }
    // The parser reports negative numbers here and the others through number_unsigned, so the two
    // range checks together cover the whole int range. GetInt relies on it: 2147483648 is dropped,
    // not wrapped.
    bool number_integer(Json::number_integer_t v) {
        return v >= INT_MIN && v <= INT_MAX ? Keep(Json(v)) : Other("a whole number beyond 32 bits");
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return v <= static_cast<Json::number_unsigned_t>(INT_MAX) ? Keep(Json(static_cast<int>(v)))
                                                                  : Other("a whole number beyond 32 bits");
    }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Keep(Json(v)); }
    bool string(Json::string_t& v) { return Keep(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Other("binary"); }
    // depth_ is 1 directly inside the top-level container. A nested container is reported once,
    // when it opens; whatever it holds arrives at depth 2 or more and is ignored by key, Keep and
    // Other.
    bool start_object(std::size_t) {
        if (depth_ == 0)
            isObject_ = true;
        else if (depth_ == 1)
            Other("an object");
        ++depth_;
        return true;
    }
    bool end_object() { return --depth_, true; }
    bool start_array(std::size_t) {
        if (depth_ == 1)
            Other("an array");
        ++depth_;
        return true;
    }
    bool end_array() { return --depth_, true; }
    bool key(Json::string_t& k) {
        if (depth_ == 1)
            key_ = std::move(k);
        return true;
    }
    // Returning false ends the parse and makes sax_parse return false, so bad text is reported
    // without an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool isObject() const { return isObject_; }
    const std::vector<std::pair<std::string, std::string>>& dropped() const { return dropped_; }

private:
    bool Keep(Json value) {
        if (depth_ == 1)
            into_.Slot(key_) = std::move(value);
        return true;
    }
    // Returns true even for a value that is dropped, because false would abort the parse and lose
    // the valid entries that follow.
    bool Other(const char* kind) {
        if (depth_ == 1) {
            into_.Erase(key_); // a later duplicate replaces an earlier entry, whatever it held
            dropped_.emplace_back(key_, kind);
        }
        return true;
    }

    Entries& into_;
    int depth_ = 0;
    bool isObject_ = false;
    std::string key_;
    std::vector<std::pair<std::string, std::string>> dropped_;
};

struct State {
    Entries values;
    bool dirty = false;   // changed since its text was last handed to the writer
    bool failing = false; // the last write failed (and was warned about)
    std::string refused;  // why nothing is saved in this run
};
// Built on first use, so the store works even when called during static initialisation.
State& S() {
    static State state;
    return state;
}

// The shortest decimal that reads back as this float, so 0.1f is stored as 0.1.
double ShortestDecimal(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    *result.ptr = '\0';
    // A plain cast to double would be written as 0.10000000149011612.
    return std::strtod(buffer, nullptr);
}

std::string Names(const std::vector<std::pair<std::string, std::string>>& dropped) {
    std::string text;
    // Keeps the warning short: seven dropped entries give five names and " and 2 more".
    const std::size_t shown = std::min<std::size_t>(dropped.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
        text += (i > 0 ? ", '" : "'") + TextExcerpt(dropped[i].first, 40) + "' (" + dropped[i].second + ")";
    if (dropped.size() > shown)
        text += " and " + std::to_string(dropped.size() - shown) + " more";
    return text;
}

detail::SaveQueue& Writer() {
    return detail::SaveQueue::Get();
}

// One save's outcome, told on the main thread: one warning for a run of failures, one line when
// saves get through again.
void Report(const detail::SaveQueue::Result& result) {
    State& s = S();
    Files::Log(result.notes);
    if (!result.written) {
        if (!s.failing)
            Debug::LogWarning("Could not save to " + Application::persistentDataPath + ": " + result.error +
                              "; the game goes on and tries again at the next save");
        s.failing = true;
        return;
    }
    if (s.failing)
        Debug::Log("Saved to " + Application::persistentDataPath + " again");
    s.failing = false;
}

// The job of a save: the files handed in and, when it changed, the store's text, which is then
// in the writer's hands (due again if it fails).
std::optional<detail::SaveQueue::Job> TakeSnapshot(std::vector<Files::FileText> files,
                                                   PlayerPrefs::SaveHooks hooks) {
    State& s = S();
    if (Application::persistentDataPath.empty()) {
        Debug::LogWarning("PlayerPrefs: no data folder is set; preferences are not saved");
        return std::nullopt;
    }
    detail::SaveQueue::Job job{std::move(files), false, std::move(hooks.begin), std::move(hooks.end)};
    if (s.dirty)
        job.files.push_back({PlayerPrefs::FilePath(), PlayerPrefs::Serialized()});
    s.dirty = false;
    return job;
}

} // namespace

std::string PlayerPrefs::FilePath() {
    return Files::Join(Application::persistentDataPath, "prefs.json");
}

bool PlayerPrefs::Load() {
    Writer().Reset();
    State& s = S();
    s.values.clear();
    s.dirty = false;
    s.failing = false;
    s.refused.clear();
    if (Application::persistentDataPath.empty())
        return true;
    Files::FinishInterruptedWrites(Application::persistentDataPath);
    // A save that reached the journal and not yet the files.
    {
        Files::Notes notes;
        std::string problem;
        const bool recovered = SaveJournal::Recover(Application::persistentDataPath, notes, problem);
        Files::Log(notes);
        if (!recovered)
            RefuseSaves(problem);
    }
    const std::string path = FilePath();
    const Files::ReadResult file = Files::ReadOwn(path, kMaxFileBytes);
    if (file.status == Files::ReadStatus::Missing)
        return true;
    if (!file.readWhole()) {
        RefuseSaves("could not read " + path + " (" + file.error + ")");
        return false;
    }
    // Damage: a copy is kept before the file goes (the store starts empty, as without one).
    const auto dropDamaged = [&](const std::string& problem) {
        if (Files::KeepCopy(path, problem, "went on from default preferences").empty())
            RefuseSaves("could not keep a copy of the damaged " + path);
        else
            Files::Remove(path);
    };
    if (!file.ok()) {
        dropDamaged(file.error);
        return true;
    }
    const TextLoad loaded = LoadText(file.text);
    if (!loaded.parsed) {
        dropDamaged(loaded.problem);
        return true;
    }
    if (loaded.dropped.empty())
        return true;
    Debug::LogWarning("Dropped " + std::to_string(loaded.dropped.size()) + " preference(s) from " + path +
                      " that are not an int, float or string: " + Names(loaded.dropped));
    // A copy of the original is kept before the store replaces it without them.
    s.dirty = true;
    if (Files::KeepCopy(path, "preferences of types the store does not hold", "wrote it again without them")
            .empty())
        RefuseSaves("could not keep a copy of " + path);
    else
        Save();
    return true;
}

void PlayerPrefs::RefuseSaves(const std::string& why) {
    State& s = S();
    if (!s.refused.empty())
        return;
    s.refused = why;
    Debug::LogWarning(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])))) +
                      why.substr(1) + "; it is left as it is, and nothing is saved in this run");
}

const std::string& PlayerPrefs::SavesRefused() {
    return S().refused;
}

std::string PlayerPrefs::StoredText(std::string_view key) {
    const Json* v = S().values.Find(key);
    return v ? v->dump(-1, ' ', false, Json::error_handler_t::replace) : std::string();
}

// On failure the dirty flag stays as it was; the due files are not touched in either case.
PlayerPrefs::TextLoad PlayerPrefs::LoadText(std::string_view text) {
    State& s = S();
    s.values.clear();
    TextLoad result;
    StoreReader reader(s.values);
    const bool parsed = Json::sax_parse(text, &reader);
    if (!parsed || !reader.isObject()) {
        // Entries stream in while parsing, so text that breaks off halfway has already stored
        // some. A top-level array such as [1, 2] also gets its elements stored, as they too sit at
        // depth 1.
        s.values.clear();
        result.problem = parsed ? "not a JSON object" : "not valid JSON";
        return result;
    }
    result.parsed = true;
    result.dropped = reader.dropped();
    s.dirty = !result.dropped.empty();
    return result;
}

// No conversion between number types: a key stored by SetFloat yields the default here, and one
// stored by SetInt yields the default in GetFloat.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const Json* v = S().values.Find(key);
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const Json* v = S().values.Find(key);
    return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* v = S().values.Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Json& slot = S().values.Slot(key);
    // An equal value of the same type leaves the store unchanged, so setting it every frame causes
    // no write. A value of another type is replaced in place and keeps its position in the file.
    if (!(slot.is_number_integer() && slot.get<int>() == value)) {
        slot = value;
        S().dirty = true;
    }
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // Compared in its stored form; the widened float would differ from it for values such as 0.1f
    // and mark the store dirty on every call.
    const double stored = ShortestDecimal(value);
    Json& slot = S().values.Slot(key);
    if (!(slot.is_number_float() && slot.get<double>() == stored)) {
        slot = stored;
        S().dirty = true;
    }
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Json& slot = S().values.Slot(key);
    if (!(slot.is_string() && slot.get_ref<const std::string&>() == value)) {
        slot = std::string(value);
        S().dirty = true;
    }
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return S().values.Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    // Deleting a missing key changes nothing and so causes no write.
    if (S().values.Erase(key))
        S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    if (!S().values.empty()) {
        S().values.clear();
        S().dirty = true;
    }
}

std::string PlayerPrefs::Serialized() {
    return S().values.Dump();
}

bool PlayerPrefs::Save() {
    return SaveTogether({});
}

bool PlayerPrefs::SaveTogether(std::vector<Files::FileText> files, SaveHooks hooks) {
    DeliverSaveResults();
    if (!S().refused.empty())
        return false;
    if (files.empty() && !S().dirty && !Writer().Pending()) {
        // Nothing new: the files are still brought up to date with the journal.
        Files::Log(Writer().Checkpoint().notes);
        return true;
    }
    auto job = TakeSnapshot(std::move(files), std::move(hooks));
    if (!job)
        return false;
    job->checkpoint = true;
    const detail::SaveQueue::Result result = Writer().Run(std::move(*job));
    DeliverSaveResults(); // what ended while this one waited came first
    Report(result);
    return result.written;
}

void PlayerPrefs::SaveTogetherInBackground(std::vector<Files::FileText> files, SaveHooks hooks) {
    if ((files.empty() && !S().dirty) || !S().refused.empty())
        return;
    if (auto job = TakeSnapshot(std::move(files), std::move(hooks)))
        Writer().Post(std::move(*job));
}

void PlayerPrefs::DeliverSaveResults() {
    if (!Writer().HasResults())
        return;
    for (const detail::SaveQueue::Result& result : Writer().TakeResults())
        Report(result);
}

void PlayerPrefs::WaitForSaves() {
    const detail::SaveQueue::Result checkpoint = Writer().Checkpoint();
    DeliverSaveResults();
    Files::Log(checkpoint.notes);
}

bool PlayerPrefs::HasUnsavedChanges() {
    return S().dirty || Writer().Pending();
}

void PlayerPrefs::Clear() {
    Writer().Reset();
    State& s = S();
    s.values.clear();
    s.dirty = false;
    s.failing = false;
    s.refused.clear();
}

} // namespace engine
