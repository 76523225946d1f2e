#pragma once
// The medusa's tentacle: its shape, its swing and the part template built from them.
//
// A tentacle hangs from an anchor under the medusa's head as a chain of tapering segments.
// Its swing is a sideways sway of the chain, each segment trailing the one above it, so the
// tentacle bends like a whip. The tip passes lowest in the middle of each sway, once going
// and once coming back: that is where it brushes the base and pays, twice per cycle.
#include "engine/core/Math.h"
#include "game/sculptures/PartLevelLook.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct AnimatorController;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Template;
class Transform;
} // namespace engine

namespace content::sculptures {

// The authored shape and swing of a tentacle. Angles in degrees, lengths in world units.
struct TentacleRig {
    // The side of the part the tentacle hangs out to, in degrees about the vertical axis (0 is
    // the part's +z). The part stands on the sculpture's axis and turns about it.
    float facing = 0.0f;
    // Where the first segment hangs from, with +z pointing the way the tentacle faces.
    engine::Vector3 anchor{0, 0, 1};
    int segments = 9;
    float length = 3.0f;
    float rootRadius = 0.24f;
    float tipRadius = 0.05f;
    // Each segment is this much shorter than the one above it (0.9: 10% shorter).
    float segmentRatio = 0.92f;
    // How far the joints narrow between segments (0: a smooth cone).
    float jointWaist = 0.18f;
    // Outward lean of the first segment, and the outward curl shared by the others.
    float flare = 14.0f;
    float curl = 30.0f;
    // Seconds one swing cycle takes at speed 1.
    float swingLength = 2.0f;
    // Sideways sway of the first segment, and the sway each further segment adds.
    float swingAngle = 26.0f;
    float swingBend = 5.0f;
    // Fraction of a cycle by which each segment trails the one above it.
    float swingLag = 0.04f;
    // Extra outward curl at the ends of a sway, when the tentacle is lifted.
    float swingCurl = 8.0f;
    // Radius of the trigger at the tip that touches the base.
    float colliderRadius = 0.16f;
    // Vertex shading: how dark the joints and the upper side are (1: no darkening).
    float jointShade = 0.72f;
    float backShade = 0.85f;
    // The shade of a banded segment (levels whose look has bands), and how many segments at
    // the end make the tip, which a level's look may make glow.
    float bandShade = 0.7f;
    int tipSegments = 1;

    float SegmentLength(int i) const;
    // Radius at joint i (0 is the root, `segments` is the tip).
    float JointRadius(int i) const;
};

// The turn of the model in the part's space, towards `facing`.
engine::Quaternion TentacleFacing(const TentacleRig& rig);
// The local rotation of segment i at phase t (0..1 of a cycle).
engine::Quaternion TentacleJoint(const TentacleRig& rig, int segment, float t);
// Where the tip's trigger centre is at phase t, in the part's own space.
engine::Vector3 TentacleTip(const TentacleRig& rig, float t);

// The animation controller of the tentacles: the looping state "Swing" on layer 0, its speed
// scaled by the float parameter "acceleration" (1 by default). Its clip poses the segment
// chain below the animated object.
std::shared_ptr<const engine::AnimatorController> MakeTentacleController(const TentacleRig& rig);

// One mesh per segment, shared by every copy: a tapered tube with a rounded lower end (the
// joint the next segment turns about), shaded darker at the joints and on its upper side.
// `girth` scales its radii; with `bands`, every bands-th segment is shaded darker still.
std::vector<std::shared_ptr<engine::Mesh>> MakeTentacleMeshes(const TentacleRig& rig, float girth = 1.0f,
                                                              int bands = 0);

// What every copy of a tentacle shares: the rig, its controller and its segment meshes.
struct TentacleAssets {
    TentacleRig rig;
    std::shared_ptr<const engine::AnimatorController> controller;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    engine::Color color = engine::Color::white();
    engine::Color emission = engine::Color::black();
    // Where the merge effect plays, in the model's space (the anchor's).
    engine::Vector3 mergeFXPoint{0, 0, 0};
    // Where the income label of a payment appears, in the model's space: above the tentacle,
    // not at its tip over the middle of the sculpture.
    engine::Vector3 incomePoint{0, 0, 0};
    // Entry L - 1: the segment meshes of level L's look (levels that look alike share them).
    std::vector<std::vector<std::shared_ptr<engine::Mesh>>> levelMeshes;
};
// The assets of a rig, with the segment meshes of every look in `looks` (level 1 first).
TentacleAssets MakeTentacleAssets(const TentacleRig& rig, const std::vector<PartLevelLook>& looks = {});

// The objects of one built tentacle model.
struct TentacleModel {
    engine::GameObject* model = nullptr;
    engine::GameObject* tip = nullptr;
    engine::Transform* incomePoint = nullptr;
    engine::Transform* mergeFXPoint = nullptr;
    // The renderers of the rig's last tipSegments segments.
    std::vector<engine::MeshRenderer*> tipRenderers;
};

// Builds under `part` the model "Model" at the anchor with the tentacle's animator, its
// segment chain (every segment drawing one material of its own tentacle), and at the end of
// the chain the "Tip": the trigger that touches the base, with its ColliderEvents and the
// income point.
TentacleModel BuildTentacleModel(engine::GameObject& part, const TentacleAssets& assets);

// Builds under `root` the pieces of a broken tentacle laid out as the tentacle hangs, each a
// segment of its own with a rigid body, a box collider and a renderer with its own material.
void BuildBrokenTentacle(engine::GameObject& root, const TentacleAssets& assets, float pieceMass);

// An axis-aligned box of the base in the sculpture's space, with the part holder's position.
struct TentacleBaseContact {
    engine::Vector3 baseCenter{0, 0, 0};
    engine::Vector3 baseSize{1, 1, 1};
    engine::Vector3 holderPosition{0, 0, 0};
};

// Checks that, for every angle a tentacle can stand at, the tip enters the base box exactly
// twice per cycle and that each touch and each gap last at least `minSeconds` at the fastest
// swing speed. Returns an empty string when it does, else what is wrong.
std::string CheckTentacleTouches(const TentacleRig& rig, const TentacleBaseContact& contact,
                                 int maxPartsCount, float fastestSpeed, float minSeconds);

} // namespace content::sculptures
