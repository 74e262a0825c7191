#include "core/ZTaskManager.h"

#include "core/ZScopedFlag.h"

#include <iterator>
#include <utility>

ZTaskManager& ZTaskManager::Instance()
{
    static ZTaskManager* instance = new ZTaskManager();
    return *instance;
}

void ZTaskManager::Add(std::shared_ptr<ZTask> task)
{
    if (task)
        mTasks.push_back(std::move(task));
}

void ZTaskManager::Update(float dt)
{
    // std::list iterators stay valid while callbacks append, and nothing is unlinked until the walk
    // is over. The walk covers the tasks present when it began, then once more the tasks they added;
    // what those added tasks add waits for the next update, so a function that schedules itself
    // again cannot keep the update from ending.
    const ZScopedFlag updating(mUpdating);
    if (updating.WasSet())
        return;
    if (!mTasks.empty())
    {
        auto last = std::prev(mTasks.end());
        bool addedRound = false;
        for (auto it = mTasks.begin();; ++it)
        {
            const std::shared_ptr<ZTask> task = *it;
            task->Update(dt);
            if (it != last)
                continue;
            if (addedRound || std::next(it) == mTasks.end())
                break;
            addedRound = true;
            last = std::prev(mTasks.end());
        }
    }
    mTasks.remove_if([](const std::shared_ptr<ZTask>& task) { return task->IsFinished(); });
}
