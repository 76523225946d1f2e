#pragma once

namespace engine {

// The game's screen in pixels (portrait phone shape unless a backend says otherwise).
class Screen {
public:
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420.0f;
};

} // namespace engine
