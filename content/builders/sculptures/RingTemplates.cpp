#include "content/builders/sculptures/RingTemplates.h"

#include "content/builders/ConfigAssets.h"
#include "content/builders/sculptures/Sculptures.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/path/PathCreator.h"
#include "engine/path/PathMeshGenerator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/sculptures/RingPart.h"
#include "game/sculptures/RingPartShards.h"
#include "game/sculptures/SculptureRingWaves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace content::sculptures {

namespace {

GameObject* Solid(std::string_view name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<MeshFilter>(std::move(mesh));
    object->AddComponent<MeshRenderer>(std::vector{std::move(material)});
    return object;
}

// What every copy of the ring shares. Materials are engine objects and belong to the copies:
// each one makes its own, so nothing of the engine outlives it in a static.
struct RingLook {
    // The pieces of the broken ring take the top colour too, so they match the band they replace.
    Color top, underside, pillar;
    std::shared_ptr<Mesh> post, cap, shard;
    // Copies can share the controller because its pose function holds only content values and
    // finds the ring through the transform it is handed.
    std::shared_ptr<const AnimatorController> animator;
};

std::shared_ptr<const AnimatorController> UpgradeAnimation(const JsonFields& upgrade) {
    const float length = upgrade.Positive("length");
    const float scale = upgrade.Positive("scale");
    const Color flash = upgrade.Rgba("flash");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    // A swell of the whole ring with a glow that comes and goes.
    controller
        ->AddState("Upgrade", length, false,
                   [scale, flash](Transform& root, float t) {
                       // The sine runs 0, 1, 0 as t goes from 0 to 1, so the ring starts and ends
                       // at its own size without glow. With scale 1.2, t = 0.5 gives 1.2 and t =
                       // 0.25 gives about 1.14.
                       const float swell = std::sin(t * Mathf::PI);
                       root.SetLocalScale(Vector3(1.0f + (scale - 1.0f) * swell));
                       auto* ring = root.gameObject()->GetComponent<RingPart>();
                       MeshRenderer* renderer = ring ? ring->MyRenderer() : nullptr;
                       // The swell is already applied here, so an object without a ring or a
                       // renderer still changes size and only goes without the glow.
                       if (!renderer)
                           return;
                       for (const auto& material : renderer->materials())
                           material->emission =
                               Color(flash.r * swell, flash.g * swell, flash.b * swell, 1.0f);
                   })
        .trigger = "Upgrade";
    return controller;
}

// The look is made once per registration and kept for every copy.
struct LookSlot {
    // The look and the file name are set together; the name tells which content file the look was
    // made from.
    std::unique_ptr<RingLook> look;
    std::string file;
};
LookSlot& Slot() {
    static LookSlot slot;
    return slot;
}

// Reuses the look while the file name matches and builds a new one otherwise. The reference is
// good only until the slot is replaced or reset, so callers use it within one build and do not
// keep it.
RingLook& LookFor(const JsonFields& f) {
    LookSlot& slot = Slot();
    if (slot.look && slot.file == f.file())
        return *slot.look;
    // Filled as a local and moved into the slot at the end, so a field that throws leaves no
    // half-made look behind.
    auto look = std::make_unique<RingLook>();
    look->top = f.Rgba("topColor");
    look->underside = f.Rgba("undersideColor");
    const JsonFields pillar = f.Object("pillar");
    look->pillar = pillar.Rgba("color");
    // Posts and caps stand a few pixels wide on a phone: a handful of sides makes them round.
    const int sides = pillar.Int("sides");
    if (sides < 3 || sides > 64)
        pillar.FailAt("sides", "expected 3 to 64 sides, found " + std::to_string(sides));
    look->post = Primitives::Cylinder(pillar.Positive("radius"), pillar.Positive("height"), sides);
    // The second count is worked out in whole numbers: 16 sides give 10, while 3 sides give 1,
    // which is raised to 3.
    look->cap = Primitives::Sphere(pillar.Positive("capRadius"), sides, std::max(3, sides * 5 / 8));
    look->animator = UpgradeAnimation(f.Object("upgrade"));
    const float arc = 2.0f * Mathf::PI / static_cast<float>(f.Object("broken").Int("pieces"));
    look->shard = Primitives::Cube({arc * 0.92f, f.Positive("thickness"), f.Positive("width")});
    slot.look = std::move(look);
    slot.file = f.file();
    return *slot.look;
}

} // namespace

void BuildRingPart(GameObject& root, const JsonFields& f) {
    RingLook& look = LookFor(f);
    const float radius = f.Positive("radius");

    std::array<Vector3, RingPart::RING_SEGMENTS> points;
    for (int k = 0; k < RingPart::RING_SEGMENTS; ++k)
        points[static_cast<std::size_t>(k)] = RingPart::PathPoint(radius, k);
    auto* path = root.AddComponent<PathCreator>();
    path->samplesPerSegment = f.Int("samplesPerSegment");
    if (path->samplesPerSegment < 1)
        f.Fail("samplesPerSegment", "a path needs at least 1 sample per segment");
    path->SetBezierPath(BezierPath(points, true, PathSpace::XYZ));
    auto* band = root.AddComponent<PathMeshGenerator>();
    band->width = f.Positive("width");
    band->thickness = f.Positive("thickness");
    band->textureTiling = f.Float("textureTiling");
    band->topMaterial = Material::Create("Ring top", look.top);
    band->undersideMaterial = Material::Create("Ring underside", look.underside);
    // The band exists from the start, so that the part's model can name it.
    band->TriggerUpdate();

    const JsonFields pillar = f.Object("pillar");
    const float pillarY = pillar.Float("y");
    const float postHeight = pillar.Float("height");
    Transform* pillars[2] = {};
    // One material serves both posts and both caps, but only within this copy of the ring.
    const auto pillarMaterial = Material::Create("Ring pillar", look.pillar);
    for (int side = 0; side < 2; ++side) {
        GameObject* post =
            Solid(side == 0 ? "LeftPillar" : "RightPillar", root.transform(), look.post, pillarMaterial);
        // The posts stand at the two ends of the ring's x diameter: a radius of 2 puts them at x =
        // -2 and x = 2.
        post->transform()->SetLocalPosition({side == 0 ? -radius : radius, pillarY, 0.0f});
        GameObject* cap = Solid("Cap", post->transform(), look.cap, pillarMaterial);
        // Measured from the post's own origin, since the cap is its child: a height of 1.2 puts
        // the cap's centre 0.6 above it.
        cap->transform()->SetLocalPosition({0.0f, postHeight * 0.5f, 0.0f});
        pillars[side] = post->transform();
    }

    root.AddComponent<Animator>()->controller = look.animator;

    auto* ring = root.AddComponent<RingPart>();
    ring->_pillars.LeftPillar = pillars[0];
    ring->_pillars.RightPillar = pillars[1];
    ring->_mergeEffectSize = f.Positive("_mergeEffectSize");
    // Has to be the radius that placed the path points and the posts above, or the component would
    // disagree with the shape built here.
    ring->_radius = radius;
    // Comes last because these fields name children of the root by path, and a name that is not
    // found is an error.
    ReadSculpturePartFields(*ring, f);
}

namespace {

// The ring in pieces: arcs of the band on the circle of the template's radius, each a rigid
// body that the burst pushes away; the ring that breaks fits them to its own radius.
void BuildBrokenRing(GameObject& root, const JsonFields& f) {
    RingLook& look = LookFor(f);
    const JsonFields broken = f.Object("broken");
    const int pieces = broken.Int("pieces");
    const float mass = broken.Positive("mass");
    const float radius = f.Positive("radius");
    auto* shards = root.AddComponent<RingPartShards>();
    const auto material = Material::Create("Ring piece", look.top);
    for (int i = 0; i < pieces; ++i) {
        // The half step centres each piece in its share of the circle: 4 pieces stand at 45, 135,
        // 225 and 315 degrees, counted from the z axis towards x.
        const float angle = 2.0f * Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        GameObject* piece = Solid("Piece", root.transform(), look.shard, material);
        piece->transform()->SetLocalPosition(
            {radius * std::sin(angle), RingPart::Y_OFFSET, radius * std::cos(angle)});
        // Tangent to the circle: the piece's length runs along the band.
        piece->transform()->SetLocalRotation(glm::angleAxis(angle, kUp));
        auto* collider = piece->AddComponent<BoxCollider>();
        // Sized from the mesh, so a new thickness or width in the content file reaches the
        // collider as well.
        collider->SetSize(look.shard->bounds.size());
        piece->AddComponent<Rigidbody>()->SetMass(mass);
        shards->pieces.emplace_back(piece->transform());
    }
    shards->authoredRadius = radius;
}

// Runs before the templates are registered, because LookFor divides a full turn by this count even
// when it is the whole ring that is built.
void CheckPieces(const JsonFields& f) {
    const int pieces = f.Object("broken").Int("pieces");
    if (pieces < 2 || pieces > 64)
        f.Fail("broken.pieces", "expected 2 to 64 pieces, found " + std::to_string(pieces));
}

} // namespace

void CheckTemplateBuilds(const Template& original) {
    GameObject* scratch = GameObject::Create(original.name());
    // Switched off before the build, so that the components added to it do not start working on an
    // object that is about to go.
    scratch->SetActive(false);
    try {
        original.Build(*scratch);
    } catch (...) {
        // The scratch object goes on the failing path too, and the bare throw passes on the same
        // error.
        DestroyImmediate(scratch);
        throw;
    }
    DestroyImmediate(scratch);
}

void RegisterRings() {
    Slot().look.reset();
    const std::string file = ConfigAssets::FileOf(kRingPartPath);
    auto json = std::make_shared<const Json>(ReadJsonFile(file));
    CheckPieces(JsonFields(*json, file));
    Templates::Register(std::string(kRingBrokenPath),
                        [json, file](GameObject& root) { BuildBrokenRing(root, JsonFields(*json, file)); });
    Templates::Register(std::string(kRingPartPath),
                        [json, file](GameObject& root) { BuildRingPart(root, JsonFields(*json, file)); });
    RegisterRingsMergeEffect();
    // Bad content stops start-up here, not when the first level builds a ring.
    CheckTemplateBuilds(*Templates::Find(kRingBrokenPath));
    CheckTemplateBuilds(*Templates::Find(kRingPartPath));
    RememberLevelLooks(std::string(kRingPartPath), ReadPartLevelLooks(JsonFields(*json, file)).size());
}

} // namespace content::sculptures
