// A mouse event: pointer, kind, button, position in window pixels (origin top left, y down), wheel.
#pragma once

#include "platform/ZEventBase.h"
#include "math/vec2.h"

// The numbers are fixed explicitly, so inserting a kind in the middle would shift the meaning of
// stored or compared values.
enum class ZMouseEventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseLost = 3,
    TouchHoldBegin = 4,
    TouchHoldEnd = 5,
    WheelMove = 6,
    None = 7,
};

// Left, Right and Middle (0 to 2) fit the three entries of ZMouse's button array; None is 3, one
// past its last index.
enum class ZMouseButton : int32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
    None = 3,
};

class ZMouseEvent : public ZEventBase
{
public:
    ZMouseEvent() : ZEventBase(EVENT_TYPE_MOUSE) {}
    // Leaves mPointerId at 0; code reporting another pointer sets the field afterwards.
    ZMouseEvent(ZMouseEventType type, ZMouseButton button, const vec2& position, float wheel = 0.0f)
        : ZEventBase(EVENT_TYPE_MOUSE), mType(type), mButton(button), mPosition(position), mWheel(wheel)
    {
    }

    int32_t mPointerId = 0;
    ZMouseEventType mType = ZMouseEventType::None;
    ZMouseButton mButton = ZMouseButton::None;
    vec2 mPosition{0.0f, 0.0f};
    float mWheel = 0.0f;
};
