/*
 * Reads typed interface values out of one JSON object, with checks added to those of JsonFields. A
 * read fetches the raw value or a JsonFields result, tests it, and reports a bad one through Fail,
 * which throws, so the code after it can rely on a valid value. Object hands back a reader for a
 * nested object, so callers walk down a file level by level.
 */
#include "content/builders/ui/UiFields.h"

#include <cmath>

namespace content::ui {

namespace {

// Shortens a value for an error message: a dump above 40 bytes keeps its first 37 and gains three
// dots.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

bool IsFinite(const Json& value) {
    // The type test comes first because get<double> on a string, for example, throws the JSON
    // library's own error, which does not name the field.
    return value.is_number() && std::isfinite(value.get<double>());
}

} // namespace

UiFields::UiFields(const Json& object, std::string file, std::string where)
    : fields_(object, std::move(file), std::move(where)) {}

engine::Color UiFields::Color(std::string_view name) const {
    return fields_.Rgba(name);
}

std::vector<engine::Color> UiFields::Colors(std::string_view name, std::size_t minCount) const {
    return fields_.RgbaList(name, minCount);
}

engine::Vector2 UiFields::Vec2(std::string_view name) const {
    const Json& value = fields_.Field(name);
    if (!value.is_array() || value.size() != 2 || !IsFinite(value[0]) || !IsFinite(value[1]))
        Fail(name, "expected two numbers [x, y], found " + Shown(value));
    return {value[0].get<float>(), value[1].get<float>()};
}

float UiFields::Size(std::string_view name) const {
    const float value = fields_.Float(name);
    // Negated so that NaN, which fails every comparison, is refused along with negative numbers.
    if (!(value >= 0.0f))
        Fail(name, "expected a number of 0 or more, found " + Shown(fields_.Field(name)));
    return value;
}

float UiFields::Duration(std::string_view name) const {
    const float value = Size(name);
    // Size has already refused negatives, so 0 is what is left to catch.
    if (value <= 0.0f)
        Fail(name, "expected a duration above 0");
    return value;
}

std::string UiFields::Text(std::string_view name) const {
    std::string text = fields_.String(name);
    if (text.empty())
        Fail(name, "expected a text, found an empty one");
    return text;
}

std::vector<std::string> UiFields::Texts(std::string_view name, std::size_t minCount) const {
    std::vector<std::string> texts = fields_.StringList(name, minCount);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].empty())
            Fail(std::string(name) + "[" + std::to_string(i) + "]", "expected a text, found an empty one");
    return texts;
}

std::vector<engine::Vector2> UiFields::Curve(std::string_view name) const {
    const Json& value = fields_.Field(name);
    if (!value.is_array() || value.empty())
        Fail(name, "expected keys [[time, value], ...], found " + Shown(value));
    std::vector<engine::Vector2> keys;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& key = value[i];
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!key.is_array() || key.size() != 2 || !IsFinite(key[0]) || !IsFinite(key[1]))
            Fail(where, "expected a key [time, value], found " + Shown(key));
        keys.emplace_back(key[0].get<float>(), key[1].get<float>());
        // Equal neighbouring times pass: 0, 1, 1, 2 is accepted, while 0, 2, 1 fails at index 2.
        if (i > 0 && keys[i].x < keys[i - 1].x)
            Fail(where, "keys must come in rising time");
    }
    return keys;
}

UiFields UiFields::Object(std::string_view name) const {
    const Json& value = fields_.Field(name);
    if (!value.is_object())
        Fail(name, "expected an object, found " + Shown(value));
    return UiFields(fields_.Object(name));
}

} // namespace content::ui
