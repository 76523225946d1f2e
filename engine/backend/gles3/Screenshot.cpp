#include "engine/backend/gles3/Screenshot.h"

#include "engine/backend/gles3/Gl.h"

#include <cstring>

namespace engine::gles3 {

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

} // namespace engine::gles3
