/*
 * Keeps the pointer position and a record for each tracked button, then routes the event to the
 * application. OnMouseEvent updates the records before routing, so a handler already sees the new
 * state through IsButtonDown, GetMoveOffset and GetHoldTimeSeconds. Locking sends releases for
 * held buttons by the same path, and events arriving while locked are dropped.
 */
#include "platform/ZMouse.h"

#include "platform/ZApplicationInterface.h"

#include <chrono>
#include <cmath>

ZMouse gMouse;

namespace
{
int64_t SteadyMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

ZMouse::TimeSource ZMouse::sTimeSource = &SteadyMicroseconds;

void ZMouse::SetTimeSource(TimeSource source)
{
    // Null restores the steady clock, so sTimeSource can be called without a check.
    sTimeSource = source ? source : &SteadyMicroseconds;
}

bool ZMouse::IsButtonDown(int32_t button) const
{
    return button >= 0 && button < kButtonCount && mButtons[button].mDown;
}

float ZMouse::GetMoveOffset(int32_t button) const
{
    if (!IsButtonDown(button))
        return -1.0f;
    const vec2& press = mButtons[button].mPressPosition;
    // Pressed at (10, 10) and now at (13, 14) gives 5: the straight distance, not the path
    // travelled.
    return std::hypot(mPosition.x - press.x, mPosition.y - press.y);
}

float ZMouse::GetHoldTimeSeconds(int32_t button) const
{
    if (!IsButtonDown(button))
        return -1.0f;
    // Subtracting as integers first keeps precision: 2500000 - 1000000 microseconds gives 1.5
    // seconds.
    return static_cast<float>(sTimeSource() - mButtons[button].mPressTime) / 1000000.0f;
}

void ZMouse::OnMouseEvent(ZMouseEvent* event)
{
    if (!event || mLocked)
        return;
    mInWindow = true;
    mPosition = event->mPosition;
    const int32_t button = static_cast<int32_t>(event->mButton);
    // A button outside the three records changes no record; the event is still routed.
    if (button >= 0 && button < kButtonCount)
    {
        Button& record = mButtons[button];
        if (event->mType == ZMouseEventType::MouseDown)
        {
            record.mDown = true;
            record.mPressPosition = mPosition;
            record.mPressTime = sTimeSource();
        }
        else if (event->mType == ZMouseEventType::MouseUp)
        {
            record = Button();
        }
    }
    if (gApplication)
        gApplication->DispatchMouseEvent(event);
}

void ZMouse::LockInput(bool lock)
{
    if (lock == mLocked)
        return;
    for (int32_t button = 0; button < kButtonCount; ++button)
    {
        if (!mButtons[button].mDown)
            continue;
        // When locking, this is sent while mLocked is still false; OnMouseEvent would otherwise
        // drop it and the record would stay down.
        ZMouseEvent release(ZMouseEventType::MouseUp, static_cast<ZMouseButton>(button), mPosition);
        OnMouseEvent(&release);
    }
    mLocked = lock;
}
