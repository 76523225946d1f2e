#pragma once
// The window's own framebuffer, which the platform makes together with the GL context: what GL
// is asked of it outside the renderer. Each call needs that context current.

namespace engine::gles3 {

// Samples per pixel of the window's framebuffer; 0 when it is not multisampled.
int WindowSamples();
// Binds the window's framebuffer, over `width` x `height` pixels, for the frame to be drawn.
void BeginWindowFrame(int width, int height);
// A frame with nothing in it: black, depth cleared (a window that only clears and presents).
void ClearWindowFrame();

} // namespace engine::gles3
