// The medusa's templates: the tentacle part and its broken copy (content/Sculptures/
// MedusaTentacle.json), the merge effect, and the sculpture itself with its head, base and
// parts pool (content/Sculptures/Medusa_N.json).
#include "content/builders/ConfigAssets.h"
#include "content/builders/effects/Effects.h"
#include "content/builders/sculptures/MedusaTentacle.h"
#include "content/builders/sculptures/Sculptures.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/SculptureMedusa.h"
#include "game/sculptures/TentaclePart.h"

#include <map>
#include <memory>
#include <set>

namespace content::sculptures {

// BuildTentacle passes the point below the tip, so the income point follows the swing.
void SetTentacleIncomePoint(TentaclePart& tentacle, engine::Transform* point) {
    tentacle._incomePoint = point;
}

void SetTentacleLooks(TentaclePart& tentacle,
                      std::vector<std::vector<std::shared_ptr<engine::Mesh>>> levelMeshes,
                      const std::vector<engine::MeshRenderer*>& tip) {
    tentacle._levelMeshes = std::move(levelMeshes);
    tentacle._tipRenderers.assign(tip.begin(), tip.end());
}

namespace {

// The layer of the medusa's base colliders, defined here unless the game already has it.
constexpr int kSculptureBaseLayer = 8;
constexpr const char* kTentaclePath = "Sculptures/MedusaTentacle";
constexpr const char* kMergeEffectPath = "Effects/MedusaMerge";
constexpr const char* kMergeBounceId = "mergeBounce";

// The rig behind each registered tentacle template, for the sculptures that use it.
std::map<std::string, TentacleRig, std::less<>> g_rigs;
// Sculpture files whose swing against the base has been checked since the content loaded.
std::set<std::string, std::less<>> g_checkedSculptures;

float Share(const JsonFields& f, std::string_view name) {
    const float value = f.Float(name);
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(value >= 0.0f && value <= 1.0f))
        f.FailAt(name, "must be from 0 to 1, found " + std::to_string(value));
    return value;
}

engine::Ease ReadEase(const JsonFields& f, std::string_view field) {
    const std::string name = f.String(field);
    const auto ease = engine::Eases::FromName(name);
    if (!ease)
        f.FailAt(field, "no ease is named \"" + name + "\"");
    return *ease;
}

TentacleRig ReadRig(const JsonFields& f) {
    TentacleRig rig;
    rig.facing = f.Float("facing");
    rig.anchor = f.Vec3("anchor");
    rig.segments = f.Int("segments");
    if (rig.segments < 1 || rig.segments > 32)
        f.FailAt("segments", "a tentacle has 1 to 32 segments, found " + std::to_string(rig.segments));
    rig.length = f.Positive("length");
    rig.rootRadius = f.Positive("rootRadius");
    rig.tipRadius = f.Positive("tipRadius");
    rig.segmentRatio = f.Positive("segmentRatio");
    rig.jointWaist = Share(f, "jointWaist");
    rig.flare = f.Float("flare");
    rig.curl = f.Float("curl");
    rig.swingLength = f.Positive("swingLength");
    rig.swingAngle = f.Float("swingAngle");
    rig.swingBend = f.Float("swingBend");
    rig.swingLag = f.Float("swingLag");
    rig.swingCurl = f.Float("swingCurl");
    rig.colliderRadius = f.Positive("colliderRadius");
    rig.jointShade = Share(f, "jointShade");
    rig.backShade = Share(f, "backShade");
    rig.bandShade = Share(f, "bandShade");
    rig.tipSegments = f.Int("tipSegments");
    if (rig.tipSegments < 1 || rig.tipSegments > rig.segments)
        f.FailAt("tipSegments", "the tip is 1 to " + std::to_string(rig.segments) + " segments, found " +
                                    std::to_string(rig.tipSegments));
    return rig;
}

// Reads one element of the mergeBounce list. An optional field that is absent leaves the default
// of Entry untouched.
engine::TweenAnimation::Entry ReadBounce(const JsonFields& f) {
    using Type = engine::TweenAnimation::Type;
    static const std::pair<const char*, Type> kTypes[] = {
        {"Move", Type::Move},     {"LocalMove", Type::LocalMove},
        {"Scale", Type::Scale},   {"PunchScale", Type::PunchScale},
        {"Rotate", Type::Rotate}, {"LocalRotate", Type::LocalRotate}};
    engine::TweenAnimation::Entry e;
    e.id = kMergeBounceId;
    e.autoPlay = false;
    const std::string type = f.String("type");
    bool known = false;
    // The names are matched exactly, so "scale" is refused although "Scale" is known.
    for (const auto& [name, value] : kTypes)
        if (type == name) {
            e.type = value;
            known = true;
        }
    if (!known)
        f.FailAt("type", "expected Move, LocalMove, Scale, PunchScale, Rotate or LocalRotate, found \"" +
                             type + "\"");
    e.endValue = f.Vec3("endValue");
    e.duration = f.Positive("duration");
    if (f.Has("delay"))
        e.delay = f.Float("delay");
    if (f.Has("ease"))
        e.ease = ReadEase(f, "ease");
    if (f.Has("vibrato"))
        e.vibrato = f.Int("vibrato");
    if (f.Has("elasticity"))
        e.elasticity = f.Float("elasticity");
    if (f.Has("relative"))
        e.relative = f.Bool("relative");
    return e;
}

// Copied into the template's build function, which outlives RegisterTentacle. The shared pointers
// keep the assets and the parsed JSON alive for later builds and let the copies share them.
struct TentacleSpec {
    std::shared_ptr<const TentacleAssets> assets;
    std::vector<engine::TweenAnimation::Entry> bounce;
    float pieceMass = 1.0f;
    std::shared_ptr<const Json> json;
    std::string file;
};

void BuildTentacle(engine::GameObject& root, const TentacleSpec& spec) {
    const TentacleModel built = BuildTentacleModel(root, *spec.assets);
    built.model->AddComponent<engine::TweenAnimation>()->entries = spec.bounce;
    auto* tentacle = root.AddComponent<TentaclePart>();
    ReadSculpturePartFields(*tentacle, JsonFields(*spec.json, spec.file));
    SetTentacleIncomePoint(*tentacle, built.incomePoint);
    SetTentacleLooks(*tentacle, spec.assets->levelMeshes, built.tipRenderers);
}

void RegisterTentacle(const std::string& path) {
    TentacleSpec spec;
    spec.file = ConfigAssets::FileOf(path);
    spec.json = std::make_shared<const Json>(ReadJsonFile(spec.file));
    const JsonFields f(*spec.json, spec.file);
    const TentacleRig rig = ReadRig(f.Object("rig"));
    const std::vector<PartLevelLook> looks = ReadPartLevelLooks(f);
    auto assets = std::make_shared<TentacleAssets>(MakeTentacleAssets(rig, looks));
    assets->color = f.Rgba("color");
    assets->emission = f.Rgba("emission");
    assets->mergeFXPoint = f.Vec3("mergeFXPoint");
    assets->incomePoint = f.Vec3("incomePoint");
    spec.assets = assets;
    spec.bounce = f.ObjectList("mergeBounce", 0, ReadBounce);
    spec.pieceMass = f.Positive("brokenPieceMass");

    engine::Templates::Register(path + "/Broken", [assets, mass = spec.pieceMass](engine::GameObject& root) {
        BuildBrokenTentacle(root, *assets, mass);
    });
    const engine::Template* part =
        engine::Templates::Register(path, [spec](engine::GameObject& root) { BuildTentacle(root, spec); });
    // Built once now, inactive so that nothing wakes, so that bad part fields stop start-up.
    engine::GameObject* trial = engine::GameObject::Create(path);
    trial->SetActive(false);
    try {
        part->Build(*trial);
    } catch (...) {
        engine::DestroyImmediate(trial);
        throw;
    }
    engine::DestroyImmediate(trial);
    g_rigs[path] = rig;
    RememberLevelLooks(path, looks.size());
}

// The head the tentacles hang from: a bell on a stalk that reaches down to the base.
void BuildHead(engine::GameObject& sculpture, const JsonFields& f) {
    const engine::Vector3 position = f.Vec3("position");
    const float radius = f.Positive("radius");
    const float stalkRadius = f.Positive("stalkRadius");
    engine::GameObject* head = engine::GameObject::Create("Head", sculpture.transform());
    head->transform()->SetLocalPosition(position);
    head->transform()->SetLocalScale(f.Vec3("scale"));
    head->AddComponent<engine::MeshFilter>(engine::Primitives::Sphere(radius, 40, 24));
    auto bell = engine::Material::Create("MedusaHead", f.Rgba("color"));
    bell->emission = f.Rgba("emission");
    head->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(bell);
    // Made a child of the sculpture, not of the head, so that the head's scale does not stretch
    // it. At a head height of 3 it is 3 long and centred at 1.5, which spans 0 to 3.
    engine::GameObject* stalk = engine::GameObject::Create("Stalk", sculpture.transform());
    stalk->transform()->SetLocalPosition({position.x, position.y * 0.5f, position.z});
    stalk->AddComponent<engine::MeshFilter>(engine::Primitives::Cylinder(stalkRadius, position.y, 24));
    stalk->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create("MedusaStalk", f.Rgba("stalkColor")));
}

// The base's collider as the tentacles meet it: an upright box in the sculpture's space.
TentacleBaseContact BaseContactOf(const engine::Template& base, const JsonFields& f, std::size_t tier) {
    const std::string field = "_baseTemplates[" + std::to_string(tier) + "].collider";
    // The collider's size is known only once the base is built, so an inactive copy is built,
    // measured and destroyed.
    engine::GameObject* probe = engine::GameObject::Create(base.name());
    probe->SetActive(false);
    base.Build(*probe);
    const engine::BoxCollider* box = probe->GetComponentInChildren<engine::BoxCollider>(true);
    TentacleBaseContact contact;
    const bool onBaseLayer =
        box && box->gameObject()->layer == engine::Layers::NameToLayer(TentaclePart::BASE_LAYER);
    if (box) {
        const engine::Transform* t = box->transform();
        // The centre is scaled before the position is added: with position y 0.5, centre y 0.1 and
        // scale y 2 it lies at 0.7. This takes the collider's object to be unrotated and placed
        // directly in the base's root.
        contact.baseCenter = t->localPosition() + box->center() * t->localScale();
        contact.baseSize = box->size() * t->localScale();
    }
    // Happens before the layer error below, so a failed check leaves no probe behind. The box
    // pointer is dead from here on; contact and onBaseLayer hold what is still needed.
    engine::DestroyImmediate(probe);
    if (!onBaseLayer)
        f.Fail(field, std::string("the medusa's tentacles pay on touching a cylinder or cube collider in the "
                                  "layer \"") +
                          TentaclePart::BASE_LAYER + "\"; this base has none");
    return contact;
}

void CheckSwings(const SculptureMedusa& medusa, const std::vector<const engine::Template*>& bases,
                 const TentacleRig& rig, const JsonFields& f, const engine::Vector3& holder,
                 std::uint32_t maxParts) {
    const SculptureDataSO& data = medusa.Data();
    // A faster swing makes touches shorter, so the larger value is the hard case: with MoveSpeed 1
    // and Acceleration 3 the check uses 3.
    const float fastest = std::max(data.MoveSpeed, data.Acceleration);
    for (std::size_t tier = 0; tier < bases.size(); ++tier) {
        TentacleBaseContact contact = BaseContactOf(*bases[tier], f, tier);
        contact.holderPosition = holder;
        // Two physics steps are the shortest time allowed for a touch or a gap. With a step of
        // 0.02 s that is 0.04 s, long enough to hold at least one step.
        const std::string problem = CheckTentacleTouches(rig, contact, static_cast<int>(maxParts), fastest,
                                                         2.0f * engine::Time::fixedDeltaTime);
        if (!problem.empty())
            f.Fail("_baseTemplates[" + std::to_string(tier) + "]", problem);
    }
}

} // namespace

// Uses _partTemplates, _baseTemplates, _maxPartsCount and _partSpawnLocalPos as already filled in,
// which is why BuildMedusaSculpture reads the core fields first.
void ReadSculptureMedusaFields(SculptureMedusa& medusa, const JsonFields& f) {
    if (f.Has("_mergeRotationSpeed"))
        medusa._mergeRotationSpeed = f.Positive("_mergeRotationSpeed");
    if (f.Has("_mergeRotationEase"))
        medusa._mergeRotationEase = ReadEase(f, "_mergeRotationEase");

    const std::string partPath = f.StringList("_partTemplates", 1).front();
    const auto rig = g_rigs.find(partPath);
    if (rig == g_rigs.end())
        f.Fail("_partTemplates[0]", "\"" + partPath + "\" is not a tentacle template");
    engine::GameObject& sculpture = *medusa.gameObject();
    BuildPartsPool(sculpture, *medusa._partTemplates.front(), static_cast<int>(medusa._maxPartsCount));
    BuildHead(sculpture, f.Object("head"));

    // The insert succeeds the first time a file is seen, so building the same sculpture again
    // skips the costly sampling of each slot and tier.
    if (g_checkedSculptures.insert(f.file()).second)
        CheckSwings(medusa, medusa._baseTemplates, rig->second, f, medusa._partSpawnLocalPos,
                    medusa._maxPartsCount);
}

// Has to run before a medusa is built, since the rig lookup finds nothing otherwise.
void RegisterMedusa() {
    // A negative index means that the name is not defined yet; on a repeated call it is, and the
    // step is skipped.
    if (engine::Layers::NameToLayer(TentaclePart::BASE_LAYER) < 0)
        engine::Layers::Define(kSculptureBaseLayer, TentaclePart::BASE_LAYER);
    // Both are emptied so that reloaded content is measured with its new rig and swings are
    // checked again.
    g_rigs.clear();
    g_checkedSculptures.clear();
    RegisterTentacle(kTentaclePath);
    effects::RegisterEffect(kMergeEffectPath);
}

void BuildMedusaSculpture(engine::GameObject& levelRoot, const JsonFields& sculpture) {
    engine::GameObject* object = engine::GameObject::Create("Medusa", levelRoot.transform());
    auto* medusa = object->AddComponent<SculptureMedusa>();
    ReadSculptureCoreFields(*medusa, sculpture);
    ReadSculptureMedusaFields(*medusa, sculpture);
}

} // namespace content::sculptures
