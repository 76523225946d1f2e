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
#include <unordered_map>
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
      labels_(sculpture_.size()), labelId_(sculpture_.size()), labelOwn_(sculpture_.size()),
      labelTop_(sculpture_.size()), labelSecond_(sculpture_.size()) {
    Clear();
}

void Masks::Clear() {
    std::fill(sculpture_.begin(), sculpture_.end(), 0);
    std::fill(interface_.begin(), interface_.end(), 0);
    std::fill(labels_.begin(), labels_.end(), 0.0f);
    std::fill(labelId_.begin(), labelId_.end(), -1);
    std::fill(labelOwn_.begin(), labelOwn_.end(), 0.0f);
    std::fill(labelTop_.begin(), labelTop_.end(), 0.0f);
    std::fill(labelSecond_.begin(), labelSecond_.end(), 0.0f);
    bounds_ = {};
    reach_ = {};
    reached_ = false;
    labelBounds_ = {};
    clip_ = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Masks::SetBand(float top, float bottom) {
    bandTop_ = top;
    bandBottom_ = bottom;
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

void Masks::Grow(PixelBox& box, std::size_t i) const {
    const float x = static_cast<float>(i % width_), y = static_cast<float>(i / width_);
    if (box.empty()) {
        box = {x, y, x + 1, y + 1};
        return;
    }
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x + 1);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y + 1);
}

void Masks::FillSculpture(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, bool counted) {
    const engine::Vector2 corners[3] = {a, b, c};
    for (const engine::Vector2& p : corners) {
        reach_ = reached_ ? PixelBox{std::min(reach_.left, p.x), std::min(reach_.top, p.y),
                                     std::max(reach_.right, p.x), std::max(reach_.bottom, p.y)}
                          : PixelBox{p.x, p.y, p.x, p.y};
        reached_ = true;
    }
    const std::uint8_t kind = counted ? kCounted : kShapeOnly;
    Convex(corners, 3, [this, kind](std::size_t i) {
        const bool first = sculpture_[i] == 0;
        sculpture_[i] |= kind;
        if (first)
            Grow(bounds_, i);
    });
}

void Masks::FillInterface(const engine::Vector2 corners[4]) {
    Convex(corners, 4, [this](std::size_t i) { interface_[i] = 1; });
}

void Masks::FillLabel(const engine::Vector2 corners[4], float opacity, int label) {
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    Convex(corners, 4, [this, a, label](std::size_t i) {
        labels_[i] = 1.0f - (1.0f - labels_[i]) * (1.0f - a);
        if (labelId_[i] == label) {
            labelOwn_[i] = 1.0f - (1.0f - labelOwn_[i]) * (1.0f - a);
            return;
        }
        // Another label's turn at this pixel: the last one is done with it.
        Rank(i);
        labelId_[i] = label;
        labelOwn_[i] = a;
        Grow(labelBounds_, i);
    });
}

void Masks::Rank(std::size_t i) {
    const float own = labelOwn_[i];
    if (own > labelTop_[i]) {
        labelSecond_[i] = labelTop_[i];
        labelTop_[i] = own;
    } else if (own > labelSecond_[i]) {
        labelSecond_[i] = own;
    }
    labelOwn_[i] = 0.0f;
}

void Masks::Draw(const SculptureCore& sculpture, const engine::Camera& camera, const GameWindow& window,
                 const engine::UiDrawList& interface, const PixelBox& band) {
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

    // The labels over the whole screen, each under its own number (its place among the
    // window's labels); then the interface, where it hides the sculpture or stands under labels.
    SetBand(band.top, band.bottom);
    std::unordered_map<const engine::GameObject*, int> labels;
    for (const auto& label : window.ActiveLabels())
        if (const engine::GameObject* object = label.Get(); object && object->activeInHierarchy())
            labels.emplace(object, static_cast<int>(labels.size()));
    const engine::Transform* windowTransform = window.transform();
    const auto fill = [&](const engine::UiElement& e, auto&& quad) {
        if (e.kind == engine::UiElement::Kind::Image) {
            quad(e.corners);
            return;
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
            quad(corners);
        }
    };
    std::vector<const engine::UiElement*> hiding;
    for (const engine::UiElement& e : interface.elements) {
        if (!e.invertible || !e.object)
            continue;
        const auto label = labels.find(WindowChild(e.gameObject, windowTransform));
        if (label == labels.end()) {
            if (e.color.a >= kHidingOpacity)
                hiding.push_back(&e);
            continue;
        }
        fill(e, [&](const engine::Vector2 corners[4]) { FillLabel(corners, e.color.a, label->second); });
    }
    clip_ = bounds_;
    if (!labelBounds_.empty())
        clip_ = bounds_.empty() ? labelBounds_
                                : PixelBox{std::min(bounds_.left, labelBounds_.left),
                                           std::min(bounds_.top, labelBounds_.top),
                                           std::max(bounds_.right, labelBounds_.right),
                                           std::max(bounds_.bottom, labelBounds_.bottom)};
    if (clip_.empty())
        return;
    for (const engine::UiElement* e : hiding)
        fill(*e, [&](const engine::Vector2 corners[4]) { FillInterface(corners); });
}

std::pair<float, float> Masks::TopTwo(std::size_t i) const {
    const float own = labelOwn_[i], top = labelTop_[i], second = labelSecond_[i];
    if (own > top)
        return {own, top};
    return {top, std::max(own, second)};
}

FrameFigures Masks::Figures() const {
    FrameFigures f;
    f.bounds = bounds_;
    f.reach = reach_;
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
    for (int y = static_cast<int>(labelBounds_.top); y < static_cast<int>(labelBounds_.bottom); ++y) {
        const float row = static_cast<float>(y) + 0.5f;
        const bool aroundBand = row < bandTop_ || row > bandBottom_;
        for (int x = static_cast<int>(labelBounds_.left); x < static_cast<int>(labelBounds_.right); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            if (labels_[i] <= 0.0f)
                continue;
            const auto [top, second] = TopTwo(i);
            f.labels += labels_[i];
            f.topLabel += top;
            f.buried += second;
            if (aroundBand && interface_[i])
                f.overInterface += labels_[i];
        }
    }
    return f;
}

bool Masks::WritePng(const std::string& path) const {
    std::vector<unsigned char> rgba(sculpture_.size() * 4, 255);
    for (std::size_t i = 0; i < sculpture_.size(); ++i) {
        unsigned char* p = &rgba[i * 4];
        const float label = labels_[i];
        const float row = static_cast<float>(i / width_) + 0.5f;
        if (label > 0.0f && interface_[i] && (row < bandTop_ || row > bandBottom_)) {
            p[0] = 230, p[1] = 40, p[2] = 200;
        } else if (label > 0.0f && TopTwo(i).second > 0.0f) {
            const auto buried = static_cast<unsigned char>(255 * TopTwo(i).second);
            p[0] = 255, p[1] = buried, p[2] = buried;
        } else if (interface_[i]) {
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
