#include "core/ZScheduler.h"

#include "core/ZScopedFlag.h"
#include "core/ptr.h"

#include <algorithm>

ZScheduler* ZScheduler::Instance()
{
    static ptr<ZScheduler> instance(new ZScheduler());
    return instance.get();
}

ZScheduler::~ZScheduler()
{
    for (ZSchedulerEntry* entry : mPending)
        delete entry;
    for (ZSchedulerEntry* entry : mActive)
        delete entry;
}

ZSchedulerEntry* ZScheduler::Add(ZObject* target, ZSchedulerEntry::Method method, float interval, bool repeat,
                                 int priority)
{
    if (!target || !method)
        return nullptr;
    auto* entry = new ZSchedulerEntry(target, method, interval, repeat, priority);
    mPending.push_back(entry);
    return entry;
}

void ZScheduler::Update(float dt)
{
    const ZScopedFlag updating(mUpdating);
    if (updating.WasSet())
        return;
    if (!mPending.empty())
    {
        for (ZSchedulerEntry* entry : mPending)
        {
            if (entry->IsAlive())
                mActive.push_back(entry);
            else
                delete entry;
        }
        mPending.clear();
        std::stable_sort(mActive.begin(), mActive.end(), [](const ZSchedulerEntry* a, const ZSchedulerEntry* b) {
            return a->GetPriority() < b->GetPriority();
        });
    }

    // Later passes let a repeating entry catch up on whole intervals; they add no time of their own,
    // so a frame's step is counted once.
    for (int pass = 1; !mActive.empty(); ++pass)
    {
        bool done = true;
        const float step = pass == 1 ? dt : 0.0f;
        // Index walk: a call may add entries, which go to the pending list and not into this one.
        for (size_t i = 0; i < mActive.size(); ++i)
        {
            ZSchedulerEntry* entry = mActive[i];
            if (!entry->IsAlive())
                continue;
            done = entry->Update(step) && done;
            if (pass == mMaxPasses && entry->IsRepeating())
                entry->ResetElapsed();
        }
        if (done || pass >= mMaxPasses)
            break;
    }

    auto dead = std::stable_partition(mActive.begin(), mActive.end(),
                                      [](const ZSchedulerEntry* entry) { return entry->IsAlive(); });
    for (auto it = dead; it != mActive.end(); ++it)
        delete *it;
    mActive.erase(dead, mActive.end());
}
