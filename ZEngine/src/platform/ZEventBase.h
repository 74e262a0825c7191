// The base of every input event: a handled flag and the event type number.
// Events are built on the sender's stack, handed by pointer to listeners and discarded afterwards.
#pragma once

#include <cstdint>

// Event type numbers; 2 and 3 belong to no event class.
enum ZEventTypeNumber : int32_t
{
    EVENT_TYPE_MOUSE = 0,
    EVENT_TYPE_KEYBOARD = 1,
    EVENT_TYPE_TOUCH = 4,
    EVENT_TYPE_INPUT_ACTION = 5,
    EVENT_TYPE_FILE_DROP = 6,
};

class ZEventBase
{
public:
    explicit ZEventBase(int32_t type) : mEventType(type) {}
    virtual ~ZEventBase() = default;

    void SetHandled(bool handled) { mHandled = handled; }
    bool IsHandled() const { return mHandled; }
    int32_t GetType() const { return mEventType; }

protected:
    ZEventBase(const ZEventBase&) = default;
    ZEventBase& operator=(const ZEventBase&) = default;

    bool mHandled = false;
    int32_t mEventType;
};
