// ZGLWidget: hosts GL content in its own viewport and maps a fixed design resolution onto its
// pixels (scale, centred design area, visible part). The screen-space canvases and the touch
// controls read the mapping; the editor's viewport draws the scene through DrawContent.
#pragma once

#include "math/ZRectF.h"
#include "math/ZRectI.h"
#include "math/vec2.h"
#include "widgets/ZWidget.h"

#include <functional>
#include <string>

class ZGLWidget : public ZWidget
{
public:
    enum ResizeMode
    {
        FixedWidth = 0,
        FixedHeight = 1,
        FixedWidthAndHeight = 2,
        NoBorder = 3,
    };

    ZGLWidget();
    ~ZGLWidget() override;

    void Draw() override;
    void OnResize(vec2& newSize) override;
    void OnMouseEvent(ZMouseEvent* event) override;
    void OnKeyEvent(ZKeyboardEvent* event) override;
    // Renders the hosted content inside the prepared viewport.
    virtual void DrawContent() {}

    bool IsDesignResolutionUsed() const { return mUseDesignResolution; }
    void UseDesignResolution(bool use) { mUseDesignResolution = use; }
    // Each component is truncated to a whole number; negative values become 0.
    void SetDesignResolution(const vec2& resolution);
    const vec2& GetDesignResolution() const { return mDesignResolution; }
    float GetDesignResolutionScale() const { return mScale; }
    const ZRectF& GetDesignViewport() const { return mDesignViewport; }
    vec2 GetDesignViewportOrigin() const { return mDesignViewport.mPosition; }
    const ZRectF& GetVisibleDesignRect() const { return mVisibleDesignRect; }
    const ZRectI& GetPixelViewport() const { return mPixelViewport; }
    int GetResizeMode() const { return mResizeMode; }
    void SetResizeMode(int mode) { mResizeMode = mode; }
    std::string GetResizeModeName() const;
    void SetResizeModeByName(const std::string& name);

    // Recomputes the mapping from the widget's current size without drawing, and lays out the overlay.
    void UpdateViewport();
    // A window point in design units: widget-local pixels scaled and offset by the design origin.
    vec2 WindowToDesign(const vec2& window);
    // Design units from the left and top edges of the visible design area, y pointing up.
    vec2 WindowToCanvas(const vec2& window);
    // The child that covers exactly the visible design area; panels go on it.
    ZWidget* GetOverlay() const { return mOverlay.get(); }

    std::function<void(ZGLWidget*)> mDrawHook;
    std::function<void(ZGLWidget*, ZMouseEvent*)> mMouseHandler;
    std::function<void(ZGLWidget*, ZKeyboardEvent*)> mKeyHandler;

protected:
    // The widget's rectangle in window pixels, from its world matrix.
    void Measure(float& x0, float& y0, float& w, float& h);
    void ComputeMapping(float x0, float y0, float w, float h);
    void LayOutOverlay(float w, float h);

    vec2 mDesignResolution{ 0.0f, 0.0f };
    bool mUseDesignResolution = false;
    float mScale = 1.0f;
    ZRectF mDesignViewport;
    ZRectF mVisibleDesignRect;
    ZRectI mPixelViewport;
    int mResizeMode = NoBorder;
    ptr<ZWidget> mOverlay;
};
