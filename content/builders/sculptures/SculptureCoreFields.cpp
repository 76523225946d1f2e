#include "content/builders/sculptures/Sculptures.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/sculptures/Pedestal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/pool/ObjectPool.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <algorithm>
#include <map>

namespace content::sculptures {

namespace {

PathCurve ReadCurve(const JsonFields& fields, std::string_view name) {
    std::vector<PathCurve::Key> keys = fields.ObjectList(name, 1, [](const JsonFields& key) {
        PathCurve::Key k;
        k.time = key.Float("time");
        k.value = key.Float("value");
        // A tangent left out counts as 0, a level slope at that key.
        k.inTangent = key.Has("inTangent") ? key.Float("inTangent") : 0.0f;
        k.outTangent = key.Has("outTangent") ? key.Float("outTangent") : 0.0f;
        return k;
    });
    // Only a step back in time is refused, so two keys may share a time: 0, 0.5, 0.5 passes, while
    // 0, 0.5, 0.4 fails at index 2.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time)
            fields.FailAt(std::string(name) + "[" + std::to_string(i) + "].time",
                          "keys must come in increasing time");
    return PathCurve(std::move(keys));
}

// Does not return null: an unknown path is an error, so templates must be registered before a file
// that names them is read. `field` is the name shown in the error and carries the index when the
// path comes from a list.
const engine::Template* FindTemplate(const JsonFields& fields, const std::string& field,
                                     const std::string& path) {
    const engine::Template* found = engine::Templates::Find(path);
    if (!found)
        fields.FailAt(field, "no template is registered at \"" + path + "\"");
    return found;
}

// Levels are whole numbers of at least 1.
void CheckLevels(const JsonFields& fields, std::string_view name, const std::vector<int>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] < 1)
            fields.FailAt(std::string(name) + "[" + std::to_string(i) + "]",
                          "a part level is at least 1, found " + std::to_string(levels[i]));
}

std::map<std::string, std::size_t, std::less<>>& LookTables() {
    static std::map<std::string, std::size_t, std::less<>> tables;
    return tables;
}

} // namespace

std::vector<PartLevelLook> ReadPartLevelLooks(const JsonFields& part) {
    return part.ObjectList("levels", 1, [](const JsonFields& f) {
        PartLevelLook look;
        if (f.Has("girth"))
            look.girth = f.Positive("girth");
        if (f.Has("width"))
            look.width = f.Positive("width");
        if (f.Has("posts"))
            look.posts = f.Positive("posts");
        look.metallic = f.Float("metallic", 0.0f);
        if (!(look.metallic >= 0.0f && look.metallic <= 1.0f))
            f.FailAt("metallic",
                     "must be from 0 (matte) to 1 (polished metal), found " + std::to_string(look.metallic));
        for (auto [name, value] : {std::pair{"glow", &look.glow}, std::pair{"tipGlow", &look.tipGlow}}) {
            *value = f.Float(name, 0.0f);
            if (!(*value >= 0.0f && *value <= 4.0f))
                f.FailAt(name, "must be from 0 to 4, found " + std::to_string(*value));
        }
        look.bands = f.Int("bands", 0);
        if (look.bands < 0)
            f.FailAt("bands", "must be 0 (none) or more, found " + std::to_string(look.bands));
        return look;
    });
}

void RememberLevelLooks(const std::string& partPath, std::size_t levels) {
    LookTables()[partPath] = levels;
}

std::optional<std::size_t> LevelLooksOf(const std::string& partPath) {
    const auto it = LookTables().find(partPath);
    if (it == LookTables().end())
        return std::nullopt;
    return it->second;
}

void ForgetLevelLooks() {
    LookTables().clear();
}

std::string ContentPathOf(const std::string& file) {
    std::string path = file;
    const std::string& folder = Folder();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (!folder.empty() && path.rfind(folder, 0) == 0) {
        path.erase(0, folder.size());
        // The folder may be given with or without a closing slash; either way no slash is left in
        // front.
        while (!path.empty() && path.front() == '/')
            path.erase(0, 1);
    }
    // The length test keeps the subtraction from going below zero and leaves a name that is
    // nothing but ".json" as it is.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0)
        path.resize(path.size() - 5);
    return path;
}

engine::ObjectPool* BuildPartsPool(engine::GameObject& sculpture, const engine::Template& part, int preload) {
    engine::GameObject* holder = engine::GameObject::Create("Parts", sculpture.transform());
    auto* pool = holder->AddComponent<engine::ObjectPool>();
    // The pool keeps the address, so the template has to outlive it.
    pool->objectTemplate = &part;
    pool->preload = preload;
    return pool;
}

void ReadSculptureCoreFields(SculptureCore& core, const JsonFields& f) {
    const std::string dataPath = f.String("_data");
    try {
        core._data = &ConfigAssets::SculptureData(dataPath);
    } catch (const ContentError& e) {
        f.FailAt("_data", std::string("the sculpture data \"") + dataPath + "\" cannot be read: " + e.what());
    }
    const SculptureDataSO& data = *core._data;

    core._baseTemplates = RegisterPedestals(ContentPathOf(f.file()), f);
    core._maxYPos = f.Float("_maxYPos", core._maxYPos);
    core._baseMoveSpeed = f.Float("_baseMoveSpeed", core._baseMoveSpeed);
    core._pathCurve = ReadCurve(f, "_pathCurve");

    core._partTemplates.clear();
    const auto partPaths = f.StringList("_partTemplates", 1);
    for (std::size_t i = 0; i < partPaths.size(); ++i)
        core._partTemplates.push_back(
            FindTemplate(f, "_partTemplates[" + std::to_string(i) + "]", partPaths[i]));
    if (data.IncomePartByLevel.size() < core._partTemplates.size())
        f.FailAt("_partTemplates", "the sculpture data \"" + dataPath + "\" has incomes for " +
                                       std::to_string(data.IncomePartByLevel.size()) +
                                       " part levels, fewer than the " +
                                       std::to_string(core._partTemplates.size()) + " part templates");

    core._maxPartsCount = f.U32("_maxPartsCount");
    if (core._maxPartsCount < 1)
        f.FailAt("_maxPartsCount", "a sculpture holds at least 1 part");
    core._partSpawnLocalPos = f.Vec3("_partSpawnLocalPos");

    core._partsCountToMerge = f.Int("_partsCountToMerge", core._partsCountToMerge);
    if (core._partsCountToMerge < 2)
        f.FailAt("_partsCountToMerge",
                 "a merge joins at least 2 parts, found " + std::to_string(core._partsCountToMerge));
    core._partIndexToMergeTo = f.Int("_partIndexToMergeTo", core._partIndexToMergeTo);
    if (core._partIndexToMergeTo < 0 || core._partIndexToMergeTo >= core._partsCountToMerge)
        f.FailAt("_partIndexToMergeTo", "must name a member of the merge group, 0 to " +
                                            std::to_string(core._partsCountToMerge - 1) + ", found " +
                                            std::to_string(core._partIndexToMergeTo));

    // Every level a part can reach pays and has its colour: parts come in at level 1 or 2 (at
    // the debug levels in the debug modes) and merge up as far as the room allows.
    int entryLevel = 2;
    const auto debugLevels = [&](const std::vector<int>& levels) {
        for (int level : levels)
            entryLevel = std::max(entryLevel, level);
    };
    core._debugBottleNeck = f.Bool("_debugBottleNeck", core._debugBottleNeck);
    core._bottleNeckPartsLevels = f.Has("_bottleNeckPartsLevels") || core._debugBottleNeck
                                      ? f.IntList("_bottleNeckPartsLevels", 0)
                                      : std::vector<int>{};
    CheckLevels(f, "_bottleNeckPartsLevels", core._bottleNeckPartsLevels);
    core._debugCustomLevel = f.Bool("_debugCustomLevel", core._debugCustomLevel);
    if (f.Has("_customLevel") || core._debugCustomLevel) {
        core._customLevel = f.Int("_customLevel");
        if (core._customLevel < 1)
            f.FailAt("_customLevel",
                     "a part level is at least 1, found " + std::to_string(core._customLevel));
    }
    if (core._debugBottleNeck)
        debugLevels(core._bottleNeckPartsLevels);
    if (core._debugCustomLevel)
        debugLevels({core._customLevel});
    const int highest =
        SculptureCore::HighestPartLevel(core._maxPartsCount, core._partsCountToMerge, entryLevel);
    const std::string reach = std::to_string(core._maxPartsCount) + " parts merged " +
                              std::to_string(core._partsCountToMerge) + " at a time reach level " +
                              std::to_string(highest);
    if (data.IncomePartByLevel.size() < static_cast<std::size_t>(highest))
        f.FailAt("_maxPartsCount", reach + ", but the sculpture data \"" + dataPath +
                                       "\" has incomes (IncomePartByLevel) for " +
                                       std::to_string(data.IncomePartByLevel.size()) + " levels");
    for (const std::string& path : partPaths)
        if (const auto looks = LevelLooksOf(path); looks && *looks < static_cast<std::size_t>(highest))
            f.FailAt("_maxPartsCount", reach + ", but the part \"" + path + "\" has looks (levels) for " +
                                           std::to_string(*looks) + " levels");

    core._zoomOnParts = f.Bool("_zoomOnParts", core._zoomOnParts);
    core._cameraZoomOnParts =
        f.FloatList("_cameraZoomOnParts", core._zoomOnParts ? std::size_t{core._maxPartsCount} + 1 : 0);

    core._changeBaseColor = f.Bool("_changeBaseColor", core._changeBaseColor);
    core._baseColorLevels = f.RgbaList("_baseColorLevels", core._changeBaseColor ? 1 : 0);
    core._changePartsColor = f.Bool("_changePartsColor", core._changePartsColor);
    // A colour for every level a part can reach: the levels the income table pays.
    core._partColorLevels =
        f.RgbaList("_partColorLevels", core._changePartsColor ? data.IncomePartByLevel.size() : 0);
    core._colorChangeDuration = f.Float("_colorChangeDuration", core._colorChangeDuration);
    core._mergeEffectSizes =
        f.Has("_mergeEffectSizes") ? f.FloatList("_mergeEffectSizes", 0) : std::vector<float>{};

    core._desynchronizeIncomeNumbers =
        f.Bool("_desynchronizeIncomeNumbers", core._desynchronizeIncomeNumbers);
    core._desynchronNumbersValue = f.Float("_desynchronNumbersValue", core._desynchronNumbersValue);
}

void ReadSculpturePartFields(SculpturePart& part, const JsonFields& f) {
    engine::Transform* root = part.transform();
    const auto child = [&](std::string_view name) -> engine::Transform* {
        if (!f.Has(name))
            return nullptr;
        const std::string path = f.String(name);
        engine::Transform* at = root;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string step =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            at = at->Find(step);
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        if (!at)
            f.FailAt(name, "the part has no child \"" + path + "\"");
        return at;
    };
    part._incomePoint = child("_incomePoint");
    part._mergeFXPoint = child("_mergeFXPoint");
    part._partModel = child("_partModel");
    part._brokenPartTemplate = nullptr;
    if (f.Has("_brokenPartTemplate") && !f.String("_brokenPartTemplate").empty())
        part._brokenPartTemplate = FindTemplate(f, "_brokenPartTemplate", f.String("_brokenPartTemplate"));
    part._brokenPartPath = f.Has("_brokenPartPath") ? f.String("_brokenPartPath") : std::string();
    if (!part._brokenPartTemplate && part._brokenPartPath.empty())
        f.FailAt("_brokenPartPath", "a part needs a _brokenPartTemplate or a _brokenPartPath to burst");
    part._copyColorWhenBreak = f.Bool("_copyColorWhenBreak", part._copyColorWhenBreak);
    if (part._copyColorWhenBreak && !part._partModel)
        f.FailAt("_copyColorWhenBreak", "copying the colour needs a _partModel with a renderer");
    part._explosionForce = f.Float("_explosionForce", part._explosionForce);
    part._explosionRadius = f.Float("_explosionRadius", part._explosionRadius);
    part._explosionUpwardsModifier = f.Float("_explosionUpwardsModifier", part._explosionUpwardsModifier);
    part._levelLooks = ReadPartLevelLooks(f);
}

} // namespace content::sculptures
