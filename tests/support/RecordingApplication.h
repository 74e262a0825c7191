// An application that records the mouse and keyboard events handed to its routing, for tests of
// the input paths that end in the application.
#pragma once

#include "core/ZApplication.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"

#include <vector>

namespace ztest
{
class RecordingApplication : public ZApplication
{
public:
    void DispatchMouseEvent(ZMouseEvent* event) override { mMouse.push_back(*event); }
    void DispatchKeyboardEvent(ZKeyboardEvent* event) override { mKeys.push_back(*event); }

    std::vector<ZMouseEvent> mMouse;
    std::vector<ZKeyboardEvent> mKeys;
};
} // namespace ztest
