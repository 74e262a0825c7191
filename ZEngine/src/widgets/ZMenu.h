// ZMenu: a tab control: a horizontally scrolling row of tab buttons over one page (ZMenuTab) per tab,
// and a footer row that is empty until something is put there. The chosen tab's button is orange.
// ZMenuTab: one page, its content in a scroll box.
#pragma once

#include "widgets/ZWidget.h"

#include <functional>
#include <string>

class ZScrollBox;
class ZTable;
class ZTableCell;

// The x at which the next item of a left-to-right row goes: the sum of the children's widths.
float SumChildWidths(ZNode2D* node);

class ZMenuTab : public ZWidget
{
public:
    ZMenuTab(const std::string& name, const std::wstring& title);

    const std::wstring& GetTitle() const { return mTitle; }
    ZScrollBox* GetScrollBox() const { return mScrollBox; }
    ZTableCell* GetContent() const;
    // A vertical line after the last item of the content's row.
    void AddSeparator();

private:
    std::wstring mTitle;
    // A child: the node tree holds it.
    ZScrollBox* mScrollBox = nullptr;
};

class ZMenu : public ZWidget
{
public:
    using TabChanged = std::function<void(ZMenu*, int)>;

    explicit ZMenu(const std::string& name);

    // The first tab is selected at once; later pages start hidden.
    void AddTab(ZMenuTab* page, const std::string& name, TabChanged onChange);
    // An index without a tab is ignored.
    void SelectTab(int index);
    // -1 before the first tab.
    int GetCurrentTab() const { return mCurrentTab; }
    ZTable* GetTable() const { return mTable; }
    ZTableCell* GetFooter() const { return mFooter; }
    void ClearFooter();
    ZTableCell* GetTabButtons() const { return mTabButtons; }
    ZTableCell* GetPages() const { return mPages; }

private:
    int mCurrentTab = -1;
    // Parts of the menu's own tree, which holds them.
    ZTable* mTable = nullptr;
    ZTableCell* mPages = nullptr;
    ZTableCell* mTabButtons = nullptr;
    ZTableCell* mFooter = nullptr;
};
