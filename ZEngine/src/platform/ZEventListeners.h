// The four concrete input listeners: each holds a callback for its own event class.
// An empty callback ignores every event.
#pragma once

#include "core/ZKeepAlive.h"
#include "core/ZWeak.h"
#include "platform/ZEventListenerBase.h"
#include "platform/ZInputActionEvent.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZTouchEvent.h"

#include <functional>
#include <utility>

template <typename TEvent, int32_t TType>
class ZEventListenerOf : public ZEventListenerBase
{
public:
    using Callback = std::function<void(TEvent*)>;

    explicit ZEventListenerOf(Callback callback, int32_t priority = 0)
        : ZEventListenerBase(priority, TType), mCallback(std::move(callback))
    {
    }

    void OnEvent(ZEventBase* event) override
    {
        if (mCallback)
            mCallback(static_cast<TEvent*>(event));
    }

protected:
    Callback mCallback;
};

// The callback of a listener that an owner connects. It reaches the owner through a weak handle, so a
// delivery that still holds the listener after the owner went calls nothing; the owner is held while
// the call runs.
template <typename TEvent, typename TOwner, typename Fn>
std::function<void(TEvent*)> OwnerCallback(TOwner* owner, Fn fn)
{
    return [owner = ZWeak<TOwner>(owner), fn = std::move(fn)](TEvent* event) {
        TOwner* const live = owner.Get();
        if (!live)
            return;
        const ptr<TOwner> keep = KeepAlive(live);
        fn(*live, event);
    };
}

class ZEventListenerMouse : public ZEventListenerOf<ZMouseEvent, EVENT_TYPE_MOUSE>
{
public:
    using ZEventListenerOf::ZEventListenerOf;
};

class ZEventListenerKeyboard : public ZEventListenerOf<ZKeyboardEvent, EVENT_TYPE_KEYBOARD>
{
public:
    using ZEventListenerOf::ZEventListenerOf;
};

class ZEventListenerTouch : public ZEventListenerOf<ZTouchEvent, EVENT_TYPE_TOUCH>
{
public:
    using ZEventListenerOf::ZEventListenerOf;
};

class ZEventListenerInputAction : public ZEventListenerOf<ZInputActionEvent, EVENT_TYPE_INPUT_ACTION>
{
public:
    using ZEventListenerOf::ZEventListenerOf;
};
