#include "content/builders/JsonFields.h"

#include "engine/files/Files.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace content {

Json ReadJsonFile(const std::string& path) {
    const auto text = engine::Files::ReadAllText(path);
    if (!text)
        throw ContentError(path + ": the file is missing or cannot be read");
    try {
        Json json = Json::parse(*text);
        if (!json.is_object())
            throw ContentError(path + ": expected a JSON object at the top level");
        return json;
    } catch (const Json::parse_error& e) {
        throw ContentError(path + ": not valid JSON (" + e.what() + ")");
    }
}

JsonFields::JsonFields(const Json& object, std::string file, std::string where)
    : object_(object), file_(std::move(file)), where_(std::move(where)) {}

void JsonFields::Fail(std::string_view field, std::string_view problem) const {
    throw ContentError(file_ + ": field \"" + std::string(field) + "\": " + std::string(problem));
}

std::string JsonFields::Path(std::string_view name) const {
    return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
}

std::string JsonFields::Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

const Json& JsonFields::Field(std::string_view name) const {
    auto it = object_.find(name);
    if (it == object_.end())
        Fail(Path(name), "missing");
    return *it;
}

std::uint64_t JsonFields::U64(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_number_unsigned())
        Fail(Path(name), "expected a whole number from 0 to 18446744073709551615, found " + Shown(value));
    return value.get<std::uint64_t>();
}

std::uint32_t JsonFields::U32(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > INT_MAX)
        Fail(Path(name),
             "expected a whole number from 0 to " + std::to_string(INT_MAX) + ", found " + Shown(value));
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

int JsonFields::Int(std::string_view name) const {
    const Json& value = Field(name);
    const bool fits = value.is_number_unsigned()  ? value.get<std::uint64_t>() <= INT_MAX
                      : value.is_number_integer() ? value.get<std::int64_t>() >= INT_MIN
                                                  : false;
    if (!fits)
        Fail(Path(name), "expected a whole number, found " + Shown(value));
    return value.get<int>();
}

float JsonFields::Float(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_number() || !(std::fabs(value.get<double>()) <= FLT_MAX))
        Fail(Path(name), "expected a number, found " + Shown(value));
    return static_cast<float>(value.get<double>());
}

bool JsonFields::Bool(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_boolean())
        Fail(Path(name), "expected true or false, found " + Shown(value));
    return value.get<bool>();
}

const Json& JsonFields::Array(std::string_view name, std::size_t minCount) const {
    const Json& value = Field(name);
    if (!value.is_array())
        Fail(Path(name), "expected an array, found " + Shown(value));
    if (value.size() < minCount)
        Fail(Path(name),
             "needs at least " + std::to_string(minCount) + " entries, has " + std::to_string(value.size()));
    return value;
}

std::vector<std::uint64_t> JsonFields::U64List(std::string_view name, std::size_t minCount) const {
    const Json& array = Array(name, minCount);
    std::vector<std::uint64_t> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_number_unsigned())
            Fail(Path(name) + "[" + std::to_string(i) + "]",
                 "expected a whole number from 0 to 18446744073709551615, found " + Shown(array[i]));
        out.push_back(array[i].get<std::uint64_t>());
    }
    return out;
}

} // namespace content
