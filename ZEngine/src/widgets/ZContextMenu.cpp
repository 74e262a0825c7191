/*
 * Stacks items and separators in a one-column table and grows the menu by the height of each row
 * added. Items are also listed in mItems, which HasSubmenu walks to find out whether another menu
 * was opened from this one.
 */
#include "widgets/ZContextMenu.h"

#include "widgets/ZContextMenuItem.h"
#include "widgets/ZContextMenuSeparator.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"

namespace
{
// Appends a fixed-height row and returns its cell.
ZTableCell* AppendRow(ZTable* table, float height)
{
    // Inserting at the row count appends: with two rows the new one gets index 2, which is the
    // count less one afterwards.
    table->InsertRow(table->GetRowsCount());
    const int index = table->GetRowsCount() - 1;
    ZTableRow* row = table->GetRow(index);
    row->mIsHeightPercent = false;
    row->mHeight = height;
    row->mCurrentHeight = static_cast<int32_t>(height);
    return table->GetCell(index, 0);
}
} // namespace

ZContextMenu::ZContextMenu()
{
    mTable = new ZTable();
    mTable->SetDockType(ZDockType::Fill);
    mTable->SetMargins(1, 1, 1, 1);
    mTable->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    // The single column has to exist before rows are added, because AppendRow returns the cell in
    // column 0.
    mTable->SetColsCount(1);
    AttachChild(mTable);
    SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
}

ZContextMenuItem* ZContextMenu::Append(ZContextMenuItem* item)
{
    item->SetDockType(ZDockType::Fill);
    item->SetMargins(0, 0, 0, 0);
    AppendRow(mTable, kItemHeight)->SetChild(item);
    mItems.push_back(item);
    // The height is a running sum, so a menu should start at height 0: two items and a separator
    // make 24 + 24 + 6 = 54. The width is left as it is.
    SetSize(vec2(mSize.x, mSize.y + kItemHeight));
    return item;
}

ZContextMenuItem* ZContextMenu::AddItem(const std::wstring& text, ClickHandler onClick, SubmenuFiller fillSubmenu)
{
    return Append(new ZContextMenuItem(text, std::move(onClick), std::move(fillSubmenu)));
}

ZContextMenuItem* ZContextMenu::AddItem(const std::wstring& text, ZTexture* icon, ClickHandler onClick,
                                        SubmenuFiller fillSubmenu)
{
    return Append(new ZContextMenuItem(text, icon, std::move(onClick), std::move(fillSubmenu)));
}

void ZContextMenu::AddSeparator()
{
    AppendRow(mTable, kSeparatorHeight)->SetChild(new ZContextMenuSeparator());
    SetSize(vec2(mSize.x, mSize.y + kSeparatorHeight));
}

bool ZContextMenu::IsEmpty() const
{
    // Rows are counted, not items, so a menu holding just a separator is not empty.
    return !mTable || mTable->GetRowsCount() == 0;
}

bool ZContextMenu::HasSubmenu(const ZContextMenu* menu) const
{
    ZUIManager* manager = ZUIManager::Instance();
    for (const ZContextMenuItem* item : mItems)
    {
        const ZContextMenu* submenu = item->GetSubmenu();
        if (!submenu || !manager->HasWidget(submenu))
            continue;
        // Searches depth first through open submenus. A menu does not count as its own submenu.
        if (submenu == menu || submenu->HasSubmenu(menu))
            return true;
    }
    return false;
}
