#include "game/sculptures/SculptureRingWaves.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/CoinAmount.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/interface/IncomeCounter.h"
#include "game/presentation/ParticlesManager.h"
#include "game/sculptures/MergeRingsEffect.h"
#include "game/sculptures/RingPart.h"
#include "game/sculptures/SculptureRingWavesGizmos.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

RingPart* AsRing(const Ref<SculpturePart>& part) {
    return dynamic_cast<RingPart*>(part.Get());
}

} // namespace

SculptureRingWaves::SculptureRingWaves() = default;
SculptureRingWaves::~SculptureRingWaves() = default;

// --- frame ---

void SculptureRingWaves::Update() {
    SculptureCore::Update();
    MoveBase();
    MoveRings();
    if (Input::GetKeyDown(SculptureRingWavesGizmos::GIZMOS_KEY))
        ShowGizmos(!GizmosVisible());
    if (gizmos_)
        gizmos_->Draw(_parts);
}

Transform* SculptureRingWaves::BaseTransform() const {
    MeshRenderer* base = _base.Get();
    if (!base)
        return nullptr;
    // The renderer may sit on a child of the base object; the base object is the sculpture's
    // child that holds it.
    Transform* t = base->transform();
    while (t->parent() && t->parent() != transform())
        t = t->parent();
    return t;
}

float SculptureRingWaves::BaseHeight() const {
    const Transform* base = BaseTransform();
    return base ? base->localPosition().y : 0.0f;
}

float SculptureRingWaves::GetRingOffset(int ringId) const {
    return 1.0f - static_cast<float>(ringId) / static_cast<float>(_maxPartsCount);
}

Vector3 SculptureRingWaves::GetTargetRingPoint(int ringId) const {
    const float t = std::fmod(_baseMovingProgress + GetRingOffset(ringId) + 0.5f, 1.0f);
    const float h = Mathf::Clamp01(_pathCurve.Evaluate(t));
    return {0.0f, _maxYPos * h, 0.0f};
}

float SculptureRingWaves::RingSize(int ringId) const {
    if (_ringSizes.empty())
        return 0.0f;
    return _ringSizes[static_cast<std::size_t>(
        std::clamp(ringId, 0, static_cast<int>(_ringSizes.size()) - 1))];
}

void SculptureRingWaves::StartRiding(RingPart& ring) const {
    ring.CanMove = true;
    // Rings rebuilt from the save start riding before the base is made; it will stand where
    // the profile puts it.
    const float base =
        BaseTransform()
            ? BaseHeight()
            : _maxYPos * Mathf::Clamp01(_pathCurve.Evaluate(std::fmod(_baseMovingProgress, 1.0f)));
    ring.LastOverBaseSphere = ring.transform()->localPosition().y <= base;
    ring.OverBaseSphere = ring.LastOverBaseSphere;
}

void SculptureRingWaves::MoveRings() {
    // A sculpture whose level has been left stays until the end of the frame; the coins it
    // would pay now would go to the level the player went to.
    const bool paying = BaseTransform() != nullptr && !gameObject()->isDestroying();
    const float baseHeight = BaseHeight();
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        RingPart* ring = AsRing(_parts[i]);
        if (!ring)
            continue;
        ring->TargetPosition = GetTargetRingPoint(static_cast<int>(i));
        if (!ring->CanMove)
            continue;
        Transform* t = ring->transform();
        // Last frame's height of the ring against this frame's height of the base.
        ring->OverBaseSphere = t->localPosition().y <= baseHeight;
        if (paying && ring->OverBaseSphere != ring->LastOverBaseSphere) {
            AccrueIncome(Data().GetBasePartIncome(*ring), IncomeLabelPoint(*ring, static_cast<int>(i)),
                         nullptr);
        }
        ring->LastOverBaseSphere = ring->OverBaseSphere;
        t->SetLocalPosition(ring->TargetPosition);
    }
}

Vector3 SculptureRingWaves::IncomeLabelPoint(const RingPart& ring, int ringId) const {
    const float side = ringId % 2 == 0 ? 1.0f : -1.0f;
    return ring.transform()->position() + Vector3(side * (ring.Radius() + LABEL_OFFSET), 0.0f, 0.0f);
}

// --- adding ---

SculpturePart* SculptureRingWaves::AddPart(bool customPartLevel, int customLevel, bool insert,
                                           int insertIndex) {
    SculpturePart* part = SculptureCore::AddPart(customPartLevel, customLevel, insert, insertIndex);
    auto* ring = dynamic_cast<RingPart*>(part);
    if (!ring)
        return nullptr;
    ring->SetRadius(RingSize(PartsCount() - 1));
    return ring;
}

Routine SculptureRingWaves::MovePartsToPositionRoutine(Ref<SculpturePart> part, bool force) {
    Ref<RingPart> ring = AsRing(part);
    if (!ring)
        co_return;
    // Its point from the first step on; MoveRings keeps it current from the next frame.
    if (const int index = IndexOf(ring.Get()); index >= 0)
        ring->TargetPosition = GetTargetRingPoint(index);
    if (force) {
        // Rebuilt from the save: it stands on its point at once.
        ring->transform()->SetLocalPosition({0.0f, ring->TargetPosition.y, 0.0f});
        StartRiding(*ring);
        co_return;
    }
    // A ring back from the pool may still carry the flag of its last life.
    ring->CanMove = false;
    // A merge or a re-lay that takes the ring while it rises moves it under another parent and
    // becomes its owner: the entry then ends without letting it ride.
    const Ref<Transform> holder = ring->transform()->parent();
    const auto entering = [&] { return ring && ring->transform()->parent() == holder.Get(); };
    while (entering() &&
           glm::distance(ring->transform()->position(), ring->TargetPosition) > RING_ARRIVE_DISTANCE) {
        Transform* t = ring->transform();
        const Vector3 from = t->localPosition();
        const Vector3 to = ring->TargetPosition;
        const Vector3 delta = to - from;
        const float step = RING_RISE_SPEED * Time::deltaTime;
        const float length = glm::length(delta);
        const Vector3 moved = length <= step || length == 0.0f ? to : from + delta / length * step;
        // Straight up the axis, never past its point.
        const float y = std::clamp(moved.y, static_cast<float>(std::numeric_limits<int>::min()), to.y);
        t->SetLocalPosition({0.0f, y, 0.0f});
        co_await NextFrame();
    }
    if (entering())
        StartRiding(*ring);
    CheckBottleNeck();
}

// --- merging ---

bool SculptureRingWaves::StartMergingParts() {
    if (!SculptureCore::StartMergingParts())
        return false;
    const PartList group = GetMergeParts();
    RingList rings;
    for (const auto& part : group)
        if (RingPart* ring = AsRing(part))
            rings.emplace_back(ring);
    const int mainIndex = _partIndexToMergeTo;
    if (group.empty() || rings.size() != group.size() || mainIndex < 0 ||
        mainIndex >= static_cast<int>(rings.size())) {
        _mergeWorks = false;
        return false;
    }
    RingPart* main = rings[static_cast<std::size_t>(mainIndex)].Get();
    for (int i = static_cast<int>(rings.size()) - 1; i >= 0; --i) {
        if (i == mainIndex)
            continue;
        RingPart* member = rings[static_cast<std::size_t>(i)].Get();
        member->CanMove = false;
        member->transform()->SetParent(main->transform(), true);
        Tweens::LocalMoveY(member->transform(), 0.0f, RING_MERGE_DURATION);
        StartRoutine(ChangeRadius(member, member->Radius(), main->Radius(), RING_MERGE_DURATION));
    }
    // The group collapses in the list: the levels count its merge as done meanwhile.
    mergeGroup_ = PartList(rings.begin(), rings.end());
    StartRoutine(CheckMerge(std::move(rings)));
    return true;
}

Routine SculptureRingWaves::ChangeRadius(Ref<RingPart> ring, float v_start, float v_end, float duration) {
    float elapsed = 0.0f;
    while (ring) {
        if (elapsed < duration) {
            ring->SetRadius(v_start + Mathf::Clamp01(elapsed / duration) * (v_end - v_start));
            co_await NextFrame();
            elapsed += Time::deltaTime;
        } else {
            ring->SetRadius(v_end);
            co_return;
        }
    }
}

Routine SculptureRingWaves::CheckMerge(RingList rings) {
    const Ref<RingPart> main = rings[static_cast<std::size_t>(_partIndexToMergeTo)];
    const int mainRingId = IndexOf(main.Get());
    // A ring that is gone has nothing left to collapse.
    co_await WaitUntil([&] {
        if (!main)
            return true;
        return std::all_of(rings.begin(), rings.end(),
                           [&](const Ref<RingPart>& r) { return !r || r->Radius() == main->Radius(); });
    });

    // The collapse is over: its tweens finish before the members go back to the pool.
    for (const auto& ring : rings)
        if (ring && ring != main)
            Tweens::Kill(ring->transform(), true);
    PartList group(rings.begin(), rings.end());
    mergeGroup_.clear();
    MergeParts(group);
    if (main) {
        if (auto* animator = main->GetComponent<Animator>())
            animator->SetTrigger("Upgrade");
        if (ParticlesManager* particles = ParticlesManager::Instance()) {
            if (ParticleSystem* effect =
                    particles->PlayParticleOnce(Particles::RingsMerge, main->transform()->position())) {
                auto* scaler = effect->gameObject()->GetComponentInParent<MergeRingsEffect>();
                if (!scaler)
                    scaler =
                        effect->transform()->root()->gameObject()->GetComponentInChildren<MergeRingsEffect>();
                if (scaler && mainRingId >= 0 && mainRingId < static_cast<int>(_mergeEffectSizes.size()))
                    scaler->Scale(_mergeEffectSizes[static_cast<std::size_t>(mainRingId)]);
            }
        }
        // The rings behind the main one slide into the freed positions, one position each.
        // Counted from where the main ring stands now: when members before it left the list
        // it moved up too, and it takes the size of its new position.
        const int mainNow = IndexOf(main.Get());
        if (mainNow >= 0) {
            if (mainNow != mainRingId)
                StartRoutine(ChangeRadius(main, main->Radius(), RingSize(mainNow), RING_MERGE_DURATION));
            int id = mainNow;
            for (std::size_t i = static_cast<std::size_t>(mainNow) + 1; i < _parts.size(); ++i)
                if (RingPart* ring = AsRing(_parts[i]))
                    StartRoutine(ChangeRingPosition(ring, ++id, main));
        }
    }
    co_await WaitForSeconds(RING_MERGE_SETTLE);
    FinishMergingParts();
}

Routine SculptureRingWaves::ChangeRingPosition(Ref<RingPart> ring, int ringId, Ref<RingPart> generalRing) {
    if (!ring || !generalRing)
        co_return;
    Transform* holder = generalRing->transform()->parent();
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->transform()->SetParent(holder, true);
    pivot->transform()->SetLocalPosition(GetTargetRingPoint(ringId));
    ring->CanMove = false;
    ring->transform()->SetParent(pivot->transform(), true);

    const Ref<GameObject> pivotRef = pivot;
    Tweens::LocalMoveY(ring->transform(), 0.0f, RING_MERGE_DURATION)
        .OnUpdate([ring, pivotRef] {
            if (ring && pivotRef)
                pivotRef->transform()->SetLocalPosition(ring->TargetPosition);
        })
        .OnComplete([this, ring, pivotRef] {
            if (ring) {
                Transform* back = pivotRef ? pivotRef->transform()->parent() : nullptr;
                ring->transform()->SetParent(back, true);
                StartRiding(*ring);
            }
            if (pivotRef)
                Destroy(pivotRef.Get());
        });
    co_await ChangeRadius(ring, ring->Radius(), RingSize(ringId), RING_MERGE_DURATION);
}

// --- speed and income ---

void SculptureRingWaves::Accelerate() {
    AccelerationValue = Data().Acceleration;
    SculptureCore::Accelerate();
}

void SculptureRingWaves::DisableAcceleration() {
    AccelerationValue = 1.0f;
}

std::uint64_t SculptureRingWaves::CalculateIncomePerSec() {
    const std::uint64_t value = IncomePerSec(AccelerationValue);
    if (IncomeCounter* counter = IncomeCounter::Instance())
        counter->Redraw(value);
    return value;
}

std::uint64_t SculptureRingWaves::IncomePerSecAtRest() const {
    return IncomePerSec(1.0f);
}

std::uint64_t SculptureRingWaves::IncomePerSec(float acceleration) const {
    const float k = IncomeMultiplier();
    const float perSecond =
        acceleration * static_cast<float>(BaseIncomeSum()) * k / (1.0f / Data().MoveSpeed);
    return ToCoinAmount(std::ceil(perSecond));
}

// --- debug overlay ---

bool SculptureRingWaves::GizmosVisible() const {
    return gizmos_ && gizmos_->Visible();
}

void SculptureRingWaves::ShowGizmos(bool visible) {
    if (!gizmos_)
        gizmos_ = std::make_unique<SculptureRingWavesGizmos>(*transform());
    gizmos_->SetVisible(visible);
}
