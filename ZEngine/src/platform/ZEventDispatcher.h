// The one place where input listeners are registered and input events of every kind delivered.
// Negative priorities are called first (most negative first, registration order among equals);
// then priorities 0 and above, highest first, most recent registration first among equals.
// A handled event goes no further. Main thread only; delivery is re-entrant.
#pragma once

#include "core/ptr.h"
#include "platform/ZEventListenerBase.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class ZEventDispatcher
{
public:
    static ZEventDispatcher* Instance();

    void AddListener(const ptr<ZEventListenerBase>& listener);
    void RemoveListener(const ptr<ZEventListenerBase>& listener);
    void Dispatch(ZEventBase* event);

    // Number of registrations for one event type (0 for a type never seen).
    size_t GetListenerCount(int32_t eventType) const;

private:
    ZEventDispatcher();
    ~ZEventDispatcher() = default;

    void SortIfNeeded();

    bool mNeedsSort = false;
    std::unordered_map<int32_t, std::vector<ptr<ZEventListenerBase>>> mListeners;
};
