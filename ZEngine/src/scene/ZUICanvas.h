// ZUICanvas: a node whose subtree is screen-space interface. It ignores its parents' transform,
// covers the visible part of the scene view's design area and is drawn with its own orthographic
// projection over the world, in canvas order; in editor mode it is drawn in world space.
#pragma once

#include "scene/ZNode2D.h"

class ZUICanvas : public ZNode2D
{
public:
    ZUICanvas();
    ZMetaData* GetMetaData() const override;

    void SetPosition(const vec3& position) override;
    void SetAnchor(const vec2& anchor) override;
    void SetRotation(const float& rotation) override;
    void SetScale(const vec2& scale) override;
    void SetSize(const vec2& size) override;
    void UpdateMatrix() override;
    void Visit() override;

    int GetCanvasZOrder() const { return mCanvasZOrder; }
    // Re-sorts the scene's canvases at once when the canvas is in a scene.
    void SetCanvasZOrder(int order);
    // Takes the size and origin of the view's visible design rectangle; nothing without a view.
    void FitToView();
    void DrawCanvas();

    static void Reflect(ZMetaData& meta);

private:
    void DrawSubtree();

    int mCanvasZOrder = 0;
};
