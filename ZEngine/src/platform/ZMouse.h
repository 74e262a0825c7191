// The pointer's state and the entry point of mouse events ("gMouse" for scripts): records an event,
// then hands it to the application's routing. While input is locked events are dropped.
#pragma once

#include "math/vec2.h"
#include "platform/ZMouseEvent.h"

#include <cstdint>

class ZMouse
{
public:
    void OnMouseEvent(ZMouseEvent* event);

    vec2 GetMousePosition() const { return mPosition; }
    bool MouseInWindow() const { return mInWindow; }
    bool IsButtonDown(int32_t button) const;
    // -1 while the button is up; else the distance in pixels from where it was pressed.
    float GetMoveOffset(int32_t button) const;
    // -1 while the button is up; else seconds since it was pressed.
    float GetHoldTimeSeconds(int32_t button) const;
    // Locking first releases every held button through the normal route.
    void LockInput(bool lock);
    bool IsInputLocked() const { return mLocked; }

    // Microseconds of a monotonic clock; null restores the steady clock. For tests.
    using TimeSource = int64_t (*)();
    static void SetTimeSource(TimeSource source);

private:
    static TimeSource sTimeSource;

    struct Button
    {
        bool mDown = false;
        vec2 mPressPosition{0.0f, 0.0f};
        int64_t mPressTime = 0;
    };
    static constexpr int32_t kButtonCount = 3;

    vec2 mPosition{0.0f, 0.0f};
    bool mInWindow = false;
    Button mButtons[kButtonCount];
    bool mLocked = false;
};

extern ZMouse gMouse;
