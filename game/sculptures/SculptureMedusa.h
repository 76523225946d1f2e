#pragma once
// The medusa: tentacles standing around the sculpture's vertical axis at equal angles, all
// swinging in phase and paying whenever they touch the base. A tap speeds up every swing; a
// merge turns the merged tentacles onto the main one while the others close ranks, and when
// the turned ones arrive the merge is carried out and its effect plays on the main tentacle.
//
// The tentacle at list index i stands at yaw _rotPerPart x i. AddPart sets local angles and
// the merge turns aim at world angles; the part holder stays unrotated so that both agree.
#include "engine/anim/Animator.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/sculptures/SculptureCore.h"

#include <cstdint>
#include <vector>

class TentaclePart;
class SculptureMedusa;

namespace content::sculptures {
void ReadSculptureMedusaFields(SculptureMedusa& medusa, const JsonFields& sculpture);
}

class SculptureMedusa : public SculptureCore {
public:
    // The float parameter of the tentacles' animators that scales their swing.
    static constexpr const char* ACCELERATION_PARAMETER = "acceleration";

    void Awake() override;
    void Update() override;

    bool StartMergingParts() override;
    SculpturePart* AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex) override;
    void Accelerate() override;
    void DisableAcceleration() override;
    // Two payments of every tentacle per cycle of the first tentacle's swing, times the
    // income multiplier, rounded up; shown on the income counter.
    std::uint64_t CalculateIncomePerSec() override;
    // The same at the tentacles' resting swing, without drawing it.
    std::uint64_t IncomePerSecAtRest() const override;

    // (0, _rotPerPart x the part's index, 0).
    engine::Vector3 CalculatePartRotation(const SculpturePart* part) const;
    // Puts every tentacle in the phase of the first one. The argument is not used.
    void SynchronizeAnimation(TentaclePart* tentacle);
    // Turns every tentacle towards the angle of its list index.
    void ArrangeTentacles();
    void SetTentaclesAcceleration(float acceleration);

    float RotPerPart() const { return _rotPerPart; }

protected:
    friend void content::sculptures::ReadSculptureMedusaFields(SculptureMedusa&, const content::JsonFields&);

    // Degrees per second of the merge turns.
    float _mergeRotationSpeed = 60.0f;
    engine::Ease _mergeRotationEase = engine::Ease::Linear;
    int _accelerationParamHash = engine::Animator::StringToHash(ACCELERATION_PARAMETER);
    // 360 / _maxPartsCount: the angle between neighbouring tentacles.
    float _rotPerPart = 0.0f;

private:
    // Two payments of every tentacle per `half` seconds, times the multiplier, rounded up; the
    // bare sum of base incomes without a swing.
    std::uint64_t IncomePerSec(float half) const;
    // One turned tentacle of the running merge has reached the main one.
    void ArriveAtMain();
    // A speed-based turn to world Euler angles, replacing any turn of that tentacle under way.
    engine::Tween Turn(SculpturePart& part, const engine::Vector3& eulerAngles);

    // Turned tentacles of the running merge (mergeGroup_) that have reached the main one. While
    // they turn they are out of the list already.
    int mergeArrived_ = 0;
};
