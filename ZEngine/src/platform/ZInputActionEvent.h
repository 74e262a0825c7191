// A named input action from a game controller: a button (bool pair) or an axis (float pair).
#pragma once

#include "platform/ZEventBase.h"

#include <string>

// Carries a current and a previous value under one action name; mIsBool tells a listener which
// pair to read, and the other pair keeps its false or zero defaults.
class ZInputActionEvent : public ZEventBase
{
public:
    ZInputActionEvent() : ZEventBase(EVENT_TYPE_INPUT_ACTION) {}

    static ZInputActionEvent Button(const std::string& action, bool value, bool previous);
    static ZInputActionEvent Axis(const std::string& action, float value, float previous);

    bool mIsBool = false;
    float mFloat = 0.0f;
    float mFloatPrev = 0.0f;
    bool mBool = false;
    bool mBoolPrev = false;
    std::string mAction;
};

// Button("Jump", true, false) carries mBool true and mBoolPrev false, while both floats stay 0.
inline ZInputActionEvent ZInputActionEvent::Button(const std::string& action, bool value, bool previous)
{
    ZInputActionEvent event;
    event.mIsBool = true;
    event.mBool = value;
    event.mBoolPrev = previous;
    event.mAction = action;
    return event;
}

// Axis("Move", 0.5f, 0.25f) fills only the float pair, and both bools stay false.
inline ZInputActionEvent ZInputActionEvent::Axis(const std::string& action, float value, float previous)
{
    ZInputActionEvent event;
    event.mIsBool = false;
    event.mFloat = value;
    event.mFloatPrev = previous;
    event.mAction = action;
    return event;
}
