// The task list: runs ZTask callbacks on the main thread, first thing in every application update.
// Insertion order is execution order; tasks added by a callback run in the same update, but not
// those added in turn by such a task, which run at the next.
#pragma once

#include "core/ZTask.h"

#include <list>
#include <memory>

class ZTaskManager
{
public:
    static ZTaskManager& Instance();

    // An empty pointer is ignored.
    void Add(std::shared_ptr<ZTask> task);
    // An update asked for from inside a callback (a modal loop that steps whole frames, say) does
    // nothing: the walk under way goes on, and only it unlinks finished tasks.
    void Update(float dt);

    size_t GetCount() const { return mTasks.size(); }

private:
    ZTaskManager() = default;

    std::list<std::shared_ptr<ZTask>> mTasks;
    bool mUpdating = false;
};
