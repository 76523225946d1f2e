#pragma once
// RingPart: one ring of the ring-wave sculpture. A flat closed band whose mesh is generated for
// any radius, with a pillar at each end, plus the motion state the sculpture drives every
// frame. The band and the pillars follow Radius; the sculpture owns everything else.
//
// Nothing here is reset when the ring goes back to the pool: the sculpture sets what it needs
// on every spawn.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/path/BezierPath.h"
#include "game/sculptures/SculpturePart.h"

#include <array>

namespace engine {
class GameObject;
class MeshRenderer;
class PathCreator;
class PathMeshGenerator;
class Transform;
} // namespace engine
namespace content {
class JsonFields;
}
namespace content::sculptures {
// The ring template's builder: the band, the pillars and the authored fields.
void BuildRingPart(engine::GameObject& root, const JsonFields& fields);
} // namespace content::sculptures

class RingPart : public SculpturePart {
public:
    // Height of every point of the band's path above the ring's own origin.
    static constexpr float Y_OFFSET = 0.09f;
    // Points of the band's path, evenly spread on the circle.
    static constexpr int RING_SEGMENTS = 20;

    struct PillarPreset {
        engine::Ref<engine::Transform> RightPillar;
        engine::Ref<engine::Transform> LeftPillar;
    };

    // Where the sculpture wants the ring this frame, in the part holder's space.
    engine::Vector3 TargetPosition{0.0f, 0.0f, 0.0f};
    // Whether the sculpture places the ring this frame (false while it enters, merges or
    // slides to a new position).
    bool CanMove = false;
    // The ring stands at or below the base this frame; the change of it is a crossing.
    bool OverBaseSphere = false;
    bool LastOverBaseSphere = false;

    float MergeEffectSize() const { return _mergeEffectSize; }
    float Radius() const { return _radius; }
    // Rebuilds the band along the circle of radius r and moves the pillars to its ends.
    void SetRadius(float r);
    // The band's renderer: the top material in slot 0, the underside in slots 1 and 2.
    engine::MeshRenderer* MyRenderer() const;

    // The band path's point k for radius r: the first at 20 degrees, RING_SEGMENTS points
    // 18 degrees apart, in the ring's own space.
    static engine::Vector3 PathPoint(float r, int k);

    void Awake() override;
    // The broken copy, its pieces fitted to this ring's radius.
    engine::GameObject* SpawnBrokenPart(int partID) override;
    // Every material slot of the band: at once with force, else tweened over `duration`.
    void SetColor(const engine::Color& color, float duration, bool force) override;
    // The band's width and thickness and the posts' size follow the level's look (times the
    // template's own), and the band and the posts take its finish and glow.
    void ShowLevel() override;

protected:
    friend void content::sculptures::BuildRingPart(engine::GameObject&, const content::JsonFields&);

    // --- authored ---
    PillarPreset _pillars;
    // The sculpture scales its merge effect by its own table by position, not by this.
    float _mergeEffectSize = 1.0f;

    // --- found at creation ---
    engine::Ref<engine::PathMeshGenerator> _meshGenerator;
    engine::Ref<engine::PathCreator> _meshPath;

    float _radius = 0.0f;

private:
    // The template's band and posts, which the level's look scales.
    float baseWidth_ = 0.0f;
    float baseThickness_ = 0.0f;
    float basePillarY_ = 0.0f;
    // Reused by every radius write, so that a rebuild allocates nothing.
    std::array<engine::Vector3, RING_SEGMENTS> points_{};
    engine::BezierPath path_;
};
