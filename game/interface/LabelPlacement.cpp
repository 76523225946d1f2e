#include "game/interface/LabelPlacement.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/FitToText.h"
#include "game/interface/IncomeLabel.h"
#include "game/interface/KeepOnScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The places a chip tries, in its own widths (outwards positive) and heights (upwards negative),
// nearest first: a row up costs a chip its time to be read and a row down takes it further from
// its part, so both count for more than a step aside; outwards goes before inwards, where the
// sculpture is.
constexpr int kColumns = 3, kRowsUp = 3, kRowsDown = 2;
constexpr float kUpCost = 1.5f, kDownCost = 1.25f;

struct Places {
    engine::Vector2 at[(2 * kColumns + 1) * (kRowsUp + 1 + kRowsDown)];
    constexpr Places() : at{} {
        int n = 0;
        for (int row = -kRowsUp; row <= kRowsDown; ++row)
            for (int column = -kColumns; column <= kColumns; ++column)
                at[n++] = {static_cast<float>(column), static_cast<float>(row)};
        // Insertion sort: this runs at compile time.
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && Before(at[j], at[j - 1]); --j) {
                const engine::Vector2 t = at[j];
                at[j] = at[j - 1];
                at[j - 1] = t;
            }
    }
    static constexpr float Cost(engine::Vector2 p) {
        return (p.x < 0 ? -p.x + 0.25f : p.x) + (p.y < 0 ? kUpCost * -p.y : kDownCost * p.y);
    }
    static constexpr bool Before(engine::Vector2 a, engine::Vector2 b) { return Cost(a) < Cost(b); }
};
constexpr Places kPlaces;

float Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

engine::Rect Moved(const engine::Rect& r, engine::Vector2 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

} // namespace

void LabelPlacement::OnEnable() {
    if (engine::Transform* slot = _slot.Get())
        slot->SetLocalPosition({0.0f, 0.0f, 0.0f});
    _bandTop = -std::numeric_limits<float>::infinity();
}

engine::Rect LabelPlacement::ChipRect() const {
    const engine::RectTransform* chip = _chip.Get();
    return chip ? KeepOnScreen::FullSizeRect(*chip) : engine::Rect{};
}

engine::Rect LabelPlacement::DrawnRect() const {
    const engine::Rect chip = ChipRect();
    const float width = static_cast<float>(engine::Screen::width);
    return Moved(chip, {KeepOnScreen::Shift(chip.xMin(), chip.xMax(), width, width * _screenMargin), 0.0f});
}

float LabelPlacement::Opacity() const {
    const engine::Text* text = _text.Get();
    return text ? std::clamp(text->color.a, 0.0f, 1.0f) : 1.0f;
}

std::pair<float, float> LabelPlacement::DriftApart(const LabelPlacement& other) const {
    const IncomeLabel* mine = _drift.Get();
    const IncomeLabel* theirs = other._drift.Get();
    if (!mine && !theirs)
        return {0.0f, 0.0f};
    const float from = theirs ? std::clamp(theirs->Progress(), 0.0f, 1.0f) : 0.0f;
    const float theirsNow = theirs ? theirs->Drift(from) : 0.0f;
    const float mineNow = mine ? mine->Drift(0.0f) : 0.0f;
    // Both climb at one pace: this one's progress runs from 0 as the other's runs from `from`.
    constexpr int kSteps = 24;
    float least = 0.0f, most = 0.0f;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = (1.0f - from) * static_cast<float>(i) / kSteps;
        const float apart =
            (mine ? mine->Drift(t) - mineNow : 0.0f) - (theirs ? theirs->Drift(from + t) - theirsNow : 0.0f);
        least = std::min(least, apart);
        most = std::max(most, apart);
    }
    return {least, most};
}

void LabelPlacement::Place(std::span<const LabelPlacement* const> others, float bandTop, float bandBottom) {
    engine::Transform* slot = _slot.Get();
    if (!slot)
        return;
    slot->SetLocalPosition({0.0f, 0.0f, 0.0f});
    _bandTop = bandTop;
    // The chip as wide as its new text, where its animation starts it.
    if (auto* fit = GetComponent<FitToText>())
        fit->Fit();
    if (auto* animator = GetComponent<engine::Animator>())
        animator->Sample();
    const engine::Rect home = ChipRect();
    const float scale = std::abs(transform()->lossyScale().x);
    if (home.width <= 0.0f || home.height <= 0.0f || scale <= 0.0f)
        return;
    const engine::Vector2 step{home.width + _gap.x * scale, home.height + _gap.y * scale};
    const engine::Vector2 margin = _gap * scale;
    const float width = static_cast<float>(engine::Screen::width);
    const float outwards = home.center().x >= width * 0.5f ? 1.0f : -1.0f;
    const float highest = bandTop + _clearance * home.height, lowest = bandBottom - home.height;

    _others.clear();
    for (const LabelPlacement* other : others)
        if (other && other != this) {
            const auto [least, most] = DriftApart(*other);
            _others.push_back({other->DrawnRect(), least, most, std::max(other->Opacity(), 0.05f)});
        }

    engine::Vector2 best{0, 0};
    float bestBuried = std::numeric_limits<float>::infinity();
    for (const engine::Vector2 place : kPlaces.at) {
        engine::Vector2 offset{place.x * outwards * step.x, place.y * step.y};
        // Where the band and the screen's sides let it stand; the top wins over the bottom
        // (a chip under the cards is hidden, over the counters it hides them).
        const engine::Rect at = Moved(home, offset);
        float down = at.y > lowest ? lowest - at.y : 0.0f;
        if (at.y + down < highest)
            down = highest - at.y;
        offset.y += down;
        // KeepOnScreen moves it in from the screen's sides frame by frame (its drift changes
        // that): it is weighed where it will stand, and keeps only its place among the others.
        const float in = KeepOnScreen::Shift(at.x, at.xMax(), width, width * _screenMargin);
        const engine::Rect chip = Moved(home, {offset.x + in, offset.y});
        float buried = 0.0f;
        for (const Other& other : _others) {
            // The room this chip sweeps beside the other as the two drift, and the gap around it.
            const engine::Rect swept{chip.x + other.apartLeast - margin.x, chip.y - margin.y,
                                     chip.width + other.apartMost - other.apartLeast + 2.0f * margin.x,
                                     chip.height + 2.0f * margin.y};
            buried += Overlap(swept, other.drawn) * other.weight;
        }
        if (buried < bestBuried) {
            bestBuried = buried;
            best = offset;
            if (buried == 0.0f)
                break;
        }
    }
    slot->SetLocalPosition({best.x / scale, best.y / scale, 0.0f});
}

void LabelPlacement::LateUpdate() {
    if (!std::isfinite(_bandTop) || _fadeRoom <= 0.0f)
        return;
    const engine::Rect chip = ChipRect();
    if (chip.height <= 0.0f)
        return;
    const float k = std::clamp((chip.y - _bandTop) / (_fadeRoom * chip.height), 0.0f, 1.0f);
    if (k >= 1.0f)
        return;
    if (engine::Image* image = _chipImage.Get())
        image->color.a *= k;
    if (engine::Text* text = _text.Get())
        text->color.a *= k;
}
