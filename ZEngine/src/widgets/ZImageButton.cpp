/*
 * Builds a button whose picture is an image box child filling it, and passes each click first to
 * the click callback, then to the listeners.
 */
#include "widgets/ZImageButton.h"

#include "widgets/ZImageBox.h"

ZImageButton::ZImageButton(const std::string& name, const std::string& imagePath, ClickHandler onClick)
    : ZButton(name, std::wstring(), std::move(onClick)), mImagePath(imagePath)
{
    mImageBox = new ZImageBox();
    mImageBox->SetImage(imagePath);
    mImageBox->SetFitMode(1);
    mImageBox->SetIsAnchorPercent(true);
    mImageBox->SetAnchor(vec2(0.5f, 0.5f));
    mImageBox->SetIsPositionPercent(true);
    mImageBox->SetPosition(vec3(0.5f, 0.5f, 0.0f));
    mImageBox->SetIsSizePercent(true);
    mImageBox->SetSize(vec2(1.0f, 1.0f));
    mImageBox->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    mImageBox->SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    AttachChild(mImageBox);
    // The picture covers the whole button, so it must not be picked in the button's place.
    SetChildrenPickable(false);
}

void ZImageButton::Draw()
{
    ZButton::Draw();
}

void ZImageButton::OnMouseEvent(ZMouseEvent* event)
{
    if (!TakeLeftButton(event))
        return;
    // Held: a listener may take the button out of its tree.
    ptr<ZImageButton> self(this);
    if (mOnClick)
        mOnClick(this);
    // The loop runs over a copy, so a listener may add another without disturbing it; the new one
    // is first called on the next click.
    const std::vector<Listener> listeners = mClickListeners;
    for (const Listener& listener : listeners)
        listener(this);
}
