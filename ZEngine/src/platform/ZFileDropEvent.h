// Files dropped on the window: where they were dropped (window pixels, origin top left, y down) and
// their paths. The application routes it to the widgets, which mark it handled when one takes the files.
#pragma once

#include "platform/ZEventBase.h"
#include "math/vec2.h"

#include <string>
#include <utility>
#include <vector>

class ZFileDropEvent : public ZEventBase
{
public:
    ZFileDropEvent() : ZEventBase(EVENT_TYPE_FILE_DROP) {}
    ZFileDropEvent(const vec2& position, std::vector<std::wstring> paths)
        : ZEventBase(EVENT_TYPE_FILE_DROP), mPosition(position), mPaths(std::move(paths))
    {
    }

    vec2 mPosition{0.0f, 0.0f};
    std::vector<std::wstring> mPaths;
};
