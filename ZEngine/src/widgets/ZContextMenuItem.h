// ZContextMenuItem: one row of a context menu: an optional icon, a text, and either a click action or
// a submenu that opens to the right while the pointer rests on the item or inside the submenu.
#pragma once

#include "widgets/ZContextMenu.h"
#include "widgets/ZWidget.h"

#include <string>

class ZTable;
class ZTexture;

class ZContextMenuItem : public ZWidget
{
public:
    ZContextMenuItem(const std::wstring& text, ZContextMenu::ClickHandler onClick,
                     ZContextMenu::SubmenuFiller fillSubmenu);
    ZContextMenuItem(const std::wstring& text, ZTexture* icon, ZContextMenu::ClickHandler onClick,
                     ZContextMenu::SubmenuFiller fillSubmenu);
    ~ZContextMenuItem() override;

    void Update(float dt) override;
    void OnMouseEnter(const vec2& position) override;
    void OnMouseLeave(ZWidget* next) override;
    void OnMouseEvent(ZMouseEvent* event) override;

    // The open submenu while it is still a top-level widget, else null.
    ZContextMenu* GetSubmenu() const;
    ZTable* GetTable() const { return mTable; }

    ZContextMenu::ClickHandler mOnClick;
    ZContextMenu::SubmenuFiller mFillSubmenu;
    bool mPressed = false;

private:
    void Build(const std::wstring& text);
    void CloseOwnMenu();

    ZTable* mTable = nullptr;
    // Held so that a submenu closed by someone else is never confused with a new widget at its address.
    ptr<ZContextMenu> mSubmenu;
};
