#pragma once
// Reading the window's frame back from GL, for a screenshot; the pixels are written by
// engine::WritePng (engine/ui/Sprite.h).
#include <string>
#include <vector>

namespace engine::gles3 {

// Reads the frame drawn into the window's framebuffer. A multisampled frame cannot be read
// directly: it is resolved first into a single-sample target, kept for the next read of the same
// size. Needs the window's GL context current, and Release while it still is.
class FrameReader {
public:
    FrameReader() = default;
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // The pixels of a `width` x `height` window whose pixels hold `samples` samples (0 when not
    // multisampled; see WindowSamples), top row first, RGBA. False with the reason on `error`.
    bool Read(int width, int height, int samples, std::vector<unsigned char>& rgba, std::string& error);
    void Release();

private:
    unsigned framebuffer_ = 0, color_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine::gles3
