// ZScrollBox: a 2 x 2 table whose cell (0, 0) holds the scrolled content, with a horizontal bar under
// it and a vertical bar beside it, both targeted at the content cell. The wheel scrolls vertically (or
// horizontally with the horizontal-wheel flag); key 130 held swaps the axis.
#pragma once

#include "widgets/ZTable.h"

class ZHScrollBar;
class ZVScrollBar;

class ZScrollBox : public ZTable
{
public:
    // Key code that swaps the wheel's axis while held.
    static constexpr int kSwapAxisKey = 130;

    ZScrollBox();

    void OnMouseEvent(ZMouseEvent* event) override;

    ZTableCell* GetContent() const { return GetCell(0, 0); }
    ZHScrollBar* GetHScrollBar() const { return mHScrollBar; }
    ZVScrollBar* GetVScrollBar() const { return mVScrollBar; }
    void ShowVScrollBar();
    void HideVScrollBar();
    void HideHScrollBar();
    // Take effect at the next layout while the bar is shown.
    void SetHScrollBarHeight(float height);
    void SetVScrollBarWidth(float width);
    void SetHScrollSpeed(float speed) { mHScrollSpeed = speed; }
    void SetVScrollSpeed(float speed) { mVScrollSpeed = speed; }
    void SetHorizontalWheel(bool horizontal) { mHorizontalWheel = horizontal; }
    // Shows the vertical bar when the content is taller than the box, hides it otherwise.
    void UpdateScrollBars();

private:
    float mHScrollBarHeight = 20.0f;
    float mVScrollBarWidth = 20.0f;
    float mHScrollSpeed = 1.0f;
    float mVScrollSpeed = 1.0f;
    bool mHorizontalWheel = false;
    // Held by their cells.
    ZHScrollBar* mHScrollBar = nullptr;
    ZVScrollBar* mVScrollBar = nullptr;
};
