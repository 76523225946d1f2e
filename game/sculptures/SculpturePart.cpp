#include "game/sculptures/SculpturePart.h"

#include "engine/core/GameObject.h"

engine::Transform* SculpturePart::IncomePoint() const {
    return _incomePoint.Get();
}
engine::Transform* SculpturePart::MergeFXPoint() const {
    return _mergeFXPoint.Get();
}
engine::Transform* SculpturePart::PartModel() const {
    return _partModel.Get();
}

void SculpturePart::Awake() {}

engine::GameObject* SculpturePart::Break(int partID) {
    return SpawnBrokenPart(partID);
}
engine::GameObject* SculpturePart::SpawnBrokenPart(int) {
    return nullptr;
}
void SculpturePart::SetColor(const engine::Color&, float, bool) {}
