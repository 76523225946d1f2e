#pragma once
// PathMeshGenerator: a flat band of `width` and `thickness` along the PathCreator's path on the
// same object: a top face on the path, an underside `thickness` below it, and a side along
// each edge. Sub-mesh 0 is the top, 1 the underside, 2 both sides; the renderer's slots hold
// the top material, then the underside material twice.
//
// The first TriggerUpdate makes a child object ("Mesh Holder") with the MeshFilter and
// MeshRenderer; later calls rebuild the geometry only. The same path always gives the same
// mesh, and a rebuild that keeps the vertex count allocates nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>

namespace engine {

class GameObject;
class Mesh;
class MeshFilter;
class MeshRenderer;
class PathCreator;

class PathMeshGenerator : public Component {
public:
    float width = 0.4f;
    float thickness = 0.15f;
    // Texture repeats per unit of length along the path.
    float textureTiling = 1.0f;
    std::shared_ptr<Material> topMaterial;
    std::shared_ptr<Material> undersideMaterial;

    // Rebuilds the band from the current path; false (and nothing built) without one.
    bool TriggerUpdate();

    // nullptr until the first TriggerUpdate that found a path.
    MeshRenderer* meshRenderer() const;
    MeshFilter* meshFilter() const;
    GameObject* meshHolder() const;
    const Mesh* mesh() const;

private:
    void MakeHolder();
    void Build(PathCreator& creator);
    void BuildTriangles(Mesh& m, std::uint32_t segments);

    Ref<GameObject> holder_;
    Ref<MeshFilter> filter_;
    Ref<MeshRenderer> renderer_;
    std::shared_ptr<Mesh> mesh_;
    std::uint32_t indexedSegments_ = 0; // the triangles depend on the segment count only
};

} // namespace engine
