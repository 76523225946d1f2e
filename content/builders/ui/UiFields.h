#pragma once
// Typed reads of the interface's content files, beyond what JsonFields reads: colours, 2D
// sizes and offsets, texts, curves and nested objects. Every failure throws ContentError
// naming the file and the field.
#include "content/builders/JsonFields.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace content::ui {

class UiFields {
public:
    // `where` is the path of this object inside the file ("" for the top level).
    UiFields(const Json& object, std::string file, std::string where = "");

    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] from 0 to 1.
    engine::Color Color(std::string_view name) const;
    // [x, y].
    engine::Vector2 Vec2(std::string_view name) const;
    // A length or a duration: a number of 0 or more.
    float Size(std::string_view name) const;
    // The length of an animation: a number above 0.
    float Duration(std::string_view name) const;
    float Float(std::string_view name) const { return fields_.Float(name); }
    int Int(std::string_view name) const { return fields_.Int(name); }
    std::vector<engine::Color> Colors(std::string_view name, std::size_t minCount) const;
    // A non-empty text.
    std::string Text(std::string_view name) const;
    std::vector<std::string> Texts(std::string_view name, std::size_t minCount) const;
    // Keys [[time, value], ...] in rising time, at least one.
    std::vector<engine::Vector2> Curve(std::string_view name) const;
    UiFields Object(std::string_view name) const;

    // `field` is named as a field of this object: the message gives its whole path in the file.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const {
        fields_.FailAt(field, problem);
    }
    const std::string& file() const { return fields_.file(); }

private:
    explicit UiFields(JsonFields fields) : fields_(std::move(fields)) {}

    JsonFields fields_;
};

} // namespace content::ui
