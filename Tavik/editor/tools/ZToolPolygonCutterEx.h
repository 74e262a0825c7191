// ZToolPolygonCutterEx ("PolygonCutter"): cuts the selected colliders along a stroke. The stroke,
// drawn in view pixels, becomes a rectangle mCutWidth pixels wide; each collider it crosses is
// replaced by free polygon colliders for the pieces of its outline outside the rectangle, in the
// old collider's colour, and the pieces become the selection. The children of a cut collider move
// under the piece that holds them, where they were.
#pragma once

#include "editor/tools/ZToolEx.h"

#include <vector>

class ZNode2D;

class ZToolPolygonCutterEx : public ZToolEx
{
public:
    ZToolPolygonCutterEx() = default;
    ZMetaData* GetMetaData() const override;

    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;

    static void Reflect(ZMetaData& meta);

    bool mCutting = false;
    vec2 mStrokeStart{ 0.0f, 0.0f };
    vec2 mStrokeEnd{ 0.0f, 0.0f };
    float mCutWidth = 1.0f;
    // View pixels while drawing, world points after the release.
    std::vector<vec2> mCutQuad;

private:
    void Cut();
    void KeepChildren(ZNode2D* collider, const std::vector<ZNode2D*>& pieces);
};
