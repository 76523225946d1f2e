#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/files/Files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cstdlib>

namespace engine {

namespace {
struct State {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    bool dirty = false;
};
State& S() {
    static State state;
    return state;
}

const nlohmann::ordered_json* Lookup(std::string_view key) {
    auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// The shortest decimal that reads back as this float, so 0.1f is stored as 0.1.
double ShortestDecimal(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}
} // namespace

std::string PlayerPrefs::FilePath() {
    return Files::Join(Application::persistentDataPath, "prefs.json");
}

void PlayerPrefs::Load() {
    State& s = S();
    s.values = nlohmann::ordered_json::object();
    s.dirty = false;
    if (Application::persistentDataPath.empty())
        return;
    const std::string path = FilePath();
    auto text = Files::ReadAllText(path);
    if (!text)
        return;
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Files::KeepAsCorrupt(path, parsed.is_discarded() ? "not valid JSON" : "not a JSON object");
        return;
    }
    for (auto& [key, value] : parsed.items()) {
        const bool fitsInt = (value.is_number_integer() && value.get<long long>() >= INT_MIN &&
                              value.get<long long>() <= INT_MAX) &&
                             !(value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX);
        if (fitsInt || value.is_number_float() || value.is_string()) {
            s.values[key] = value;
        } else {
            Debug::LogWarning("Dropped preference '" + key + "' from " + path +
                              ": not an int, float or string");
            s.dirty = true;
        }
    }
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto* v = Lookup(key);
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Lookup(key);
    return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Lookup(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    auto& slot = S().values[std::string(key)];
    if (!(slot.is_number_integer() && slot.get<int>() == value)) {
        slot = value;
        S().dirty = true;
    }
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    const double stored = ShortestDecimal(value);
    auto& slot = S().values[std::string(key)];
    if (!(slot.is_number_float() && slot.get<double>() == stored)) {
        slot = stored;
        S().dirty = true;
    }
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    auto& slot = S().values[std::string(key)];
    if (!(slot.is_string() && slot.get_ref<const std::string&>() == value)) {
        slot = std::string(value);
        S().dirty = true;
    }
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Lookup(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (S().values.erase(std::string(key)) > 0)
        S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    if (!S().values.empty()) {
        S().values = nlohmann::ordered_json::object();
        S().dirty = true;
    }
}

bool PlayerPrefs::Save() {
    State& s = S();
    if (!s.dirty)
        return true;
    if (Application::persistentDataPath.empty()) {
        Debug::LogWarning("PlayerPrefs: no data folder is set; preferences are not saved");
        return false;
    }
    if (!Files::WriteAllText(FilePath(), s.values.dump()))
        return false;
    s.dirty = false;
    return true;
}

bool PlayerPrefs::HasUnsavedChanges() {
    return S().dirty;
}

void PlayerPrefs::Clear() {
    S().values = nlohmann::ordered_json::object();
    S().dirty = false;
}

} // namespace engine
