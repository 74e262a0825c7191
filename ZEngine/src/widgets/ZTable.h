// ZTable: the grid layout widget. Rows and columns are fixed in pixels or take percentages of what the
// fixed ones leave; every cell is a ZTableCell child holding at most one content widget. The layout
// runs from Draw when something changed, so cells stay where the last layout put them.
#pragma once

#include "math/ZRectF.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZTableCol.h"
#include "widgets/ZTableRow.h"
#include "widgets/ZWidget.h"

#include <memory>
#include <vector>

class ZTable : public ZWidget
{
public:
    ZTable();
    ~ZTable() override;

    void OnResize(vec2& newSize) override;
    void Draw() override;

    int GetRowsCount() const { return static_cast<int>(mRows.size()); }
    int GetColsCount() const { return static_cast<int>(mCols.size()); }
    ZTableRow* GetRow(int index) const;
    ZTableCol* GetCol(int index) const;
    ZTableCell* GetCell(int row, int col) const;
    // An index at the end appends a row; a column inserted at or past the end goes before the last.
    void InsertRow(int index);
    void InsertCol(int index);
    void DeleteRow(int index);
    void DeleteCol(int index);
    // Grows or shrinks to at least one; new rows go before the last one.
    void SetRowsCount(int count);
    void SetColsCount(int count);
    void SetCellsBorderColor(const ZColor& color);
    // The cell's rectangle from the last layout; empty for a null cell or one of another table.
    ZRectF GetCellRect(const ZTableCell* cell) const;
    void UpdateLayout();
    void MarkLayoutDirty() { mLayoutDirty = true; }
    bool IsLayoutDirty() const { return mLayoutDirty; }

private:
    ZTableCell* CreateCell(ZTableRow* row, ZTableCol* col);
    void RemoveCell(ZTableCell* cell);

    std::vector<std::unique_ptr<ZTableRow>> mRows;
    std::vector<std::unique_ptr<ZTableCol>> mCols;
    // One list per row, in row order, each with that row's cells in column order.
    std::vector<std::vector<ZTableCell*>> mCells;
    bool mLayoutDirty = true;
};
