// ZWindow: a movable, resizable window with a title bar (title, minimize, maximize and close buttons)
// over a clipped white content area. Owners put their widgets into mContent.
#pragma once

#include "widgets/ZWidget.h"

class ZButton;
class ZLabel;
class ZTable;

class ZWindow : public ZWidget
{
public:
    ZWindow();

    ZWidget* GetContent() const { return mContent; }
    void SetTitle(const std::wstring& title);

    // Parts of the window's own tree, which holds them.
    ZTable* mTitleBar = nullptr;
    ZTable* mLayout = nullptr;
    ZWidget* mContent = nullptr;
    ZButton* mMinimizeButton = nullptr;
    ZButton* mMaximizeButton = nullptr;
    ZButton* mCloseButton = nullptr;
    ZLabel* mTitle = nullptr;
};
