#pragma once
// Where a floating label's chip stands, so that it can be read: clear of the chips of the labels
// already in flight, and inside the band of the screen that the interface leaves to the
// sculpture (under the counters, over the cards).
//
// A label hangs on the screen point of its payout and its chip rises from there by the label's
// own animation, every income label at one steady speed, so two chips that start apart stay
// apart. When a label is shown (Place), its chip therefore takes the first of a few places near
// its point where it buries no chip of the others: right there, one chip aside (outwards first,
// away from the screen's middle), one chip up, or both; where every place is taken, the one where
// it buries the least. It starts at least `_clearance` chip heights under the band's top, and it
// fades out over the last `_fadeRoom` chip heights before that edge, so that no label is drawn
// over the counters.
//
// A label of income also drifts sideways (IncomeLabel), each by its own progress: a place is
// free only if it stays clear of every chip as the two drift over the rest of the other's way.
//
// The chip hangs under `_slot`, a plain transform of the label that takes the place chosen; the
// label's animation poses the chip under it. The fade scales the opacity the animation gives the
// chip and its text in this frame, so it runs after the animation (a late update).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine
class IncomeLabel;

class LabelPlacement : public engine::Component {
public:
    engine::Ref<engine::Transform> _slot;
    engine::Ref<engine::RectTransform> _chip;
    engine::Ref<engine::Image> _chipImage;
    engine::Ref<engine::Text> _text;
    // The drift sideways of a label of income; none on other labels.
    engine::Ref<IncomeLabel> _drift;
    // Canvas units kept free between two chips, across and up.
    engine::Vector2 _gap{0, 0};
    // In chip heights: how far under the band's top a chip starts at the highest, and over how
    // much of that it fades out as it rises to the edge.
    float _clearance = 1.0f;
    float _fadeRoom = 1.0f;
    // The share of the screen's width kept free at either side (as KeepOnScreen keeps it).
    float _screenMargin = 0.01f;

    // Places the chip of a label just shown. `others` are the labels in flight that it must not
    // bury; the band runs from `bandTop` to `bandBottom`, in pixels from the screen's top.
    void Place(std::span<const LabelPlacement* const> others, float bandTop, float bandBottom);
    // The chip's rect on screen at its full size (pixels, from the top left), where it stands now.
    engine::Rect ChipRect() const;
    // The same where it is drawn in this frame: until the late update, which brings a chip in
    // from the screen's sides (KeepOnScreen), the label stands where its drift took it.
    engine::Rect DrawnRect() const;
    // How opaque the chip's text is now, 0 to 1.
    float Opacity() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    // How far sideways this label, from its start, and `other`, from where it stands now, move
    // apart (at least, at most: pixels) over the rest of the other's way.
    std::pair<float, float> DriftApart(const LabelPlacement& other) const;

    float _bandTop = -std::numeric_limits<float>::infinity();
    // The others as a label being placed weighs them: where they are drawn, how their drift
    // moves them from this one, how much burying them counts.
    struct Other {
        engine::Rect drawn;
        float apartLeast, apartMost, weight;
    };
    std::vector<Other> _others;
};
