#pragma once
// The GL functions the renderer calls, as one table of pointers: GL's own by default, another
// set while a GlTrace takes a frame down (see GlTrace.h). The renderer's sources include Gl.h,
// which sends every glFoo(...) through the table; code that includes GLES3/gl3.h alone calls GL
// directly.
#include <GLES3/gl3.h>

namespace engine::gles3 {

// Every function of the table, for the lists made from it. A function the renderer starts to
// call joins here (and Gl.h), or a trace misses it.
#define SCULPTURE_GL_CALLS(X)                                                                                \
    X(ActiveTexture)                                                                                         \
    X(AttachShader)                                                                                          \
    X(BindBuffer)                                                                                            \
    X(BindFramebuffer)                                                                                       \
    X(BindRenderbuffer)                                                                                      \
    X(BindTexture)                                                                                           \
    X(BindVertexArray)                                                                                       \
    X(BlendFunc)                                                                                             \
    X(BlitFramebuffer)                                                                                       \
    X(BufferData)                                                                                            \
    X(BufferSubData)                                                                                         \
    X(CheckFramebufferStatus)                                                                                \
    X(Clear)                                                                                                 \
    X(ClearColor)                                                                                            \
    X(ClearDepthf)                                                                                           \
    X(ColorMask)                                                                                             \
    X(CompileShader)                                                                                         \
    X(CreateProgram)                                                                                         \
    X(CreateShader)                                                                                          \
    X(DeleteBuffers)                                                                                         \
    X(DeleteFramebuffers)                                                                                    \
    X(DeleteProgram)                                                                                         \
    X(DeleteRenderbuffers)                                                                                   \
    X(DeleteShader)                                                                                          \
    X(DeleteTextures)                                                                                        \
    X(DeleteVertexArrays)                                                                                    \
    X(DepthFunc)                                                                                             \
    X(DepthMask)                                                                                             \
    X(Disable)                                                                                               \
    X(DisableVertexAttribArray)                                                                              \
    X(DrawArrays)                                                                                            \
    X(DrawArraysInstanced)                                                                                   \
    X(DrawElements)                                                                                          \
    X(DrawElementsInstanced)                                                                                 \
    X(Enable)                                                                                                \
    X(EnableVertexAttribArray)                                                                               \
    X(FramebufferRenderbuffer)                                                                               \
    X(FrontFace)                                                                                             \
    X(GenBuffers)                                                                                            \
    X(GenFramebuffers)                                                                                       \
    X(GenRenderbuffers)                                                                                      \
    X(GenTextures)                                                                                           \
    X(GenVertexArrays)                                                                                       \
    X(GetError)                                                                                              \
    X(GetFramebufferAttachmentParameteriv)                                                                   \
    X(GetIntegerv)                                                                                           \
    X(GetProgramInfoLog)                                                                                     \
    X(GetProgramiv)                                                                                          \
    X(GetShaderInfoLog)                                                                                      \
    X(GetShaderiv)                                                                                           \
    X(GetString)                                                                                             \
    X(GetUniformLocation)                                                                                    \
    X(InvalidateFramebuffer)                                                                                 \
    X(LinkProgram)                                                                                           \
    X(PixelStorei)                                                                                           \
    X(ReadPixels)                                                                                            \
    X(RenderbufferStorage)                                                                                   \
    X(RenderbufferStorageMultisample)                                                                        \
    X(Scissor)                                                                                               \
    X(ShaderSource)                                                                                          \
    X(TexImage2D)                                                                                            \
    X(TexParameteri)                                                                                         \
    X(TexSubImage2D)                                                                                         \
    X(Uniform1f)                                                                                             \
    X(Uniform1i)                                                                                             \
    X(Uniform2f)                                                                                             \
    X(Uniform3f)                                                                                             \
    X(Uniform3fv)                                                                                            \
    X(Uniform4f)                                                                                             \
    X(Uniform4fv)                                                                                            \
    X(UniformMatrix3fv)                                                                                      \
    X(UniformMatrix4fv)                                                                                      \
    X(UseProgram)                                                                                            \
    X(VertexAttribDivisor)                                                                                   \
    X(VertexAttribPointer)                                                                                   \
    X(Viewport)

struct GlCalls {
#define SCULPTURE_GL_MEMBER(name) decltype(&::gl##name) name;
    SCULPTURE_GL_CALLS(SCULPTURE_GL_MEMBER)
#undef SCULPTURE_GL_MEMBER

    // GL's own functions.
    static const GlCalls& System();
};

// The table the renderer calls through. Main thread only, like GL itself.
extern GlCalls gl;

} // namespace engine::gles3
