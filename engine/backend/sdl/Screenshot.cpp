/*
 * Turns a top-down RGBA buffer into a PNG file in stages: alpha is stripped into a packed RGB
 * copy, stb_image_write encodes that into a string through a callback, and the finished bytes go
 * to disk in one call. The disk is not touched until encoding has succeeded.
 */
#include "engine/backend/sdl/Screenshot.h"

#include "engine/files/Files.h"

// The one copy of the picture writer (reading lives with the sprites).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

namespace engine::sdl {

namespace {
// Appends rather than assigns, so the result is right however many pieces the encoder delivers.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    // The exact size match keeps the copy below in bounds: 2 x 2 pixels need 16 bytes in and give
    // 12 out.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4u) {
        error = "no picture to write";
        return false;
    }
    // The frame's alpha is the blending's leftover, not transparency: write colour only.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3u);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
        std::memcpy(&rgb[j], &rgba[i], 3);
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 3, rgb.data(), width * 3)) {
        error = "cannot encode the PNG";
        return false;
    }
    if (!Files::WriteAllText(path, png)) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

} // namespace engine::sdl
