#pragma once
#include <string_view>

namespace engine {

// The game's screen in pixels (portrait phone shape unless a backend says otherwise).
class Screen {
public:
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420.0f;

    // A screen size asked for on a command line: "WIDTHxHEIGHT", each side 16 to 16384 pixels.
    // False when the text is anything else.
    static bool ParseSize(std::string_view text, int& width, int& height);
};

} // namespace engine
