// ZDynamicTable: a table whose row and column borders the user drags to resize the two neighbours,
// each keeping its kind (fixed or percent). A press within 2 pixels inside or 1 outside a border
// takes it.
#pragma once

#include "widgets/ZTable.h"

class ZDynamicTable : public ZTable
{
public:
    ZDynamicTable();

    void OnMouseEvent(ZMouseEvent* event) override;

    void SetRowsResizable(bool resizable) { mRowsResizable = resizable; }
    void SetColsResizable(bool resizable) { mColsResizable = resizable; }
    bool IsDraggingRow() const { return mRowDrag; }
    bool IsDraggingCol() const { return mColDrag; }

private:
    void FindBorder(const vec2& local);
    void ResizeRows(float py);
    void ResizeCols(float px);

    bool mRowsResizable = true;
    bool mColsResizable = true;
    bool mRowDrag = false;
    bool mColDrag = false;
    // The rows above and below, the columns left and right of the dragged border; kept between drags.
    int mUpperRow = -1;
    int mLowerRow = -1;
    int mLeftCol = -1;
    int mRightCol = -1;
};
