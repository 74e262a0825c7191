/*
 * Builds a window's widget tree from nested tables: a two-row layout holds the title bar above the
 * content, and the title bar is itself a table with the title in column 0 and the buttons in
 * columns 1 to 3. Each part is handed to its parent cell, and the member pointers only refer into
 * that tree. The constructor makes every part, so SetTitle can use mTitle without a null check.
 */
#include "widgets/ZWindow.h"

#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"

namespace
{
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);

ZTable* MakeFillTable(int rows, int cols)
{
    ZTable* table = new ZTable();
    table->SetRowsCount(rows);
    table->SetColsCount(cols);
    table->SetMargins(0, 0, 0, 0);
    table->SetDockType(ZDockType::Fill);
    table->SetBorderColor(kTransparent);
    return table;
}

ZButton* MakeTitleButton(const char* name, const wchar_t* caption, ZButton::ClickHandler onClick)
{
    ZButton* button = new ZButton(name, caption, std::move(onClick));
    button->SetDockType(ZDockType::Fill);
    return button;
}
} // namespace

ZWindow::ZWindow()
{
    // The window itself does not clip; mContent does, so the cut applies to what owners put inside
    // it.
    mClipChildren = false;
    mMovable = true;
    mResizable = true;

    mLayout = MakeFillTable(2, 1);
    mLayout->GetRow(0)->SetHeight(false, 20.0f);
    mLayout->GetRow(1)->SetHeight(true, 100.0f);
    mLayout->GetCol(0)->SetWidth(true, 100.0f);
    AttachChild(mLayout);

    mTitleBar = MakeFillTable(1, 4);
    mTitleBar->GetCol(0)->SetWidth(true, 100.0f);
    for (int c = 1; c < 4; ++c)
        mTitleBar->GetCol(c)->SetWidth(false, 26.0f);
    mTitleBar->GetRow(0)->SetHeight(true, 100.0f);
    mLayout->GetCell(0, 0)->SetMargins(0, 0, 0, 0);
    mLayout->GetCell(0, 0)->SetChild(mTitleBar);

    mContent = new ZWidget();
    mContent->SetDockType(ZDockType::Fill);
    mContent->SetMargins(0, 0, 0, 0);
    mContent->SetClipChildren(true);
    mContent->SetColor(ZColor(1.0f, 1.0f, 1.0f, 1.0f));
    mLayout->GetCell(1, 0)->SetMargins(0, 0, 0, 0);
    mLayout->GetCell(1, 0)->SetChild(mContent);

    mMinimizeButton = MakeTitleButton("minimize", L"_", nullptr);
    mMaximizeButton = MakeTitleButton("maximize", L"O", nullptr);
    // The handler keeps a raw pointer to the window, so the button must not be kept alive beyond
    // the window whose tree holds it.
    mCloseButton = MakeTitleButton("close", L"X", [this](ZButton*) { ZUIManager::Instance()->CloseWidget(this, false); });
    mTitleBar->GetCell(0, 1)->SetChild(mMinimizeButton);
    mTitleBar->GetCell(0, 2)->SetChild(mMaximizeButton);
    mTitleBar->GetCell(0, 3)->SetChild(mCloseButton);

    mTitle = new ZLabel(L"Window");
    mTitle->SetIsPositionPercent(true);
    // Position and anchor are both halves, which centres the label: in a cell 200 wide, a label 60
    // wide starts at 100 - 30 = 70.
    mTitle->SetPosition(vec3(0.5f, 0.5f, 0.0f));
    mTitle->SetIsAnchorPercent(true);
    mTitle->SetAnchor(vec2(0.5f, 0.5f));
    mTitleBar->GetCell(0, 0)->SetChild(mTitle);
}

void ZWindow::SetTitle(const std::wstring& title)
{
    mTitle->SetText(title);
}
