/*
 * Implements a menu row that runs a click action or opens a submenu. Entering the item builds,
 * fills and shows the submenu; Update then checks each frame whether it is still open and whether
 * the pointer is still in its branch. A submenu that was closed elsewhere makes the item close its
 * own menu, so one click folds up the whole chain, whereas a pointer that moves away closes just
 * the submenu.
 */
#include "widgets/ZContextMenuItem.h"

#include "platform/ZMouseEvent.h"
#include "widgets/ZImageBox.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"

namespace
{
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);
const ZColor kHoverColor(0.0f, 0.0f, 1.0f, 0.05f);
} // namespace

ZContextMenuItem::ZContextMenuItem(const std::wstring& text, ZContextMenu::ClickHandler onClick,
                                   ZContextMenu::SubmenuFiller fillSubmenu)
    : mOnClick(std::move(onClick)), mFillSubmenu(std::move(fillSubmenu))
{
    Build(text);
}

ZContextMenuItem::ZContextMenuItem(const std::wstring& text, ZTexture* icon, ZContextMenu::ClickHandler onClick,
                                   ZContextMenu::SubmenuFiller fillSubmenu)
    : mOnClick(std::move(onClick)), mFillSubmenu(std::move(fillSubmenu))
{
    // Creates the table and the text, so it must run before the cells are touched.
    Build(text);
    for (int c = 0; c < mTable->GetColsCount(); ++c)
        mTable->GetCell(0, c)->SetClipChildren(false);
    if (icon)
    {
        ZImageBox* image = new ZImageBox();
        image->SetSize(vec2(24.0f, 24.0f));
        image->SetFitMode(0);
        image->SetTexture(icon);
        image->SetIsPositionPercent(true);
        image->SetPosition(vec3(0.5f, 0.5f, 0.0f));
        image->SetIsAnchorPercent(true);
        image->SetAnchor(vec2(0.5f, 0.5f));
        image->SetBorderColor(kTransparent);
        image->SetColor(kTransparent);
        mTable->GetCell(0, 0)->SetChild(image);
    }
}

void ZContextMenuItem::Build(const std::wstring& text)
{
    // The pointer then finds the item and not its table or label, which the hovered == this test
    // in Update relies on.
    mChildrenPickable = false;
    mTable = new ZTable();
    mTable->SetRowsCount(1);
    mTable->SetColsCount(3);
    mTable->GetCol(0)->SetWidth(false, 24.0f);
    // The text column takes what the two fixed ones leave: 102 pixels in a row 150 wide.
    mTable->GetCol(1)->SetWidth(true, 100.0f);
    mTable->GetCol(2)->SetWidth(false, 24.0f);
    mTable->SetDockType(ZDockType::Fill);
    mTable->SetMargins(0, 0, 0, 0);
    mTable->SetBorderColor(kTransparent);
    mTable->SetColor(kTransparent);
    mTable->SetCellsBorderColor(kTransparent);
    AttachChild(mTable);
    SetBorderColor(kTransparent);
    SetColor(kTransparent);

    ZLabel* label = new ZLabel(text);
    label->mPositionPercent.y = true;
    label->SetPosition(vec3(5.0f, 0.5f, 0.0f));
    label->mAnchorPercent.y = true;
    label->SetAnchor(vec2(0.0f, 0.5f));
    label->SetClipChildren(false);
    mTable->GetCell(0, 1)->SetChild(label);
}

ZContextMenuItem::~ZContextMenuItem()
{
    if (mSubmenu)
    {
        // An item may be destroyed after the manager is gone, so the manager is asked for in a way
        // that can give null.
        if (ZUIManager* manager = ZUIManager::InstanceIfAlive())
            manager->CloseWidget(mSubmenu.get(), false);
    }
}

ZContextMenu* ZContextMenuItem::GetSubmenu() const
{
    // The reference alone is not enough: it stays set after the submenu is closed elsewhere, until
    // the next Update drops it.
    return mSubmenu && ZUIManager::Instance()->HasWidget(mSubmenu.get()) ? mSubmenu.get() : nullptr;
}

void ZContextMenuItem::CloseOwnMenu()
{
    // The cast fails when the item is not inside a context menu, and then nothing is closed.
    if (ZContextMenu* menu = dynamic_cast<ZContextMenu*>(GetTopWidget()))
        ZUIManager::Instance()->CloseWidget(menu, false);
}

void ZContextMenuItem::Update(float /*dt*/)
{
    if (!mSubmenu)
        return;
    ZUIManager* manager = ZUIManager::Instance();
    if (!manager->HasWidget(mSubmenu.get()))
    {
        // The submenu was clicked or closed: its parents follow, one level per frame.
        mSubmenu.reset();
        // Closing the menu may release this item, so the submenu is dropped first and no member is
        // touched afterwards.
        CloseOwnMenu();
        return;
    }
    ZWidget* hovered = manager->GetHoveredWidget();
    // With the pointer over no widget, or on this item, the submenu stays open.
    if (!hovered || hovered == this)
        return;
    const ZContextMenu* menu = dynamic_cast<ZContextMenu*>(hovered->GetTopWidget());
    if (menu && (menu == mSubmenu.get() || mSubmenu->HasSubmenu(menu)))
        return;
    // The pointer still rests on an item of a menu that was just clicked and closed: that is not
    // the pointer leaving, and the closing travels up through the parents instead.
    if (menu && !manager->HasWidget(menu))
        return;
    // Reached when the pointer is on something outside the branch, such as a neighbouring item.
    // The reference is cleared along with the closing; otherwise the next Update would take it for
    // a submenu closed elsewhere and close this menu too.
    manager->CloseWidget(mSubmenu.get(), false);
    mSubmenu.reset();
}

void ZContextMenuItem::OnMouseEnter(const vec2& /*position*/)
{
    SetColor(kHoverColor);
    // Coming back to the item while its submenu is open must not build a second one.
    if (!mFillSubmenu || GetSubmenu())
        return;
    ptr<ZContextMenu> submenu(new ZContextMenu());
    // Starts at height 0 because each added row adds its own height; three items give 72.
    submenu->SetSize(vec2(150.0f, 0.0f));
    // The item's top right corner in world coordinates, so the submenu opens beside it.
    const vec3 corner = LocalToWorld(vec3(GetSize().x, 0.0f, 0.0f));
    submenu->SetPosition(vec3(corner.x, corner.y, 0.0f));
    // Filled before it is added, because the manager fits a popup into the window at that moment
    // and needs its final height. A submenu left without rows is never shown, and the local
    // reference lets it go.
    mFillSubmenu(submenu.get());
    if (submenu->GetTable()->GetRowsCount() == 0)
        return;
    ZUIManager::Instance()->AddWidget(submenu.get());
    mSubmenu = submenu;
}

void ZContextMenuItem::OnMouseLeave(ZWidget* /*next*/)
{
    mPressed = false;
    SetColor(kTransparent);
}

void ZContextMenuItem::OnMouseEvent(ZMouseEvent* event)
{
    if (event->mButton != ZMouseButton::Left)
        return;
    if (event->mType == ZMouseEventType::MouseDown)
    {
        mPressed = true;
        event->SetHandled(true);
        ZUIManager::Instance()->SetFocus(this);
    }
    else if (event->mType == ZMouseEventType::MouseUp)
    {
        mPressed = false;
        event->SetHandled(true);
        // With its submenu open, the item takes the release but neither runs the click action nor
        // closes the menu.
        if (GetSubmenu())
            return;
        ZUIManager::Instance()->SetFocus(this);
        // The action runs while the menu is still open; the closing follows, and parent menus go
        // through their items' Update.
        if (mOnClick)
            mOnClick(this);
        CloseOwnMenu();
    }
}
