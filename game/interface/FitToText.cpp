#include "game/interface/FitToText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

void FitToText::LateUpdate() {
    Fit();
}

void FitToText::Fit() {
    const engine::Text* text = _text.Get();
    engine::RectTransform* shape = _shape.Get();
    if (!text || !shape)
        return;
    if (const bool shown = text->isActiveAndEnabled() && !text->text.empty(); shown != _shown) {
        _shown = shown;
        if (auto* image = shape->gameObject()->GetComponent<engine::Image>())
            image->SetEnabled(shown);
    }
    // Measuring lays the text out afresh, so it is done only when the text has changed.
    if (_measured && text->text == _fittedText)
        return;
    _fittedText = text->text;
    _measured = true;
    const engine::Vector2 size{std::max(_minSize.x, text->preferredWidth() + 2 * _padding.x),
                               std::max(_minSize.y, text->preferredHeight() + 2 * _padding.y)};
    if (shape->sizeDelta() != size)
        shape->SetSize(size);
}
