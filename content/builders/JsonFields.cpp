/*
 * Turns the text of a content file into a JSON tree and then into typed, range-checked values.
 * ReadJsonFile loads the file under a size limit and passes its text to ParseJsonText, which
 * insists on an object at the top. A JsonFields then wraps one object of that tree by reference,
 * so the tree must outlive the reader and any nested reader made from it. The typed reads look a
 * value up through Field, check it before converting, and report a bad one through Fail, which
 * throws with the file and the field's path.
 */
#include "content/builders/JsonFields.h"

#include "engine/files/Files.h"
#include "engine/files/TextExcerpt.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace content {

Json ReadJsonFile(const std::string& path) {
    const engine::Files::ReadResult file = engine::Files::Read(path, kMaxContentFileBytes);
    // Tested before the general failure so that an absent file gets a plain message of its own.
    if (file.status == engine::Files::ReadStatus::Missing)
        throw ContentError(path + ": the file is missing");
    if (!file.ok())
        throw ContentError(path + ": cannot be read: " + file.error);
    return ParseJsonText(file.text, path);
}

namespace {
// Content nests a handful of levels. A value nested far deeper is refused while it is read:
// copying or printing it would run out of stack.
constexpr int kMaxContentDepth = 64;
// Not derived from Json::exception, so the handler for syntax errors lets it pass and excessive
// depth gets its own message.
struct TooDeep {};
} // namespace

Json ParseJsonText(std::string_view text, const std::string& path) {
    Json json;
    try {
        // The parser calls this while it builds the tree, so throwing here stops the work at the
        // first value that is too deep instead of after the whole tree exists.
        json = Json::parse(text, [](int depth, Json::parse_event_t, const Json&) {
            if (depth > kMaxContentDepth)
                throw TooDeep{};
            // True keeps the value; false would make the parser silently drop it from the tree.
            return true;
        });
    } catch (const Json::exception& e) {
        // Syntax errors and numbers beyond what a double holds alike.
        throw ContentError(path + ": not valid JSON (" + engine::TextExcerpt(e.what(), 160) + ")");
    } catch (const TooDeep&) {
        throw ContentError(path + ": nested deeper than " + std::to_string(kMaxContentDepth) + " levels");
    }
    // An array or a bare number is valid JSON too, but lookups by name in it would find nothing
    // and blame a missing field instead of the file's shape.
    if (!json.is_object())
        throw ContentError(path + ": expected a JSON object at the top level");
    return json;
}

JsonFields::JsonFields(const Json& object, std::string file, std::string where)
    : object_(object), file_(std::move(file)), where_(std::move(where)) {}

// Expects the full path, not the bare name; FailAt adds the path for callers that have only the
// name. A result reads like: Sounds.json: field "clips.Coin.volume": missing.
void JsonFields::Fail(std::string_view field, std::string_view problem) const {
    throw ContentError(file_ + ": field \"" + std::string(field) + "\": " + std::string(problem));
}

// Inside "clips.Coin" the name "volume" becomes "clips.Coin.volume"; at the top level the name
// stands alone, without a leading dot.
std::string JsonFields::Path(std::string_view name) const {
    return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
}

// Structured values are named, not printed: content may nest them deeper than printing can go.
std::string JsonFields::Shown(const Json& value) {
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    // Dumping keeps the quotes of a string, so the text "5" and the number 5 look different in the
    // message.
    return engine::TextExcerpt(value.dump(), 40);
}

// Returns a reference into the tree, not a copy. A key that holds null counts as present and is
// left for the typed reads to refuse.
const Json& JsonFields::Field(std::string_view name) const {
    auto it = object_.find(name);
    if (it == object_.end())
        Fail(Path(name), "missing");
    return *it;
}

std::uint64_t JsonFields::U64(std::string_view name) const {
    const Json& value = Field(name);
    // The parser stores a whole number as unsigned only when it has no minus sign, fraction or
    // exponent and fits 64 bits. So -1, 5.0 and 1e3 are all refused, as is 18446744073709551616,
    // which becomes a double.
    if (!value.is_number_unsigned())
        Fail(Path(name), "expected a whole number from 0 to 18446744073709551615, found " + Shown(value));
    return value.get<std::uint64_t>();
}

std::uint32_t JsonFields::U32(std::string_view name) const {
    const Json& value = Field(name);
    // The comparison is made in 64 bits, before the cast: 4294967297 would otherwise wrap to 1.
    // The limit is INT_MAX, so the result also fits an int.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > INT_MAX)
        Fail(Path(name),
             "expected a whole number from 0 to " + std::to_string(INT_MAX) + ", found " + Shown(value));
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

int JsonFields::Int(std::string_view name) const {
    const Json& value = Field(name);
    // The unsigned test must come first, because is_number_integer is true for unsigned values as
    // well: 3000000000 would then pass the lower bound alone. Parsed values that reach the second
    // case are negative, so only INT_MIN matters there.
    const bool fits = value.is_number_unsigned()  ? value.get<std::uint64_t>() <= INT_MAX
                      : value.is_number_integer() ? value.get<std::int64_t>() >= INT_MIN
                                                  : false;
    if (!fits)
        Fail(Path(name), "expected a whole number, found " + Shown(value));
    return value.get<int>();
}

float JsonFields::Float(std::string_view name) const {
    const Json& value = Field(name);
    // Whole numbers are accepted too, so 2 reads as 2.0. The range is checked on the double
    // because converting one beyond FLT_MAX, such as 1e39, to float is undefined; the negated
    // comparison refuses NaN as well.
    if (!value.is_number() || !(std::fabs(value.get<double>()) <= FLT_MAX))
        Fail(Path(name), "expected a number, found " + Shown(value));
    return static_cast<float>(value.get<double>());
}

float JsonFields::Positive(std::string_view name) const {
    const float value = Float(name);
    // Checked after the conversion to float, so a value like 1e-60, which is above 0 as a double
    // but becomes 0 as a float, is refused.
    if (!(value > 0.0f))
        FailAt(name, "must be above 0, found " + std::to_string(value));
    return value;
}

bool JsonFields::Bool(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_boolean())
        Fail(Path(name), "expected true or false, found " + Shown(value));
    return value.get<bool>();
}

// Shared by the list reads and ObjectList. With a minimum of 0 an empty array passes, but the
// field must still be there.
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
        // The index in the path counts from 0, so a bad third entry is named like
        // UpgradeCostPart[2].
        if (!array[i].is_number_unsigned())
            Fail(Path(name) + "[" + std::to_string(i) + "]",
                 "expected a whole number from 0 to 18446744073709551615, found " + Shown(array[i]));
        out.push_back(array[i].get<std::uint64_t>());
    }
    return out;
}

// A key that holds null counts as present, so the reads with a fallback fail on it instead of
// using the fallback.
bool JsonFields::Has(std::string_view name) const {
    return object_.find(name) != object_.end();
}

// Gives false both for an absent field and for one of another kind, without throwing.
bool JsonFields::IsObject(std::string_view name) const {
    auto it = object_.find(name);
    return it != object_.end() && it->is_object();
}

std::string JsonFields::String(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_string())
        Fail(Path(name), "expected a text, found " + Shown(value));
    return value.get<std::string>();
}

std::vector<std::string> JsonFields::StringList(std::string_view name, std::size_t minCount) const {
    const Json& array = Array(name, minCount);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_string())
            Fail(Path(name) + "[" + std::to_string(i) + "]", "expected a text, found " + Shown(array[i]));
        out.push_back(array[i].get<std::string>());
    }
    return out;
}

std::vector<int> JsonFields::IntList(std::string_view name, std::size_t minCount) const {
    const Json& array = Array(name, minCount);
    std::vector<int> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const Json& value = array[i];
        // The same order of tests as in Int, for the same reason: unsigned first, then the lower
        // bound for negatives.
        const bool fits = value.is_number_unsigned()  ? value.get<std::uint64_t>() <= INT_MAX
                          : value.is_number_integer() ? value.get<std::int64_t>() >= INT_MIN
                                                      : false;
        if (!fits)
            Fail(Path(name) + "[" + std::to_string(i) + "]",
                 "expected a whole number, found " + Shown(value));
        out.push_back(value.get<int>());
    }
    return out;
}

std::vector<float> JsonFields::FloatList(std::string_view name, std::size_t minCount) const {
    const Json& array = Array(name, minCount);
    std::vector<float> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_number() || !(std::fabs(array[i].get<double>()) <= FLT_MAX))
            Fail(Path(name) + "[" + std::to_string(i) + "]", "expected a number, found " + Shown(array[i]));
        out.push_back(static_cast<float>(array[i].get<double>()));
    }
    return out;
}

engine::Vector3 JsonFields::Vec3(std::string_view name) const {
    const Json& value = Field(name);
    // Exactly three components are needed, and a failure names the whole field, not the component.
    if (!value.is_array() || value.size() != 3)
        Fail(Path(name), "expected [x, y, z], found " + Shown(value));
    engine::Vector3 out;
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number() || !(std::fabs(value[i].get<double>()) <= FLT_MAX))
            Fail(Path(name), "expected [x, y, z] of numbers, found " + Shown(value));
        out[i] = static_cast<float>(value[i].get<double>());
    }
    return out;
}

// Takes the value and its full path instead of a name, so that Rgba and the elements of RgbaList
// share one set of rules.
engine::Color JsonFields::ColorOf(const Json& value, const std::string& field) const {
    // Fail throws, so control does not come back from this helper; the code after each call relies
    // on that.
    const auto bad = [&] {
        Fail(field, "expected [r, g, b], [r, g, b, a] (0 to 1) or \"#RRGGBB\", found " + Shown(value));
    };
    // Alpha starts at 1, so the three-component forms come out opaque.
    float c[4] = {0, 0, 0, 1};
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            bad();
        // Steps over the '#' and takes two digits at a time: i = 1, 3, 5, 7 fill components 0 to
        // 3. "#FF8000" gives 1, 128/255 (about 0.502) and 0.
        for (std::size_t i = 1; i < text.size(); i += 2) {
            const std::string pair = text.substr(i, 2);
            // Needed before stoi, which would accept a sign or a leading space and would read "1g"
            // as 1.
            if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                bad();
            c[(i - 1) / 2] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Components are shares of 1, so a value on the 0 to 255 scale, such as 128, is
            // refused.
            if (!value[i].is_number() || value[i].get<double>() < 0.0 || value[i].get<double>() > 1.0)
                bad();
            c[i] = static_cast<float>(value[i].get<double>());
        }
    } else {
        bad();
    }
    return {c[0], c[1], c[2], c[3]};
}

engine::Color JsonFields::Rgba(std::string_view name) const {
    return ColorOf(Field(name), Path(name));
}

std::vector<engine::Color> JsonFields::RgbaList(std::string_view name, std::size_t minCount) const {
    const Json& array = Array(name, minCount);
    std::vector<engine::Color> out;
    for (std::size_t i = 0; i < array.size(); ++i)
        out.push_back(ColorOf(array[i], Path(name) + "[" + std::to_string(i) + "]"));
    return out;
}

JsonFields JsonFields::Object(std::string_view name) const {
    const Json& value = Field(name);
    if (!value.is_object())
        Fail(Path(name), "expected an object, found " + Shown(value));
    // The child refers into the same tree and carries its whole path, so messages stay exact at
    // any nesting.
    return JsonFields(value, file_, Path(name));
}

} // namespace content
