// The GL entry points the renderer issues, reached through one table of function pointers.
// The table points at the real GL functions; tests swap in forwarding wrappers to count calls,
// which is how the state cache is shown to skip unchanged values.
#pragma once

#include <GLES3/gl3.h>

struct ZGLDispatch
{
    void (*Enable)(GLenum cap) = glEnable;
    void (*Disable)(GLenum cap) = glDisable;
    void (*BlendEquation)(GLenum mode) = glBlendEquation;
    void (*BlendFunc)(GLenum source, GLenum destination) = glBlendFunc;
    void (*DepthMask)(GLboolean flag) = glDepthMask;
    void (*ColorMask)(GLboolean r, GLboolean g, GLboolean b, GLboolean a) = glColorMask;
    void (*DepthFunc)(GLenum func) = glDepthFunc;
    void (*ClearColor)(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = glClearColor;
    void (*Clear)(GLbitfield mask) = glClear;
    void (*Viewport)(GLint x, GLint y, GLsizei w, GLsizei h) = glViewport;
    void (*Scissor)(GLint x, GLint y, GLsizei w, GLsizei h) = glScissor;
    void (*UseProgram)(GLuint program) = glUseProgram;
    void (*ActiveTexture)(GLenum unit) = glActiveTexture;
    void (*BindTexture)(GLenum target, GLuint texture) = glBindTexture;
    void (*BindVertexArray)(GLuint array) = glBindVertexArray;
    void (*BindBuffer)(GLenum target, GLuint buffer) = glBindBuffer;
    void (*BufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage) = glBufferData;
    void (*DrawArrays)(GLenum mode, GLint first, GLsizei count) = glDrawArrays;
    void (*DrawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices) = glDrawElements;
};

// The table the renderer calls through; main thread only, like every GL call.
extern ZGLDispatch gGL;
