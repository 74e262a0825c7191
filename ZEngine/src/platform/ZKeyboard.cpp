/*
 * Updates the held-key table before routing, so a handler asking IsKeyDown already sees the state
 * the event brings.
 */
#include "platform/ZKeyboard.h"

#include "platform/ZApplicationInterface.h"

ZKeyboard gKeyboard;

void ZKeyboard::OnKeyEvent(ZKeyboardEvent* event)
{
    if (!event || mLocked)
        return;
    const int32_t key = event->mKey;
    // Codes outside the table and Char events change no state but are still routed.
    if (key >= 0 && key < static_cast<int32_t>(kKeyCount))
    {
        if (event->mType == ZKeyboardEventType::KeyDown)
            mKeys[key] = 1;
        else if (event->mType == ZKeyboardEventType::KeyUp)
            mKeys[key] = 0;
    }
    if (gApplication)
        gApplication->DispatchKeyboardEvent(event);
}

void ZKeyboard::LockInput(bool lock)
{
    if (lock == mLocked)
        return;
    // Must precede the new mLocked value: OnKeyEvent drops events while locked, and the releases
    // would be lost.
    ReleaseHeldKeys();
    mLocked = lock;
}

void ZKeyboard::ReleaseHeldKeys()
{
    for (uint32_t key = 0; key < kKeyCount; ++key)
    {
        if (!mKeys[key])
            continue;
        ZKeyboardEvent release(ZKeyboardEventType::KeyUp, static_cast<int32_t>(key));
        OnKeyEvent(&release);
    }
}
