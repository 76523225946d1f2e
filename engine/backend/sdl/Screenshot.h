#pragma once
#include <string>
#include <vector>

namespace engine::sdl {

// Writes RGBA pixels (top row first) as an opaque PNG, atomically: a failed write leaves an
// older file of that name as it was. False with the reason on `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);
// Pictures are read with engine::ReadImage (engine/ui/Sprite.h).

} // namespace engine::sdl
