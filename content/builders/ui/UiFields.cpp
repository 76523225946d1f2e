#include "content/builders/ui/UiFields.h"

#include <cmath>

namespace content::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Shown(const Json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColor(const Json& value, engine::Color& color) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool IsFinite(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

} // namespace

UiFields::UiFields(const Json& object, std::string file, std::string where)
    : object_(object), file_(std::move(file)), where_(std::move(where)), fields_(object_, file_, where_) {}

void UiFields::Fail(std::string_view field, std::string_view problem) const {
    fields_.Fail(Path(field), problem);
}

std::string UiFields::Path(std::string_view name) const {
    return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
}

const Json& UiFields::Field(std::string_view name) const {
    auto it = object_.find(name);
    if (it == object_.end())
        Fail(name, "missing");
    return *it;
}

engine::Color UiFields::Color(std::string_view name) const {
    const Json& value = Field(name);
    engine::Color color;
    if (!ParseColor(value, color))
        Fail(name, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", found " + Shown(value));
    return color;
}

std::vector<engine::Color> UiFields::Colors(std::string_view name, std::size_t minCount) const {
    const Json& value = Field(name);
    if (!value.is_array() || value.size() < minCount)
        Fail(name, "expected at least " + std::to_string(minCount) + " colours, found " + Shown(value));
    std::vector<engine::Color> out(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!ParseColor(value[i], out[i]))
            Fail(std::string(name) + "[" + std::to_string(i) + "]",
                 "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", found " + Shown(value[i]));
    return out;
}

engine::Vector2 UiFields::Vec2(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_array() || value.size() != 2 || !IsFinite(value[0]) || !IsFinite(value[1]))
        Fail(name, "expected two numbers [x, y], found " + Shown(value));
    return {value[0].get<float>(), value[1].get<float>()};
}

float UiFields::Size(std::string_view name) const {
    const float value = fields_.Float(name);
    if (!(value >= 0.0f))
        Fail(name, "expected a number of 0 or more, found " + Shown(Field(name)));
    return value;
}

std::string UiFields::Text(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_string() || value.get<std::string>().empty())
        Fail(name, "expected a text, found " + Shown(value));
    return value.get<std::string>();
}

std::vector<std::string> UiFields::Texts(std::string_view name, std::size_t minCount) const {
    const Json& value = Field(name);
    if (!value.is_array())
        Fail(name, "expected an array of texts, found " + Shown(value));
    if (value.size() < minCount)
        Fail(name,
             "needs at least " + std::to_string(minCount) + " entries, has " + std::to_string(value.size()));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string() || value[i].get<std::string>().empty())
            Fail(std::string(name) + "[" + std::to_string(i) + "]",
                 "expected a text, found " + Shown(value[i]));
        out.push_back(value[i].get<std::string>());
    }
    return out;
}

std::vector<engine::Vector2> UiFields::Curve(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_array() || value.empty())
        Fail(name, "expected keys [[time, value], ...], found " + Shown(value));
    std::vector<engine::Vector2> keys;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& key = value[i];
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!key.is_array() || key.size() != 2 || !IsFinite(key[0]) || !IsFinite(key[1]))
            Fail(where, "expected a key [time, value], found " + Shown(key));
        keys.emplace_back(key[0].get<float>(), key[1].get<float>());
        if (i > 0 && keys[i].x < keys[i - 1].x)
            Fail(where, "keys must come in rising time");
    }
    return keys;
}

UiFields UiFields::Object(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_object())
        Fail(name, "expected an object, found " + Shown(value));
    return UiFields(value, file_, Path(name));
}

} // namespace content::ui
