// ZButton: a push button with a centred caption. It clicks on a left release over itself; the caption
// never takes the pointer.
#pragma once

#include "widgets/ZWidget.h"

#include <functional>
#include <string>

class ZLabel;

class ZButton : public ZWidget
{
public:
    using ClickHandler = std::function<void(ZButton*)>;

    ZButton();
    ZButton(const std::string& name, const std::wstring& caption, ClickHandler onClick);

    void Draw() override;
    void OnMouseLeave(ZWidget* next) override;
    void OnMouseEvent(ZMouseEvent* event) override;

    ZLabel* GetLabel() const { return mLabel; }
    void SetText(const std::wstring& caption);
    bool IsPressed() const { return mPressed; }

    // A child: the node tree holds it.
    ZLabel* mLabel = nullptr;
    bool mPressed = false;
    ZColor mHoverColor{ 0.8f, 0.8f, 1.0f, 0.5f };
    ZColor mPressedColor{ 0.7f, 0.7f, 0.9f, 0.5f };
    ClickHandler mOnClick;

protected:
    // The left press and release: pressed look, handled flag and focus. True for a release over the
    // button, which is a click.
    bool TakeLeftButton(ZMouseEvent* event);
};
