#pragma once
// MeshFilter: which mesh an object shows. Templates hand the same shared mesh to every copy;
// mesh() gives this filter a private copy the first time it is asked, so editing it never
// changes the other copies.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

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

    // Coarser versions of the shared mesh, finest first, each with how far its surface strays
    // from the shared mesh's at most, in the mesh's own units. The renderer draws the coarsest
    // one whose stray, as large as it shows on screen, stays within half a pixel: a mesh small
    // on screen takes fewer triangles and looks the same. Another mesh comes without them.
    struct Coarser {
        std::shared_ptr<Mesh> mesh;
        float deviation = 0.0f;
    };
    void SetCoarser(std::vector<Coarser> versions) { coarser_ = std::move(versions); }
    const std::vector<Coarser>& coarser() const { return coarser_; }

private:
    std::shared_ptr<Mesh> sharedMesh_;
    std::vector<Coarser> coarser_;
    bool owned_ = false;
};

} // namespace engine
