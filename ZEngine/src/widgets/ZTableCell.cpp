/*
 * Keeps the cell's single content pointer in step with the node tree: new content replaces the
 * old, and a detach empties the cell.
 */
#include "widgets/ZTableCell.h"

ZTableCell::ZTableCell(ZTable* table, ZTableRow* row, ZTableCol* col) : mTable(table), mRow(row), mCol(col)
{
    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
}

bool ZTableCell::SetChild(ZWidget* widget)
{
    // Held through the swap: the new content may be the old one.
    ptr<ZWidget> keep(widget);
    if (mChild)
    {
        ZWidget* old = mChild;
        // Emptied first, so the override below has nothing left to clear.
        mChild = nullptr;
        DetachChild(old);
    }
    const bool attached = AttachChild(widget);
    mChild = attached ? widget : nullptr;
    return attached;
}

void ZTableCell::DetachChild(ZNode2D* child)
{
    if (child && child == mChild)
        mChild = nullptr;
    ZWidget::DetachChild(child);
}
