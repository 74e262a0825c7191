// An application that records the mouse, keyboard and file drop events handed to its routing, for tests of
// the input paths that end in the application.
#pragma once

#include "platform/ZApplicationInterface.h"
#include "platform/ZFileDropEvent.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"

#include <vector>

namespace ztest
{
class RecordingApplication : public ZApplicationInterface
{
public:
    void DispatchMouseEvent(ZMouseEvent* event) override { mMouse.push_back(*event); }
    void DispatchKeyboardEvent(ZKeyboardEvent* event) override { mKeys.push_back(*event); }
    void DispatchFileDropEvent(ZFileDropEvent* event) override { mDrops.push_back(*event); }

    std::vector<ZMouseEvent> mMouse;
    std::vector<ZKeyboardEvent> mKeys;
    std::vector<ZFileDropEvent> mDrops;
};
} // namespace ztest
