/*
 * Builds a tabbed panel: a strip of buttons on top, the pages sharing one cell below it, and a
 * footer. AddTab adds one button and one page together, so the same index names both, and
 * SelectTab relies on that to show one page and colour its button. Anything that adds, removes or
 * reorders one list has to do the same to the other.
 */
#include "widgets/ZMenu.h"

#include "resources/ZFont.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZSeparator.h"

namespace
{
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);

// Takes a scroll box too, since that is also a table.
void ClearBorders(ZTable* table)
{
    table->SetBorderColor(kTransparent);
    table->SetCellsBorderColor(kTransparent);
}
} // namespace

float SumChildWidths(ZNode2D* node)
{
    float sum = 0.0f;
    for (ZNode2D* child : node->GetChilds())
        sum += child->GetSize().x;
    return sum;
}

// ---------------------------------------------------------------- page

ZMenuTab::ZMenuTab(const std::string& name, const std::wstring& title) : ZWidget(name), mTitle(title)
{
    mScrollBox = new ZScrollBox();
    mScrollBox->SetVScrollBarWidth(10.0f);
    mScrollBox->SetHScrollBarHeight(10.0f);
    mScrollBox->SetHorizontalWheel(true);
    mScrollBox->HideVScrollBar();
    mScrollBox->HideHScrollBar();
    mScrollBox->SetBorderColor(kTransparent);
    AttachChild(mScrollBox);
}

ZTableCell* ZMenuTab::GetContent() const
{
    return mScrollBox->GetContent();
}

void ZMenuTab::AddSeparator()
{
    ZTableCell* content = GetContent();
    ZSeparator* separator = new ZSeparator(0);
    // The sum is taken before the separator is attached, so it lands just right of the present
    // children. It is not moved if they change width later.
    separator->SetPosition(vec3(SumChildWidths(content), 0.0f, 0.0f));
    content->AttachChild(separator);
}

// ---------------------------------------------------------------- tab control

ZMenu::ZMenu(const std::string& name) : ZWidget(name)
{
    SetBorderColor(kTransparent);
    mTable = new ZTable();
    mTable->SetMargins(2, 2, 2, 2);
    mTable->SetDockType(ZDockType::Fill);
    mTable->SetRowsCount(3);
    mTable->SetColsCount(1);
    mTable->GetRow(0)->SetHeight(false, 25.0f);
    mTable->GetRow(1)->SetHeight(true, 100.0f);
    // The footer row starts with no height.
    mTable->GetRow(2)->SetHeight(false, 0.0f);
    mTable->GetCol(0)->SetWidth(true, 1.0f);
    AttachChild(mTable);

    ZScrollBox* header = new ZScrollBox();
    header->SetMargins(4, 4, 4, 4);
    header->HideHScrollBar();
    header->HideVScrollBar();
    header->SetHorizontalWheel(true);
    mTable->GetCell(0, 0)->SetChild(header);
    mTabButtons = header->GetContent();
    mPages = mTable->GetCell(1, 0);
    mFooter = mTable->GetCell(2, 0);
    ClearBorders(mTable);
    ClearBorders(header);
}

void ZMenu::AddTab(ZMenuTab* page, const std::string& name, TabChanged onChange)
{
    if (!page)
        return;
    page->SetMargins(5, 5, 5, 5);
    page->SetDockType(ZDockType::Fill);

    ZButton* button = new ZButton("tab", page->GetTitle(), [this, onChange](ZButton* clicked) {
        // The index is looked up by name at click time, so tab names have to be unique within a
        // menu.
        const int index = mTabButtons->GetIndexByName(clicked->GetName());
        // The callback runs before the switch, so mCurrentTab still holds the previous tab.
        // Calling SelectTab directly does not run it.
        if (onChange)
            onChange(this, index);
        SelectTab(index);
    });
    button->SetPosition(vec3(0.0f, 0.0f, 0.0f));
    button->mSizePercent.y = true;
    button->SetName(name);
    ZFont* font = button->GetLabel()->GetTextMesh().GetFont();
    const float titleWidth = font ? font->MeasureText(page->GetTitle(), vec2(0.0f, 0.0f)).mSize.x : 0.0f;
    // The width is in units and the height a fraction of the strip. A title 40 wide gives a button
    // of 65, and the next one starts at x 65.
    button->SetSize(vec2(titleWidth + 25.0f, 1.0f));
    button->SetPosition(vec3(SumChildWidths(mTabButtons), 0.0f, 0.0f));
    mTabButtons->AttachChild(button);

    mPages->AttachChild(page);
    // The first tab is shown at once; later pages stay hidden until selected.
    if (mTabButtons->GetChildsCount() == 1)
        SelectTab(0);
    else
        page->SetVisible(false);
}

void ZMenu::SelectTab(int index)
{
    // An index without both a page and a button is ignored and the current tab stays.
    if (index < 0 || index >= mPages->GetChildsCount() || index >= mTabButtons->GetChildsCount())
        return;
    mCurrentTab = index;
    for (ZNode2D* page : mPages->GetChilds())
        page->SetVisible(false);
    for (ZNode2D* button : mTabButtons->GetChilds())
        button->SetColor(kTransparent);
    mPages->GetChilds()[index]->SetVisible(true);
    mTabButtons->GetChilds()[index]->SetColor(ZColor(1.0f, 0.647f, 0.0f, 1.0f));
}

void ZMenu::ClearFooter()
{
    mFooter->DetachAllChilds();
}
