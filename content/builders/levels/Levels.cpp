/*
 * Registers one template per level file and checks each by building it once. ReadLevel gathers
 * what a level needs from two files, its own and its sculpture's, and Build turns that into
 * objects, both for the trial and for each later use of the template. Register walks the indices
 * from 0, fills the shared list that LevelTemplates exposes, and finally checks the debug start
 * level against it. Bad content throws out of Register.
 */
#include "content/builders/levels/Levels.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/JsonFields.h"
#include "content/builders/sculptures/Sculptures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/ui/Canvas.h"
#include "game/economy/Level.h"
#include "game/sculptures/SculptureCore.h"

#include <memory>

namespace content::levels {

namespace {

// The background draws behind everything else of the interface.
constexpr int kBackgroundSortingOrder = -100;

// The position in this vector is the level's index. Register empties it first, so running it again
// does not duplicate levels.
std::vector<const engine::Template*> g_levels;

// Copied into the template's builder, so the sculpture's JSON is shared, not duplicated. The file
// name stays beside it because Build needs it for error messages.
struct LevelSpec {
    engine::Color background;
    std::string sculptureFile;
    std::shared_ptr<const Json> sculpture;
    bool medusa = false;
};

// Reads the level file and its sculpture file, so later builds touch neither on disk.
LevelSpec ReadLevel(const std::string& file) {
    const Json json = ReadJsonFile(file);
    const JsonFields fields(json, file);
    LevelSpec spec;
    spec.background = fields.Rgba("background");
    const std::string sculpturePath = fields.String("sculpture");
    spec.sculptureFile = ConfigAssets::FileOf(sculpturePath);
    // Checked here so that the error points to the level's "sculpture" field, where the wrong path
    // is written.
    if (!engine::Files::Exists(spec.sculptureFile))
        fields.FailAt("sculpture", "the sculpture file " + spec.sculptureFile + " is missing");
    spec.sculpture = std::make_shared<const Json>(ReadJsonFile(spec.sculptureFile));
    const JsonFields sculpture(*spec.sculpture, spec.sculptureFile);
    const std::string type = sculpture.String("type");
    if (type != "Rings" && type != "Medusa")
        sculpture.FailAt("type", "expected \"Rings\" or \"Medusa\", found \"" + type + "\"");
    // Only two types get past the check above, so a single flag is enough to choose the builder. A
    // third type would need changes here and in Build.
    spec.medusa = type == "Medusa";
    return spec;
}

// Adds to a root the caller made, and may throw halfway when the sculpture's content is bad; the
// trial in Register relies on that.
void Build(engine::GameObject& root, const LevelSpec& spec) {
    auto* level = root.AddComponent<Level>();
    level->_backgroundColor = spec.background;
    engine::GameObject* background = engine::GameObject::Create("Background", root.transform());
    auto* canvas = background->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kBackgroundSortingOrder;
    level->_backGroundCanvas = canvas;

    const JsonFields sculpture(*spec.sculpture, spec.sculptureFile);
    if (spec.medusa)
        sculptures::BuildMedusaSculpture(root, sculpture);
    else
        sculptures::BuildRingSculpture(root, sculpture);
    // Runs after the sculpture is built, because the core it looks for is created by that step.
    if (auto* core = root.GetComponentInChildren<SculptureCore>(true))
        core->Kind = spec.medusa ? Utils::SculptureType::Medusa : Utils::SculptureType::Rings;
}

} // namespace

std::string LevelPath(int index) {
    return "Levels/Level_" + std::to_string(index);
}

const std::vector<const engine::Template*>& LevelTemplates() {
    return g_levels;
}

void Register() {
    g_levels.clear();
    // Stops at the first missing index: with Level_0, Level_1 and Level_3 present, two levels are
    // registered and Level_3 is ignored.
    for (int index = 0;; ++index) {
        const std::string path = LevelPath(index);
        const std::string file = ConfigAssets::FileOf(path);
        if (!engine::Files::Exists(file)) {
            if (index == 0)
                throw ContentError(file + ": the file is missing (the game needs at least one level)");
            break;
        }
        const LevelSpec spec = ReadLevel(file);
        // Built once now, inactive so that nothing wakes, to find bad content at start-up.
        engine::GameObject* trial = engine::GameObject::Create(path);
        trial->SetActive(false);
        try {
            Build(*trial, spec);
        } catch (...) {
            // The half-built trial is destroyed before the error travels on, so a failed check
            // leaves no object behind.
            engine::DestroyImmediate(trial);
            throw;
        }
        engine::DestroyImmediate(trial);
        // The spec is captured by value because the local one ends with this loop pass.
        g_levels.push_back(
            engine::Templates::Register(path, [spec](engine::GameObject& root) { Build(root, spec); }));
    }
    // The debug start enters a configured level: it has to be one of them.
    const GameConfigSO& config = ConfigAssets::GameConfig();
    // With 3 levels, a debug level of 2 passes and 3 fails. A negative level turns into a huge
    // unsigned number in the cast and fails too.
    if (config.Debug() && static_cast<std::size_t>(config.Level()) >= g_levels.size())
        throw ContentError(ConfigAssets::FileOf(kGameConfigPath) +
                           ": field \"_level\": the debug start's level " + std::to_string(config.Level()) +
                           " is not one of the " + std::to_string(g_levels.size()) + " levels");
}

} // namespace content::levels
