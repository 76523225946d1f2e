/*
 * Holds named callbacks and one optional locator in a single static state. Dump calls the
 * callbacks on the spot and gathers their values into a JSON object, so each must stay callable
 * until it is removed or replaced.
 */
#include "engine/core/Automation.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {

namespace {
struct State {
    std::vector<std::pair<std::string, Automation::Field>> fields;
    Automation::UiLocator locator;
};
State& S() {
    static State state;
    return state;
}
} // namespace

void Automation::SetDumpField(std::string name, Field field) {
    for (auto& [n, f] : S().fields)
        if (n == name) {
            // Replacing in place keeps the field's position in the dump.
            f = std::move(field);
            return;
        }
    S().fields.emplace_back(std::move(name), std::move(field));
}

void Automation::RemoveDumpField(std::string_view name) {
    std::erase_if(S().fields, [&](const auto& entry) { return entry.first == name; });
}

// Output follows registration order after the three built-in entries. A field named "frame",
// "time" or "scene" overwrites that entry's value.
nlohmann::ordered_json Automation::Dump() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = Time::frameCount;
    out["time"] = Time::Now();
    out["scene"] = SceneManager::GetActiveScene().name;
    for (const auto& [name, field] : S().fields) {
        // A field that does not apply now (a game field in the loading scene) says so by
        // returning a discarded value, and is left out.
        nlohmann::ordered_json value = field();
        if (!value.is_discarded())
            out[name] = std::move(value);
    }
    return out;
}

void Automation::SetUiLocator(UiLocator locator) {
    S().locator = std::move(locator);
}
bool Automation::HasUiLocator() {
    return static_cast<bool>(S().locator);
}
std::optional<Vector2> Automation::LocateUi(std::string_view name) {
    // Calling an empty std::function would throw, so a missing locator gives nullopt, as setting
    // an empty one does.
    if (!S().locator)
        return std::nullopt;
    return S().locator(name);
}

} // namespace engine
