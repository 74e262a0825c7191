// The scheduler: timed member-function calls with priorities (smallest first), advanced by the
// application update after the action manager. Entries added since the last update join at its start.
#pragma once

#include "core/ZObject.h"
#include "core/ZSchedulerEntry.h"

#include <vector>

class ZScheduler : public ZObject
{
public:
    static ZScheduler* Instance();

    ~ZScheduler() override;

    // The entry stays owned by the scheduler; Kill() on it removes it at the end of an update.
    template <typename T>
    ZSchedulerEntry* Schedule(T* target, void (T::*method)(float), float interval, bool repeat, int priority)
    {
        return Add(target, static_cast<ZSchedulerEntry::Method>(method), interval, repeat, priority);
    }
    ZSchedulerEntry* Add(ZObject* target, ZSchedulerEntry::Method method, float interval, bool repeat, int priority);

    // An update asked for from inside a call it makes does nothing: only the update under way frees
    // the entries killed meanwhile.
    void Update(float dt);

    size_t GetActiveCount() const { return mActive.size(); }
    size_t GetPendingCount() const { return mPending.size(); }

private:
    ZScheduler() = default;

    int mMaxPasses = 5;
    std::vector<ZSchedulerEntry*> mPending;
    std::vector<ZSchedulerEntry*> mActive;
    bool mUpdating = false;
};
