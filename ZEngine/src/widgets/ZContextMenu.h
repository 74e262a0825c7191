// ZContextMenu: the pop-up menu the UI manager opens on a right release and widgets fill in
// OnContextMenu. A column of 24-pixel items (icon, text, click action or submenu) and 6-pixel
// separators; as a context view it is kept inside the window and closed by a press outside it.
#pragma once

#include "widgets/ZContextView.h"

#include <functional>
#include <string>
#include <vector>

class ZContextMenuItem;
class ZTable;
class ZTexture;

class ZContextMenu : public ZContextView
{
public:
    using ClickHandler = std::function<void(ZContextMenuItem*)>;
    using SubmenuFiller = std::function<void(ZContextMenu*)>;

    static constexpr float kItemHeight = 24.0f;
    static constexpr float kSeparatorHeight = 6.0f;

    ZContextMenu();

    ZContextMenuItem* AddItem(const std::wstring& text, ClickHandler onClick, SubmenuFiller fillSubmenu = nullptr);
    ZContextMenuItem* AddItem(const std::wstring& text, ZTexture* icon, ClickHandler onClick,
                              SubmenuFiller fillSubmenu = nullptr);
    void AddSeparator();
    bool IsEmpty() const;
    // Whether the menu is the open submenu of one of the items, or of one of theirs.
    bool HasSubmenu(const ZContextMenu* menu) const;
    const std::vector<ZContextMenuItem*>& GetItems() const { return mItems; }
    ZTable* GetTable() const { return mTable; }

private:
    ZContextMenuItem* Append(ZContextMenuItem* item);

    ZTable* mTable = nullptr;
    // Items in order; separators are not listed. The table holds them.
    std::vector<ZContextMenuItem*> mItems;
};
