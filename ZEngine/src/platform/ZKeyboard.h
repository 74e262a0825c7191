// The keys' state and the entry point of keyboard events ("gKeyboard" for scripts): records an
// event, then hands it to the application's routing. While input is locked events are dropped.
#pragma once

#include "platform/ZKeyboardEvent.h"

#include <cstdint>

class ZKeyboard
{
public:
    static constexpr uint32_t kKeyCount = 256;

    void OnKeyEvent(ZKeyboardEvent* event);

    bool IsKeyDown(uint32_t key) const { return key < kKeyCount && mKeys[key] != 0; }
    // Locking first releases every held key (ReleaseHeldKeys).
    void LockInput(bool lock);
    // Sends a release for every held key, in ascending code order, through the normal route: whoever
    // is about to stop hearing the keys (a lock, a modal dialog) sees them go up first.
    void ReleaseHeldKeys();
    bool IsInputLocked() const { return mLocked; }

private:
    uint8_t mKeys[kKeyCount] = {};
    bool mLocked = false;
};

extern ZKeyboard gKeyboard;
