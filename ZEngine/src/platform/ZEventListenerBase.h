// The base of input listeners: a reference-counted object with a priority and the event type it
// listens to. The dispatcher hands a listener only events of its own type.
#pragma once

#include "core/ZObject.h"
#include "platform/ZEventBase.h"

#include <cstdint>

class ZEventListenerBase : public ZObject
{
public:
    ZEventListenerBase(int32_t priority, int32_t eventType) : mPriority(priority), mEventType(eventType) {}

    virtual void OnEvent(ZEventBase* event) = 0;

    int32_t GetPriority() const { return mPriority; }
    int32_t GetEventType() const { return mEventType; }

protected:
    int32_t mPriority;
    int32_t mEventType;
};
