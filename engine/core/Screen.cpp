#include "engine/core/Screen.h"

#include <charconv>

namespace engine {

bool Screen::ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    const char* b = text.data();
    int w = 0, h = 0;
    const auto r1 = std::from_chars(b, b + x, w);
    const auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
    if (r1.ec != std::errc() || r1.ptr != b + x || r2.ec != std::errc() || r2.ptr != b + text.size() ||
        w < 16 || h < 16 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace engine
