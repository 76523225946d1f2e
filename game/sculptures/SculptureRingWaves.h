#pragma once
// SculptureRingWaves: rings stacked on one vertical axis over a moving base. Every ring rides
// the base's height profile shifted in phase by its list position, so the stack ripples in a
// wave that runs from the first ring to the last, and a ring pays each time it passes the
// base's height. A bought ring rises into its place; a merge collapses the group into its main
// ring, which levels up with an effect, and the rings behind slide down one by one into the
// freed positions with the sizes of their new positions.
//
// Ring and base heights are local values: the rings are children of the part holder and the
// base a child of the sculpture, and content keeps the holder at the sculpture's origin.
//
// A ring's states: entering (CanMove false, rising to its point), riding (CanMove true,
// placed and paid every frame), merging (a child of the main ring, shrinking or growing to
// its radius until it goes back to the pool), re-laying (a child of a "Pivot" while it slides
// to its new position). The busy flags of the core keep adding and merging apart.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sculptures/SculptureCore.h"

#include <memory>
#include <vector>

class RingPart;
class SculptureRingWaves;
class SculptureRingWavesGizmos;

namespace content::sculptures {
void SetUpRingSculpture(SculptureRingWaves& sculpture, const JsonFields& fields);
}

class SculptureRingWaves : public SculptureCore {
public:
    using RingList = std::vector<engine::Ref<RingPart>>;

    // How fast an entering ring rises, in units per second.
    static constexpr float RING_RISE_SPEED = 6.0f;
    // An entering ring this close to its point starts riding.
    static constexpr float RING_ARRIVE_DISTANCE = 0.5f;
    // Seconds of the collapse of a merge group and of a ring's slide to a new position.
    static constexpr float RING_MERGE_DURATION = 0.4f;
    // Seconds between the merge itself and its end.
    static constexpr float RING_MERGE_SETTLE = 0.5f;
    // How far beyond a ring's edge its income labels appear.
    static constexpr float LABEL_OFFSET = 0.3f;

    SculptureRingWaves();
    ~SculptureRingWaves() override;

    // --- overrides ---
    // Taps and income, then the base, then the rings.
    void Update() override;
    // The new ring takes the size of its position.
    SculpturePart* AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex) override;
    // A rebuilt ring stands at its point at once; a bought one rises to it.
    engine::Routine MovePartsToPositionRoutine(engine::Ref<SculpturePart> part, bool force) override;
    // Collapses the group into its main ring and starts the second half (CheckMerge).
    bool StartMergingParts() override;
    void Accelerate() override;
    void DisableAcceleration() override;
    // What the rings pay per second at the current speed, shown on the income counter.
    std::uint64_t CalculateIncomePerSec() override;
    std::uint64_t IncomePerSecAtRest() const override;

    // --- own operations ---
    // What the rings pay per second at this acceleration, rounded up.
    std::uint64_t IncomePerSec(float acceleration) const;
    // Places every riding ring for this frame and pays its crossings of the base's height.
    void MoveRings();
    // The phase of a ring position: 1 - ringId / _maxPartsCount.
    float GetRingOffset(int ringId) const;
    // The point (local to the part holder) a ring at that position stands on now.
    engine::Vector3 GetTargetRingPoint(int ringId) const;
    // Radius from v_start to v_end over `duration` seconds, ending exactly on v_end.
    engine::Routine ChangeRadius(engine::Ref<RingPart> ring, float v_start, float v_end, float duration);
    // The second half of a merge: merge once the group has collapsed, then re-lay the rest.
    engine::Routine CheckMerge(RingList rings);
    // Slides one ring to a new position after a merge, under a "Pivot" that follows the
    // position's point.
    engine::Routine ChangeRingPosition(engine::Ref<RingPart> ring, int ringId,
                                       engine::Ref<RingPart> generalRing);

    // --- state, for tests, the dump and the debug overlay ---
    const std::vector<float>& RingSizes() const { return _ringSizes; }
    const std::vector<float>& MergeEffectSizes() const { return _mergeEffectSizes; }
    float BaseMovingProgress() const { return _baseMovingProgress; }
    // The base's local height, 0 without a base.
    float BaseHeight() const;
    // Where the income label of the ring at list position ringId appears: beside the ring,
    // on the +x side for even positions and the -x side for odd ones.
    engine::Vector3 IncomeLabelPoint(const RingPart& ring, int ringId) const;
    // The wire boxes over the parts (toggled with GIZMOS_KEY on screen).
    bool GizmosVisible() const;
    void ShowGizmos(bool visible);

protected:
    friend void content::sculptures::SetUpRingSculpture(SculptureRingWaves&, const content::JsonFields&);

    // --- authored ---
    // Ring radius by list position; covers every position up to _maxPartsCount.
    std::vector<float> _ringSizes;

private:
    engine::Transform* BaseTransform() const;
    // The ring starts being placed and paid; a relation to the base it already had is not a
    // crossing.
    void StartRiding(RingPart& ring) const;
    float RingSize(int ringId) const;

    std::unique_ptr<SculptureRingWavesGizmos> gizmos_;
};
