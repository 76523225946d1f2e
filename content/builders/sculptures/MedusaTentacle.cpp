#include "content/builders/sculptures/MedusaTentacle.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/sculptures/ColliderEvents.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace content::sculptures {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

// With length 7, ratio 0.5 and 3 segments the shares are 1, 0.5 and 0.25, which add up to 1.75 and
// give lengths 4, 2 and 1. An index outside the chain gives 0.
float TentacleRig::SegmentLength(int i) const {
    // Lengths fall off geometrically and add up to the whole length.
    float sum = 0;
    float share = 1;
    float mine = 0;
    for (int k = 0; k < segments; ++k) {
        if (k == i)
            mine = share;
        sum += share;
        share *= segmentRatio;
    }
    return sum > 0 ? length * mine / sum : 0.0f;
}

// Joint i is the upper end of segment i, so i runs up to segments itself, the tip. From 0.4 at the
// root to 0.1 at the tip, 3 segments have the radii 0.4, 0.3, 0.2 and 0.1.
float TentacleRig::JointRadius(int i) const {
    const float u = segments > 0 ? static_cast<float>(i) / static_cast<float>(segments) : 0.0f;
    return Mathf::LerpUnclamped(rootRadius, tipRadius, u);
}

// Local rotation of one segment, where t counts whole cycles and t = 1 matches t = 0, so the loop
// has no jump. The root leans by flare and the others share curl. The extra swingCurl is 0 at t =
// 0 and 0.5 and full at 0.25 and 0.75.
Quaternion TentacleJoint(const TentacleRig& rig, int segment, float t) {
    // A segment trails the one above by swingLag cycles: at a lag of 0.1, segment 2 has at t = 0.3
    // the phase segment 0 had at 0.1.
    const float phase = 2.0f * Mathf::PI * (t - static_cast<float>(segment) * rig.swingLag);
    // The curl grows towards the tip: segment i takes the share i / (1 + 2 + ... + n-1).
    const float n = static_cast<float>(rig.segments);
    // For 4 segments the shares are 0, 1/6, 2/6 and 3/6, which add up to 1. A single segment takes
    // 0, as the divisor would be 0.
    const float share = rig.segments > 1 ? 2.0f * static_cast<float>(segment) / (n * (n - 1.0f)) : 0.0f;
    float outward = segment == 0 ? rig.flare : rig.curl * share;
    const float sway = (segment == 0 ? rig.swingAngle : rig.swingBend) * std::sin(phase);
    // Twice per cycle, so that both halves of a cycle look (and touch) alike.
    outward += rig.swingCurl * share * 0.5f * (1.0f - std::cos(4.0f * Mathf::PI * t));
    // A segment hangs along its -y; turning it by a negative angle about x leans it outward (+z).
    return engine::AngleAxis(-outward, engine::kRight) * engine::AngleAxis(sway, engine::kForward);
}

Quaternion TentacleFacing(const TentacleRig& rig) {
    return engine::AngleAxis(rig.facing, engine::kUp);
}

// Follows the chain in the part's space, as the built objects would place the tip. With all angles
// 0, the anchor at height 3 and length 2, the tip lies at height 1.
Vector3 TentacleTip(const TentacleRig& rig, float t) {
    Quaternion rotation = TentacleFacing(rig);
    Vector3 position = rotation * rig.anchor;
    for (int i = 0; i < rig.segments; ++i) {
        rotation = rotation * TentacleJoint(rig, i, t);
        position += rotation * Vector3(0, -rig.SegmentLength(i), 0);
    }
    return position;
}

std::shared_ptr<const engine::AnimatorController> MakeTentacleController(const TentacleRig& rig) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddFloat("acceleration", 1.0f);
    auto& swing =
        controller->AddState("Swing", rig.swingLength, true, [rig](engine::Transform& root, float t) {
            // The chain is the first child of each link, from the animated object down.
            engine::Transform* link = &root;
            for (int i = 0; i < rig.segments; ++i) {
                if (link->childCount() == 0)
                    return;
                link = link->GetChild(0);
                link->SetLocalRotation(TentacleJoint(rig, i, t));
            }
        });
    // Ties playback speed to the parameter, 1 by default: at 2 a cycle takes half of swingLength,
    // which CheckTentacleTouches counts on.
    swing.speedParameter = "acceleration";
    return controller;
}

namespace {

// A tube along -y from radius r0 at the top to r1 at length l, narrowed at both ends by the
// waist, closed by a half sphere below (and above, for the first segment).
std::shared_ptr<engine::Mesh> SegmentMesh(const TentacleRig& rig, int i, bool banded) {
    constexpr int kAround = 14;
    constexpr int kAlong = 6;
    constexpr int kCap = 4;
    const float l = rig.SegmentLength(i);
    const float waist = 1.0f - rig.jointWaist;
    const float r0 = rig.JointRadius(i);
    const float r1 = rig.JointRadius(i + 1);
    auto mesh = std::make_shared<engine::Mesh>("TentacleSegment" + std::to_string(i));
    mesh->subMeshes.resize(1);
    auto shade = [&](const Vector3& normal, float jointness) {
        // Joints darker; the outer (+z) side darker than the side facing the axis.
        const float along = Mathf::LerpUnclamped(1.0f, rig.jointShade, jointness);
        const float side = Mathf::LerpUnclamped(1.0f, rig.backShade, std::max(0.0f, normal.z));
        const float v = along * side * (banded ? rig.bandShade : 1.0f);
        return engine::Color(v, v, v, 1.0f);
    };
    auto ring = [&](float y, float radius, float ny, float jointness) {
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int j = 0; j <= kAround; ++j) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(j) / kAround;
            const Vector3 dir(std::sin(a), 0, std::cos(a));
            const Vector3 normal =
                glm::normalize(dir * std::sqrt(std::max(0.0f, 1.0f - ny * ny)) + Vector3(0, ny, 0));
            mesh->vertices.push_back(dir * radius + Vector3(0, y, 0));
            mesh->normals.push_back(normal);
            mesh->uvs.emplace_back(static_cast<float>(j) / kAround, -y / std::max(l, 1e-4f));
            mesh->colors.push_back(shade(normal, jointness));
        }
        return first;
    };
    auto stitch = [&](std::uint32_t upper, std::uint32_t lower) {
        // Seen from outside, the upper ring runs counter-clockwise above the lower one.
        auto& idx = mesh->subMeshes[0];
        for (std::uint32_t j = 0; j < kAround; ++j) {
            const std::uint32_t a = upper + j, b = upper + j + 1, c = lower + j + 1, d = lower + j;
            idx.insert(idx.end(), {a, d, c, a, c, b});
        }
    };
    std::uint32_t previous = 0;
    bool havePrevious = false;
    if (i == 0) {
        // Rounded top: latitude from the pole down to the tube's start.
        for (int k = 0; k < kCap; ++k) {
            const float polar = 0.5f * Mathf::PI * static_cast<float>(k) / kCap;
            const float radius = r0 * waist * std::sin(polar);
            const std::uint32_t r = ring(r0 * waist * std::cos(polar), radius, std::cos(polar), 1.0f);
            if (havePrevious)
                stitch(previous, r);
            previous = r;
            havePrevious = true;
        }
    }
    for (int k = 0; k <= kAlong; ++k) {
        const float u = static_cast<float>(k) / kAlong;
        const float bulge = Mathf::LerpUnclamped(waist, 1.0f, std::sin(Mathf::PI * u));
        const float radius = Mathf::LerpUnclamped(r0, r1, u) * bulge;
        // A tube narrowing downwards faces a little downwards.
        const float slope = (r0 - r1) / std::max(l, 1e-4f);
        const std::uint32_t r =
            ring(-l * u, radius, -slope / std::sqrt(1.0f + slope * slope), 1.0f - std::sin(Mathf::PI * u));
        if (havePrevious)
            stitch(previous, r);
        previous = r;
        havePrevious = true;
    }
    // Rounded lower end around the joint.
    for (int k = 1; k <= kCap; ++k) {
        const float polar = 0.5f * Mathf::PI * static_cast<float>(k) / kCap;
        const float capRadius = r1 * waist;
        const std::uint32_t r =
            ring(-l - capRadius * std::sin(polar), capRadius * std::cos(polar), -std::sin(polar), 1.0f);
        stitch(previous, r);
        previous = r;
    }
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

} // namespace

std::vector<std::shared_ptr<engine::Mesh>> MakeTentacleMeshes(const TentacleRig& rig, float girth,
                                                              int bands) {
    TentacleRig shape = rig;
    shape.rootRadius *= girth;
    shape.tipRadius *= girth;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    for (int i = 0; i < rig.segments; ++i)
        meshes.push_back(SegmentMesh(shape, i, bands > 0 && (i + 1) % bands == 0));
    return meshes;
}

TentacleAssets MakeTentacleAssets(const TentacleRig& rig, const std::vector<PartLevelLook>& looks) {
    TentacleAssets assets;
    assets.rig = rig;
    assets.controller = MakeTentacleController(rig);
    assets.meshes = MakeTentacleMeshes(rig);
    for (std::size_t level = 0; level < looks.size(); ++level) {
        const PartLevelLook& look = looks[level];
        std::size_t same = 0;
        while (same < level && (looks[same].girth != look.girth || looks[same].bands != look.bands))
            ++same;
        if (same < level)
            assets.levelMeshes.push_back(assets.levelMeshes[same]);
        else if (look.girth == 1.0f && look.bands == 0)
            assets.levelMeshes.push_back(assets.meshes);
        else
            assets.levelMeshes.push_back(MakeTentacleMeshes(rig, look.girth, look.bands));
    }
    return assets;
}

TentacleModel BuildTentacleModel(engine::GameObject& part, const TentacleAssets& assets) {
    const TentacleRig& rig = assets.rig;
    TentacleModel built;
    built.model = engine::GameObject::Create("Model", part.transform());
    built.model->transform()->SetLocalPosition(TentacleFacing(rig) * rig.anchor);
    built.model->transform()->SetLocalRotation(TentacleFacing(rig));
    built.model->AddComponent<engine::Animator>()->controller = assets.controller;
    // One material for the whole tentacle, so that its level colour tints every segment.
    auto material = engine::Material::Create("Tentacle", assets.color);
    material->emission = assets.emission;
    engine::Transform* link = built.model->transform();
    for (int i = 0; i < rig.segments; ++i) {
        engine::GameObject* segment = engine::GameObject::Create("Segment" + std::to_string(i), link);
        if (i > 0)
            segment->transform()->SetLocalPosition({0, -rig.SegmentLength(i - 1), 0});
        segment->transform()->SetLocalRotation(TentacleJoint(rig, i, 0.0f));
        segment->AddComponent<engine::MeshFilter>(assets.meshes[static_cast<std::size_t>(i)]);
        auto* renderer = segment->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        if (i >= rig.segments - rig.tipSegments)
            built.tipRenderers.push_back(renderer);
        link = segment->transform();
    }
    built.tip = engine::GameObject::Create("Tip", link);
    built.tip->transform()->SetLocalPosition(
        {0, rig.segments > 0 ? -rig.SegmentLength(rig.segments - 1) : 0, 0});
    auto* trigger = built.tip->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(rig.colliderRadius);
    trigger->SetIsTrigger(true);
    built.tip->AddComponent<ColliderEvents>();
    built.incomePoint = engine::GameObject::Create("IncomePoint", built.model->transform())->transform();
    built.incomePoint->SetLocalPosition(assets.incomePoint);
    built.mergeFXPoint = engine::GameObject::Create("MergeFXPoint", built.model->transform())->transform();
    built.mergeFXPoint->SetLocalPosition(assets.mergeFXPoint);
    return built;
}

// Places the pieces in the pose of t = 0 directly under the root, not in a chain, so that each can
// move on its own body. Position and rotation are therefore added up here.
void BuildBrokenTentacle(engine::GameObject& root, const TentacleAssets& assets, float pieceMass) {
    const TentacleRig& rig = assets.rig;
    Quaternion rotation = TentacleFacing(rig);
    Vector3 position = rotation * rig.anchor;
    for (int i = 0; i < rig.segments; ++i) {
        rotation = rotation * TentacleJoint(rig, i, 0.0f);
        const float l = rig.SegmentLength(i);
        engine::GameObject* piece = engine::GameObject::Create("Piece" + std::to_string(i), root.transform());
        piece->transform()->SetLocalPosition(position);
        piece->transform()->SetLocalRotation(rotation);
        piece->AddComponent<engine::MeshFilter>(assets.meshes[static_cast<std::size_t>(i)]);
        auto material = engine::Material::Create("TentaclePiece", assets.color);
        material->emission = assets.emission;
        piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        // Boxes a little smaller than the segment, so that neighbours do not start out pushing
        // each other apart; the burst does that.
        const float width = 1.6f * std::max(rig.JointRadius(i), rig.JointRadius(i + 1));
        auto* box = piece->AddComponent<engine::BoxCollider>();
        box->SetSize({width, 0.85f * l, width});
        box->SetCenter({0, -0.5f * l, 0});
        // Heavier near the root, where the tentacle is thick.
        auto* body = piece->AddComponent<engine::Rigidbody>();
        // Piece 0 gets the full pieceMass; where the radius is half of rootRadius, a piece gets
        // half.
        body->SetMass(pieceMass * (rig.JointRadius(i) / std::max(rig.rootRadius, 1e-4f)));
        body->SetAngularDrag(0.5f);
        position += rotation * Vector3(0, -l, 0);
    }
}

// Samples one cycle for every slot around the holder and returns the first problem as text, or an
// empty string when all slots pass. A slot passes with exactly two touches, if neither a touch nor
// a gap is shorter than minSeconds.
std::string CheckTentacleTouches(const TentacleRig& rig, const TentacleBaseContact& contact,
                                 int maxPartsCount, float fastestSpeed, float minSeconds) {
    constexpr int kSamples = 720;
    const Vector3 lo = contact.baseCenter - contact.baseSize * 0.5f;
    const Vector3 hi = contact.baseCenter + contact.baseSize * 0.5f;
    const float r2 = rig.colliderRadius * rig.colliderRadius;
    // A swingLength of 3 s at speed 2 lasts 1.5 s, about 0.002 s per sample.
    const float secondsPerSample = rig.swingLength / std::max(fastestSpeed, 1e-4f) / kSamples;
    // The swing is the same in every slot, only turned: its tip positions are worked out once.
    std::vector<Vector3> swing(kSamples);
    for (int s = 0; s < kSamples; ++s)
        swing[static_cast<std::size_t>(s)] = TentacleTip(rig, static_cast<float>(s) / kSamples);
    for (int slot = 0; slot < std::max(maxPartsCount, 1); ++slot) {
        const float yaw = 360.0f / static_cast<float>(std::max(maxPartsCount, 1)) * static_cast<float>(slot);
        const Quaternion turn = engine::AngleAxis(yaw, engine::kUp);
        bool inside[kSamples];
        for (int s = 0; s < kSamples; ++s) {
            const Vector3 tip = contact.holderPosition + turn * swing[static_cast<std::size_t>(s)];
            // The nearest point of the box to the tip; inside the box it is the tip itself, the
            // distance is 0 and the sphere touches.
            const Vector3 closest = glm::clamp(tip, lo, hi);
            const Vector3 d = tip - closest;
            inside[s] = glm::dot(d, d) < r2;
        }
        int entries = 0;
        int shortest = kSamples;
        int run = 0;
        // Walk from a sample where the state changes, so that every run is whole.
        int start = 0;
        // The cycle is closed, so sample 719 comes before sample 0. If 700 to 719 and 0 to 10 are
        // inside, start becomes 11 and the touch counts as one run of 31, not as 20 and 11.
        while (start < kSamples && inside[start] == inside[(start + kSamples - 1) % kSamples])
            ++start;
        if (start < kSamples) {
            for (int k = 0; k < kSamples; ++k) {
                const int s = (start + k) % kSamples;
                const int prev = (s + kSamples - 1) % kSamples;
                if (inside[s] != inside[prev]) {
                    // At k = 0 no run has been counted yet, and shortest would become 0.
                    if (k > 0)
                        shortest = std::min(shortest, run);
                    run = 0;
                    entries += inside[s] ? 1 : 0;
                }
                ++run;
            }
            // The last run ends with the walk, so no change of state has recorded it.
            shortest = std::min(shortest, run);
        }
        std::ostringstream problem;
        if (start == kSamples) {
            problem << "at " << yaw << " degrees the tentacle's tip "
                    << (inside[0] ? "never leaves the base" : "never touches the base")
                    << " during its swing; it must touch it exactly twice per cycle (move the part holder "
                       "or change the tentacle's length or swing)";
            return problem.str();
        }
        if (entries != 2) {
            problem << "at " << yaw << " degrees the tentacle's tip touches the base " << entries
                    << " times per swing cycle; it must touch it exactly twice (move the part holder "
                       "or change the tentacle's length or swing)";
            return problem.str();
        }
        const float seconds = static_cast<float>(shortest) * secondsPerSample;
        // Gaps count as well as touches: a gap too short for physics to see would merge two
        // touches into one.
        if (seconds < minSeconds) {
            problem << "at " << yaw << " degrees and the fastest swing speed " << fastestSpeed
                    << " a touch of the base or the gap between two lasts only " << seconds
                    << " s, less than the " << minSeconds << " s the physics steps need to see it";
            return problem.str();
        }
    }
    return {};
}

} // namespace content::sculptures
