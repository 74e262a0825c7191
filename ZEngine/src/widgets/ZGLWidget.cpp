/*
 * Maps a design area of fixed size onto the widget's window pixels and draws hosted content
 * through that mapping. Measure gives the window rectangle, ComputeMapping turns it into a scale
 * and three rectangles, and LayOutOverlay fits the overlay child to the result. Draw runs these
 * steps each time; UpdateViewport runs them without drawing. The conversions from window points
 * read the stored scale and origin, so one of the two has to run after a change of size, design
 * resolution or mode.
 */
#include "widgets/ZGLWidget.h"

#include "core/NotificationManager.h"
#include "core/ZTaskManager.h"
#include "render/ZRender.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by ResizeMode, so the order has to match the enum.
const char* const kResizeModeNames[] = { "FixedWidth", "FixedHeight", "FixedWidthAndHeight", "NoBorder" };
}

ZGLWidget::ZGLWidget()
{
    mOverlay = new ZWidget();
    mOverlay->SetMargins(0, 0, 0, 0);
    mOverlay->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    mOverlay->SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    AttachChild(mOverlay.get());
}

ZGLWidget::~ZGLWidget()
{
    mDrawHook = nullptr;
    mMouseHandler = nullptr;
    mKeyHandler = nullptr;
    mOverlay.reset();
}

void ZGLWidget::OnResize(vec2& newSize)
{
    ZWidget::OnResize(newSize);
    // Listeners learn of the new size at the task list's next update, not in the middle of a layout.
    ZTaskManager::Instance().Add(std::make_shared<ZTask>(
        [](ZTask* task) {
            // The lambda captures nothing, so it does not depend on this widget still existing
            // when it runs.
            task->Finish();
            NotificationManager::Instance().Notify("SceneViewResized");
        },
        0));
}

void ZGLWidget::OnMouseEvent(ZMouseEvent* event)
{
    if (mMouseHandler)
        mMouseHandler(this, event);
}

void ZGLWidget::OnKeyEvent(ZKeyboardEvent* event)
{
    if (mKeyHandler)
        mKeyHandler(this, event);
}

void ZGLWidget::SetDesignResolution(const vec2& resolution)
{
    mDesignResolution = vec2(std::max(std::trunc(resolution.x), 0.0f), std::max(std::trunc(resolution.y), 0.0f));
}

std::string ZGLWidget::GetResizeModeName() const
{
    // SetResizeMode stores any integer, so the index is checked before the table is read.
    if (mResizeMode < 0 || mResizeMode > 3)
        return std::string();
    return kResizeModeNames[mResizeMode];
}

void ZGLWidget::SetResizeModeByName(const std::string& name)
{
    for (int i = 0; i < 4; ++i)
    {
        if (name == kResizeModeNames[i])
            mResizeMode = i;
    }
}

void ZGLWidget::Measure(float& x0, float& y0, float& w, float& h)
{
    const vec2 size = GetSizeInPoints();
    // The difference of two transformed corners includes any scale set by parents; it describes
    // the rectangle only while the widget is not rotated.
    const vec3 origin = LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
    const vec3 corner = LocalToWorld(vec3(size.x, size.y, 0.0f));
    x0 = origin.x;
    y0 = origin.y;
    w = corner.x - origin.x;
    h = corner.y - origin.y;
}

void ZGLWidget::ComputeMapping(float x0, float y0, float w, float h)
{
    float designW = mDesignResolution.x;
    float designH = mDesignResolution.y;
    float visibleW = w, visibleH = h, pixelW = w, pixelH = h;
    if (!mUseDesignResolution || designW < 1.0f || designH < 1.0f)
    {
        mScale = 1.0f;
        designW = w;
        designH = h;
    }
    else
    {
        const float sx = w / designW;
        const float sy = h / designH;
        // The smaller ratio shows the whole design with bars, the larger fills the widget and
        // crops. A 1000x500 widget with a 1000x1000 design has ratios 1 and 0.5: NoBorder takes 1
        // and shows 1000x500 units, FixedWidthAndHeight takes 0.5 and shows 2000x1000.
        switch (mResizeMode)
        {
        case FixedWidth: mScale = sx; break;
        case FixedHeight: mScale = sy; break;
        case FixedWidthAndHeight: mScale = std::min(sx, sy); break;
        case NoBorder: mScale = std::max(sx, sy); break;
        default: break;
        }
        visibleW = w / mScale;
        visibleH = h / mScale;
        pixelW = designW * mScale;
        pixelH = designH * mScale;
    }
    // The offset is the design point at the widget's top left corner: positive where the design is
    // cropped, negative where bars remain. In the example above oy is 250 for NoBorder and ox is
    // -500 for FixedWidthAndHeight.
    const float ox = std::trunc((designW - visibleW) / 2.0f);
    const float oy = std::trunc((designH - visibleH) / 2.0f);
    mDesignViewport = ZRectF(ox, oy, designW, designH);
    mPixelViewport = ZRectI(static_cast<int>(std::trunc(x0 + std::floor((w - pixelW) / 2.0f))),
                            static_cast<int>(std::trunc(y0 + std::floor((h - pixelH) / 2.0f))),
                            static_cast<int>(std::ceil(pixelW)), static_cast<int>(std::ceil(pixelH)));
    // Cropping takes the offset off both sides, hence the doubling; with bars the full design
    // stays. The y counts up from the design's bottom: with oy 250 of 1000 it is 750, and the
    // height is 500.
    mVisibleDesignRect = ZRectF(std::max(ox, 0.0f), designH - std::max(oy, 0.0f),
                                designW - std::max(2.0f * ox, 0.0f), designH - std::max(2.0f * oy, 0.0f));
}

void ZGLWidget::LayOutOverlay(float w, float h)
{
    const vec2 size = GetSize();
    // Only bars move the overlay: a viewport 500 pixels wide in a width of 1000 gives offset 250
    // and width 500, while a wider viewport gives offset 0.
    const float offX = std::trunc(std::max(size.x - static_cast<float>(mPixelViewport.GetWidth()), 0.0f) / 2.0f);
    const float offY = std::trunc(std::max(size.y - static_cast<float>(mPixelViewport.GetHeight()), 0.0f) / 2.0f);
    mOverlay->SetPosition(vec3(offX, offY, 0.0f));
    mOverlay->SetSize(vec2(std::trunc(w) - 2.0f * offX, std::trunc(h) - 2.0f * offY));
}

void ZGLWidget::UpdateViewport()
{
    float x0, y0, w, h;
    Measure(x0, y0, w, h);
    ComputeMapping(x0, y0, w, h);
    LayOutOverlay(w, h);
}

vec2 ZGLWidget::WindowToDesign(const vec2& window)
{
    const vec3 local = WorldToLocal(vec3(window.x, window.y, 0.0f));
    const vec2 origin = GetDesignViewportOrigin();
    return vec2(local.x / mScale + origin.x, local.y / mScale + origin.y);
}

vec2 ZGLWidget::WindowToCanvas(const vec2& window)
{
    const vec2 design = WindowToDesign(window);
    const vec2 origin = GetDesignViewportOrigin();
    // With origin (0, 250) and scale 1, the widget's top left corner is design (0, 250) and canvas
    // (0, 0); points below it get a negative y.
    return vec2(design.x - std::max(origin.x, 0.0f), std::max(origin.y, 0.0f) - design.y);
}

void ZGLWidget::Draw()
{
    float x0, y0, w, h;
    Measure(x0, y0, w, h);
    gRender.PushState(ZRenderState::View);
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::Projection);
    gRender.PushState(ZRenderState::Scissor);
    gRender.PushState(ZRenderState::Viewport);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    gRender.ResetMatrix(ZMatrixType::Projection);

    gRender.SetViewport(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w), static_cast<int>(h));
    const vec4 clear = gRender.GetClearColor();
    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gRender.SetClearColor(clear);

    ComputeMapping(x0, y0, w, h);
    LayOutOverlay(w, h);
    const ZRectI& vp = mPixelViewport;
    gRender.SetViewportRect(vp);
    // With NoBorder the viewport can reach past the widget, so the scissor is cut to the widget's
    // own rectangle.
    gRender.SetScissor(std::max(static_cast<int>(x0), vp.GetX()), std::max(static_cast<int>(y0), vp.GetY()),
                       std::min(static_cast<int>(w), vp.GetWidth()), std::min(static_cast<int>(h), vp.GetHeight()));
    DrawContent();
    if (mDrawHook)
        mDrawHook(this);

    gRender.PopState(ZRenderState::Viewport);
    gRender.PopState(ZRenderState::Projection);
    gRender.PopState(ZRenderState::View);
    gRender.PopState(ZRenderState::Model);
    gRender.PopState(ZRenderState::Scissor);
}
