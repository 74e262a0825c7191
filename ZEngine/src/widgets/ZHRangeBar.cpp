/*
 * Keeps a number within a range and shows it as the position of a draggable thumb. The setters and
 * OnResize go through UpdateThumb, which clamps the value, places the thumb and calls
 * mOnValueChanged, even if the value stayed the same. A drag works the other way: OnMouseEvent
 * derives the value from the pointer and calls the callback itself. A callback that calls a setter
 * of the same bar is therefore entered again.
 */
#include "widgets/ZHRangeBar.h"

#include "core/RegisterType.h"
#include "platform/ZMouseEvent.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sRangeBarRegistered = [] {
    RegisterType<ZHRangeBar>("ZHRangeBar", &ZHRangeBar::Reflect);
    return true;
}();

const ZColor kIdleThumb(0.5f, 0.5f, 0.5f, 1.0f);
const ZColor kHeldThumb(1.0f, 0.647f, 0.0f, 1.0f);
} // namespace

ZHRangeBar::ZHRangeBar()
{
    // Its x is its centre; it is as tall as the bar.
    mThumb = new ZWidget();
    mThumb->mAnchorPercent.x = true;
    mThumb->SetAnchor(vec2(0.5f, 0.0f));
    mThumb->mSizePercent.y = true;
    mThumb->SetSize(vec2(mSliderWidth, 1.0f));
    mThumb->SetColor(kIdleThumb);
    AttachChild(mThumb);
}

ZMetaData* ZHRangeBar::GetMetaData() const
{
    return ::GetMetaData<ZHRangeBar>();
}

void ZHRangeBar::Reflect(ZMetaData& meta)
{
    using R = ZHRangeBar;
    // SetValue clamps to the range of the moment, so Min and Max have to be set before Value:
    // while both are still 0, any Value becomes 0.
    meta.AddBase<ZWidget, R>()
        .AddConstructor<R>()
        .AddProperty("Min", &R::GetMin, &R::SetMin)
        .AddProperty("Max", &R::GetMax, &R::SetMax)
        .AddProperty("SliderWidth", &R::GetSliderWidth, &R::SetSliderWidth)
        .AddProperty("Value", &R::GetValue, &R::SetValue)
        .AddField("mPrecision", &R::mPrecision);
}

void ZHRangeBar::OnResize(vec2& newSize)
{
    ZWidget::OnResize(newSize);
    UpdateThumb(newSize.x);
}

void ZHRangeBar::SetMin(float value)
{
    mMin = value;
    UpdateThumb(GetSize().x);
}

void ZHRangeBar::SetMax(float value)
{
    mMax = value;
    UpdateThumb(GetSize().x);
}

void ZHRangeBar::SetSliderWidth(float value)
{
    mSliderWidth = value;
    // Dragging reads the thumb's own width and UpdateThumb reads mSliderWidth, so the two have to
    // stay equal.
    mThumb->SetSize(vec2(value, 1.0f));
    UpdateThumb(GetSize().x);
}

void ZHRangeBar::SetValue(float value)
{
    mValue = value > mMax ? mMax : (value < mMin ? mMin : value);
    UpdateThumb(GetSize().x);
}

void ZHRangeBar::UpdateThumb(float width)
{
    mValue = mValue > mMax ? mMax : (mValue < mMin ? mMin : mValue);
    // The thumb's centre travels from half its width to the bar's width less that half. For a bar
    // of 200, a thumb of 20 and 5 in [0, 10], x is 10 + 180 * 0.5 = 100.
    float x = mSliderWidth * 0.5f;
    // An empty range has one place: Value is Min and the thumb sits at the start.
    if (mMax != mMin)
        x += (width - mSliderWidth) * (mValue - mMin) / (mMax - mMin);
    else
        mValue = mMin;
    mThumb->SetPosition(vec3(x, 0.0f, 0.0f));
    if (mOnValueChanged)
        mOnValueChanged(this);
}

void ZHRangeBar::OnMouseEvent(ZMouseEvent* event)
{
    const vec3 local = WorldToLocal(vec3(event->mPosition.x, event->mPosition.y, 0.0f));
    if (event->mButton == ZMouseButton::Left && event->mType == ZMouseEventType::MouseDown)
    {
        const vec3 at = mThumb->GetPosition();
        const vec2 size = mThumb->GetSize();
        // The thumb's x is its centre, so half the width is taken off to get the left edge. A
        // press beside the thumb starts no drag.
        const ZRectF rect(at.x - size.x * 0.5f, at.y, size.x, size.y);
        if (rect.Contains(vec2(local.x, local.y)))
        {
            mGrabbing = true;
            mThumb->SetColor(kHeldThumb);
        }
    }
    else if (event->mType == ZMouseEventType::MouseMove && mGrabbing)
    {
        const float half = mThumb->GetSize().x * 0.5f;
        const float width = GetSize().x;
        // The outer max wins when the bar is narrower than the thumb, so x is then half the
        // thumb's width.
        const float x = std::max(half, std::min(local.x, width - half));
        // A thumb as wide as the bar has no track: it stays at the start of the range.
        const float track = width - 2.0f * half;
        const float f = track > 0.0f ? (x - half) / track : 0.0f;
        const float value = mMin + f * (mMax - mMin);
        if (mPrecision < 1)
            mValue = std::round(value);
        else
        {
            const float p = std::pow(10.0f, static_cast<float>(mPrecision));
            // Extra decimals are cut downwards, not rounded: with precision 1, 3.27 becomes 3.2.
            // The thumb still stays under the pointer, not at the cut value.
            mValue = std::floor(p * value) / p;
        }
        mThumb->SetPosition(vec3(x, 0.0f, 0.0f));
        if (mOnValueChanged)
            mOnValueChanged(this);
    }
    else if (event->mButton == ZMouseButton::Left && event->mType == ZMouseEventType::MouseUp)
    {
        mThumb->SetColor(kIdleThumb);
        mGrabbing = false;
    }
}
