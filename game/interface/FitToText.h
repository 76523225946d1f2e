#pragma once
// Keeps a backing shape (a chip behind a floating label, a price tag) as wide and tall as its
// label's text plus padding, whatever the label is given to show. While the label is hidden
// or has nothing to show, so is the shape's image: no empty tag hangs under a button.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class FitToText : public engine::Component {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _shape;
    engine::Vector2 _padding{0, 0};
    // The shape never gets smaller than this.
    engine::Vector2 _minSize{0, 0};

    // Fits the shape to the text now (it is done in every late update anyway).
    void Fit();
    void LateUpdate() override;

private:
    std::string _fittedText;
    bool _measured = false;
    bool _shown = true;
};
