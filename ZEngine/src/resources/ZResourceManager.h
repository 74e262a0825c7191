// ZResourceManager: the process-wide resource loader. It owns the one background thread the engine starts,
// queues asynchronous loads for it, hands finished loads back to the main thread in Update (once a frame),
// tracks load groups for callers that wait for a set of loads, keeps the list of live resources and keeps
// texture memory within its budget.
//
// Threads: the loader thread runs ZResource::Load of queued requests and touches only mPending (reading) and
// mCompleted, both under mMutex. Everything else is main-thread only.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class ZResource;

struct LoadRequestGroup
{
    std::set<ZResource*> mFinished;
    std::set<ZResource*> mPending;
    std::function<void()> mOnComplete;
};

struct LoadRequest
{
    ZResource* mResource = nullptr; // one reference, held from queueing until the main thread finishes it
    std::shared_ptr<LoadRequestGroup> mGroup;
};

class ZResourceManager
{
public:
    static ZResourceManager& Instance();

    // loadMode 1 queues the load for the loader thread; any other value loads at once on this thread.
    // A resource whose load is in flight is not loaded twice: a queued request stands for a second
    // asynchronous one, and a synchronous one waits for it (see WaitForLoad).
    void Load(ZResource* resource, int loadMode);
    // Main thread: when the resource's asynchronous load is in flight, waits until the loader thread has
    // run it (or runs it here when the loader has stopped) and finishes it at once, as Update would.
    // Afterwards the loader no longer touches the resource. Returns at once when no load is in flight.
    void WaitForLoad(ZResource* resource);
    // Main thread, once a frame: finishes every load the loader thread has completed since the last call.
    void Update();

    void BeginGroup(std::function<void()> onComplete);
    void EndGroup();

    const std::list<ZResource*>& GetResources() const { return mResources; }
    void CheckMemoryBudget();

    // Blocks until the loader thread has run Load for every queued request (they still wait for Update).
    // Returns at once when the loader has stopped.
    void WaitUntilIdle();
    // Stops the loader thread and joins it. Later asynchronous requests load at once instead.
    // Runs by itself at process exit.
    void Shutdown();
    bool IsRunning() const { return mThread.joinable(); }

    // Bookkeeping of ZResource's constructor and destructor.
    void Register(ZResource* resource);
    void Unregister(ZResource* resource);

private:
    ZResourceManager();
    ~ZResourceManager() = delete; // lives until the process ends; Shutdown stops its thread
    void LoaderMain();
    // The main thread's half of a completed asynchronous load: FinishLoad, the group, the reference.
    void FinishRequest(LoadRequest& request);

    std::mutex mMutex;
    std::condition_variable mWake; // wakes the loader early; it still polls every 16 ms
    std::condition_variable mIdle; // signalled after every load the loader thread completes
    std::thread mThread;
    bool mStopping = false; // guarded by mMutex
    bool mLoading = false;  // guarded by mMutex: the loader is inside ZResource::Load
    std::shared_ptr<LoadRequestGroup> mCurrentGroup;
    std::list<LoadRequest> mPending;
    std::list<ZResource*> mResources;
    std::list<LoadRequest> mCompleted;
};
