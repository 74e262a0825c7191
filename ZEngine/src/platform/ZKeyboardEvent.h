// A keyboard event: key down or up with an engine key code, or a typed character.
#pragma once

#include "platform/ZEventBase.h"
#include "platform/ZKey.h"

enum class ZKeyboardEventType : int32_t
{
    KeyDown = 0,
    KeyUp = 1,
    // Text typed into widgets: mChar holds the character, mKey is KEY_NONE.
    Char = 2,
};

class ZKeyboardEvent : public ZEventBase
{
public:
    ZKeyboardEvent() : ZEventBase(EVENT_TYPE_KEYBOARD) {}
    ZKeyboardEvent(ZKeyboardEventType type, int32_t key, wchar_t character = 0)
        : ZEventBase(EVENT_TYPE_KEYBOARD), mType(type), mKey(static_cast<ZKey>(key)), mChar(character)
    {
    }

    int32_t GetKeyCode() const { return mKey; }

    ZKeyboardEventType mType = ZKeyboardEventType::KeyDown;
    ZKey mKey = KEY_NONE;
    wchar_t mChar = 0;
};
