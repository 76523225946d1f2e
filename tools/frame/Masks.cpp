#include "tools/frame/Masks.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"
#include "game/interface/GameWindow.h"
#include "game/sculptures/SculptureCore.h"
#include "game/sculptures/SculpturePart.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace frame {

namespace {

// Interface elements at least this opaque hide the sculpture under them.
constexpr float kHidingOpacity = 0.5f;

float Edge(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Every mesh renderer drawn for the object and its children.
void CollectRenderers(engine::GameObject* object, std::vector<engine::MeshRenderer*>& out) {
    if (!object || !object->activeInHierarchy())
        return;
    for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(false))
        if (renderer->isActiveAndEnabled())
            out.push_back(renderer);
}

// The game window's child that holds `object`, or nullptr.
const engine::GameObject* WindowChild(const engine::GameObject* object, const engine::Transform* window) {
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->parent() == window)
            return t->gameObject();
    return nullptr;
}

} // namespace

Masks::Masks(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      sculpture_(static_cast<std::size_t>(width_) * height_), interface_(sculpture_.size()),
      labels_(sculpture_.size()) {
    Clear();
}

void Masks::Clear() {
    std::fill(sculpture_.begin(), sculpture_.end(), 0);
    std::fill(interface_.begin(), interface_.end(), 0);
    std::fill(labels_.begin(), labels_.end(), 0.0f);
    bounds_ = {};
    clip_ = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

template <class Plot> void Masks::Convex(const engine::Vector2* p, int n, Plot plot) {
    float area = 0.0f;
    for (int i = 0; i < n; ++i)
        area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    if (area == 0.0f || !std::isfinite(area))
        return;
    float left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < n; ++i) {
        left = std::min(left, p[i].x), right = std::max(right, p[i].x);
        top = std::min(top, p[i].y), bottom = std::max(bottom, p[i].y);
    }
    const int x0 = std::max(static_cast<int>(clip_.left), static_cast<int>(std::floor(left)));
    const int x1 = std::min(static_cast<int>(clip_.right) - 1, static_cast<int>(std::ceil(right)));
    const int y0 = std::max(static_cast<int>(clip_.top), static_cast<int>(std::floor(top)));
    const int y1 = std::min(static_cast<int>(clip_.bottom) - 1, static_cast<int>(std::ceil(bottom)));
    // Either winding: a pixel's centre is inside when it lies on the inner side of every edge.
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const engine::Vector2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            bool inside = true;
            for (int i = 0; inside && i < n; ++i)
                inside = sign * Edge(p[i], p[(i + 1) % n], c) >= 0.0f;
            if (inside)
                plot(static_cast<std::size_t>(y) * width_ + x);
        }
}

void Masks::FillSculpture(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, bool counted) {
    const engine::Vector2 corners[3] = {a, b, c};
    const std::uint8_t kind = counted ? kCounted : kShapeOnly;
    Convex(corners, 3, [this, kind](std::size_t i) {
        const bool first = sculpture_[i] == 0;
        sculpture_[i] |= kind;
        if (!first)
            return;
        const float x = static_cast<float>(i % width_), y = static_cast<float>(i / width_);
        if (bounds_.empty()) {
            bounds_ = {x, y, x + 1, y + 1};
            return;
        }
        bounds_.left = std::min(bounds_.left, x);
        bounds_.right = std::max(bounds_.right, x + 1);
        bounds_.top = std::min(bounds_.top, y);
        bounds_.bottom = std::max(bounds_.bottom, y + 1);
    });
}

void Masks::FillInterface(const engine::Vector2 corners[4]) {
    Convex(corners, 4, [this](std::size_t i) { interface_[i] = 1; });
}

void Masks::FillLabel(const engine::Vector2 corners[4], float opacity) {
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    Convex(corners, 4, [this, a](std::size_t i) { labels_[i] = 1.0f - (1.0f - labels_[i]) * (1.0f - a); });
}

void Masks::Draw(const SculptureCore& sculpture, const engine::Camera& camera, const GameWindow& window,
                 const engine::UiDrawList& interface) {
    Clear();
    std::vector<engine::MeshRenderer*> renderers;
    for (const auto& part : sculpture.Parts())
        if (part)
            CollectRenderers(part->gameObject(), renderers);
    if (engine::MeshRenderer* base = sculpture.Base())
        CollectRenderers(base->gameObject(), renderers);
    // The rest of the sculpture (the medusa's head and stalk) is part of its shape, not of what
    // the labels are measured against.
    const std::unordered_set<const engine::MeshRenderer*> counted(renderers.begin(), renderers.end());
    CollectRenderers(sculpture.gameObject(), renderers);

    const engine::Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    std::vector<engine::Vector2> screen;
    std::vector<bool> inFront;
    std::unordered_set<const engine::MeshRenderer*> drawn;
    for (const engine::MeshRenderer* renderer : renderers) {
        if (!drawn.insert(renderer).second)
            continue;
        const bool partOrBase = counted.contains(renderer);
        const engine::GameObject* object = renderer->gameObject();
        if (object->layer >= 0 && object->layer < 32 && !(camera.cullingMask & (1 << object->layer)))
            continue;
        const engine::MeshFilter* filter = renderer->meshFilter();
        const engine::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
        if (!mesh || !mesh->IsValid())
            continue;
        const engine::Matrix4x4 mvp = viewProjection * object->transform()->localToWorldMatrix();
        screen.resize(mesh->vertices.size());
        inFront.resize(mesh->vertices.size());
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
            const engine::Vector4 clip = mvp * engine::Vector4(mesh->vertices[i], 1.0f);
            // A triangle reaching behind the near plane is left out: a sculpture never does.
            inFront[i] = clip.w >= camera.nearClipPlane;
            screen[i] = inFront[i] ? engine::Vector2{(clip.x / clip.w + 1.0f) * 0.5f * w,
                                                     (1.0f - clip.y / clip.w) * 0.5f * h}
                                   : engine::Vector2{0, 0};
        }
        for (const auto& indices : mesh->subMeshes)
            for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
                const auto a = indices[k], b = indices[k + 1], c = indices[k + 2];
                if (inFront[a] && inFront[b] && inFront[c])
                    FillSculpture(screen[a], screen[b], screen[c], partOrBase);
            }
    }

    clip_ = bounds_;
    std::unordered_set<const engine::GameObject*> labels;
    for (const auto& label : window.ActiveLabels())
        if (const engine::GameObject* object = label.Get(); object && object->activeInHierarchy())
            labels.insert(object);
    const engine::Transform* windowTransform = window.transform();
    for (const engine::UiElement& e : interface.elements) {
        if (!e.invertible || !e.object)
            continue;
        const bool label = labels.contains(WindowChild(e.gameObject, windowTransform));
        if (!label && e.color.a < kHidingOpacity)
            continue;
        const auto fill = [&](const engine::Vector2 corners[4]) {
            if (label)
                FillLabel(corners, e.color.a);
            else
                FillInterface(corners);
        };
        if (e.kind == engine::UiElement::Kind::Image) {
            fill(e.corners);
            continue;
        }
        for (std::uint32_t g = e.firstGlyph; g < e.firstGlyph + e.glyphCount && g < interface.glyphs.size();
             ++g) {
            const engine::Rect& box = interface.glyphs[g].box;
            if (box.width <= 0 || box.height <= 0)
                continue;
            const engine::Vector2 corners[4] = {e.toScreen.Apply({box.x, box.y}),
                                                e.toScreen.Apply({box.x + box.width, box.y}),
                                                e.toScreen.Apply({box.x + box.width, box.y + box.height}),
                                                e.toScreen.Apply({box.x, box.y + box.height})};
            fill(corners);
        }
    }
}

FrameFigures Masks::Figures() const {
    FrameFigures f;
    f.bounds = bounds_;
    if (bounds_.empty())
        return f;
    for (int y = static_cast<int>(bounds_.top); y < static_cast<int>(bounds_.bottom); ++y)
        for (int x = static_cast<int>(bounds_.left); x < static_cast<int>(bounds_.right); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            if (!sculpture_[i])
                continue;
            ++f.silhouette;
            if (interface_[i])
                continue;
            ++f.visible;
            f.covered += labels_[i];
        }
    return f;
}

bool Masks::WritePng(const std::string& path) const {
    std::vector<unsigned char> rgba(sculpture_.size() * 4, 255);
    for (std::size_t i = 0; i < sculpture_.size(); ++i) {
        unsigned char* p = &rgba[i * 4];
        const float label = labels_[i];
        if (interface_[i]) {
            p[0] = 40, p[1] = 70, p[2] = 150;
        } else if (sculpture_[i] & kCounted) {
            p[0] = static_cast<unsigned char>(150 + 105 * label);
            p[1] = static_cast<unsigned char>(150 + 70 * label);
            p[2] = static_cast<unsigned char>(150 * (1.0f - label));
        } else if (sculpture_[i]) {
            p[0] = p[1] = p[2] = 90;
        } else {
            p[0] = static_cast<unsigned char>(200 * label), p[1] = 0, p[2] = 0;
        }
    }
    std::string error;
    return engine::WritePng(path, width_, height_, rgba, error);
}

} // namespace frame
