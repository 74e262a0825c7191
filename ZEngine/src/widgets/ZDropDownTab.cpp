/*
 * Stacks a fixed-height header above a content list and folds the section by setting that list's
 * height to zero. The constructor builds both; afterwards the collapse button calls
 * ToggleCollapsed, which swaps between zero and the remembered height and then lays the section
 * out again.
 */
#include "widgets/ZDropDownTab.h"

#include "core/RegisterType.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"

namespace
{
// The variable exists for its initializer, which registers the type during static initialization.
const bool sDropDownTabRegistered = [] {
    RegisterType<ZDropDownTab>("ZDropDownTab", &ZDropDownTab::Reflect);
    return true;
}();

void FullWidth(ZWidget* widget, float height)
{
    // With the percent flag on, a width of 1.0 means the whole parent width, while the height
    // stays in pixels.
    widget->mSizePercent.x = true;
    widget->SetSize(vec2(1.0f, height));
}
} // namespace

ZDropDownTab::ZDropDownTab()
{
    FullWidth(this, kHeaderHeight);
    mContent = new ZVerticalWidgetList();
    FullWidth(mContent, 0.0f);

    ZTable* header = new ZTable();
    header->SetColsCount(3);
    header->SetRowsCount(1);
    FullWidth(header, kHeaderHeight);
    header->GetRow(0)->SetHeight(false, kHeaderHeight);
    header->GetCol(0)->SetWidth(true, 100.0f);
    header->GetCol(1)->SetWidth(false, 30.0f);
    header->GetCol(2)->SetWidth(false, 30.0f);

    mTitle = new ZLabel();
    mTitle->SetDockType(ZDockType::Fill);
    header->GetCell(0, 0)->SetChild(mTitle);
    ZButton* collapser = new ZButton("collapser", L"V", [this](ZButton*) { ToggleCollapsed(); });
    collapser->SetDockType(ZDockType::Fill);
    header->GetCell(0, 1)->SetChild(collapser);
    mMenuButton = new ZButton("cm", L"...", nullptr);
    mMenuButton->SetDockType(ZDockType::Fill);
    header->GetCell(0, 2)->SetChild(mMenuButton);

    // The header goes in first so that the list places it above the content.
    AttachChild(header);
    AttachChild(mContent);
}

ZMetaData* ZDropDownTab::GetMetaData() const
{
    // The leading :: is needed, since the unqualified name would find this member instead of the
    // global template.
    return ::GetMetaData<ZDropDownTab>();
}

void ZDropDownTab::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZVerticalWidgetList, ZDropDownTab>().AddConstructor<ZDropDownTab>();
}

void ZDropDownTab::Collapse()
{
    mCollapsed = true;
    // The height must be read before the next line sets it to zero, because expanding restores it
    // from here.
    mContentHeight = mContent->GetSize().y;
    mContent->SetSize(vec2(1.0f, 0.0f));
    Relayout();
}

void ZDropDownTab::ToggleCollapsed()
{
    if (!mCollapsed)
    {
        Collapse();
        return;
    }
    mCollapsed = false;
    mContent->SetSize(vec2(1.0f, mContentHeight));
    Relayout();
}
