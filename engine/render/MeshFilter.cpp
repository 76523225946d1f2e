#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    owned_ = false;
    coarser_.clear();
}

Mesh* MeshFilter::mesh() {
    // Edited from here on: coarser versions of what it was no longer stand for it.
    coarser_.clear();
    if (!owned_) {
        sharedMesh_ = sharedMesh_ ? std::make_shared<Mesh>(*sharedMesh_) : std::make_shared<Mesh>();
        sharedMesh_->MarkModified();
        owned_ = true;
    }
    return sharedMesh_.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    owned_ = sharedMesh_ != nullptr;
    coarser_.clear();
}

} // namespace engine
