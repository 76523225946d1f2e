/*
 * Manages material slots that start out shared and become private on first request. instanced_
 * runs parallel to slots_ and records which slots are already private, so the two must change size
 * together. Installing a shared material clears its flag, and the next material() call clones
 * again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    instanced_.assign(slots_.size(), false);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        slots_[0] = std::move(material);
        instanced_[0] = false;
    }
}

Material* MeshRenderer::material(int index) {
    if (index < 0 || index >= static_cast<int>(slots_.size()))
        return nullptr;
    const auto i = static_cast<std::size_t>(index);
    if (!instanced_[i]) {
        // An empty slot gets a new white default material, as there is nothing to clone.
        slots_[i] = slots_[i] ? slots_[i]->Clone() : Material::Create("Default", Color::white());
        instanced_[i] = true;
    }
    return slots_[i].get();
}

Material* MeshRenderer::material() {
    return material(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    // Converts the slots in place, so sharedMaterials() returns the instances from then on.
    for (int i = 0; i < materialCount(); ++i)
        material(i);
    return slots_;
}

MeshFilter* MeshRenderer::meshFilter() const {
    return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
}

} // namespace engine
