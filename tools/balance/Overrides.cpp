#include "tools/balance/Overrides.h"

#include "content/builders/ContentFolder.h"
#include "engine/files/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace balance {

namespace {

namespace fs = std::filesystem;
using content::Json;

constexpr std::string_view kFileEnd = ".json.";
constexpr const char* kForm =
    "expected FILE.json.FIELD=VALUE, such as Sculptures/Rings_0.json._partsCountToMerge=2";

// "_levelsCamProperties[0].defaultDistance" into its steps; false when it is not a path.
bool ParseField(const std::string& field, std::vector<Override::Step>& steps) {
    std::size_t i = 0;
    const auto name = [&] {
        const std::size_t start = i;
        while (i < field.size() && field[i] != '.' && field[i] != '[' && field[i] != ']')
            ++i;
        if (i == start)
            return false;
        steps.push_back({field.substr(start, i - start), 0});
        return true;
    };
    if (!name())
        return false;
    while (i < field.size()) {
        if (field[i] == '.') {
            ++i;
            if (!name())
                return false;
        } else if (field[i] == '[') {
            const std::size_t start = ++i;
            while (i < field.size() && field[i] >= '0' && field[i] <= '9')
                ++i;
            if (i == start || i - start > 9 || i >= field.size() || field[i] != ']')
                return false;
            steps.push_back({"", static_cast<std::size_t>(std::stoul(field.substr(start, i - start)))});
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// A path that stays inside the folder it is read from: relative, without "." or "..".
bool StaysInside(const std::string& file) {
    if (file.empty() || file.front() == '/')
        return false;
    std::size_t start = 0;
    while (start <= file.size()) {
        const std::size_t end = std::min(file.find('/', start), file.size());
        const std::string_view part(file.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

const char* KindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "text";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::null:
        return "null";
    default:
        return "a number";
    }
}

bool SameKind(const Json& a, const Json& b) {
    return (a.is_number() && b.is_number()) || a.type() == b.type();
}

struct Refused {
    std::string message;
};

// The value as JSON; nothing when it is not JSON, or nests deeper than content does.
std::optional<Json> ParseValue(const std::string& text) {
    struct TooDeep {};
    try {
        return Json::parse(text, [](int depth, Json::parse_event_t, const Json&) {
            if (depth > 64)
                throw TooDeep{};
            return true;
        });
    } catch (const Json::exception&) {
    } catch (const TooDeep&) {
    }
    return std::nullopt;
}

// Sets one override's value in the file's JSON.
void Apply(Json& json, const Override& o) {
    Json* node = &json;
    std::string walked;
    for (const Override::Step& step : o.steps) {
        if (!step.member.empty()) {
            if (!node->is_object())
                throw Refused{"field \"" + walked + "\" holds " + KindOf(*node) + ", not an object"};
            walked += (walked.empty() ? "" : ".") + step.member;
            const auto found = node->find(step.member);
            if (found == node->end())
                throw Refused{"there is no field \"" + walked + "\""};
            node = &*found;
        } else {
            if (!node->is_array())
                throw Refused{"field \"" + walked + "\" holds " + KindOf(*node) + ", not an array"};
            if (step.index >= node->size())
                throw Refused{"field \"" + walked + "\" has " + std::to_string(node->size()) +
                              " elements, no [" + std::to_string(step.index) + "]"};
            walked += "[" + std::to_string(step.index) + "]";
            node = &(*node)[step.index];
        }
    }
    std::optional<Json> parsed = ParseValue(o.value);
    if (!parsed && !node->is_string())
        throw Refused{"field \"" + o.field + "\" holds " + KindOf(*node) + "; " + o.value +
                      " is not a JSON value (a number, true or false, \"text\", [..] or {..})"};
    Json value = parsed ? std::move(*parsed) : Json(o.value);
    if (!SameKind(*node, value))
        throw Refused{"field \"" + o.field + "\" holds " + KindOf(*node) + ", and " + o.value + " is " +
                      KindOf(value)};
    *node = std::move(value);
}

} // namespace

std::optional<Override> ParseOverride(const std::string& text, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = "--set \"" + text + "\": " + why;
        return std::nullopt;
    };
    const std::size_t end = text.find(kFileEnd);
    if (end == std::string::npos)
        return refuse(kForm);
    Override o;
    o.text = text;
    o.file = text.substr(0, end + kFileEnd.size() - 1);
    const std::string rest = text.substr(end + kFileEnd.size());
    const std::size_t equals = rest.find('=');
    if (equals == std::string::npos)
        return refuse(kForm);
    o.field = rest.substr(0, equals);
    o.value = rest.substr(equals + 1);
    if (!StaysInside(o.file))
        return refuse("the file must be a path inside the content folder, such as Sculptures/Rings_0.json");
    if (!ParseField(o.field, o.steps))
        return refuse("\"" + o.field +
                      "\" is not a field: write a name, then .name for a member and [N] for an element, "
                      "such as _levelsCamProperties[0].defaultDistance");
    if (o.value.empty())
        return refuse("no value after =");
    return o;
}

PrivateContent::PrivateContent(const std::string& from, const std::vector<Override>& overrides) {
    std::error_code ec;
    root_ = engine::MakeScratchFolder("sculpture-content");
    if (root_.empty()) {
        error_ = "cannot make a temporary folder for the content";
        return;
    }
    const std::string copy = root_ + "/content";
    try {
        content::CopyFolder(from.empty() ? std::string(SCULPTURE_SOURCE_CONTENT_DIR) : from, copy);
        const fs::path inside = fs::canonical(copy);
        for (const Override& o : overrides) {
            const fs::path file = fs::path(copy) / o.file;
            const fs::path resolved = fs::weakly_canonical(file, ec);
            const auto [stop, _] =
                std::mismatch(inside.begin(), inside.end(), resolved.begin(), resolved.end());
            if (ec || stop != inside.end() || !fs::is_regular_file(resolved, ec)) {
                error_ = "--set \"" + o.text + "\": the content has no file " + o.file;
                return;
            }
            std::string refused;
            content::EditFile(copy, o.file.substr(0, o.file.size() - 5), [&](Json& json) {
                try {
                    Apply(json, o);
                } catch (const Refused& r) {
                    refused = r.message;
                }
            });
            if (!refused.empty()) {
                error_ = "--set \"" + o.text + "\": " + o.file + ": " + refused;
                return;
            }
        }
    } catch (const content::ContentError& e) {
        error_ = e.what();
        return;
    }
    folder_ = copy;
}

PrivateContent::~PrivateContent() {
    if (!root_.empty()) {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
}

std::string PrivateContent::Describe(const std::string& message) const {
    if (folder_.empty())
        return message;
    std::string out = message;
    const std::string prefix = folder_ + "/";
    for (std::size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at))
        out.erase(at, prefix.size());
    return out;
}

} // namespace balance
