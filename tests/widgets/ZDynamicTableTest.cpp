/*
 * Checks how dragging a row or column border of a table moves size from one neighbour to the
 * other. A press near an inner border starts the drag, moves shift the border, and the release
 * ends it. Fixed sizes change in pixels, percent sizes by the matching share of the space that
 * percent rows or columns divide. The tests redraw between drags so that the next press meets the
 * borders in their new places.
 */
#include "platform/ZMouseEvent.h"
#include "support/UITest.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

namespace
{
class DynamicTable : public ztest::UITest
{
protected:
    // 100 x 200 at the top left: fixed rows of 100 and 50 and a percent row taking the last 50.
    void SetUp() override
    {
        ztest::UITest::SetUp();
        table = new ZDynamicTable();
        table->SetSize(vec2(100, 200));
        table->SetColsCount(1);
        table->SetRowsCount(3);
        table->GetRow(0)->SetHeight(false, 100);
        table->GetRow(1)->SetHeight(false, 50);
        ZUIManager::Instance()->AddWidget(table.get());
        DrawUI();
    }

    // Runs a whole drag through the UI at x 50, the middle of the table and far from its side
    // edges. The release comes at the target height, so no drag is left active for the next call.
    void Drag(float fromY, float toY)
    {
        Move(50, fromY);
        Down(50, fromY);
        Move(50, toY);
        Up(50, toY);
    }

    int Height(int row) const { return table->GetRow(row)->mCurrentHeight; }

    ptr<ZDynamicTable> table;
};
} // namespace

TEST_F(DynamicTable, DraggingTheBorderOfTwoFixedRowsSharesTheirHeight)
{
    ASSERT_EQ(Height(2), 50);
    Drag(100, 70);
    EXPECT_EQ(Height(0), 70);
    EXPECT_EQ(Height(1), 80);
    EXPECT_FALSE(table->GetRow(0)->mIsHeightPercent);
    EXPECT_FALSE(table->IsDraggingRow()) << "the release ends the drag";
    DrawUI();
    // The two rows end at 150, so the border stops at 149 and leaves the lower row 1 pixel,
    // however far the pointer goes.
    Drag(70, 500);
    EXPECT_EQ(Height(0), 149) << "stops a pixel before the lower row's end";
    EXPECT_EQ(Height(1), 1);
    DrawUI();
    EXPECT_EQ(table->GetCell(2, 0)->GetPosition().y, 150) << "the rows below stay put";
}

TEST_F(DynamicTable, AFixedRowAbovePercentRowTakesItsShareInPercent)
{
    // The two percent rows share 100 pixels at 50 percent each, so 20 pixels are 20 percent.
    ZTableRow* percent = table->GetRow(2);
    table->GetRow(1)->SetHeight(true, 100);
    percent->SetHeight(true, 100);
    // SetHeight alone does not divide the space again; resizing to the same size does, giving two
    // equal weights 50 pixels each.
    table->OnResize(table->mSize);
    DrawUI();
    ASSERT_EQ(Height(1), 50);
    // Read back after the layout, because the stored percentage need not be the 100 that was
    // passed in.
    const float before = percent->mHeight;
    Drag(150, 170);
    EXPECT_EQ(Height(1) + Height(2), 100);
    EXPECT_NEAR(table->GetRow(1)->mHeight, before + 20, 1e-3) << "both percent: one gains what the other loses";
    EXPECT_NEAR(percent->mHeight, before - 20, 1e-3);
    DrawUI();
    EXPECT_EQ(Height(1), 70);
    EXPECT_EQ(Height(2), 30);
    Drag(100, 120);
    // Only the percent side is converted: row 0 goes from 100 to 120 pixels, while row 1 loses 20
    // of the 100 shared pixels and returns from before + 20 to before.
    EXPECT_EQ(Height(0), 120);
    EXPECT_FALSE(table->GetRow(0)->mIsHeightPercent);
    EXPECT_NEAR(table->GetRow(1)->mHeight, before, 1e-3) << "the percent row below gives up 20 percent";
}

TEST_F(DynamicTable, PressesAwayFromAnInnerBorderStartNothing)
{
    const struct
    {
        float y;
        bool drags;
    } cases[] = {
        { 0, false },  // the first row's top: no row above
        { 50, false }, // inside a row
        { 99, true },
        { 101, true },
        { 102, false }, // 2 pixels inside the lower row
        { 199, false }, // the last row's bottom
    };
    for (const auto& c : cases)
    {
        ZMouseEvent press(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(50, c.y));
        // Sent straight to the table, so the handled flag shows the table's own verdict.
        table->OnMouseEvent(&press);
        EXPECT_EQ(table->IsDraggingRow(), c.drags) << c.y;
        EXPECT_FALSE(press.IsHandled()) << "the press goes on to the parents";
        ZMouseEvent release(ZMouseEventType::MouseUp, ZMouseButton::Left, vec2(50, c.y));
        // Ends a drag the press may have started, so that no case inherits the state of the one
        // before.
        table->OnMouseEvent(&release);
        EXPECT_FALSE(table->IsDraggingRow());
    }
    table->SetRowsResizable(false);
    ZMouseEvent press(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(50, 100));
    table->OnMouseEvent(&press);
    EXPECT_FALSE(table->IsDraggingRow());
}

TEST_F(DynamicTable, ColumnBordersDragToo)
{
    table->SetColsCount(2);
    table->GetCol(0)->SetWidth(false, 30);
    table->OnResize(table->mSize);
    DrawUI();
    ASSERT_EQ(table->GetCol(1)->mCurrentWidth, 70);
    Move(30, 50);
    // At y 50 the pointer is inside row 0, far from the row border at 100, so only the column
    // border can answer.
    Down(30, 50);
    EXPECT_TRUE(table->IsDraggingCol());
    EXPECT_FALSE(table->IsDraggingRow());
    Move(45, 50);
    Up(45, 50);
    EXPECT_EQ(table->GetCol(0)->mCurrentWidth, 45);
    // The percent column had 70 pixels at 100 percent; losing 15 of them costs about 21.4, which
    // leaves about 78.6.
    EXPECT_NEAR(table->GetCol(1)->mWidth, 100 - 15.0f / 70 * 100, 0.2);
}
