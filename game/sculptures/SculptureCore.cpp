#include "game/sculptures/SculptureCore.h"

#include "engine/render/MeshRenderer.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/sculptures/SculpturePart.h"

#include <stdexcept>

const SculptureDataSO& SculptureCore::Data() const {
    if (!_data)
        throw std::logic_error("SculptureCore " + gameObject()->name + " has no sculpture data");
    return *_data;
}

float SculptureCore::IncomeMultiplier() {
    const int level = Tovalin::Saves::Saves::Data().Upgrades.Income;
    return static_cast<float>(level - 1) * 0.1f + 1.0f;
}

int SculptureCore::IncomeTier() {
    return (Tovalin::Saves::Saves::Data().Upgrades.Income - 1) / 10;
}

void SculptureCore::Awake() {
    SingleReference::Awake();
}
void SculptureCore::Start() {}
void SculptureCore::Update() {}
void SculptureCore::OnDestroy() {}

void SculptureCore::InitParts() {}

std::vector<int> SculptureCore::GetPartsLevels() const {
    std::vector<int> levels;
    levels.reserve(_parts.size());
    for (const auto& part : _parts)
        if (part) // a part that is already gone has nothing left to save
            levels.push_back(part->Level);
    return levels;
}

void SculptureCore::CheckBottleNeck() {}
engine::Routine SculptureCore::BottleNeckCheck() {
    co_return;
}
bool SculptureCore::CanAddPart() const {
    return _parts.size() < _maxPartsCount;
}
bool SculptureCore::CanMerge() const {
    return !_mergeWorks && !GetMergeParts().empty();
}
bool SculptureCore::StartMergingParts() {
    if (_addPartWorks)
        return false;
    _mergeWorks = true;
    return true;
}
SculpturePart* SculptureCore::MergeParts(const PartList&) {
    return nullptr;
}
void SculptureCore::FinishMergingParts() {
    _mergeWorks = false;
    OnMergeFinished.Invoke();
}
SculpturePart* SculptureCore::AddPart(bool, int, bool, int) {
    return nullptr;
}
void SculptureCore::ChangeCameraZoom(bool) {}
engine::Routine SculptureCore::MovePartsToPositionRoutine(engine::Ref<SculpturePart>, bool) {
    co_return;
}
void SculptureCore::SetPartColor(SculpturePart*, bool) {}
void SculptureCore::Accelerate() {}
void SculptureCore::DisableAcceleration() {}
std::uint64_t SculptureCore::CalculateIncomePerSec() {
    return 0;
}
void SculptureCore::LoadBase() {}
void SculptureCore::MoveBase() {}

SculptureCore::PartList SculptureCore::GetMergeParts() const {
    return {};
}
std::map<int, SculptureCore::PartList> SculptureCore::GetPartsWithLevels() const {
    return {};
}
void SculptureCore::AccrueIncome(std::uint64_t, const engine::Vector3&, SculpturePart*) {}
engine::Routine SculptureCore::ShowIncomeRoutine(std::uint64_t, engine::Vector3, engine::Ref<SculpturePart>) {
    co_return;
}
void SculptureCore::HandleUpgrade(int) {}
void SculptureCore::SetBaseColor() {}

engine::Vector3 SculptureCore::CentrePoint() const {
    return transform()->position();
}

int SculptureCore::IndexOf(const SculpturePart* part) const {
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_parts[i].Get() == part)
            return static_cast<int>(i);
    return -1;
}
bool SculptureCore::RemovePart(const SculpturePart* part) {
    const int index = IndexOf(part);
    if (index < 0)
        return false;
    _parts.erase(_parts.begin() + index);
    return true;
}
void SculptureCore::DespawnPart(SculpturePart*) {}

engine::MeshRenderer* SculptureCore::Base() const {
    return _base.Get();
}
