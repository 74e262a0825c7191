/*
 * Keeps the buttons in a list of owning pointers and shows them through a table that Rebuild makes
 * afresh from that list. AddButton wires the click colouring and centres the button, then rebuilds
 * unless automatic rebuilding is off, in which case the caller must call Rebuild for new buttons
 * to appear.
 */
#include "widgets/ZSwitcher.h"

#include "widgets/ZImageButton.h"
#include "widgets/ZTable.h"

ZSwitcher::ZSwitcher() = default;

ZSwitcher::~ZSwitcher()
{
    *mSelf = nullptr;
}

void ZSwitcher::AddButton(ZImageButton* button)
{
    if (!button)
        return;
    button->AddClickListener([self = mSelf](ZImageButton* clicked) {
        ZSwitcher* switcher = *self;
        if (!switcher)
            return;
        // All buttons are cleared first, the clicked one included, so its orange must be set
        // afterwards.
        for (const ptr<ZImageButton>& each : switcher->mButtons)
            each->SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
        clicked->SetColor(ZColor(1.0f, 0.647f, 0.0f, 1.0f));
    });
    button->SetIsPositionPercent(true);
    button->SetPosition(vec3(0.5f, 0.5f, 0.5f));
    button->SetIsAnchorPercent(true);
    button->SetAnchor(vec2(0.5f, 0.5f));
    mButtons.emplace_back(button);
    if (mAutoRebuild)
        Rebuild();
}

void ZSwitcher::Rebuild()
{
    if (mTable)
    {
        // The buttons are taken out of their cells before the old table goes, so they are free to
        // enter the new one.
        for (int c = 0; c < mTable->GetColsCount(); ++c)
            for (int r = 0; r < mTable->GetRowsCount(); ++r)
                mTable->GetCell(r, c)->SetChild(nullptr);
        mTable = nullptr;
        DetachAllChilds();
    }
    ZTable* table = new ZTable();
    table->SetDockType(ZDockType::Fill);
    table->SetRowsCount(1);
    table->SetColsCount(static_cast<int>(mButtons.size()));
    table->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < mButtons.size(); ++i)
        table->GetCell(0, static_cast<int>(i))->SetChild(mButtons[i].get());
    mTable = table;
    AttachChild(table);
}
