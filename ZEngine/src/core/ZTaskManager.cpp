#include "core/ZTaskManager.h"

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
    // std::list iterators stay valid while callbacks append, and the successor is read after the
    // call, so appended tasks are reached in this walk. Nothing is unlinked until the walk is over.
    for (auto it = mTasks.begin(); it != mTasks.end(); ++it)
    {
        std::shared_ptr<ZTask> task = *it;
        task->Update(dt);
    }
    mTasks.remove_if([](const std::shared_ptr<ZTask>& task) { return task->IsFinished(); });
}
