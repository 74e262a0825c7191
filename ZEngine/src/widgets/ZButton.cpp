/*
 * Draws a push button and turns left-button events into clicks. OnMouseEvent passes each event to
 * TakeLeftButton, which updates the pressed flag that Draw reads and reports whether the release
 * counts as a click; only then does the handler run.
 */
#include "widgets/ZButton.h"

#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "widgets/ZLabel.h"
#include "widgets/ZUIManager.h"

ZButton::ZButton() : ZButton(std::string(), std::wstring(), ClickHandler()) {}

ZButton::ZButton(const std::string& name, const std::wstring& caption, ClickHandler onClick)
    : mOnClick(std::move(onClick))
{
    SetName(name);
    mColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    mDisplayedColor = mColor;
    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    mClipChildren = false;
    // A pick over the caption therefore yields the button itself, which the comparison in
    // TakeLeftButton depends on.
    mChildrenPickable = false;
    mLabel = new ZLabel(caption);
    mLabel->SetIsPositionPercent(true);
    // Position and anchor are both fractions: the middle of the label is put on the middle of the
    // button at any size.
    mLabel->SetPosition(vec3(0.5f, 0.5f, 0.0f));
    mLabel->SetIsAnchorPercent(true);
    mLabel->SetAnchor(vec2(0.5f, 0.5f));
    AttachChild(mLabel);
}

void ZButton::SetText(const std::wstring& caption)
{
    mLabel->SetText(caption);
}

void ZButton::Draw()
{
    const ZColor* fill = &mColor;
    // Pressed wins over hovered, and hovered over the button's own colour, which starts with alpha
    // 0.
    if (mPressed)
        fill = &mPressedColor;
    else if (ZUIManager::Instance()->GetHoveredWidget() == this)
        fill = &mHoverColor;
    if (IsTransparent(*fill))
        return;
    gRender.FillRect(vec2(0.0f, 0.0f), GetSize(), vec4(fill->r, fill->g, fill->b, fill->a));
}

void ZButton::OnMouseLeave(ZWidget* /*next*/)
{
    mPressed = false;
}

void ZButton::OnMouseEvent(ZMouseEvent* event)
{
    if (TakeLeftButton(event) && mOnClick)
        mOnClick(this);
}

bool ZButton::TakeLeftButton(ZMouseEvent* event)
{
    if (event->mButton != ZMouseButton::Left)
        return false;
    if (event->mType == ZMouseEventType::MouseDown)
    {
        mPressed = true;
        event->SetHandled(true);
        ZUIManager::Instance()->SetFocus(this);
    }
    else if (event->mType == ZMouseEventType::MouseUp)
    {
        mPressed = false;
        event->SetHandled(true);
        ZUIManager::Instance()->SetFocus(this);
        // The pick uses the release position, so a press that is dragged off the button ends
        // without a click.
        return PickNode(event->mPosition, false) == this;
    }
    return false;
}
