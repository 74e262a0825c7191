// ZDropDownTab: a collapsible section: a 20-pixel header (title, collapse button "V", menu button
// "...") above a content list. Collapsed, only the header shows.
#pragma once

#include "widgets/ZVerticalWidgetList.h"

class ZButton;
class ZLabel;

class ZDropDownTab : public ZVerticalWidgetList
{
public:
    static constexpr float kHeaderHeight = 20.0f;

    ZDropDownTab();
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    void Collapse();
    void ToggleCollapsed();
    bool IsCollapsed() const { return mCollapsed; }
    ZVerticalWidgetList* GetContent() const { return mContent; }
    // The "cm" button; owners attach their own reaction to it.
    ZButton* GetMenuButton() const { return mMenuButton; }
    ZLabel* GetTitleLabel() const { return mTitle; }

private:
    // Held by the section's tree.
    ZButton* mMenuButton = nullptr;
    ZLabel* mTitle = nullptr;
    ZVerticalWidgetList* mContent = nullptr;
    // The content's height before it collapsed.
    float mContentHeight = 0.0f;
    bool mCollapsed = false;
};
