// A touch event: the touch record (one reference held by the event), the kind, and the position as
// the platform reported it (window pixels, origin top left, y down).
#pragma once

#include "platform/ZEventBase.h"
#include "platform/ZTouchInfo.h"

enum class ZTouchEventType : int32_t
{
    Begin = 0,
    End = 1,
    Move = 2,
    Cancel = 3,
    None = 4,
};

class ZTouchEvent : public ZEventBase
{
public:
    ZTouchEvent() : ZEventBase(EVENT_TYPE_TOUCH) {}
    explicit ZTouchEvent(ZTouchEventType type) : ZEventBase(EVENT_TYPE_TOUCH), mType(type) {}

    ZTouchInfo* GetInfo() const { return mInfo.get(); }
    void SetInfo(ZTouchInfo* info) { mInfo = info; }

    ptr<ZTouchInfo> mInfo;
    ZTouchEventType mType = ZTouchEventType::None;
    vec2 mPosition{0.0f, 0.0f};
};
