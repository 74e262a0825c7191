// ZTableCell: one cell of a ZTable, holding at most one content widget. It draws nothing of its own.
#pragma once

#include "widgets/ZWidget.h"

class ZTable;
class ZTableRow;
class ZTableCol;

class ZTableCell : public ZWidget
{
public:
    ZTableCell(ZTable* table, ZTableRow* row, ZTableCol* col);

    void Draw() override {}
    // Content taken away by any route leaves the cell empty.
    void DetachChild(ZNode2D* child) override;

    // Replaces the content; true when the new content was attached. Null only clears the cell.
    bool SetChild(ZWidget* widget);
    ZWidget* GetChild() const { return mChild; }
    ZTable* GetTable() const { return mTable; }
    ZTableRow* GetRow() const { return mRow; }
    ZTableCol* GetCol() const { return mCol; }

private:
    ZTable* mTable;
    // The reference is the one the node tree holds for a child.
    ZWidget* mChild = nullptr;
    ZTableRow* mRow;
    ZTableCol* mCol;
};
