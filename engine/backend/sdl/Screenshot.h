#pragma once
#include <string>
#include <vector>

namespace engine::sdl {

// Writes RGBA pixels (top row first) as an opaque PNG, atomically: a failed write leaves an
// older file of that name as it was. False with the reason on `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);
// Reads a picture (PNG, JPEG, BMP, TGA) into RGBA pixels, top row first: screenshots for tests,
// picture sprites for the interface.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba,
               std::string& error);

} // namespace engine::sdl
