/*
 * Keeps a process-wide map of named builders, sorted by path. Registering fills or replaces an
 * entry, lookups hand out raw pointers to the entries, and an entry that is replaced or cleared
 * moves to a second list instead of being freed.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <map>
#include <memory>

namespace engine {

Template::Template(std::string path, Builder builder)
    : path_(std::move(path)), builder_(std::move(builder)) {}

std::string_view Template::name() const {
    std::string_view p = path_;
    auto slash = p.find_last_of('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
    return registry;
}
// Replaced templates are kept so that pointers handed out earlier never dangle.
std::vector<std::unique_ptr<Template>>& Retired() {
    static std::vector<std::unique_ptr<Template>> retired;
    return retired;
}
} // namespace

const Template* Templates::Register(std::string path, Template::Builder builder) {
    auto& slot = Registry()[path];
    if (slot)
        Retired().push_back(std::move(slot));
    // The path can be moved here because the map lookup above has already copied it as the key.
    slot = std::make_unique<Template>(std::move(path), std::move(builder));
    return slot.get();
}

const Template* Templates::Find(std::string_view path) {
    auto& registry = Registry();
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = registry.find(path);
    return it == registry.end() ? nullptr : it->second.get();
}

std::vector<const Template*> Templates::FindAll(std::string_view folder) {
    std::string prefix(folder);
    // The added slash keeps "Levels" from matching "LevelsOld/A". An empty folder leaves an empty
    // prefix, which matches every path.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    std::vector<const Template*> out;
    for (const auto& [path, t] : Registry())
        if (path.compare(0, prefix.size(), prefix) == 0)
            out.push_back(t.get());
    return out;
}

void Templates::Clear() {
    for (auto& [path, t] : Registry())
        Retired().push_back(std::move(t));
    Registry().clear();
}

} // namespace engine
