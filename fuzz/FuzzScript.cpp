// The automation script parser: any bytes give commands within their limits, or one error
// line that is short and holds no control bytes.
#include "engine/backend/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::ScriptLimits;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ScriptParse parse = engine::ParseScript(text);
    if (!parse.ok()) {
        if (parse.error.size() > 400)
            std::abort();
        for (const char c : parse.error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                std::abort();
        return 0;
    }
    for (const engine::ScriptCommand& c : parse.commands) {
        if (!(c.seconds >= 0 && c.seconds <= ScriptLimits::kMaxWaitSeconds) || c.count < 0 ||
            c.count > ScriptLimits::kMaxFrames || !(std::fabs(c.point.x) <= ScriptLimits::kMaxCoordinate) ||
            !(std::fabs(c.point.y) <= ScriptLimits::kMaxCoordinate))
            std::abort();
    }
    return 0;
}
