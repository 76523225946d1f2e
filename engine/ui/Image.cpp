/*
 * Turns an image's rect and fill settings into a list of triangles with texture coordinates.
 * FillGeometry first fits the rect to the sprite's aspect if asked, then emits a whole quad, a cut
 * quad for linear fills or a fan from Sector for radial ones. Fans are built in a unit square and
 * stretched onto the rect last. Angles are in degrees with y down: 0 points right and 90 down.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

void Push(std::vector<FillVertex>& out, const Rect& r, Vector2 p) {
    // Coordinates come from the place in the uncut rect, so a partial fill crops the texture
    // instead of squeezing it: x = 25 in a rect from 0 to 100 gives 0.25. An empty side gives 0
    // instead of dividing by zero.
    const Vector2 uv{r.width != 0 ? (p.x - r.x) / r.width : 0.0f,
                     r.height != 0 ? (p.y - r.y) / r.height : 0.0f};
    out.push_back({p, uv});
}

void Quad(std::vector<FillVertex>& out, const Rect& uvRect, const Rect& q) {
    const Vector2 a = q.min(), b{q.xMax(), q.yMin()}, c = q.max(), d{q.xMin(), q.yMax()};
    for (Vector2 p : {a, b, c, a, c, d})
        Push(out, uvRect, p);
}

Vector2 Direction(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

// Where a ray from `from` (inside or on the rect) leaves the rect.
Vector2 Exit(const Rect& r, Vector2 from, Vector2 dir) {
    float best = std::numeric_limits<float>::infinity();
    auto consider = [&](float t) {
        // Tiny distances are skipped, or a ray starting on an edge would end where it began. Lines
        // of the sides are endless, so the point must also lie on the rect, give or take eps. From
        // the middle of a unit square at 45 degrees, t is about 0.707 and the exit is (1, 1).
        if (t > 1e-6f && t < best) {
            const Vector2 p = from + dir * t;
            const float eps = 1e-3f * std::max({r.width, r.height, 1.0f});
            if (p.x >= r.xMin() - eps && p.x <= r.xMax() + eps && p.y >= r.yMin() - eps &&
                p.y <= r.yMax() + eps)
                best = t;
        }
    };
    if (std::fabs(dir.x) > 1e-9f) {
        consider((r.xMin() - from.x) / dir.x);
        consider((r.xMax() - from.x) / dir.x);
    }
    if (std::fabs(dir.y) > 1e-9f) {
        consider((r.yMin() - from.y) / dir.y);
        consider((r.yMax() - from.y) / dir.y);
    }
    return std::isfinite(best) ? from + dir * best : from;
}

// The part of the rect seen from `centre` between angles start and start + sweep (degrees,
// y down, so a positive sweep turns clockwise on screen), as a fan of triangles.
void Sector(std::vector<FillVertex>& out, const Rect& r, Vector2 centre, float start, float sweep) {
    if (std::fabs(sweep) < 1e-4f)
        return;
    // Room for both ends of the sweep and all four corners.
    std::array<Vector2, 6> boundary{};
    std::size_t count = 0;
    boundary[count++] = Exit(r, centre, Direction(start));
    // Corners strictly inside the sweep, in sweep order.
    std::array<std::pair<float, Vector2>, 4> corners{};
    std::size_t inside = 0;
    for (Vector2 corner : {r.min(), Vector2(r.xMax(), r.yMin()), r.max(), Vector2(r.xMin(), r.yMax())}) {
        const Vector2 d = corner - centre;
        // A corner at the centre has no direction; quarter fills have one.
        if (glm::length(d) < 1e-5f)
            continue;
        // Measured from the start along the turn, so both directions sort upwards. With centre (0,
        // 1), start 270 and sweep 90, corner (1, 0) lies at -45 - 270 = -315, which wraps to 45
        // and is inside.
        float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg - start;
        if (sweep < 0)
            angle = -angle;
        angle = Mathf::Repeat(angle, 360.0f);
        // Corners at either end are left out, since Exit already yields them and they would add
        // empty triangles.
        if (angle > 1e-3f && angle < std::fabs(sweep) - 1e-3f)
            corners[inside++] = {angle, corner};
    }
    // Insertion sort, on four entries at most.
    for (std::size_t k = 1; k < inside; ++k)
        for (std::size_t j = k; j > 0 && corners[j].first < corners[j - 1].first; --j)
            std::swap(corners[j], corners[j - 1]);
    for (std::size_t k = 0; k < inside; ++k)
        boundary[count++] = corners[k].second;
    boundary[count++] = Exit(r, centre, Direction(start + sweep));
    for (std::size_t k = 0; k + 1 < count; ++k) {
        Push(out, r, centre);
        Push(out, r, boundary[k]);
        Push(out, r, boundary[k + 1]);
    }
}

} // namespace

void Image::SetFillAmount(float value) {
    fillAmount_ = Mathf::Clamp01(value);
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    if (RectTransform* r = rectTransform(); r && s)
        r->SetSize(s->size);
}

void Image::FillGeometry(const Rect& rect, std::vector<FillVertex>& out) const {
    out.clear();
    Rect r = rect;
    if (const Sprite* s = activeSprite();
        preserveAspect && s && s->size.x > 0 && s->size.y > 0 && r.width > 0 && r.height > 0) {
        // The rect shrinks on one side and stays centred: a 200 by 100 sprite in a 100 by 100 rect
        // gets height 50, moved down by 25.
        const float aspect = s->size.x / s->size.y;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
    if (type == ImageType::Simple) {
        Quad(out, r, r);
        return;
    }
    const float amount = fillAmount_;
    if (amount <= 0.0f)
        return;
    const int origin = fillOrigin;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        const float w = r.width * amount;
        // Filling 0.3 of a 100 wide rect from the right covers x 70 to 100. Any origin but Right
        // fills from the left.
        Quad(out, r, Rect(origin == FillOrigin::Right ? r.xMax() - w : r.x, r.y, w, r.height));
        return;
    }
    case FillMethod::Vertical: {
        const float h = r.height * amount;
        Quad(out, r, Rect(r.x, origin == FillOrigin::Top ? r.y : r.yMax() - h, r.width, h));
        return;
    }
    default:
        break;
    }
    // Radial fills cut by angle in the sprite's own square (texture) space, so a half-filled
    // quarter ring ends on the diagonal of any rect.
    const Rect unit{0, 0, 1, 1};
    const std::size_t first = out.size();
    // The origin indexes tables of four entries below.
    const int o = std::clamp(origin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        static constexpr float kStart[4] = {270, 0, 90, 180};
        static constexpr Vector2 kCorner[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        const float sweep = 90.0f * amount;
        // Turning the other way starts at the far end, so both directions cover the same quarter
        // when full. Origin 0 at amount 0.5, clockwise, sweeps 270 to 315 from (0, 1) and ends at
        // corner (1, 0).
        Sector(out, unit, kCorner[o], fillClockwise ? kStart[o] : kStart[o] + 90.0f,
               fillClockwise ? sweep : -sweep);
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr float kStart[4] = {180, 270, 0, 90};
        static constexpr Vector2 kEdge[4] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};
        const float sweep = 180.0f * amount;
        Sector(out, unit, kEdge[o], fillClockwise ? kStart[o] : kStart[o] + 180.0f,
               fillClockwise ? sweep : -sweep);
    } else {
        static constexpr float kStart[4] = {90, 0, 270, 180};
        const float sweep = 360.0f * amount;
        // A full turn has no far end, so both directions start at the same angle.
        Sector(out, unit, {0.5f, 0.5f}, kStart[o], fillClockwise ? sweep : -sweep);
    }
    for (std::size_t k = first; k < out.size(); ++k)
        out[k].position = r.min() + out[k].position * r.size();
}

} // namespace engine
