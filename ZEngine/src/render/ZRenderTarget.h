// ZRenderTarget: what the renderer knows of an off-screen target (the screen grab's): its frame buffer,
// its size and its colour texture. Frame buffer objects of the resources area implement it.
#pragma once

#include <GLES3/gl3.h>

class ZTexture;

class ZRenderTarget
{
public:
    virtual ~ZRenderTarget() = default;

    virtual bool IsValid() const = 0;
    virtual GLuint GetFramebuffer() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual ZTexture* GetColorTexture() const = 0;
};
