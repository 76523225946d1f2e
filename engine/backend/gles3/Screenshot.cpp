#include "engine/backend/gles3/Screenshot.h"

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

#include <GLES3/gl3.h>

#include <cstring>

namespace engine::gles3 {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
} // namespace

bool FrameReader::Read(int width, int height, int samples, std::vector<unsigned char>& rgba,
                       std::string& error) {
    const int w = width, h = height;
    if (w <= 0 || h <= 0) {
        error = "the window has no pixels to read";
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
        // errors of earlier calls are not this read's
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (samples > 0) {
        if (width_ != w || height_ != h) {
            if (!framebuffer_) {
                glGenFramebuffers(1, &framebuffer_);
                glGenRenderbuffers(1, &color_);
            }
            // A resolve needs the window's own colour format; windows rarely have alpha.
            GLint alphaBits = 0;
            glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_BACK,
                                                  GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
            glBindRenderbuffer(GL_RENDERBUFFER, color_);
            glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, w, h);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
            width_ = w;
            height_ = h;
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    }
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        error = "reading the frame failed (GL error " + std::to_string(glError) + ")";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(w) * 4u;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    return true;
}

void FrameReader::Release() {
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
    }
    framebuffer_ = color_ = 0;
    width_ = height_ = 0;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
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

} // namespace engine::gles3
