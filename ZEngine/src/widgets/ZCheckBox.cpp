/*
 * Builds a check box from a label and a custom widget whose hooks call back into it. A left
 * release on the box goes through SetChecked, which stores the state and then tells listeners,
 * while DrawBox paints from the stored state.
 */
#include "widgets/ZCheckBox.h"

#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "widgets/ZCustomWidget.h"
#include "widgets/ZLabel.h"

ZCheckBox::ZCheckBox()
{
    mLabel = new ZLabel();
    mLabel->mPositionPercent.y = true;
    // Only y is a fraction: the label starts at pixel 20, right of the box, which covers x from 5
    // to 15.
    mLabel->SetPosition(vec3(20.0f, 0.5f, 0.0f));
    mLabel->mAnchorPercent.y = true;
    mLabel->SetAnchor(vec2(0.0f, 0.5f));
    AttachChild(mLabel);

    mBox = new ZCustomWidget();
    mBox->SetSize(vec2(10.0f, 10.0f));
    mBox->SetColor(ZColor(1.0f, 1.0f, 1.0f, 1.0f));
    mBox->mPositionPercent.y = true;
    mBox->SetPosition(vec3(5.0f, 0.5f, 0.0f));
    mBox->mAnchorPercent.y = true;
    mBox->SetAnchor(vec2(0.0f, 0.5f));
    // Both hooks capture this, so the box must not outlive the check box.
    mBox->mDrawHook = [this] { DrawBox(); };
    mBox->mMouseHook = [this](ZMouseEvent* event) {
        if (event->mType == ZMouseEventType::MouseUp && event->mButton == ZMouseButton::Left)
            SetChecked(!mChecked);
    };
    AttachChild(mBox);

    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    mColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    mDisplayedColor = mColor;
}

void ZCheckBox::SetText(const std::wstring& text)
{
    mLabel->SetText(text);
}

void ZCheckBox::SetChecked(bool checked)
{
    mChecked = checked;
    // Sent after the state is stored, so a listener that calls IsChecked sees the new value.
    mOnChanged.Emit(Any(static_cast<ZWidget*>(this)));
}

void ZCheckBox::DrawBox()
{
    // Insets follow the box size: at 10 x 10 the outline spans 9, the hover frame 7 from (1, 1),
    // and the mark is 4 x 4 at (3, 3).
    const vec2 size = mBox->GetSize();
    gRender.DrawRect(vec2(0.0f, 0.0f), vec2(size.x - 1.0f, size.y - 1.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (mBox->IsHovered())
        gRender.DrawRect(vec2(1.0f, 1.0f), vec2(size.x - 3.0f, size.y - 3.0f), vec4(1.0f, 0.0f, 0.0f, 0.1f));
    if (mChecked)
        gRender.FillRect(vec2(3.0f, 3.0f), vec2(size.x - 6.0f, size.y - 6.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f));
}
