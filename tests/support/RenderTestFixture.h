// A headless frame set up for drawing in pixels: an orthographic projection over the whole
// 256 x 256 frame with y up, so world (x, y) is GL pixel (x, y) counted from the bottom-left.
#pragma once

#include "egl/ZEGLContext.h"
#include "render/ZEngineStats.h"
#include "render/ZRender.h"
#include "render/ZRenderBatch.h"
#include "render/ZVertex.h"
#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <vector>

class RenderTest : public ztest::HeadlessGLTest
{
protected:
    static constexpr uint32_t kRed = 0xFF0000FFu;
    static constexpr uint32_t kGreen = 0x00FF00FFu;
    static constexpr uint32_t kBlue = 0x0000FFFFu;
    static constexpr uint32_t kBlack = 0x000000FFu;

    void SetUp() override
    {
        ztest::HeadlessGLTest::SetUp();
        if (IsSkipped())
            return;
        gRender.Flush();
        gRender.SetRenderTargetHeight(0);
        gRender.SetViewport(0, 0, ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
        gRender.SetScissorTest(false);
        gRender.ResetMatrix(ZMatrixType::Model);
        gRender.ResetMatrix(ZMatrixType::View);
        gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, 256.0f, 0.0f, 256.0f, -1.0f, 1.0f));
        gRender.SetBlendMode(ZBlendMode::NoBlend);
        gRender.SetDepthTest(false);
        gRender.SetDepthWrite(false);
        gRender.SetColorMask(true);
        gRender.SetDepthFunc(GL_LESS);
        gRender.SetShader(gRender.mMaterialColored);
        gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ZEngineStats::Instance()->ResetCounters();
    }

    void TearDown() override
    {
        gRender.Flush();
        gRender.ResetMatrix(ZMatrixType::Model);
    }

    // Six vertices of the quad from (x0, y0) to (x1, y1) in a colour.
    static std::vector<ZVertex> Quad(float x0, float y0, float x1, float y1, const vec4& color)
    {
        std::vector<ZVertex> v(6);
        ZVertex::SetQuad(v.data(), color, x0, y0, x1, y1, 0.0f, 0.0f, 1.0f, 1.0f);
        return v;
    }

    // GL pixel (x, y) from the bottom-left, as 0xRRGGBBAA.
    static uint32_t Pixel(int x, int y) { return ZEGLContext::ReadPixel(x, y); }
    // Pixel (x, y) of a frame buffer, as Pixel does for the frame; the bound frame buffer is kept.
    static uint32_t PixelOf(GLuint framebuffer, int x, int y)
    {
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        uint8_t p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // The pixels of one colour in the box from (x0, y0) to (x1, y1), both corners included.
    static int CountPixels(int x0, int y0, int x1, int y1, uint32_t color)
    {
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                count += Pixel(x, y) == color ? 1 : 0;
        return count;
    }

    static ZEngineStats& Stats() { return *ZEngineStats::Instance(); }
};
