// Widgets from scripts: the widget base's layout setters and the dock enumeration, tables with their
// rows, columns and cells, and the scene view's scale.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "script/ZSceneViewLua.h"
#include "script/ZWidgetLua.h"

#include "core/ZTypeManager.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZSceneView.h"
#include "widgets/ZTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Names used by several tests are cleared in TearDown. Tests that make further globals holding
// widgets or rows clear those themselves.
class WidgetLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // Lives until SetUp returns, so output from the registrations stays out of the test log.
        ztest::CaptureStdout quiet;
        RegisterWidgetLua(ZLua::Instance().GetState());
        RegisterSceneViewLua(ZLua::Instance().GetState());
        // The scripts get their values as globals.
        ZLuaSetGlobal(L, "size200x100", vec2(200, 100));
        ZLuaSetGlobal(L, "size100x50", vec2(100, 50));
        ZLuaSetGlobal(L, "half", vec3(0.5f, 0.25f, 0));
        ZLuaSetGlobal(L, "outside", vec2(1.5f, -2));
        ZLuaSetGlobal(L, "red", ZColor(1, 0, 0, 1));
    }
    // Every name is cleared before the collection, since a widget still named by a global could
    // not be collected.
    void TearDown() override { Run("w = nil t = nil view = nil parent = nil collectgarbage()"); }

};
} // namespace

// The parent measures 200 by 100 and the docked child 198 by 98. The sizes differ so that the
// results show which of the two each percentage is taken from.
TEST_F(WidgetLuaTest, WidgetLayoutFromAScript)
{
    ASSERT_EQ(Run(R"(
        parent = ZWidget.new()
        parent:SetSize(size200x100)
        w = ZWidget.new()
        parent:AttachChild(w)
        w:SetDockType(ZDockType.Fill)
        size = w:GetSize()
        w:SetDockType(ZDockType.None)
        w:SetIsPositionPercent(true)
        w:SetPosition(half)
        position = w:GetPosition()
        w:SetIsAnchorPercent(true)
        w:SetAnchor(outside)
        anchor = w:GetAnchor()
        w:SetBorderColor(red)
        w:SetColor(red)
        w:SetUniqueName("panel")
        found = parent:FindNode("@panel") == w
        kind = w:MetaData():GetTypeName()
        fill = ZDockType.Fill
        none = ZDockType.None
        w:SetIsPositionPercent(false)
        w:SetPosition(outside)
        flat = w:GetPosition()
    )"),
              "");
    // Filling the parent leaves the child 2 units smaller on each axis.
    EXPECT_EQ(Global<vec2>("size"), vec2(198, 98));
    // Position percentages are taken from the parent: 0.5 * 200 = 100 and 0.25 * 100 = 25. The
    // child's own size would have given 99 and 24.5.
    EXPECT_EQ(Global<vec3>("position"), vec3(100, 25, 0));
    // The "@" prefix makes FindNode look for the unique name, and == holds because both references
    // mean the same widget.
    EXPECT_TRUE(Global<bool>("found"));
    EXPECT_EQ(Global<std::string>("kind"), "ZWidget");
    // The input (1.5, -2) is limited to 0..1 on each axis, then multiplied by the widget's own
    // size, which is still 198 by 98 after docking was turned off.
    EXPECT_EQ(Global<vec2>("anchor"), vec2(198, 0)) << "stored (1, 0), in percent of the width";
    EXPECT_EQ(Global<int>("fill"), 1);
    EXPECT_EQ(Global<int>("none"), 0);
    // With percentages off the same input passes through without being limited.
    EXPECT_EQ(Global<vec3>("flat"), vec3(1.5f, -2, 0)) << "a vec2 position keeps z";
}

// Row 1 gets a fixed height of 20, a row is appended and row 0 is deleted. The table again has two
// rows, with the fixed one now at index 0.
TEST_F(WidgetLuaTest, TablesRowsColumnsAndCells)
{
    ASSERT_EQ(Run(R"(
        t = ZTable.new()
        t:SetSize(size100x50)
        t:SetRowsCount(2)
        t:SetColsCount(2)
        count = t:GetRowsCount() * 10 + t:GetColsCount()
        t:GetCol(0):SetWidth(false, 18.6)
        fixed = t:GetCol(0).mCurrentWidth
        t:GetRow(1).mIsHeightPercent = false
        t:GetRow(1).mHeight = 20
        t:GetRow(1).mCurrentHeight = 20
        t:InsertRow(t:GetRowsCount())
        t:DeleteRow(0)
        missing = t:GetRow(9) == nil and t:GetCell(0, 5) == nil
        local content = ZWidget.new()
        attached = t:GetCell(0, 1):SetChild(content)
        child = t:GetCell(0, 1):Child() == content
        t:SetCellsBorderColor(red)
    )"),
              "");
    EXPECT_EQ(Global<int>("count"), 22);
    // The width 18.6 loses its fraction.
    EXPECT_EQ(Global<int>("fixed"), 18);
    EXPECT_TRUE(Global<bool>("missing"));
    EXPECT_TRUE(Global<bool>("attached"));
    EXPECT_TRUE(Global<bool>("child"));
    ZTable* table = ZLuaTable::Globals(ZLua::Instance().GetState()->GetLuaState()).GetAs<ZTable*>("t", nullptr);
    ASSERT_NE(table, nullptr);
    // The script changed the row's fields directly and reshaped the table, so the layout is
    // recomputed before the current sizes are read.
    table->UpdateLayout();
    EXPECT_EQ(table->GetRow(0)->mCurrentHeight, 20) << "the fixed row moved up";
    // Column 0 is fixed at 18, which leaves 100 - 18 = 82 for the other column.
    EXPECT_EQ(table->GetCol(1)->mCurrentWidth, 82);
    // This cell belongs to the appended row, so the colour reached cells made after the table was
    // first sized.
    EXPECT_EQ(table->GetCell(1, 1)->GetBorderColor(), ZColor(1, 0, 0, 1));
}

// Shrinking to one row drops row 2, and DeleteCol drops column 1, while scripts still hold both.
// Row 0 survives as the control.
TEST_F(WidgetLuaTest, RowsAndColumnsATableDroppedReadAsDestroyed)
{
    ASSERT_EQ(Run(R"(
        t = ZTable.new()
        t:SetRowsCount(3)
        t:SetColsCount(2)
        row = t:GetRow(2)
        col = t:GetCol(1)
        kept = t:GetRow(0)
        t:SetRowsCount(1)
        t:DeleteCol(1)
    )"),
              "");
    // Method calls, field writes and field reads are tried, since each must notice the lost
    // record.
    for (const char* script : {"row:SetHeight(false, 5)", "row.mHeight = 5", "x = row.mCurrentY",
                               "col:SetWidth(true, 50)", "x = col.mCurrentWidth"})
    {
        const std::string out = Run(script);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(out.rfind("LUA ERROR: ", 0), 0u) << script << ": " << out;
        EXPECT_NE(out.find("object has been destroyed"), std::string::npos) << script << ": " << out;
    }
    // The records the table still has, and the table itself, go on working.
    ASSERT_EQ(Run("kept:SetHeight(false, 12.5) height = t:GetRow(0).mCurrentHeight t = nil collectgarbage()"), "");
    // The height 12.5 is cut to 12, as widths are.
    EXPECT_EQ(Global<int>("height"), 12);
    // Holding a row does not keep its table alive: once t is cleared and collected, the row is
    // gone too.
    EXPECT_NE(Run("x = kept.mHeight").find("object has been destroyed"), std::string::npos)
        << "the table went with its last script reference";
    // TearDown does not know these names.
    Run("row = nil col = nil kept = nil collectgarbage()");
}

// The width ratio is 540 / 1080 = 0.5 and the height ratio 1200 / 1920 = 0.625, so the result
// shows that the fixed-width mode uses the width.
TEST_F(WidgetLuaTest, SceneViewScale)
{
    ptr<ZSceneView> view(new ZSceneView());
    view->SetSize(vec2(540, 1200));
    view->UseDesignResolution(true);
    view->SetDesignResolution(vec2(1080, 1920));
    view->SetResizeMode(ZGLWidget::FixedWidth);
    // Called after size, design resolution and mode are set, so that it works from all of them.
    view->UpdateViewport();
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "view", view.get());
    ASSERT_EQ(Run("scale = view:GetDesignResolutionScale() kind = view:MetaData():GetTypeName()"), "");
    EXPECT_FLOAT_EQ(Global<float>("scale"), 0.5f);
    EXPECT_EQ(Global<std::string>("kind"), "ZSceneView");
}

// Covers the free functions that build widgets under a parent, including a nil parent, a text set
// on something that is no button, and a click handler that fails.
TEST_F(WidgetLuaTest, GlobalsAttachTablesAndButtonsThatCallBack)
{
    ASSERT_EQ(Run(R"(
        parent = ZWidget.new()
        t = ZUtils_AttachTableToWidget(parent, 2, 3)
        shape = t:GetRowsCount() * 10 + t:GetColsCount()
        same = t:GetParent() == parent
        nothing = ZUtils_AttachTableToWidget(nil, 1, 1) == nil
        clicked = ""
        button = ZUtils_AttachButtonToWidget(t:GetCell(0, 0), "ok", "Grün", function(b) clicked = b:GetName() end)
        ZButton_SetText(button, "Weiß")
        ZButton_SetText(parent, "ignored")
        broken = ZUtils_AttachButtonToWidget(parent, "broken", "x", function(b) error("boom") end)
        row = ZTableRow.new()
        row:SetHeight(false, 17.8)
        fixed = row.mHeight
    )"),
              "");
    // Two rows and three columns, packed as 2 * 10 + 3.
    EXPECT_EQ(Global<int>("shape"), 23);
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_TRUE(Global<bool>("nothing"));
    // A row made without a table also drops the fraction of 17.8.
    EXPECT_FLOAT_EQ(Global<float>("fixed"), 17.0f);
    ZButton* button = ZLuaTable::Globals(L).GetAs<ZButton*>("button", nullptr);
    ASSERT_NE(button, nullptr);
    // The script's text arrives as wide characters, with the non-ASCII letter intact.
    EXPECT_EQ(button->GetLabel()->GetText(), L"Weiß");
    // Calls the handler as a click would, passing the button itself, whose name the script then
    // stores.
    button->mOnClick(button);
    EXPECT_EQ(Global<std::string>("clicked"), "ok");
    ZButton* broken = ZLuaTable::Globals(L).GetAs<ZButton*>("broken", nullptr);
    ASSERT_NE(broken, nullptr);
    // Begins just before the failing click, so the text found can come only from that handler.
    ztest::CaptureStdout capture;
    broken->mOnClick(broken);
    EXPECT_NE(capture.Finish().find("LUA ERROR: "), std::string::npos) << "logged, not thrown";
    // Clears the names TearDown leaves alone and collects the buttons together with their script
    // handlers.
    Run("parent = nil button = nil broken = nil row = nil collectgarbage()");
}
