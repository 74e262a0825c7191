/*
 * Lays out a grid of cells from row and column records. Structural changes and resizes only set a
 * dirty flag; UpdateLayout then scales the percentages, turns them into whole pixels and places
 * the cells. The cell lists stay rectangular, one list per row record and one entry per column
 * record, and the insert and delete methods change both sides together.
 */
#include "widgets/ZTable.h"

#include <algorithm>
#include <cmath>

namespace
{
// Percent values scaled to sum to 100; all zero (or negative sums) give equal shares.
template <typename Record, typename Flag, typename Value>
void Normalise(std::vector<std::unique_ptr<Record>>& records, Flag isPercent, Value value)
{
    // The scaled values overwrite the stored ones: 1 and 3 become 25 and 75. Two records that are
    // both 0 become 50 each. Fixed records are neither counted nor changed.
    float sum = 0.0f;
    int count = 0;
    for (auto& r : records)
    {
        if ((*r).*isPercent)
        {
            sum += (*r).*value;
            ++count;
        }
    }
    for (auto& r : records)
    {
        if ((*r).*isPercent)
            (*r).*value = sum > 0.0f ? (*r).*value / sum * 100.0f : 100.0f / static_cast<float>(count);
    }
}

// Percent sizes from the space the fixed ones leave, the rounding remainder handed out one pixel at a
// time from the last percent record toward the first.
template <typename Record, typename Flag, typename Value, typename Current, typename Position>
void Distribute(std::vector<std::unique_ptr<Record>>& records, float total, Flag isPercent, Value value,
                Current current, Position position)
{
    int fixed = 0;
    bool anyPercent = false;
    for (auto& r : records)
    {
        if ((*r).*isPercent)
            anyPercent = true;
        else
            fixed += (*r).*current;
    }
    // With a total of 100, a fixed 20 and three equal shares, 80 is left; each share truncates to
    // 26, which uses 78, and the last two records get one pixel more: 26, 27, 27.
    const float available = total - static_cast<float>(fixed);
    int used = 0;
    for (auto& r : records)
    {
        if ((*r).*isPercent)
        {
            (*r).*current = static_cast<int32_t>(available * ((*r).*value / 100.0f));
            used += (*r).*current;
        }
    }
    // Without a percent record the loop below would find nobody to give the remainder to and would
    // never end.
    if (anyPercent)
    {
        float remainder = available - static_cast<float>(used);
        for (size_t i = records.size(); remainder > 0;)
        {
            i = i == 0 ? records.size() - 1 : i - 1;
            if ((*records[i]).*isPercent)
            {
                ++((*records[i]).*current);
                remainder -= 1.0f;
            }
        }
    }
    // Positions are running sums of the final sizes, so this pass must follow the handing out of
    // the remainder.
    int offset = 0;
    for (auto& r : records)
    {
        (*r).*position = offset;
        offset += (*r).*current;
    }
}
} // namespace

ZTable::ZTable()
{
    SetClipChildren(true);
}

ZTable::~ZTable() = default;

void ZTable::OnResize(vec2& /*newSize*/)
{
    mLayoutDirty = true;
}

void ZTable::Draw()
{
    // The layout check comes after the base drawing and costs one flag test while nothing has
    // changed.
    ZWidget::Draw();
    UpdateLayout();
}

ZTableRow* ZTable::GetRow(int index) const
{
    return index >= 0 && index < GetRowsCount() ? mRows[index].get() : nullptr;
}

ZTableCol* ZTable::GetCol(int index) const
{
    return index >= 0 && index < GetColsCount() ? mCols[index].get() : nullptr;
}

ZTableCell* ZTable::GetCell(int row, int col) const
{
    if (row < 0 || row >= GetRowsCount() || col < 0 || col >= GetColsCount())
        return nullptr;
    return mCells[row][col];
}

ZTableCell* ZTable::CreateCell(ZTableRow* row, ZTableCol* col)
{
    // The cell receives raw pointers to its row and column records. These stay valid when records
    // are inserted, because the vectors hold the records through unique_ptr and move only the
    // pointers.
    ZTableCell* cell = new ZTableCell(this, row, col);
    ZNode2D::AttachChild(cell);
    return cell;
}

void ZTable::RemoveCell(ZTableCell* cell)
{
    ZNode2D::DetachChild(cell);
}

void ZTable::InsertRow(int index)
{
    const int count = GetRowsCount();
    // An index equal to the count appends; a larger one lands before the last row. With 3 rows, 3
    // gives position 3 but 7 gives position 2.
    int at = index <= 0 ? 0 : (index > count ? count - 1 : index);
    // In an empty table a positive index would otherwise give -1, ahead of the vector's beginning.
    if (count == 0)
        at = 0;
    ZTableRow* row = mRows.insert(mRows.begin() + at, std::make_unique<ZTableRow>())->get();
    std::vector<ZTableCell*>& cells = *mCells.insert(mCells.begin() + at, std::vector<ZTableCell*>());
    for (const auto& col : mCols)
        cells.push_back(CreateCell(row, col.get()));
    mLayoutDirty = true;
}

void ZTable::InsertCol(int index)
{
    const int count = GetColsCount();
    // Unlike in InsertRow, an index equal to the count does not append: with 3 columns, both 3 and
    // 7 give position 2.
    int at = index <= 0 ? 0 : (index >= count ? count - 1 : index);
    if (count == 0)
        at = 0;
    ZTableCol* col = mCols.insert(mCols.begin() + at, std::make_unique<ZTableCol>())->get();
    // Each row's list gains a cell at the same position, so column indexes keep matching across
    // mCols and all of mCells.
    for (size_t r = 0; r < mRows.size(); ++r)
        mCells[r].insert(mCells[r].begin() + at, CreateCell(mRows[r].get(), col));
    mLayoutDirty = true;
}

void ZTable::DeleteRow(int index)
{
    if (index < 0 || index >= GetRowsCount())
        return;
    // A copy, since the list itself is erased before its cells are detached. The row record goes
    // last because the cells were made with a pointer to it.
    const std::vector<ZTableCell*> cells = mCells[index];
    mCells.erase(mCells.begin() + index);
    for (ZTableCell* cell : cells)
        RemoveCell(cell);
    mRows.erase(mRows.begin() + index);
    mLayoutDirty = true;
}

void ZTable::DeleteCol(int index)
{
    if (index < 0 || index >= GetColsCount())
        return;
    for (std::vector<ZTableCell*>& cells : mCells)
    {
        // The pointer leaves the list before the cell is detached, so mCells never refers to a
        // removed cell.
        ZTableCell* cell = cells[index];
        cells.erase(cells.begin() + index);
        RemoveCell(cell);
    }
    mCols.erase(mCols.begin() + index);
    mLayoutDirty = true;
}

void ZTable::SetRowsCount(int count)
{
    if (count == GetRowsCount())
        return;
    const int target = std::max(count, 1);
    // New rows go in before the last, which therefore stays at the bottom: A, B grown to four
    // gives A, new, new, B. Shrinking removes from the end, so B is the first to go.
    while (GetRowsCount() < target)
        InsertRow(GetRowsCount() == 0 ? 0 : GetRowsCount() - 1);
    while (GetRowsCount() > target)
        DeleteRow(GetRowsCount() - 1);
    mLayoutDirty = true;
}

void ZTable::SetColsCount(int count)
{
    if (count == GetColsCount())
        return;
    const int target = std::max(count, 1);
    // Columns grow and shrink as rows do: the last one keeps its place at the right when growing
    // and is removed first when shrinking.
    while (GetColsCount() < target)
        InsertCol(GetColsCount() == 0 ? 0 : GetColsCount() - 1);
    while (GetColsCount() > target)
        DeleteCol(GetColsCount() - 1);
    mLayoutDirty = true;
}

void ZTable::SetCellsBorderColor(const ZColor& color)
{
    for (const std::vector<ZTableCell*>& cells : mCells)
        for (ZTableCell* cell : cells)
            cell->SetBorderColor(color);
}

ZRectF ZTable::GetCellRect(const ZTableCell* cell) const
{
    if (!cell)
        return ZRectF();
    for (size_t r = 0; r < mCells.size(); ++r)
    {
        for (size_t c = 0; c < mCells[r].size(); ++c)
        {
            if (mCells[r][c] != cell)
                continue;
            // The offsets are summed from the current sizes, relative to the table's own corner.
            // While the layout is dirty they still describe the previous one.
            float x = 0.0f, y = 0.0f;
            for (size_t i = 0; i < c; ++i)
                x += static_cast<float>(mCols[i]->mCurrentWidth);
            for (size_t i = 0; i < r; ++i)
                y += static_cast<float>(mRows[i]->mCurrentHeight);
            return ZRectF(x, y, static_cast<float>(mCols[c]->mCurrentWidth),
                          static_cast<float>(mRows[r]->mCurrentHeight));
        }
    }
    return ZRectF();
}

void ZTable::UpdateLayout()
{
    if (!mLayoutDirty)
        return;
    // Percentages must sum to 100 before Distribute, which divides each by 100 to get its share of
    // the free space.
    Normalise(mRows, &ZTableRow::mIsHeightPercent, &ZTableRow::mHeight);
    Normalise(mCols, &ZTableCol::mIsWidthPercent, &ZTableCol::mWidth);
    const vec2 size = GetSize();
    Distribute(mCols, size.x, &ZTableCol::mIsWidthPercent, &ZTableCol::mWidth, &ZTableCol::mCurrentWidth,
               &ZTableCol::mCurrentX);
    Distribute(mRows, size.y, &ZTableRow::mIsHeightPercent, &ZTableRow::mHeight, &ZTableRow::mCurrentHeight,
               &ZTableRow::mCurrentY);
    for (size_t r = 0; r < mRows.size(); ++r)
    {
        for (size_t c = 0; c < mCols.size(); ++c)
        {
            // Indexing by both counts relies on every row list having one cell per column.
            ZTableCell* cell = mCells[r][c];
            cell->SetPosition(vec3(static_cast<float>(mCols[c]->mCurrentX), static_cast<float>(mRows[r]->mCurrentY), 0.0f));
            cell->SetSize(vec2(static_cast<float>(mCols[c]->mCurrentWidth), static_cast<float>(mRows[r]->mCurrentHeight)));
        }
    }
    mLayoutDirty = false;
}
