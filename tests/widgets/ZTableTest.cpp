/*
 * Each test builds a table, changes its rows, columns or cell contents, and compares the result
 * with exact counts, pointers and pixel sizes. Structure changes show in the cells at once, while
 * cell positions follow only when UpdateLayout or a draw runs on a dirty layout. Columns and rows
 * are either fixed in pixels or percent shares of what the fixed ones leave, and the last share
 * takes the rounding remainder. Two helpers collect the resolved sizes so that a whole layout is
 * compared in one check.
 */
#include "render/ZRender.h"
#include "support/UITest.h"
#include "widgets/ZTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TableTest : public ztest::UITest
{
};

std::vector<int> Widths(const ZTable& table)
{
    // mCurrentWidth is the size in pixels that the layout arrived at; mWidth holds the requested
    // or normalised value instead.
    std::vector<int> widths;
    for (int c = 0; c < table.GetColsCount(); ++c)
        widths.push_back(table.GetCol(c)->mCurrentWidth);
    return widths;
}

std::vector<int> Heights(const ZTable& table)
{
    std::vector<int> heights;
    for (int r = 0; r < table.GetRowsCount(); ++r)
        heights.push_back(table.GetRow(r)->mCurrentHeight);
    return heights;
}
} // namespace

TEST_F(TableTest, CountsGrowAndShrinkKeepingTheLastRowLast)
{
    ptr<ZTable> table(new ZTable());
    EXPECT_EQ(table->GetRowsCount(), 0);
    EXPECT_EQ(table->GetChildsCount(), 0);
    // A table with no rows stays at zero here, whereas further down the same call on a table that
    // has rows stops at one.
    table->SetRowsCount(0);
    EXPECT_EQ(table->GetRowsCount(), 0) << "no change on an empty table";
    table->SetRowsCount(2);
    table->SetColsCount(3);
    EXPECT_EQ(table->GetChildsCount(), 6);
    ZTableRow* a = table->GetRow(0);
    ZTableRow* b = table->GetRow(1);
    // New rows go in before the last one, so growing from 2 to 4 leaves a at index 0 and moves b
    // from 1 to 3.
    table->SetRowsCount(4);
    EXPECT_EQ(table->GetRow(0), a);
    EXPECT_EQ(table->GetRow(3), b);
    EXPECT_NE(table->GetRow(1), a);
    EXPECT_NE(table->GetRow(2), b);
    // All twelve cells must agree with the row and column lists after the shift, including those
    // of the row that moved.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
        {
            ZTableCell* cell = table->GetCell(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetRow(), table->GetRow(r));
            EXPECT_EQ(cell->GetCol(), table->GetCol(c));
            EXPECT_EQ(cell->GetParent(), table.get());
        }
    table->DeleteRow(1);
    EXPECT_EQ(table->GetChildsCount(), 9) << "three cells left with the row";
    // Indexes out of range, above or below, are ignored and the nine cells stay.
    table->DeleteRow(7);
    table->DeleteCol(-1);
    EXPECT_EQ(table->GetChildsCount(), 9);
    // The request for zero ends at one row. Removal starts from the end, so b goes and a survives.
    table->SetRowsCount(0);
    EXPECT_EQ(table->GetRowsCount(), 1);
    EXPECT_EQ(table->GetRow(0), a) << "rows go from the end";
    EXPECT_EQ(table->GetRow(1), nullptr);
    EXPECT_EQ(table->GetCol(-1), nullptr);
    // Three columns have indexes 0 to 2, so column 3 gives a null cell.
    EXPECT_EQ(table->GetCell(0, 3), nullptr);
}

TEST_F(TableTest, InsertionAtTheEndAppendsRowsButNotColumns)
{
    ptr<ZTable> table(new ZTable());
    table->InsertRow(5);
    EXPECT_EQ(table->GetRowsCount(), 1) << "an empty list inserts at 0";
    // The first insertion lands at 0 because there are no columns yet. The second goes in before
    // it, which makes the earlier column the last.
    table->InsertCol(5);
    table->InsertCol(0);
    ZTableCol* first = table->GetCol(0);
    ZTableCol* last = table->GetCol(1);
    // With two columns, index 2 equals the count. The new column takes index 1 and pushes the last
    // one to 2, while a row inserted at the count really is appended.
    table->InsertCol(2);
    EXPECT_EQ(table->GetCol(2), last) << "a column at the end goes before the last one";
    EXPECT_EQ(table->GetCol(0), first);
    ZTableRow* top = table->GetRow(0);
    table->InsertRow(1);
    EXPECT_EQ(table->GetRow(0), top) << "a row at the count appends";
    // The cell is found by index, so this also proves that the cells of the existing row followed
    // the column move.
    EXPECT_EQ(table->GetCell(1, 2)->GetCol(), last);
}

TEST_F(TableTest, PercentSharesAndTheRoundingRemainder)
{
    // In each pair true means a percent share and false a fixed pixel width. Halves of 101 give 50
    // and the remaining 51; three equal shares of 100 give 33, 33 and 34. Shares are scaled to
    // their sum, so 30 and 30 become 50 each, and shares of zero split evenly. A fixed 30 in a
    // width of 10 leaves -20 for the percent column.
    const struct
    {
        float width;
        std::vector<std::pair<bool, float>> cols;
        std::vector<int> widths;
    } cases[] = {
        { 101, { { true, 50 }, { true, 50 } }, { 50, 51 } },
        { 100, { { true, 100 }, { true, 100 }, { true, 100 } }, { 33, 33, 34 } },
        { 100, { { false, 18 }, { true, 100 } }, { 18, 82 } },
        { 100, { { true, 30 }, { true, 30 } }, { 50, 50 } },
        { 100, { { true, 0 }, { true, 0 } }, { 50, 50 } },
        { 10, { { false, 30 }, { true, 100 } }, { 30, -20 } },
    };
    for (const auto& c : cases)
    {
        ptr<ZTable> table(new ZTable());
        table->SetSize(vec2(c.width, 40));
        table->SetRowsCount(1);
        table->SetColsCount(static_cast<int>(c.cols.size()));
        for (size_t i = 0; i < c.cols.size(); ++i)
            table->GetCol(static_cast<int>(i))->SetWidth(c.cols[i].first, c.cols[i].second);
        table->UpdateLayout();
        EXPECT_EQ(Widths(*table), c.widths) << c.width;
    }
    ptr<ZTable> table(new ZTable());
    table->SetSize(vec2(100, 100));
    table->SetRowsCount(2);
    table->SetColsCount(2);
    table->GetCol(0)->SetWidth(true, 30);
    table->GetCol(1)->SetWidth(true, 30);
    table->UpdateLayout();
    EXPECT_FLOAT_EQ(table->GetCol(0)->mWidth, 50) << "normalised values are stored";
    EXPECT_EQ(table->GetCell(1, 1)->GetPosition(), vec3(50, 50, 0));
    EXPECT_EQ(table->GetCell(1, 1)->GetSize(), vec2(50, 50));
    // The rectangle is relative to the table: row 1 starts at y 50 and column 0 at x 0.
    EXPECT_EQ(table->GetCellRect(table->GetCell(1, 0)), ZRectF(0, 50, 50, 50));
    EXPECT_EQ(table->GetCellRect(nullptr), ZRectF(0, 0, 0, 0));
    // A cell that belongs to another table is treated like null and gives an empty rectangle, even
    // though its row and column indexes exist here too.
    ptr<ZTable> other(new ZTable());
    other->SetRowsCount(1);
    other->SetColsCount(1);
    EXPECT_EQ(table->GetCellRect(other->GetCell(0, 0)), ZRectF(0, 0, 0, 0));
}

TEST_F(TableTest, FixedRowsTakeTheirHeightAtOnceAndCellsMoveAtTheNextLayout)
{
    ptr<ZTable> table(new ZTable());
    table->SetSize(vec2(100, 100));
    table->SetRowsCount(2);
    table->SetColsCount(1);
    table->UpdateLayout();
    EXPECT_EQ(Heights(*table), (std::vector<int>{ 50, 50 }));
    ZTableRow* row = table->GetRow(0);
    // The fraction is dropped at once, 30.7 to 30, and mCurrentHeight changes with it, but the
    // layout is not marked dirty by this call.
    row->SetHeight(false, 30.7f);
    EXPECT_FLOAT_EQ(row->mHeight, 30);
    EXPECT_EQ(row->mCurrentHeight, 30);
    table->UpdateLayout();
    EXPECT_EQ(table->GetCell(1, 0)->GetPosition(), vec3(0, 50, 0)) << "the layout is not dirty yet";
    // Changing the size makes the layout dirty. The fixed row keeps 30 and the percent row gets
    // 101 - 30 = 71.
    table->SetSize(vec2(100, 101));
    table->UpdateLayout();
    EXPECT_EQ(Heights(*table), (std::vector<int>{ 30, 71 }));
    EXPECT_EQ(table->GetCell(1, 0)->GetPosition(), vec3(0, 30, 0));
    // Fixed rows taller than the table: the percent row goes negative, its cells are sized 0.
    row->SetHeight(false, 150);
    // The size does not change this time, so the layout must be marked by hand. The percent row is
    // left with 101 - 150 = -49.
    table->MarkLayoutDirty();
    table->UpdateLayout();
    EXPECT_EQ(Heights(*table), (std::vector<int>{ 150, -49 }));
    EXPECT_EQ(table->GetCell(1, 0)->GetSize(), vec2(100, 0));
}

TEST_F(TableTest, CellsHoldOneChildAndTheTableDrawsItsLayout)
{
    ptr<ZTable> table(new ZTable());
    table->SetSize(vec2(100, 40));
    table->SetRowsCount(1);
    table->SetColsCount(2);
    ZTableCell* cell = table->GetCell(0, 1);
    EXPECT_EQ(cell->GetBorderColor(), ZColor(0, 0, 0, 0));
    // The test holds its own references, so both widgets can still be examined after a cell has
    // let them go.
    ptr<ZWidget> first(new ZWidget());
    ptr<ZWidget> second(new ZWidget());
    EXPECT_TRUE(cell->SetChild(first.get()));
    EXPECT_TRUE(cell->SetChild(second.get()));
    EXPECT_EQ(first->GetParent(), nullptr) << "the previous content is detached";
    EXPECT_EQ(cell->GetChild(), second.get());
    EXPECT_TRUE(cell->SetChild(second.get())) << "the same content again survives the swap";
    EXPECT_EQ(second->GetParent(), cell);
    // Content that cannot be attached (the table itself, an ancestor) leaves the cell empty.
    EXPECT_FALSE(cell->SetChild(table.get()));
    EXPECT_EQ(cell->GetChild(), nullptr);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_FALSE(cell->SetChild(nullptr));
    // Taken away by another parent, the content is no longer the cell's.
    cell->SetChild(first.get());
    // Attaching to the other cell takes the widget from its current parent, and the first cell
    // notices without being told.
    table->GetCell(0, 0)->SetChild(first.get());
    EXPECT_EQ(cell->GetChild(), nullptr);

    table->SetCellsBorderColor(ZColor(1, 0, 0, 1));
    EXPECT_EQ(table->GetCell(0, 0)->GetBorderColor(), ZColor(1, 0, 0, 1));
    EXPECT_TRUE(table->IsLayoutDirty());
    // This table was not added to the UI manager, so the test visits it directly. The visit
    // performs the pending layout: two equal columns of 100 put the second cell at x 50.
    table->Visit();
    gRender.Flush();
    EXPECT_FALSE(table->IsLayoutDirty());
    EXPECT_EQ(table->GetCell(0, 1)->GetPosition(), vec3(50, 0, 0));
}
