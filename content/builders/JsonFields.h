#pragma once
// Typed reads of the fields of a JSON content file. Every failure throws ContentError with one
// message that names the file and the field, so that bad content stops start-up and says
// where to look.
#include "content/builders/Content.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

using Json = nlohmann::ordered_json;

// A content file larger than this is refused as not ours.
inline constexpr std::size_t kMaxContentFileBytes = 16 * 1024 * 1024;

// The file's top-level JSON object.
Json ReadJsonFile(const std::string& path);
// The same from text already read; `path` names it in messages.
Json ParseJsonText(std::string_view text, const std::string& path);

class JsonFields {
public:
    // `where` is the path of this object inside the file ("" for the top level).
    JsonFields(const Json& object, std::string file, std::string where = "");

    std::uint64_t U64(std::string_view name) const;
    std::uint32_t U32(std::string_view name) const;
    int Int(std::string_view name) const;
    float Float(std::string_view name) const;
    // A number above 0: a size, a mass, a duration, a speed.
    float Positive(std::string_view name) const;
    bool Bool(std::string_view name) const;
    std::vector<std::uint64_t> U64List(std::string_view name, std::size_t minCount) const;
    // An array of objects, each read by `read(JsonFields)`.
    template <class F> auto ObjectList(std::string_view name, std::size_t minCount, F read) const {
        const Json& array = Array(name, minCount);
        std::vector<decltype(read(std::declval<const JsonFields&>()))> out;
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string element = Path(name) + "[" + std::to_string(i) + "]";
            if (!array[i].is_object())
                Fail(element, "expected an object, found " + Shown(array[i]));
            out.push_back(read(JsonFields(array[i], file_, element)));
        }
        return out;
    }

    // Optional fields: whether the object has it at all.
    bool Has(std::string_view name) const;
    // An optional field: `fallback` when absent, read as the plain form when present.
    int Int(std::string_view name, int fallback) const { return Has(name) ? Int(name) : fallback; }
    float Float(std::string_view name, float fallback) const { return Has(name) ? Float(name) : fallback; }
    bool Bool(std::string_view name, bool fallback) const { return Has(name) ? Bool(name) : fallback; }
    // Whether the field is present and holds an object (for fields that take either a value or
    // an object of parts, such as a range {"min", "max"}).
    bool IsObject(std::string_view name) const;
    std::string String(std::string_view name) const;
    std::vector<std::string> StringList(std::string_view name, std::size_t minCount) const;
    std::vector<int> IntList(std::string_view name, std::size_t minCount) const;
    std::vector<float> FloatList(std::string_view name, std::size_t minCount) const;
    // [x, y, z].
    engine::Vector3 Vec3(std::string_view name) const;
    // [r, g, b] or [r, g, b, a] with components from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
    engine::Color Rgba(std::string_view name) const;
    std::vector<engine::Color> RgbaList(std::string_view name, std::size_t minCount) const;
    // A nested object, read with the same rules; its fields are named "name.field" in messages.
    JsonFields Object(std::string_view name) const;
    // The field's value as it stands (it fails only when the field is missing), for readers of
    // forms of their own built on these.
    const Json& Field(std::string_view name) const;

    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    // As Fail, for a field of this object: the message names its whole path in the file.
    [[noreturn]] void FailAt(std::string_view name, std::string_view problem) const {
        Fail(Path(name), problem);
    }
    const std::string& file() const { return file_; }

private:
    const Json& Array(std::string_view name, std::size_t minCount) const;
    std::string Path(std::string_view name) const;
    static std::string Shown(const Json& value);
    engine::Color ColorOf(const Json& value, const std::string& field) const;

    const Json& object_;
    std::string file_;
    std::string where_;
};

} // namespace content
