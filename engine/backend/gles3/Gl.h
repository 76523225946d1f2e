#pragma once
// What the renderer's sources include for GL: every glFoo(...) they write goes through the
// table of GlCalls.h, so that a frame can be taken down call by call and replayed (GlTrace.h).
// A GL function the renderer starts to call joins both lists (GlCalls.h and here); one left out
// is called straight, and a trace misses it (the screen benchmark's replay then no longer gives
// the frame's picture, and says so).
#include "engine/backend/gles3/GlCalls.h"

#define glActiveTexture ::engine::gles3::gl.ActiveTexture
#define glAttachShader ::engine::gles3::gl.AttachShader
#define glBindBuffer ::engine::gles3::gl.BindBuffer
#define glBindFramebuffer ::engine::gles3::gl.BindFramebuffer
#define glBindRenderbuffer ::engine::gles3::gl.BindRenderbuffer
#define glBindTexture ::engine::gles3::gl.BindTexture
#define glBindVertexArray ::engine::gles3::gl.BindVertexArray
#define glBlendFunc ::engine::gles3::gl.BlendFunc
#define glBlitFramebuffer ::engine::gles3::gl.BlitFramebuffer
#define glBufferData ::engine::gles3::gl.BufferData
#define glBufferSubData ::engine::gles3::gl.BufferSubData
#define glCheckFramebufferStatus ::engine::gles3::gl.CheckFramebufferStatus
#define glClear ::engine::gles3::gl.Clear
#define glClearColor ::engine::gles3::gl.ClearColor
#define glClearDepthf ::engine::gles3::gl.ClearDepthf
#define glColorMask ::engine::gles3::gl.ColorMask
#define glCompileShader ::engine::gles3::gl.CompileShader
#define glCreateProgram ::engine::gles3::gl.CreateProgram
#define glCreateShader ::engine::gles3::gl.CreateShader
#define glDeleteBuffers ::engine::gles3::gl.DeleteBuffers
#define glDeleteFramebuffers ::engine::gles3::gl.DeleteFramebuffers
#define glDeleteProgram ::engine::gles3::gl.DeleteProgram
#define glDeleteRenderbuffers ::engine::gles3::gl.DeleteRenderbuffers
#define glDeleteShader ::engine::gles3::gl.DeleteShader
#define glDeleteTextures ::engine::gles3::gl.DeleteTextures
#define glDeleteVertexArrays ::engine::gles3::gl.DeleteVertexArrays
#define glDepthFunc ::engine::gles3::gl.DepthFunc
#define glDepthMask ::engine::gles3::gl.DepthMask
#define glDisable ::engine::gles3::gl.Disable
#define glDisableVertexAttribArray ::engine::gles3::gl.DisableVertexAttribArray
#define glDrawArrays ::engine::gles3::gl.DrawArrays
#define glDrawArraysInstanced ::engine::gles3::gl.DrawArraysInstanced
#define glDrawElements ::engine::gles3::gl.DrawElements
#define glDrawElementsInstanced ::engine::gles3::gl.DrawElementsInstanced
#define glEnable ::engine::gles3::gl.Enable
#define glEnableVertexAttribArray ::engine::gles3::gl.EnableVertexAttribArray
#define glFramebufferRenderbuffer ::engine::gles3::gl.FramebufferRenderbuffer
#define glFrontFace ::engine::gles3::gl.FrontFace
#define glGenBuffers ::engine::gles3::gl.GenBuffers
#define glGenFramebuffers ::engine::gles3::gl.GenFramebuffers
#define glGenRenderbuffers ::engine::gles3::gl.GenRenderbuffers
#define glGenTextures ::engine::gles3::gl.GenTextures
#define glGenVertexArrays ::engine::gles3::gl.GenVertexArrays
#define glGetError ::engine::gles3::gl.GetError
#define glGetFramebufferAttachmentParameteriv ::engine::gles3::gl.GetFramebufferAttachmentParameteriv
#define glGetIntegerv ::engine::gles3::gl.GetIntegerv
#define glGetProgramInfoLog ::engine::gles3::gl.GetProgramInfoLog
#define glGetProgramiv ::engine::gles3::gl.GetProgramiv
#define glGetShaderInfoLog ::engine::gles3::gl.GetShaderInfoLog
#define glGetShaderiv ::engine::gles3::gl.GetShaderiv
#define glGetString ::engine::gles3::gl.GetString
#define glGetUniformLocation ::engine::gles3::gl.GetUniformLocation
#define glInvalidateFramebuffer ::engine::gles3::gl.InvalidateFramebuffer
#define glLinkProgram ::engine::gles3::gl.LinkProgram
#define glPixelStorei ::engine::gles3::gl.PixelStorei
#define glReadPixels ::engine::gles3::gl.ReadPixels
#define glRenderbufferStorage ::engine::gles3::gl.RenderbufferStorage
#define glRenderbufferStorageMultisample ::engine::gles3::gl.RenderbufferStorageMultisample
#define glScissor ::engine::gles3::gl.Scissor
#define glShaderSource ::engine::gles3::gl.ShaderSource
#define glTexImage2D ::engine::gles3::gl.TexImage2D
#define glTexParameteri ::engine::gles3::gl.TexParameteri
#define glTexSubImage2D ::engine::gles3::gl.TexSubImage2D
#define glUniform1f ::engine::gles3::gl.Uniform1f
#define glUniform1i ::engine::gles3::gl.Uniform1i
#define glUniform2f ::engine::gles3::gl.Uniform2f
#define glUniform3f ::engine::gles3::gl.Uniform3f
#define glUniform3fv ::engine::gles3::gl.Uniform3fv
#define glUniform4f ::engine::gles3::gl.Uniform4f
#define glUniform4fv ::engine::gles3::gl.Uniform4fv
#define glUniformMatrix3fv ::engine::gles3::gl.UniformMatrix3fv
#define glUniformMatrix4fv ::engine::gles3::gl.UniformMatrix4fv
#define glUseProgram ::engine::gles3::gl.UseProgram
#define glVertexAttribDivisor ::engine::gles3::gl.VertexAttribDivisor
#define glVertexAttribPointer ::engine::gles3::gl.VertexAttribPointer
#define glViewport ::engine::gles3::gl.Viewport
