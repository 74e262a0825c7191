/*
 * Builds a scrolling area from a table: the content cell is the target of both bars, and moving a
 * bar's thumb shifts the content. Wheel events become thumb steps passed to the bar's ScrollTo,
 * which does the clamping. Hiding a bar also collapses its row or column to 0, so the content
 * takes over the space at the next layout.
 */
#include "widgets/ZScrollBox.h"

#include "platform/ZKeyboard.h"
#include "platform/ZMouseEvent.h"
#include "widgets/ZScrollBar.h"

ZScrollBox::ZScrollBox()
{
    SetDockType(ZDockType::Fill);
    SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    SetColsCount(2);
    SetRowsCount(2);
    GetRow(1)->SetHeight(false, mHScrollBarHeight);
    mHScrollBar = new ZHScrollBar();
    // The targets are taken only once the table is 2 x 2, because growing from one row or column
    // to two inserts the new one in front, which would make a different cell the content.
    mHScrollBar->SetTarget(GetContent());
    GetCell(1, 0)->SetChild(mHScrollBar);
    GetCol(1)->SetWidth(false, mVScrollBarWidth);
    mVScrollBar = new ZVScrollBar();
    mVScrollBar->SetTarget(GetContent());
    GetCell(0, 1)->SetChild(mVScrollBar);
}

void ZScrollBox::OnMouseEvent(ZMouseEvent* event)
{
    if (event->mType != ZMouseEventType::WheelMove || event->IsHandled())
        return;
    const bool swapped = gKeyboard.IsKeyDown(kSwapAxisKey);
    const bool horizontal = swapped != mHorizontalWheel;
    ZScrollBar* bar = horizontal ? static_cast<ZScrollBar*>(mHScrollBar) : static_cast<ZScrollBar*>(mVScrollBar);
    ZWidget* thumb = bar ? bar->GetThumb() : nullptr;
    if (!thumb)
        return;
    const vec2 barSize = bar->GetSize();
    const vec2 thumbSize = thumb->GetSize();
    const vec3 at = thumb->GetPosition();
    bool clamped;
    if (horizontal)
    {
        // The step is a share of the thumb's travel: with a speed of 1, a travel of 200 and a
        // wheel value of 100 it is -2, so a positive wheel moves towards the start.
        const float step = event->mWheel * (mHScrollSpeed * -0.0001f * (barSize.x - thumbSize.x));
        clamped = bar->ScrollTo(false, at.x + step);
    }
    else
    {
        const float step = event->mWheel * (mVScrollSpeed * -0.0001f * (barSize.y - thumbSize.y));
        clamped = bar->ScrollTo(false, at.y + step);
    }
    // Scrolling freely leaves the wheel to the parents; only an end of the track keeps it.
    if (clamped)
        event->SetHandled(true);
}

void ZScrollBox::ShowVScrollBar()
{
    if (!mVScrollBar)
        return;
    mVScrollBar->SetVisible(true);
    GetCol(1)->SetWidth(false, mVScrollBarWidth);
    MarkLayoutDirty();
}

void ZScrollBox::HideVScrollBar()
{
    if (!mVScrollBar)
        return;
    mVScrollBar->SetVisible(false);
    GetCol(1)->SetWidth(false, 0.0f);
    MarkLayoutDirty();
}

void ZScrollBox::HideHScrollBar()
{
    if (!mHScrollBar)
        return;
    mHScrollBar->SetVisible(false);
    GetRow(1)->SetHeight(false, 0.0f);
    MarkLayoutDirty();
}

void ZScrollBox::SetHScrollBarHeight(float height)
{
    mHScrollBarHeight = height;
    if (mHScrollBar && mHScrollBar->IsVisible())
        GetRow(1)->SetHeight(false, height);
}

void ZScrollBox::SetVScrollBarWidth(float width)
{
    // Stored even while the bar is hidden; ShowVScrollBar applies it later.
    mVScrollBarWidth = width;
    if (mVScrollBar && mVScrollBar->IsVisible())
        GetCol(1)->SetWidth(false, width);
}

void ZScrollBox::UpdateScrollBars()
{
    if (GetSize().y >= GetContentBounds(GetContent(), false).mSize.y)
        HideVScrollBar();
    else
        ShowVScrollBar();
}
