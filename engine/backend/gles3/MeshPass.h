#pragma once
// Draws every active MeshRenderer: sub-mesh i with material slot i, lit by a hemisphere
// ambient, one directional light and a rim. Copies of one sub-mesh are drawn together, each
// with its own placement and material (instanced); the sub-meshes of one renderer that follow
// each other in its index buffer with the same look are drawn as one. Opaque and additive draws
// are grouped so; blended ones go back to front after them, grouped only where they follow
// each other in that order. Meshes are uploaded once and again only when their version
// changes; the per-frame lists keep their capacity, so a steady scene allocates nothing.
//
// Surfaces are drawn from both sides, except where a mesh is the whole surface of solids (see
// engine/render/MeshClosure.h) and all of it is opaque: there the triangles that face away
// from the eye are hidden behind the others anyway, and are skipped before they cost a pixel.
#include "engine/backend/gles3/GlObjects.h"
#include "engine/backend/gles3/GlProgram.h"
#include "engine/core/Math.h"
#include "engine/render/MeshClosure.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
class Material;
} // namespace engine

namespace engine::gles3 {

struct FrameStats;

struct ViewSetup {
    Matrix4x4 viewProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 cameraForward{0, 0, 1};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    int cullingMask = ~0;
    // Pixels one world unit spans at one unit of depth in front of the camera; 0 draws every
    // mesh at its finest (coarser versions are chosen by their size on screen).
    float pixelsPerUnit = 0.0f;
};

struct Lighting {
    Vector3 towardsLight = glm::normalize(Vector3(-0.35f, 0.8f, -0.45f));
    Color light{0.56f, 0.54f, 0.5f};
    Color sky{0.46f, 0.5f, 0.56f};
    Color ground{0.26f, 0.24f, 0.24f};
    Color rim{0.2f, 0.22f, 0.26f};
};

class MeshPass {
public:
    bool Init(std::string& error);
    void Release();
    void Draw(const ViewSetup& view, const Lighting& lighting, FrameStats& stats);
    // The same in steps, for drawing something between the solid and the see-through parts:
    // Collect gathers what the view sees and sets its view and light for both draws.
    void Collect(const ViewSetup& view, const Lighting& lighting, FrameStats& stats);
    void DrawOpaque(FrameStats& stats);
    void DrawBlended(FrameStats& stats);

    // Uploaded meshes (tests: uploads happen once per version).
    std::size_t cachedMeshes() const { return cache_.size(); }
    std::uint64_t uploads() const { return uploads_; }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        GlBuffers buffers;
        std::size_t vertexBytes = 0, indexBytes = 0;
        struct Range {
            std::uint32_t first = 0, count = 0;
        };
        std::vector<Range> subMeshes;
        std::uint64_t lastFrame = 0;
        // When it was first seen, for an order of drawing that does not hang on addresses.
        std::uint64_t order = 0;
        Closure closure = Closure::Open;
        bool valid = false;
    };
    // One copy of a sub-mesh in a draw, as the mesh shader reads it from uInstances: where it
    // stands (the model matrix's columns, the normal matrix's columns with the finish in their
    // w: metallic, glow) and how it looks (colour, emission).
    struct Instance {
        float model[4][4];
        float normal[3][4];
        float color[4];
        float emission[4];
    };
    struct Item {
        const GpuMesh* mesh;
        std::uint32_t first, count;
        float depth;
        // For closed meshes: which window-space winding faces the eye. 0: draw both sides.
        std::int8_t front;      // +1 counter-clockwise, -1 clockwise
        std::uint32_t sequence; // the order it was collected in, to sort by without a buffer
        Instance instance;
    };

    // Sub-meshes of different meshes drawn in one call: their triangles copied into buffers of
    // their own, each vertex with the slot of its copy in the draw's uniform array. Made once
    // for a run of parts and kept while that run is drawn.
    struct MergedDraw {
        struct Part {
            std::uint64_t mesh, version; // the mesh's order of first sight and its version
            std::uint32_t first, count;
            bool operator==(const Part&) const = default;
        };
        std::vector<Part> parts;
        GlBuffers buffers;
        std::uint32_t indexCount = 0;
        std::uint64_t lastFrame = 0;
    };

    static bool FrontIsCounterClockwise(const ViewSetup& view);
    // The filter's mesh or the coarsest version of it that looks the same at this size on screen.
    static const std::shared_ptr<Mesh>& Detail(const MeshFilter& filter, const Matrix4x4& model, float depth,
                                               const ViewSetup& view);
    GpuMesh* Prepare(const std::shared_ptr<Mesh>& mesh);
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Evict();
    // Draws the items in their order: copies of one sub-mesh together (instanced) and, with
    // `merge`, runs of different ones together (MergedDraw), each call up to the copies the
    // shader takes.
    void DrawItems(const std::vector<Item>& items, bool merge, FrameStats& stats);
    const MergedDraw* Merged(const Item* items, std::size_t count);
    static void Look(const Material& material, Instance& instance);
    static bool SameLook(const Instance& a, const Instance& b);
    static bool SameDraw(const Item& a, const Item& b);

    GlProgram program_;
    int uInstances_ = -1, uViewProjection_ = -1;
    int uTowardsLight_ = -1, uLight_ = -1, uSky_ = -1, uGround_ = -1, uRim_ = -1, uCamera_ = -1;
    int uCameraRight_ = -1, uCameraUp_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> cache_;
    std::vector<Item> opaque_, blended_, additive_;
    std::vector<Instance> batch_; // the copies of one draw
    std::vector<MergedDraw> merged_;
    std::vector<MergedDraw::Part> partsScratch_;
    std::vector<std::int32_t> remapScratch_;
    MeshClosure closure_;
    // Whether a triangle wound by the mesh contract towards the eye is counter-clockwise in
    // window space under this view (mirrored models turn it round).
    bool frontCcw_ = true;
    std::vector<unsigned char> vertexScratch_;
    std::vector<std::uint32_t> indexScratch_;
    std::uint64_t frame_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t uploads_ = 0;
};

} // namespace engine::gles3
