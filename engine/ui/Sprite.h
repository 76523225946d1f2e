#pragma once
// Sprites: named images for Image components. A sprite is either a picture file under the
// content folder or a procedural icon that the renderer draws from its name; both have a size
// in pixels, so layout and raycasts work the same headless and on screen. Registered sprites
// live for the whole run, like templates.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite {
    enum class Kind { File, Procedural };
    std::string name;
    Kind kind = Kind::Procedural;
    std::string path; // the picture file, for Kind::File
    Vector2 size{0, 0};
};

class Sprites {
public:
    // Reads the picture's size from its header (PNG, JPEG, BMP, TGA). nullptr with a warning
    // naming the file when it cannot be read; an earlier registration of the name is kept then.
    static const Sprite* RegisterFile(std::string_view name, const std::string& path);
    static const Sprite* RegisterProcedural(std::string_view name, Vector2 size);
    static const Sprite* Find(std::string_view name);
};

// Reads a picture (PNG, JPEG, BMP, TGA) into RGBA pixels, top row first: picture sprites for
// the interface, screenshots for tests. False with the reason on `error`.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba,
               std::string& error);

} // namespace engine
