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

    static ZEngineStats& Stats() { return *ZEngineStats::Instance(); }
};
