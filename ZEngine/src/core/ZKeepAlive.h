// KeepAlive: a counted reference for code that calls out (a script, a notification, a listener) and
// uses the object once the call returns. Whatever the call removes, the object lives until the
// reference goes. An object nobody counts yet (on the stack, or new and not yet handed to a ptr)
// gets none, as its release would delete it.
//
//     const ptr<ZComponentTavik> keep = KeepAlive(this);
//     Post("Tavik:Jump");        // a handler may remove this component
//     mJumpKey = true;
#pragma once

#include "core/ptr.h"

template <typename T>
ptr<T> KeepAlive(T* object)
{
    return ptr<T>(object && object->GetReferencesCount() > 0 ? object : nullptr);
}
