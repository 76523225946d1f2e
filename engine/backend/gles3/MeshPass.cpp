#include "engine/backend/gles3/MeshPass.h"

#include "engine/backend/gles3/FrameStats.h"
#include "engine/backend/gles3/Gl.h"
#include "engine/backend/gles3/GlObjects.h"
#include "engine/backend/gles3/Shaders.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace engine::gles3 {

namespace {
constexpr std::size_t kVertexBytes = 28; // position, normal (floats), colour (bytes)
constexpr std::uint64_t kEvictEvery = 300;
constexpr int kCopiesPerDraw = shaders::kMeshInstances;
// A merged draw's vertex: position, normal (floats), colour (bytes), its copy's slot (a float).
constexpr std::size_t kMergedVertexBytes = 32;
// Merged draws kept at most; a run not drawn for kEvictEvery frames goes.
constexpr std::size_t kMergedKept = 64;
// How far a coarser version of a mesh may stray on screen from the finest one.
constexpr float kMaxStrayPixels = 0.5f;
constexpr int kVectorsPerCopy = shaders::kMeshInstanceVectors;

const Material& DefaultMaterial() {
    static const Material material("Default", Color::white());
    return material;
}

std::uint8_t Byte(float f) {
    return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f);
}
} // namespace

void MeshPass::Look(const Material& material, Instance& instance) {
    const Color& c = material.color;
    const float alpha = material.blend == BlendMode::Opaque ? 1.0f : c.a;
    instance.color[0] = c.r;
    instance.color[1] = c.g;
    instance.color[2] = c.b;
    instance.color[3] = alpha;
    instance.emission[0] = material.emission.r;
    instance.emission[1] = material.emission.g;
    instance.emission[2] = material.emission.b;
    instance.emission[3] = 0.0f;
    instance.normal[0][3] = std::clamp(material.metallic, 0.0f, 1.0f);
    instance.normal[1][3] = std::max(0.0f, material.glow);
    instance.normal[2][3] = 0.0f;
}

bool MeshPass::SameLook(const Instance& a, const Instance& b) {
    return std::memcmp(a.color, b.color, sizeof(a.color)) == 0 &&
           std::memcmp(a.emission, b.emission, sizeof(a.emission)) == 0 && a.normal[0][3] == b.normal[0][3] &&
           a.normal[1][3] == b.normal[1][3];
}

bool MeshPass::Init(std::string& error) {
    if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kVertexColorFragment, error))
        return false;
    uInstances_ = program_.Uniform("uInstances");
    const std::string last = "uInstances[" + std::to_string(kCopiesPerDraw * kVectorsPerCopy - 1) + "]";
    if (uInstances_ < 0 || program_.Uniform(last.c_str()) < 0) {
        error = "the mesh shader holds fewer copies than a draw hands it";
        return false;
    }
    uViewProjection_ = program_.Uniform("uViewProjection");
    uTowardsLight_ = program_.Uniform("uTowardsLight");
    uLight_ = program_.Uniform("uLight");
    uSky_ = program_.Uniform("uSky");
    uGround_ = program_.Uniform("uGround");
    uRim_ = program_.Uniform("uRim");
    uCamera_ = program_.Uniform("uCameraPosition");
    uCameraRight_ = program_.Uniform("uCameraRight");
    uCameraUp_ = program_.Uniform("uCameraUp");
    opaque_.reserve(256);
    blended_.reserve(64);
    additive_.reserve(64);
    batch_.reserve(kCopiesPerDraw);
    return true;
}

void MeshPass::Release() {
    for (auto& [mesh, gpu] : cache_) {
        gpu.buffers.Release();
    }
    cache_.clear();
    for (MergedDraw& draw : merged_)
        draw.buffers.Release();
    merged_.clear();
    program_.Release();
}

void MeshPass::Upload(const Mesh& mesh, GpuMesh& gpu) {
    ++uploads_;
    gpu.version = mesh.version();
    gpu.valid = mesh.IsValid() && mesh.vertexCount() > 0;
    gpu.subMeshes.clear();
    gpu.closure = Closure::Open;
    if (!gpu.valid)
        return;
    gpu.closure = closure_.Classify(mesh);
    const std::size_t n = mesh.vertices.size();
    vertexScratch_.resize(n * kVertexBytes);
    const bool colours = !mesh.colors.empty();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char* v = &vertexScratch_[i * kVertexBytes];
        std::memcpy(v, &mesh.vertices[i], 12);
        std::memcpy(v + 12, &mesh.normals[i], 12);
        const Color c = colours ? mesh.colors[i] : Color::white();
        const std::uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        std::memcpy(v + 24, rgba, 4);
    }
    indexScratch_.clear();
    for (const auto& sub : mesh.subMeshes) {
        gpu.subMeshes.push_back(
            {static_cast<std::uint32_t>(indexScratch_.size()), static_cast<std::uint32_t>(sub.size())});
        indexScratch_.insert(indexScratch_.end(), sub.begin(), sub.end());
    }

    if (!gpu.buffers.vao) {
        gpu.buffers.Create();
        SetVertexLayout(kVertexBytes, {{3, 0}, {3, 12}, {4, 24, true}});
    } else {
        glBindVertexArray(gpu.buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers.vbo);
    }
    // Generators rebuild their mesh at the same size; refilling keeps the driver's storage.
    const std::size_t vbytes = vertexScratch_.size();
    if (vbytes == gpu.vertexBytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data());
    else
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data(),
                     GL_DYNAMIC_DRAW);
    gpu.vertexBytes = vbytes;
    const std::size_t ibytes = indexScratch_.size() * sizeof(std::uint32_t);
    if (ibytes == gpu.indexBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indexScratch_.data());
    else
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indexScratch_.data(),
                     GL_DYNAMIC_DRAW);
    gpu.indexBytes = ibytes;
    glBindVertexArray(0);
}

bool MeshPass::FrontIsCounterClockwise(const ViewSetup& view) {
    // Three points counter-clockwise on screen, taken back into the world: the triangle they
    // make faces the eye or not.
    const Matrix4x4 toWorld = glm::inverse(view.viewProjection);
    auto world = [&toWorld](float x, float y) {
        const Vector4 p = toWorld * Vector4(x, y, 0.0f, 1.0f);
        return Vector3(p) / p.w;
    };
    const Vector3 a = world(0, 0), b = world(0.5f, 0), c = world(0, 0.5f);
    return glm::dot(glm::cross(b - a, c - a), view.cameraPosition - a) > 0.0f;
}

MeshPass::GpuMesh* MeshPass::Prepare(const std::shared_ptr<Mesh>& mesh) {
    auto [it, inserted] = cache_.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    // A mesh freed and another made at the same address must not inherit the old upload.
    const bool sameOwner =
        !inserted && !gpu.owner.owner_before(mesh) && !mesh.owner_before(gpu.owner) && !gpu.owner.expired();
    if (!sameOwner) {
        gpu.owner = mesh;
        gpu.version = 0;
        gpu.order = nextOrder_++;
    }
    if (gpu.version != mesh->version())
        Upload(*mesh, gpu);
    gpu.lastFrame = frame_;
    return gpu.valid ? &gpu : nullptr;
}

void MeshPass::Evict() {
    for (auto it = merged_.begin(); it != merged_.end();) {
        if (it->lastFrame + kEvictEvery < frame_) {
            it->buffers.Release();
            it = merged_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.owner.expired()) {
            it->second.buffers.Release();
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

const MeshPass::MergedDraw* MeshPass::Merged(const Item* items, std::size_t count) {
    partsScratch_.clear();
    for (std::size_t i = 0; i < count; ++i)
        partsScratch_.push_back(
            {items[i].mesh->order, items[i].mesh->version, items[i].first, items[i].count});
    for (MergedDraw& draw : merged_)
        if (draw.parts == partsScratch_) {
            draw.lastFrame = frame_;
            return &draw;
        }
    // A new run of parts: its triangles, each part's vertices once, tagged with its slot.
    vertexScratch_.clear();
    indexScratch_.clear();
    for (std::size_t slot = 0; slot < count; ++slot) {
        const Item& item = items[slot];
        const std::shared_ptr<const Mesh> mesh = item.mesh->owner.lock();
        if (!mesh)
            return nullptr;
        remapScratch_.assign(mesh->vertices.size(), -1);
        const bool colours = !mesh->colors.empty();
        const float slotValue = static_cast<float>(slot);
        // The item's range runs through the sub-meshes' indices laid end to end.
        std::uint32_t at = 0;
        for (const auto& sub : mesh->subMeshes) {
            for (const std::uint32_t index : sub) {
                if (at >= item.first && at < item.first + item.count) {
                    std::int32_t& to = remapScratch_[index];
                    if (to < 0) {
                        to = static_cast<std::int32_t>(vertexScratch_.size() / kMergedVertexBytes);
                        const std::size_t v = vertexScratch_.size();
                        vertexScratch_.resize(v + kMergedVertexBytes);
                        unsigned char* out = &vertexScratch_[v];
                        std::memcpy(out, &mesh->vertices[index], 12);
                        std::memcpy(out + 12, &mesh->normals[index], 12);
                        const Color c = colours ? mesh->colors[index] : Color::white();
                        const std::uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
                        std::memcpy(out + 24, rgba, 4);
                        std::memcpy(out + 28, &slotValue, 4);
                    }
                    indexScratch_.push_back(static_cast<std::uint32_t>(to));
                }
                ++at;
            }
        }
    }
    if (merged_.size() >= kMergedKept) {
        // The one drawn longest ago makes room.
        auto oldest =
            std::min_element(merged_.begin(), merged_.end(), [](const MergedDraw& a, const MergedDraw& b) {
                return a.lastFrame < b.lastFrame;
            });
        oldest->buffers.Release();
        merged_.erase(oldest);
    }
    MergedDraw& draw = merged_.emplace_back();
    draw.parts = partsScratch_;
    draw.lastFrame = frame_;
    draw.indexCount = static_cast<std::uint32_t>(indexScratch_.size());
    draw.buffers.Create();
    SetVertexLayout(kMergedVertexBytes, {{3, 0}, {3, 12}, {4, 24, true}, {1, 28}});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size()), vertexScratch_.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)), indexScratch_.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &draw;
}

const std::shared_ptr<Mesh>& MeshPass::Detail(const MeshFilter& filter, const Matrix4x4& model, float depth,
                                              const ViewSetup& view) {
    const auto& coarser = filter.coarser();
    if (coarser.empty() || view.pixelsPerUnit <= 0.0f)
        return filter.sharedMesh();
    // The mesh's largest scale, and its nearest point's depth: what shows its stray the largest.
    const glm::mat3 m(model);
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    const float nearest = depth - glm::length(filter.sharedMesh()->bounds.extents) * scale;
    if (nearest <= 1e-3f)
        return filter.sharedMesh();
    const float pixelsPerStray = scale * view.pixelsPerUnit / nearest;
    const std::shared_ptr<Mesh>* chosen = &filter.sharedMesh();
    for (const MeshFilter::Coarser& version : coarser) {
        if (!version.mesh || version.deviation * pixelsPerStray > kMaxStrayPixels)
            break;
        chosen = &version.mesh;
    }
    return *chosen;
}

bool MeshPass::SameDraw(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.first == b.first && a.count == b.count && a.front == b.front;
}

void MeshPass::DrawItems(const std::vector<Item>& items, bool merge, FrameStats& stats) {
    static_assert(sizeof(Instance) == kVectorsPerCopy * 4 * sizeof(float));
    unsigned bound = 0;
    std::int8_t front = 0; // culling is off when a pass starts
    for (std::size_t i = 0; i < items.size();) {
        const Item& item = items[i];
        // Copies of one sub-mesh; when merging, whatever follows with the same culling.
        std::size_t end = i;
        while (end < items.size() && end - i < static_cast<std::size_t>(kCopiesPerDraw) &&
               (merge ? items[end].front == item.front : SameDraw(items[end], item)))
            ++end;
        bool same = true;
        for (std::size_t k = i + 1; same && k < end; ++k)
            same = SameDraw(items[k], item);
        const MergedDraw* merged = nullptr;
        if (!same && !(merged = Merged(&items[i], end - i))) {
            // Its mesh went meanwhile: the copies of the first sub-mesh alone.
            end = i + 1;
            while (end < items.size() && end - i < static_cast<std::size_t>(kCopiesPerDraw) &&
                   SameDraw(items[end], item))
                ++end;
        }
        batch_.clear();
        std::int64_t triangles = 0;
        for (std::size_t k = i; k < end; ++k) {
            batch_.push_back(items[k].instance);
            triangles += items[k].count / 3;
        }
        if (item.front != front) {
            if (item.front == 0)
                glDisable(GL_CULL_FACE);
            else
                glFrontFace(item.front > 0 ? GL_CCW : GL_CW);
            if (front == 0)
                glEnable(GL_CULL_FACE);
            front = item.front;
        }
        const unsigned vao = merged ? merged->buffers.vao : item.mesh->buffers.vao;
        if (vao != bound) {
            bound = vao;
            glBindVertexArray(vao);
        }
        const auto copies = static_cast<GLsizei>(batch_.size());
        glUniform4fv(uInstances_, copies * kVectorsPerCopy, &batch_[0].model[0][0]);
        if (merged)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(merged->indexCount), GL_UNSIGNED_INT, nullptr);
        else
            glDrawElementsInstanced(
                GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.first) * 4u), copies);
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(triangles);
        i = end;
    }
    if (front != 0) {
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
}

void MeshPass::Draw(const ViewSetup& view, const Lighting& lighting, FrameStats& stats) {
    Collect(view, lighting, stats);
    DrawOpaque(stats);
    DrawBlended(stats);
}

void MeshPass::Collect(const ViewSetup& view, const Lighting& lighting, FrameStats& stats) {
    ++frame_;
    opaque_.clear();
    blended_.clear();
    additive_.clear();
    frontCcw_ = FrontIsCounterClockwise(view);
    std::uint32_t sequence = 0;
    for (MeshRenderer* renderer : MeshRenderer::allMeshRenderers()) {
        if (!renderer->isActiveAndEnabled())
            continue;
        GameObject* object = renderer->gameObject();
        if (object->layer >= 0 && object->layer < 32 && !(view.cullingMask & (1 << object->layer)))
            continue;
        MeshFilter* filter = renderer->meshFilter();
        if (!filter || !filter->sharedMesh())
            continue;
        const Matrix4x4 model = object->transform()->localToWorldMatrix();
        const Mesh& shared = *filter->sharedMesh();
        const Vector3 centre = Vector3(model * Vector4(shared.bounds.center, 1.0f));
        const float depth = glm::dot(centre - view.cameraPosition, view.cameraForward);
        const GpuMesh* gpu = Prepare(Detail(*filter, model, depth, view));
        if (!gpu)
            continue;
        const auto& slots = renderer->sharedMaterials();
        auto slot = [&slots](std::size_t i) {
            const Material* m = slots.empty() ? nullptr : slots[std::min(i, slots.size() - 1)].get();
            return m ? m : &DefaultMaterial();
        };
        // One see-through part lets the eye into the solid: then every side is drawn.
        bool solid = gpu->closure != Closure::Open;
        for (std::size_t i = 0; solid && i < gpu->subMeshes.size(); ++i)
            solid = gpu->subMeshes[i].count == 0 || slot(i)->blend == BlendMode::Opaque;
        std::int8_t front = 0;
        if (solid) {
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
            const bool inward = gpu->closure == Closure::Inward;
            front = (frontCcw_ != mirrored) != inward ? 1 : -1;
        }
        Instance placed{};
        std::memcpy(placed.model, glm::value_ptr(model), sizeof(placed.model));
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                placed.normal[c][r] = normal[c][r];
        std::vector<Item>* previousList = nullptr;
        for (std::size_t i = 0; i < gpu->subMeshes.size(); ++i) {
            const auto& range = gpu->subMeshes[i];
            if (range.count == 0)
                continue;
            const Material* material = slot(i);
            ++stats.meshes;
            std::vector<Item>& list = material->blend == BlendMode::Opaque        ? opaque_
                                      : material->blend == BlendMode::Transparent ? blended_
                                                                                  : additive_;
            Item item{gpu, range.first, range.count, depth, front, sequence++, placed};
            Look(*material, item.instance);
            // The next part of the index buffer in the same look: one draw with the one before.
            if (previousList == &list) {
                Item& previous = list.back();
                if (previous.first + previous.count == range.first &&
                    SameLook(previous.instance, item.instance)) {
                    previous.count += range.count;
                    continue;
                }
            }
            list.push_back(item);
            previousList = &list;
        }
    }
    if (frame_ % kEvictEvery == 0)
        Evict();
    // Copies of one sub-mesh side by side, to be drawn together; in the order the meshes were
    // first seen, not by address, and keeping the renderers' own order among copies: where two
    // surfaces meet at one depth the later one drawn shows, and an order that changed from run
    // to run would change those pixels with it. Blended surfaces go back to front. (Ties go by
    // the order of collection: a stable sort without the buffer std::stable_sort takes.)
    const auto byDraw = [](const Item& a, const Item& b) {
        if (a.front != b.front)
            return a.front < b.front;
        if (a.mesh != b.mesh)
            return a.mesh->order < b.mesh->order;
        if (a.first != b.first)
            return a.first < b.first;
        return a.count != b.count ? a.count < b.count : a.sequence < b.sequence;
    };
    std::sort(opaque_.begin(), opaque_.end(), byDraw);
    std::sort(additive_.begin(), additive_.end(), byDraw);
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.sequence < b.sequence;
    });

    if (opaque_.empty() && blended_.empty() && additive_.empty())
        return;
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(uCamera_, 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(uCameraRight_, 1, glm::value_ptr(view.cameraRight));
    glUniform3fv(uCameraUp_, 1, glm::value_ptr(view.cameraUp));
    glUniform3fv(uTowardsLight_, 1, glm::value_ptr(glm::normalize(lighting.towardsLight)));
    glUniform3f(uLight_, lighting.light.r, lighting.light.g, lighting.light.b);
    glUniform3f(uSky_, lighting.sky.r, lighting.sky.g, lighting.sky.b);
    glUniform3f(uGround_, lighting.ground.r, lighting.ground.g, lighting.ground.b);
    glUniform3f(uRim_, lighting.rim.r, lighting.rim.g, lighting.rim.b);
}

void MeshPass::DrawOpaque(FrameStats& stats) {
    if (opaque_.empty())
        return;
    program_.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawItems(opaque_, true, stats);
    glBindVertexArray(0);
}

void MeshPass::DrawBlended(FrameStats& stats) {
    if (blended_.empty() && additive_.empty())
        return;
    program_.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(blended_, false, stats);
    glBlendFunc(GL_ONE, GL_ONE);
    DrawItems(additive_, true, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace engine::gles3
