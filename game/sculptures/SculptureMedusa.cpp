#include "game/sculptures/SculptureMedusa.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/CoinAmount.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/interface/IncomeCounter.h"
#include "game/presentation/ParticlesManager.h"
#include "game/sculptures/TentaclePart.h"

#include <charconv>
#include <cmath>

namespace {

// The shortest text that reads back as the same float ("0.5", "2.0133333").
std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Gives null for an empty part, a part that is not a tentacle or a tentacle without an animator,
// so callers need one check.
engine::Animator* AnimatorOf(const SculpturePart* part) {
    const auto* tentacle = dynamic_cast<const TentaclePart*>(part);
    return tentacle ? tentacle->Animator.Get() : nullptr;
}

} // namespace

void SculptureMedusa::Awake() {
    SculptureCore::Awake();
    // With 12 parts at most the step is 30 degrees. _maxPartsCount must not be zero here.
    _rotPerPart = 360.0f / static_cast<float>(_maxPartsCount);
}

void SculptureMedusa::Update() {
    SculptureCore::Update();
    if (!engine::Input::GetKeyDown(engine::KeyCode::A))
        return;
    for (const auto& part : _parts)
        if (engine::Animator* animator = AnimatorOf(part.Get()))
            engine::Debug::Log("Normalized time: " +
                               FloatText(animator->GetCurrentAnimatorStateInfo(0).normalizedTime));
}

engine::Vector3 SculptureMedusa::CalculatePartRotation(const SculpturePart* part) const {
    // The part must already be in _parts, because its index gives the angle: index 3 with a step
    // of 30 yields a yaw of 90.
    return {0.0f, _rotPerPart * static_cast<float>(IndexOf(part)), 0.0f};
}

SculpturePart* SculptureMedusa::AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex) {
    auto* tentacle = dynamic_cast<TentaclePart*>(
        SculptureCore::AddPart(customPartLevel, customLevel, insert, insertIndex));
    if (!tentacle)
        return nullptr;
    // A tentacle back from the pool may still be finishing a turn it began elsewhere.
    engine::Tweens::Kill(tentacle->transform());
    tentacle->transform()->SetLocalEulerAngles(CalculatePartRotation(tentacle));
    SynchronizeAnimation(tentacle);
    if (tentacle->Animator)
        tentacle->Animator->SetFloat(_accelerationParamHash, Data().MoveSpeed);
    // A rescue under way does not start another from its own additions (the core's check).
    CheckBottleNeck();
    return tentacle;
}

void SculptureMedusa::SynchronizeAnimation(TentaclePart*) {
    if (_parts.size() < 2)
        return;
    const engine::Animator* first = AnimatorOf(_parts.front().Get());
    if (!first)
        return;
    const float time = first->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Replays each animator's own current state on layer 0 from the shared time, so only the phase
    // changes, not the state.
    for (const auto& part : _parts)
        if (engine::Animator* animator = AnimatorOf(part.Get()))
            animator->Play(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, time);
}

void SculptureMedusa::SetTentaclesAcceleration(float acceleration) {
    for (const auto& part : _parts)
        if (engine::Animator* animator = AnimatorOf(part.Get()))
            animator->SetFloat(_accelerationParamHash, acceleration);
}

void SculptureMedusa::Accelerate() {
    AccelerationValue = Data().Acceleration;
    SetTentaclesAcceleration(Data().Acceleration);
    SculptureCore::Accelerate();
}

void SculptureMedusa::DisableAcceleration() {
    AccelerationValue = 1.0f;
    // The idle swing speed is the authored MoveSpeed, the same value AddPart gives a new tentacle,
    // while AccelerationValue rests at 1.
    SetTentaclesAcceleration(Data().MoveSpeed);
}

std::uint64_t SculptureMedusa::CalculateIncomePerSec() {
    const engine::Animator* first = _parts.empty() ? nullptr : AnimatorOf(_parts.front().Get());
    const std::uint64_t sum =
        IncomePerSec(first ? first->GetCurrentAnimatorStateInfo(0).length * 0.5f : 0.0f);
    if (IncomeCounter* counter = IncomeCounter::Instance())
        counter->Redraw(sum);
    return sum;
}

std::uint64_t SculptureMedusa::IncomePerSecAtRest() const {
    const engine::Animator* first = _parts.empty() ? nullptr : AnimatorOf(_parts.front().Get());
    if (!first)
        return IncomePerSec(0.0f);
    const engine::AnimatorStateInfo info = first->GetCurrentAnimatorStateInfo(0);
    // A cycle's length goes with the speed parameter, which is MoveSpeed at rest.
    float length = info.length;
    const float parameter = std::fabs(first->GetFloat(_accelerationParamHash));
    const float rest = std::fabs(Data().MoveSpeed);
    if (info.speed != 0.0f && parameter > 0.0f && rest > 0.0f)
        length *= parameter / rest;
    return IncomePerSec(length * 0.5f);
}

std::uint64_t SculptureMedusa::IncomePerSec(float half) const {
    std::uint64_t sum = BaseIncomeSum();
    if (!_parts.empty() && half > 0.0f) {
        sum =
            ToCoinAmount(std::ceil(IncomeMultiplier() * static_cast<float>(static_cast<double>(sum)) / half));
    }
    return sum;
}

engine::Tween SculptureMedusa::Turn(SculpturePart& part, const engine::Vector3& eulerAngles) {
    // Two turns of one tentacle never fight: the newer one takes over.
    engine::Tweens::Kill(part.transform());
    // Being speed-based, the tween reads _mergeRotationSpeed as a rate, not a duration: at 60, a
    // 90 degree linear turn takes 1.5 s.
    return engine::Tweens::Rotate(part.transform(), eulerAngles, _mergeRotationSpeed,
                                  engine::RotateMode::Fast)
        .SetSpeedBased()
        .SetEase(_mergeRotationEase);
}

bool SculptureMedusa::StartMergingParts() {
    if (!SculptureCore::StartMergingParts())
        return false;
    PartList group = GetMergeParts();
    if (group.empty()) {
        _mergeWorks = false;
        return false;
    }
    // Looked up before the group is moved into mergeGroup_, which leaves the local list unusable.
    SculpturePart* main = group[static_cast<std::size_t>(_partIndexToMergeTo)].Get();
    mergeGroup_ = std::move(group);
    mergeArrived_ = 0;
    const engine::Vector3 target = main->transform()->eulerAngles();
    // The turns can outlast the sculpture; the callback checks this reference before it calls
    // back.
    engine::Ref<SculptureMedusa> self(this);
    for (std::size_t i = 0; i < mergeGroup_.size(); ++i) {
        SculpturePart* member = mergeGroup_[i].Get();
        if (i == static_cast<std::size_t>(_partIndexToMergeTo) || !member)
            continue;
        // Must come before ArrangeTentacles, which would otherwise replace this member's merge
        // turn with one to its own slot.
        RemovePart(member);
        Turn(*member, target).OnComplete([self] {
            if (self)
                self->ArriveAtMain();
        });
    }
    if (main->Tween)
        main->Tween->RestartById("mergeBounce");
    ArrangeTentacles();
    return true;
}

void SculptureMedusa::ArriveAtMain() {
    // The main tentacle makes no merge turn, hence the minus one: with 3 parts to merge, the
    // second arrival goes on.
    if (++mergeArrived_ < _partsCountToMerge - 1)
        return;
    // The group is taken out of the member first, so mergeGroup_ is already empty while MergeParts
    // runs.
    const PartList group = std::move(mergeGroup_);
    mergeGroup_.clear();
    SculpturePart* main = MergeParts(group);
    if (main && main->MergeFXPoint())
        if (ParticlesManager* particles = ParticlesManager::Instance())
            if (engine::ParticleSystem* effect =
                    particles->PlayParticleOnce(Particles::MedusaMerge, main->MergeFXPoint()->position())) {
                engine::Transform* placed = effect->gameObject()->transform()->root();
                if (main->PartModel())
                    placed->SetParent(main->PartModel(), true);
                // Set after the parenting, since attaching with the world pose kept works out a
                // new local rotation.
                placed->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
            }
    // Reached whether or not the effect could be played, so the merge ends in either case.
    FinishMergingParts();
}

void SculptureMedusa::ArrangeTentacles() {
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (SculpturePart* part = _parts[i].Get())
            Turn(*part, {0.0f, _rotPerPart * static_cast<float>(i), 0.0f});
}
