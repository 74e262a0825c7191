// ZToolUniversalEx ("Selection"): a left click selects the node under the pointer, a left drag a
// box of nodes. The box catches nodes that touch it (default) or lie inside it; the release
// replaces, adds to or subtracts from the editor's selection, with one notification. While
// dragging, the caught nodes are gathered in a private preview selection that never notifies.
#pragma once

#include "editor/ZSelection.h"
#include "editor/tools/ZToolEx.h"
#include "math/ZRectF.h"

class ZToolUniversalEx : public ZToolEx
{
public:
    enum BoxMode : int
    {
        kBoxInside = 0,
        kBoxTouching = 1,
    };
    enum SelectMode : int
    {
        kReplace = 0,
        kAdd = 1,
        kSubtract = 2,
    };

    ZToolUniversalEx();
    ZMetaData* GetMetaData() const override;

    void Update(float /*dt*/) override {}
    void Draw() override;
    void DrawOverlay() override {}
    void OnMouseEvent(ZToolMouseInput* input) override;
    // Drops the drag and returns both options to their defaults.
    void Reset() override;
    ZWidget* GetGUI() override;

    static void Reflect(ZMetaData& meta);

    vec2 mStartPoint{ 0.0f, 0.0f };
    vec2 mCurrentPoint{ 0.0f, 0.0f };
    ZRectF mRect;
    bool mDragging = false;
    int mBoxMode = kBoxTouching;
    int mSelectMode = kReplace;
    ZSelection mPreview;
};
