// ZCheckBox: a 10 x 10 box and a caption. A left release on the box flips the state; every change,
// also one to the same state, is told through mOnChanged with the check box as sender.
#pragma once

#include "core/ZSignal.h"
#include "widgets/ZWidget.h"

#include <string>

class ZCustomWidget;
class ZLabel;

class ZCheckBox : public ZWidget
{
public:
    ZCheckBox();

    void SetChecked(bool checked);
    bool IsChecked() const { return mChecked; }
    void SetText(const std::wstring& text);

    // Children: the node tree holds them.
    ZLabel* mLabel = nullptr;
    ZCustomWidget* mBox = nullptr;
    bool mChecked = false;
    ZSignal mOnChanged;

private:
    void DrawBox();
};
