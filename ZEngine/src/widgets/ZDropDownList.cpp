/*
 * Builds a one-row table from a text box and a 25-pixel button, both of which open the menu
 * through ShowContext. The current choice is kept only as the text in the box, so GetText reads it
 * from there.
 */
#include "widgets/ZDropDownList.h"

#include "platform/ZMouseEvent.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZUIManager.h"

ZDropDownList::ZDropDownList()
{
    SetColsCount(2);
    SetRowsCount(1);
    GetCol(0)->SetWidth(true, 100.0f);
    GetCol(1)->SetWidth(false, 25.0f);
    GetRow(0)->SetHeight(true, 100.0f);

    mTextBox = new ZTextBox();
    mTextBox->SetDockType(ZDockType::Fill);
    mTextBox->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    mTextBox->SetMargins(0, 0, 0, 0);
    mTextBox->SetEditable(false);
    mTextBox->mOnMouseEvent = [this](ZTextBox*, ZMouseEvent* event) {
        if (event->mType != ZMouseEventType::MouseUp)
            return;
        ShowContext();
        event->SetHandled(true);
    };
    GetCell(0, 0)->SetChild(mTextBox);

    ZButton* drop = new ZButton("drop", L"...", [this](ZButton*) { ShowContext(); });
    drop->SetDockType(ZDockType::Fill);
    GetCell(0, 1)->SetChild(drop);
}

void ZDropDownList::SetItems(const std::vector<std::wstring>& items)
{
    // Passing the list's own GetItems() skips the copy and just shows the first item again.
    if (&items != &mItems)
        mItems = items;
    // mOnItemSelected is not called here; it reports picks from the menu.
    mTextBox->SetText(mItems.empty() ? std::wstring() : mItems.front());
}

const std::wstring& ZDropDownList::GetText() const
{
    return mTextBox->GetText();
}

void ZDropDownList::ShowContext()
{
    ptr<ZContextMenu> menu(new ZContextMenu());
    const vec3 at = LocalToWorld(GetPosition());
    const vec2 size = GetSize();
    // The menu overlaps the bottom by one pixel: with at.y 100 and a height of 20 it starts at
    // 119.
    menu->SetPosition(vec3(at.x, at.y + size.y - 1.0f, 0.0f));
    menu->SetSize(vec2(size.x, 0.0f));
    // The menu keeps the list alive while it is open, whatever happens to the list's own tree.
    ptr<ZDropDownList> self(this);
    for (const std::wstring& item : mItems)
    {
        // The text is captured by value, so a SetItems call while the menu is open cannot change
        // what a pick shows. The box is updated before the callback, which can therefore read the
        // new choice with GetText.
        menu->AddItem(item, [self, item](ZContextMenuItem*) {
            self->mTextBox->SetText(item);
            if (self->mOnItemSelected)
                self->mOnItemSelected(self.get());
        });
    }
    if (ZNode2D* table = menu->GetFirstChild())
        table->SetColor(ZColor(1.0f, 1.0f, 1.0f, 1.0f));
    ZUIManager::Instance()->AddWidget(menu.get());
}
