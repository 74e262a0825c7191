// The base of input listeners: a reference-counted object with a priority and the event type it
// listens to. The dispatcher hands a listener only events of its own type, and none once the object
// it calls into has disconnected it on its way out.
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

    // For the owner that goes while an event may be on its way (a delivery still holds every listener
    // it started with, removed ones included): no event reaches the listener any more.
    void Disconnect() { mConnected = false; }
    bool IsConnected() const { return mConnected; }

protected:
    bool mConnected = true;
    int32_t mPriority;
    int32_t mEventType;
};
