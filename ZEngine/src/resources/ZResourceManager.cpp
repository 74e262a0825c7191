#include "resources/ZResourceManager.h"

#include "core/ZFileSystem.h"
#include "core/ZLog.h"
#include "render/ZEngineStats.h"
#include "resources/ZResource.h"
#include "resources/ZTextureManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace
{
// Joins the loader thread when static objects are torn down, before the file system and the resources
// that a running Load could still be touching go away.
struct LoaderShutdown
{
    ~LoaderShutdown() { ZResourceManager::Instance().Shutdown(); }
};
} // namespace

ZResourceManager& ZResourceManager::Instance()
{
    // The file system is made first: statics go in reverse order of their making, so it is still there
    // when the shutdown below joins a loader that is inside a Load.
    // Never deleted: resources destroyed late at exit still unregister from it.
    static ZResourceManager* instance = (ZFileSystem::Instance(), new ZResourceManager());
    static LoaderShutdown shutdown;
    return *instance;
}

ZResourceManager::ZResourceManager()
{
    try
    {
        mThread = std::thread([this] { LoaderMain(); });
    }
    catch (const std::exception& e)
    {
        gLog->Print(LOG_ERROR, "Unable to start the resource loader thread: ", e.what());
        std::abort();
    }
}

void ZResourceManager::LoaderMain()
{
    using namespace std::chrono_literals;
    std::unique_lock lock(mMutex);
    for (;;)
    {
        if (mStopping)
            return;
        if (mPending.empty())
        {
            mIdle.notify_all();
            mWake.wait_for(lock, 16ms);
            continue;
        }
        // Only this thread removes from mPending while it runs (WaitForLoad takes requests out only once it
        // has stopped), so the front stays the same while the lock is released.
        LoadRequest request = mPending.front();
        mLoading = true;
        lock.unlock();
        request.mResource->Load();
        lock.lock();
        mLoading = false;
        mPending.pop_front();
        mCompleted.push_back(std::move(request));
        mIdle.notify_all();
        mWake.wait_for(lock, 1ms, [this] { return mStopping; });
    }
}

void ZResourceManager::Load(ZResource* resource, int loadMode)
{
    if (!resource)
        return;
    if (resource->mLoadInFlight)
    {
        if (loadMode != 1)
            WaitForLoad(resource);
        return;
    }
    if (loadMode == 1 && IsRunning())
    {
        resource->Reference();
        resource->mLoadInFlight = true;
        if (mCurrentGroup)
            mCurrentGroup->mPending.insert(resource);
        {
            std::lock_guard lock(mMutex);
            mPending.push_back({resource, mCurrentGroup});
        }
        mWake.notify_one();
        return;
    }
    // A resource loaded from inside its constructor has no holder yet; keep it alive through handlers
    // that box it (and so take and drop a reference) without letting them destroy it.
    ++resource->mReferences;
    resource->Load();
    resource->FinishLoad();
    --resource->mReferences;
    CheckMemoryBudget();
}

void ZResourceManager::Update()
{
    // One request at a time, taken out under the lock: a FinishLoad that waits for another resource's
    // load (a listener reloading a texture) finds that resource still queued or completed, never in a
    // batch held here. Loads completed meanwhile wait for the next frame.
    size_t count = 0;
    {
        std::lock_guard lock(mMutex);
        count = mCompleted.size();
    }
    for (; count > 0; --count)
    {
        LoadRequest request;
        {
            std::lock_guard lock(mMutex);
            if (mCompleted.empty())
                return;
            request = std::move(mCompleted.front());
            mCompleted.pop_front();
        }
        FinishRequest(request);
    }
}

void ZResourceManager::WaitForLoad(ZResource* resource)
{
    if (!resource || !resource->mLoadInFlight)
        return;
    auto holding = [resource](const LoadRequest& r) { return r.mResource == resource; };
    LoadRequest request;
    {
        std::unique_lock lock(mMutex);
        // A stopped loader that is not inside a Load never reads its queue again.
        mIdle.wait(lock, [&] {
            return (mStopping && !mLoading) || std::none_of(mPending.begin(), mPending.end(), holding);
        });
        auto queued = std::find_if(mPending.begin(), mPending.end(), holding);
        if (queued != mPending.end())
        {
            request = std::move(*queued);
            mPending.erase(queued);
            lock.unlock();
            resource->Load();
        }
        else
        {
            auto completed = std::find_if(mCompleted.begin(), mCompleted.end(), holding);
            if (completed == mCompleted.end())
                return;
            request = std::move(*completed);
            mCompleted.erase(completed);
        }
    }
    FinishRequest(request);
}

void ZResourceManager::FinishRequest(LoadRequest& request)
{
    ZResource* resource = request.mResource;
    resource->mLoadInFlight = false;
    resource->FinishLoad();
    // The group is updated before the request's reference goes, so its sets never hold a freed pointer
    // that a new resource could reuse.
    if (LoadRequestGroup* group = request.mGroup.get())
    {
        group->mPending.erase(resource);
        group->mFinished.insert(resource);
    }
    resource->Dereference();
    request.mResource = nullptr;
    CheckMemoryBudget();
    if (LoadRequestGroup* group = request.mGroup.get())
    {
        if (group->mPending.empty() && group->mOnComplete)
        {
            std::function<void()> onComplete = std::move(group->mOnComplete);
            group->mOnComplete = nullptr;
            onComplete();
        }
    }
}

void ZResourceManager::BeginGroup(std::function<void()> onComplete)
{
    mCurrentGroup = std::make_shared<LoadRequestGroup>();
    mCurrentGroup->mOnComplete = std::move(onComplete);
}

void ZResourceManager::EndGroup()
{
    std::shared_ptr<LoadRequestGroup> group = std::move(mCurrentGroup);
    mCurrentGroup = nullptr;
    if (!group)
        return;
    if (group->mPending.empty() && group->mFinished.empty() && group->mOnComplete)
    {
        std::function<void()> onComplete = std::move(group->mOnComplete);
        group->mOnComplete = nullptr;
        onComplete();
    }
}

void ZResourceManager::CheckMemoryBudget()
{
    const uint64_t usage = ZTextureManager::Instance().GetMemoryUsage();
    const uint64_t limit = uint64_t(int64_t(ZEngineStats::Instance()->DesiredVRAMUsageMb)) << 20;
    if (usage > limit)
        ZTextureManager::Instance().RemoveUnused();
}

void ZResourceManager::WaitUntilIdle()
{
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mStopping || !mThread.joinable() || (mPending.empty() && !mLoading); });
}

void ZResourceManager::Shutdown()
{
    {
        std::lock_guard lock(mMutex);
        if (mStopping)
            return;
        mStopping = true;
    }
    mWake.notify_all();
    mIdle.notify_all();
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
        mThread.join();
}

void ZResourceManager::Register(ZResource* resource)
{
    mResources.push_back(resource);
}

void ZResourceManager::Unregister(ZResource* resource)
{
    mResources.remove(resource);
    std::lock_guard lock(mMutex);
    mCompleted.remove_if([resource](const LoadRequest& r) { return r.mResource == resource; });
}
