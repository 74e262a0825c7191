/*
 * Binds the grid layout for scripts: row and column records, cells, and the table that gives
 * access to them. A script reaches the parts through GetRow, GetCol and GetCell. Static
 * initialization only marks the two record types; the classes appear when RegisterTableLua is
 * called with a state.
 */
#include "script/ZTableLua.h"

#include "script/ZLuaClass.h"
#include "widgets/ZTable.h"

namespace
{
// Rows and columns die with their table (or a smaller count); a script's reference then reads as destroyed.
const bool sTableRecordsReportDestruction = [] {
    // Set during static initialization, so the flag is in place before a state is passed to
    // RegisterTableLua.
    ZLuaTypeOf<ZTableRow>()->mReportsDestruction = true;
    ZLuaTypeOf<ZTableCol>()->mReportsDestruction = true;
    return true;
}();
} // namespace

void RegisterTableLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // Fields bind the data members themselves, so a script's write to mHeight does not go through
    // SetHeight.
    ZLuaClass<ZTableRow>(L, "ZTableRow")
        .Constructors<ZLuaCtor<>>()
        .Field("mMinHeight", &ZTableRow::mMinHeight)
        .Field("mMaxHeight", &ZTableRow::mMaxHeight)
        .Field("mIsHeightPercent", &ZTableRow::mIsHeightPercent)
        .Field("mHeight", &ZTableRow::mHeight)
        .Field("mCurrentHeight", &ZTableRow::mCurrentHeight)
        .Field("mCurrentY", &ZTableRow::mCurrentY)
        .Method("SetHeight", &ZTableRow::SetHeight);
    ZLuaClass<ZTableCol>(L, "ZTableCol")
        .Constructors<ZLuaCtor<>>()
        .Field("mMinWidth", &ZTableCol::mMinWidth)
        .Field("mMaxWidth", &ZTableCol::mMaxWidth)
        .Field("mIsWidthPercent", &ZTableCol::mIsWidthPercent)
        .Field("mWidth", &ZTableCol::mWidth)
        .Field("mCurrentWidth", &ZTableCol::mCurrentWidth)
        .Field("mCurrentX", &ZTableCol::mCurrentX)
        .Method("SetWidth", &ZTableCol::SetWidth);
    // Scripts cannot construct a cell and get one from ZTable's GetCell instead. The getter's
    // script name is "Child", although it calls GetChild.
    ZLuaClass<ZTableCell>(L, "ZTableCell")
        .Bases<ZWidget>()
        .NonConstructible()
        .Method("Child", [](const ZTableCell& cell) { return cell.GetChild(); })
        .Method("SetChild", &ZTableCell::SetChild);
    // Rows, columns and cells are registered ahead of the table whose methods deal in them.
    ZLuaClass<ZTable>(L, "ZTable")
        .Bases<ZWidget>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetRowsCount", &ZTable::GetRowsCount)
        .Method("GetColsCount", &ZTable::GetColsCount)
        .Method("GetRow", &ZTable::GetRow)
        .Method("GetCol", &ZTable::GetCol)
        .Method("GetCell", &ZTable::GetCell)
        .Method("InsertRow", &ZTable::InsertRow)
        .Method("InsertCol", &ZTable::InsertCol)
        .Method("DeleteRow", &ZTable::DeleteRow)
        .Method("DeleteCol", &ZTable::DeleteCol)
        .Method("SetRowsCount", &ZTable::SetRowsCount)
        .Method("SetColsCount", &ZTable::SetColsCount)
        .Method("SetCellsBorderColor", &ZTable::SetCellsBorderColor)
        .Method("GetCellRect", &ZTable::GetCellRect);
}
