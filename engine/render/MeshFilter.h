#pragma once
// MeshFilter: which mesh an object shows. Templates hand the same shared mesh to every copy;
// mesh() gives this filter a private copy the first time it is asked, so editing it never
// changes the other copies.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own mesh: a copy of the shared one (or a new empty mesh) on first use.
    Mesh* mesh();
    // Installs a mesh this filter owns and edits (generators).
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool owned_ = false;
};

} // namespace engine
