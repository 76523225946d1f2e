#pragma once
// MeshRenderer: draws the MeshFilter's mesh on the same object, sub-mesh i with material slot i
// (the last slot serves any sub-mesh beyond the list).
//
// Slots start out holding shared materials (usually the template's). material() and
// materials() replace them with this renderer's own instances the first time they are asked,
// so tinting a part never tints its siblings; sharedMaterials() is what the renderer draws
// either way.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/detail/LiveList.h"

#include <memory>
#include <vector>

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    Material* sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front().get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    int materialCount() const { return static_cast<int>(slots_.size()); }

    // This renderer's own instance in slot 0; nullptr when it has no slot.
    Material* material();
    // This renderer's own instances of every slot, in slot order.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Slot `index` as an instance; nullptr when out of range.
    Material* material(int index);

    MeshFilter* meshFilter() const;

    // Every mesh renderer in existence, in creation order, enabled or not: what the renderer
    // draws from (it skips those that are not active and enabled).
    static const std::vector<MeshRenderer*>& allMeshRenderers() {
        return detail::LiveList<MeshRenderer>::Items();
    }

private:
    detail::LiveList<MeshRenderer> listed_{this};
    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> instanced_;
};

} // namespace engine
