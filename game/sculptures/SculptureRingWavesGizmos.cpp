/*
 * Marks each live part with a flat wire box taken from a pool that grows on demand and is never
 * shrunk. SetVisible creates the root object the first time the overlay is shown, and Draw returns
 * early until that has happened. Draw then takes boxes from the front of the pool through Box,
 * moves them onto the parts and switches off those left over from the call before. shown_ carries
 * the number in use from one call to the next.
 */
#include "game/sculptures/SculptureRingWavesGizmos.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/sculptures/SculpturePart.h"

#include <array>
#include <string>

using namespace engine;

namespace {

constexpr float kEdge = 0.03f;

// The twelve edges of a box of `size` around the origin, each a thin bar.
std::shared_ptr<Mesh> WireBox(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>("Wire Box");
    mesh->subMeshes.resize(1);
    const Vector3 h = size * 0.5f;
    const auto add = [&](const Vector3& centre, const Vector3& extent) {
        const auto bar = Primitives::Cube(extent);
        // Shifts the bar's indices past the vertices already in the mesh. Without it all twelve
        // bars, which share one submesh, would index the corners of the first.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (std::size_t v = 0; v < bar->vertices.size(); ++v) {
            mesh->vertices.push_back(bar->vertices[v] + centre);
            mesh->normals.push_back(bar->normals[v]);
        }
        for (std::uint32_t index : bar->subMeshes[0])
            mesh->subMeshes[0].push_back(first + index);
    };
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f}) {
            // Bars overrun their side by kEdge, half at each end, so that they meet in full
            // corners: a side of 2 gets a bar of 2.03.
            add({0, a * h.y, b * h.z}, {size.x + kEdge, kEdge, kEdge});
            add({a * h.x, 0, b * h.z}, {kEdge, size.y + kEdge, kEdge});
            add({a * h.x, b * h.y, 0}, {kEdge, kEdge, size.z + kEdge});
        }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

SculptureRingWavesGizmos::SculptureRingWavesGizmos(Transform& sculpture) : sculpture_(&sculpture) {}

void SculptureRingWavesGizmos::SetVisible(bool visible) {
    visible_ = visible;
    if (!root_ && visible && sculpture_)
        root_ = GameObject::Create("Gizmos", sculpture_.Get());
    if (root_)
        root_->SetActive(visible);
}

GameObject* SculptureRingWavesGizmos::Box(std::size_t index) {
    // Needs root_, which Draw has checked. Boxes are built in order, so size depends on the index
    // alone: index 0 is 2 wide, index 2 is 2.2.
    while (boxes_.size() <= index) {
        const float x = 1.0f + 0.1f * static_cast<float>(boxes_.size());
        GameObject* box = GameObject::Create("WireBox " + std::to_string(boxes_.size()), root_->transform());
        box->AddComponent<MeshFilter>(WireBox({1.0f + x, 0.05f, 1.0f + x}));
        const Color colour =
            boxes_.empty() ? Color(0.1f, 0.95f, 0.2f, 1.0f) : Color(0.95f, 0.15f, 0.1f, 1.0f);
        auto material = Material::Create("Wire", colour);
        material->emission = Color(colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1.0f);
        box->AddComponent<MeshRenderer>(std::vector{material});
        boxes_.emplace_back(box);
    }
    return boxes_[index].Get();
}

void SculptureRingWavesGizmos::Draw(const std::vector<Ref<SculpturePart>>& parts) {
    if (!visible_ || !root_)
        return;
    std::size_t used = 0;
    for (const auto& part : parts) {
        // A part that is gone uses up no box, so with a gap in second place the third part gets
        // the second box.
        if (!part)
            continue;
        GameObject* box = Box(used++);
        if (!box)
            continue;
        box->SetActive(true);
        box->transform()->SetPosition(part->transform()->position());
    }
    // Only boxes used by the last call can still be on: going from 5 parts to 3 switches off
    // indices 3 and 4.
    for (std::size_t i = used; i < shown_ && i < boxes_.size(); ++i)
        if (boxes_[i])
            boxes_[i]->SetActive(false);
    shown_ = used;
}

std::vector<GameObject*> SculptureRingWavesGizmos::Boxes() const {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < shown_ && i < boxes_.size(); ++i)
        if (boxes_[i] && boxes_[i]->activeSelf())
            out.push_back(boxes_[i].Get());
    return out;
}
