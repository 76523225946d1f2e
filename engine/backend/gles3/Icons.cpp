#include "engine/backend/gles3/Icons.h"

#include <array>
#include <cctype>
#include <string>

namespace engine::gles3 {

namespace {
using glm::vec2;

// The usual exact distance functions of simple shapes.
float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = Mathf::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}
template <std::size_t N> float Polygon(vec2 p, const std::array<vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}
// Ring of radius r and half thickness t, kept where the angle from +x (y down, so positive
// angles turn clockwise on screen) lies within `halfAngle` of `direction`.
float Arc(vec2 p, vec2 c, float r, float t, float direction, float halfAngle) {
    const vec2 q = p - c;
    const float angle = std::atan2(q.y, q.x);
    const float off =
        std::abs(Mathf::DeltaAngle(direction * Mathf::Rad2Deg, angle * Mathf::Rad2Deg)) * Mathf::Deg2Rad;
    if (off <= halfAngle)
        return std::abs(glm::length(q) - r) - t;
    // Beyond the ends: distance to the nearer rounded end cap.
    const float a1 = direction + halfAngle, a2 = direction - halfAngle;
    const vec2 e1 = c + r * vec2(std::cos(a1), std::sin(a1)), e2 = c + r * vec2(std::cos(a2), std::sin(a2));
    return std::min(glm::length(p - e1), glm::length(p - e2)) - t;
}
float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}

float Speaker(vec2 p) {
    const float body = Box(p, {-0.62f, 0.0f}, {0.16f, 0.22f}, 0.04f);
    const float cone = Polygon(p, std::array<vec2, 4>{vec2{-0.5f, -0.22f}, vec2{-0.1f, -0.6f},
                                                      vec2{-0.1f, 0.6f}, vec2{-0.5f, 0.22f}});
    return Union(body, cone);
}

float Phone(vec2 p) {
    const float outer = Box(p, {0.0f, 0.0f}, {0.34f, 0.62f}, 0.1f);
    const float screen = Box(p, {0.0f, -0.04f}, {0.24f, 0.44f}, 0.03f);
    return Cut(outer, screen);
}

float Arrow(vec2 p) { // pointing right
    const float head =
        Polygon(p, std::array<vec2, 3>{vec2{0.05f, -0.7f}, vec2{0.85f, 0.0f}, vec2{0.05f, 0.7f}});
    const float shaft = Box(p, {-0.35f, 0.0f}, {0.45f, 0.2f}, 0.05f);
    return Union(head, shaft);
}

float Gear(vec2 p) {
    float d = Circle(p, {0, 0}, 0.62f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 4.0f;
        const float c = std::cos(a), s = std::sin(a);
        // The tooth in the gear's own frame: rotate the point back.
        const vec2 q{c * p.x + s * p.y, -s * p.x + c * p.y};
        d = Union(d, Box(q, {0.74f, 0.0f}, {0.18f, 0.14f}, 0.04f));
    }
    return Cut(d, Circle(p, {0, 0}, 0.28f));
}

float Hand(vec2 p) {                                                   // a pointing hand, index finger up
    float d = Box(p, {0.05f, 0.42f}, {0.36f, 0.34f}, 0.16f);           // palm
    d = Union(d, Segment(p, {-0.12f, 0.2f}, {-0.12f, -0.78f}, 0.13f)); // index finger
    d = Union(d, Segment(p, {0.12f, 0.1f}, {0.12f, -0.12f}, 0.12f));   // curled fingers
    d = Union(d, Segment(p, {0.34f, 0.16f}, {0.34f, -0.04f}, 0.11f));
    d = Union(d, Segment(p, {-0.3f, 0.5f}, {-0.56f, 0.18f}, 0.11f)); // thumb
    return d;
}

} // namespace

float IconDistance(Icon icon, Vector2 p) {
    switch (icon) {
    case Icon::Coin: {
        const float disc = Circle(p, {0, 0}, 0.9f);
        const float groove = std::abs(Circle(p, {0, 0}, 0.68f)) - 0.06f;
        const float slot = Box(p, {0, 0}, {0.1f, 0.36f}, 0.08f);
        return Cut(Cut(disc, groove), slot);
    }
    case Icon::Video: {
        const float body = Box(p, {-0.2f, 0.0f}, {0.6f, 0.46f}, 0.14f);
        const float lens = Polygon(p, std::array<vec2, 4>{vec2{0.44f, -0.12f}, vec2{0.92f, -0.42f},
                                                          vec2{0.92f, 0.42f}, vec2{0.44f, 0.12f}});
        const float play =
            Polygon(p, std::array<vec2, 3>{vec2{-0.36f, -0.24f}, vec2{0.04f, 0.0f}, vec2{-0.36f, 0.24f}});
        return Cut(Union(body, lens), play);
    }
    case Icon::Gear:
        return Gear(p);
    case Icon::SoundOn: {
        float d = Speaker(p);
        d = Union(d, Arc(p, {-0.1f, 0.0f}, 0.36f, 0.07f, 0.0f, 0.8f));
        d = Union(d, Arc(p, {-0.1f, 0.0f}, 0.7f, 0.07f, 0.0f, 0.8f));
        return d;
    }
    case Icon::SoundOff: {
        float d = Speaker(p);
        d = Union(d, Segment(p, {0.22f, -0.3f}, {0.82f, 0.3f}, 0.08f));
        d = Union(d, Segment(p, {0.22f, 0.3f}, {0.82f, -0.3f}, 0.08f));
        return d;
    }
    case Icon::VibrationOn: {
        float d = Phone(p);
        for (float side : {-1.0f, 1.0f}) {
            d = Union(d, Segment(p, {side * 0.52f, -0.3f}, {side * 0.52f, 0.3f}, 0.06f));
            d = Union(d, Segment(p, {side * 0.74f, -0.18f}, {side * 0.74f, 0.18f}, 0.06f));
        }
        return d;
    }
    case Icon::VibrationOff: {
        const float slash = Segment(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.07f);
        // A gap either side of the slash keeps it readable over the phone.
        const float gap = Segment(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.16f);
        return Union(Cut(Phone(p), gap), slash);
    }
    case Icon::Hand:
        return Hand(p);
    case Icon::Lock: {
        const float body = Box(p, {0.0f, 0.3f}, {0.58f, 0.46f}, 0.12f);
        const float shackle = Arc(p, {0.0f, -0.16f}, 0.38f, 0.1f, -Mathf::PI / 2.0f, Mathf::PI / 2.0f);
        const float legs = Union(Segment(p, {-0.38f, -0.16f}, {-0.38f, 0.0f}, 0.1f),
                                 Segment(p, {0.38f, -0.16f}, {0.38f, 0.0f}, 0.1f));
        const float keyhole = Union(Circle(p, {0.0f, 0.22f}, 0.12f), Box(p, {0.0f, 0.4f}, {0.05f, 0.14f}));
        return Union(Cut(body, keyhole), Union(shackle, legs));
    }
    case Icon::ArrowRight:
        return Arrow(p);
    case Icon::ArrowLeft:
        return Arrow({-p.x, p.y});
    case Icon::ArrowUp:
        return Arrow({-p.y, p.x});
    case Icon::ArrowDown:
        return Arrow({p.y, p.x});
    case Icon::Count:
        break;
    }
    return 1.0f;
}

} // namespace engine::gles3
