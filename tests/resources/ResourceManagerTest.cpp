/*
 * Drives the resource loader with probe resources that record what was called, in which order and
 * on which thread. A load has two halves: Load, which mode 0 runs on the caller and mode 1 on the
 * loader thread, and FinishLoad, which for queued loads waits until the owning thread calls Update
 * or WaitForLoad. The usual sequence is therefore Load, WaitUntilIdle, Update, then the checks.
 * The manager is one instance for the whole process, so tests drain the queue before they end.
 * Those that shut it down do so in a child process.
 */
#include "resources/ZResource.h"
#include "resources/ZResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <string>
#include <vector>

namespace
{
// Records which half of a load ran, and on which thread.
class ProbeResource : public ZResource
{
public:
    // The log is not owned and is written to even from the destructor, so it must outlive the
    // resource. The tests declare it before the pointers that hold the probes.
    explicit ProbeResource(bool fail = false, std::vector<std::string>* log = nullptr) : mFail(fail), mLog(log) {}
    ~ProbeResource() override
    {
        if (mLog)
            mLog->push_back("destroyed " + std::to_string(GetUniqueId()));
    }

    void Load() override
    {
        // A successful load is not repeated, while a failed one may be tried again. mLoads thus
        // counts the loads that really ran.
        if (mLoaded && !mFailed)
            return;
        mLoadThread = std::this_thread::get_id();
        mLoaded = !mFail;
        mFailed = mFail;
        // Set for failures too, which is why a failed resource also reports load state 1 once it
        // is finished.
        mLoadState = 1;
        ++mLoads;
    }
    void FinishLoad() override
    {
        ++mFinishes;
        if (mLog)
            mLog->push_back("finish " + std::to_string(GetUniqueId()));
    }

    bool mFail;
    std::vector<std::string>* mLog;
    // Atomic because Load may run on the loader thread. mFinishes can be a plain int, since
    // FinishLoad runs on the thread that calls the manager.
    std::atomic<int> mLoads{0};
    int mFinishes = 0;
    // Written by whichever thread runs Load, without a lock. Read it only after a synchronous load
    // or after WaitUntilIdle.
    std::thread::id mLoadThread;
};

ZResourceManager& Manager()
{
    return ZResourceManager::Instance();
}
} // namespace

TEST(ResourceManager, SynchronousLoadRunsBothHalvesOnTheCallingThread)
{
    ptr<ProbeResource> r = new ProbeResource();
    Manager().Load(r, 0);
    EXPECT_EQ(r->mLoads, 1);
    EXPECT_EQ(r->mFinishes, 1);
    EXPECT_EQ(r->mLoadThread, std::this_thread::get_id());
    EXPECT_TRUE(r->IsLoaded());
    EXPECT_EQ(r->GetLoadState(), 1);
    // A loaded resource ignores further loads.
    Manager().Load(r, 0);
    EXPECT_EQ(r->mLoads, 1);
}

TEST(ResourceManager, AsynchronousLoadFinishesOnlyInUpdate)
{
    ptr<ProbeResource> r = new ProbeResource();
    Manager().Load(r, 1);
    // This does not race with the loader: even when Load has already run, the resource stays in
    // flight until this thread finishes it.
    EXPECT_TRUE(r->IsLoadInFlight());
    EXPECT_EQ(r->GetReferencesCount(), 2) << "the queued request holds a reference";
    // Waits for the loader's half only. Finishing remains to be done by Update.
    Manager().WaitUntilIdle();
    EXPECT_EQ(r->mLoads, 1);
    EXPECT_NE(r->mLoadThread, std::this_thread::get_id());
    EXPECT_EQ(r->mFinishes, 0) << "FinishLoad must wait for the main thread's Update";
    Manager().Update();
    EXPECT_EQ(r->mFinishes, 1);
    EXPECT_FALSE(r->IsLoadInFlight());
    // Update gives the request's reference back, leaving the one held by r.
    EXPECT_EQ(r->GetReferencesCount(), 1);
}

TEST(ResourceManager, QueuedResourceHeldOnlyByTheRequestIsDestroyedAfterFinishing)
{
    std::vector<std::string> log;
    int id = 0;
    {
        auto* r = new ProbeResource(false, &log);
        // Kept in a local because the resource is gone after Update, when the log is compared.
        id = r->GetUniqueId();
        Manager().Load(r, 1); // the request's reference is the only one
    }
    Manager().WaitUntilIdle();
    Manager().Update();
    ASSERT_EQ(log.size(), 2u);
    // The request may drop its reference only after FinishLoad has returned; the other order would
    // finish a destroyed object.
    EXPECT_EQ(log[0], "finish " + std::to_string(id));
    EXPECT_EQ(log[1], "destroyed " + std::to_string(id));
}

TEST(ResourceManager, ResourceIdsAreConsecutiveAndLiveResourcesAreListed)
{
    ptr<ProbeResource> a = new ProbeResource();
    ptr<ProbeResource> b = new ProbeResource();
    ptr<ProbeResource> c = new ProbeResource();
    // Holds only while no other resource is created between these lines.
    EXPECT_EQ(b->GetUniqueId(), a->GetUniqueId() + 1);
    EXPECT_EQ(c->GetUniqueId(), b->GetUniqueId() + 1);
    const auto& list = Manager().GetResources();
    auto count = [&](ZResource* r) { return std::count(list.begin(), list.end(), r); };
    EXPECT_EQ(count(b), 1);
    // Kept for its address alone. After the reset it is compared with the list entries and never
    // dereferenced.
    ZResource* raw = b.get();
    b.reset();
    EXPECT_EQ(count(raw), 0);
}

TEST(ResourceManager, ResourceBaseDefaults)
{
    ptr<ZResource> r = new ZResource();
    EXPECT_EQ(r->GetTypeName(), "EmptyResource!");
    EXPECT_FALSE(r->CanBeSaved());
    EXPECT_TRUE(r->GetFileFilters().empty());
    EXPECT_FALSE(r->IsLoaded());
    EXPECT_FALSE(r->IsFailed());
    EXPECT_EQ(r->GetLoadState(), 0);
    r->SetSourcePath("a/b.png");
    EXPECT_EQ(r->GetSourcePath(), "a/b.png");
    EXPECT_FALSE(r->IsDirty()) << "a resource that cannot be saved is never dirty";
}

struct GroupCase
{
    const char* name;
    int asyncLoads;
    int syncLoads;
    // The failing loads are the first ones queued, so a group has to carry on past a failure.
    int failing; // how many of the asynchronous loads fail
    // Lets GoogleTest print the case's name instead of the raw bytes of the struct.
    friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class ResourceGroup : public ::testing::TestWithParam<GroupCase>
{
};

TEST_P(ResourceGroup, CallbackRunsOnceAfterTheLastLoadFinishes)
{
    const GroupCase& c = GetParam();
    std::vector<std::string> log;
    std::vector<ptr<ProbeResource>> resources;
    int calls = 0;
    Manager().BeginGroup([&] {
        ++calls;
        log.push_back("complete");
    });
    // Synchronous loads are finished before Load returns, so they leave the group nothing to wait
    // for.
    for (int i = 0; i < c.syncLoads; ++i)
    {
        resources.push_back(new ProbeResource(false, &log));
        Manager().Load(resources.back(), 0);
    }
    for (int i = 0; i < c.asyncLoads; ++i)
    {
        // For MixedWithOneFailed, failing is 1: i = 0 fails, while 1 and 2 succeed.
        resources.push_back(new ProbeResource(i < c.failing, &log));
        Manager().Load(resources.back(), 1);
    }
    Manager().EndGroup();
    if (c.asyncLoads == 0)
    {
        EXPECT_EQ(calls, 1) << "a group without asynchronous loads completes inside EndGroup";
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "complete");
        return;
    }
    // The loader may already be done here, but the callback needs the finishes, and those happen
    // in Update on this thread.
    EXPECT_EQ(calls, 0);
    Manager().WaitUntilIdle();
    EXPECT_EQ(calls, 0) << "nothing completes on the loader thread";
    Manager().Update();
    EXPECT_EQ(calls, 1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "complete");
    // With three asynchronous loads the log holds three finishes and then "complete", so index 4 -
    // 2 = 2 is the third finish. Failed loads are finished and counted as well, so AllFailed
    // completes in the same way.
    EXPECT_EQ(log[log.size() - 2], "finish " + std::to_string(resources.back()->GetUniqueId()))
        << "the callback runs after the last resource's FinishLoad";
    // Another Update must not run the callback a second time.
    Manager().Update();
    EXPECT_EQ(calls, 1);
    // The synchronous resources come first in the vector. In MixedWithOneFailed the failed one is
    // at 1 + 0 = 1.
    for (int i = 0; i < c.failing; ++i)
        EXPECT_TRUE(resources[c.syncLoads + i]->IsFailed());
}

// The last argument turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceGroup,
                         ::testing::Values(GroupCase{"Empty", 0, 0, 0}, GroupCase{"SynchronousOnly", 0, 2, 0},
                                           GroupCase{"ThreeAsynchronous", 3, 0, 0},
                                           GroupCase{"MixedWithOneFailed", 3, 1, 1},
                                           GroupCase{"AllFailed", 2, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceManager, SecondBeginGroupReplacesTheFirst)
{
    int first = 0, second = 0;
    Manager().BeginGroup([&] { ++first; });
    Manager().BeginGroup([&] { ++second; });
    // Loaded after the second BeginGroup, so it belongs to that group alone.
    ptr<ProbeResource> r = new ProbeResource();
    Manager().Load(r, 1);
    Manager().EndGroup();
    Manager().WaitUntilIdle();
    Manager().Update();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0) << "the superseded group collected nothing and never completes";
    Manager().EndGroup(); // no group current: nothing happens
    EXPECT_EQ(first, 0);
}

TEST(ResourceManager, LoadsRunInQueueOrder)
{
    std::vector<std::string> log;
    std::vector<ptr<ProbeResource>> rs;
    for (int i = 0; i < 5; ++i)
    {
        rs.push_back(new ProbeResource(false, &log));
        Manager().Load(rs.back(), 1);
    }
    Manager().WaitUntilIdle();
    // A single Update finishes everything the loader has completed, all five here, in the order
    // they were queued.
    Manager().Update();
    ASSERT_EQ(log.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(log[i], "finish " + std::to_string(rs[i]->GetUniqueId()));
}

#include "core/NotificationManager.h"
#include "core/RegisterType.h"

namespace
{
// Stands in for the animation descriptor, the one kind of resource that can be saved.
class SaveableResource : public ZResource
{
public:
    // This is what lets the dirty flag take effect; the base class returns false and stays clean.
    bool CanBeSaved() const override { return true; }
};
} // namespace

TEST(ResourceDirty, PostsOncePerChangeOfTheFlag)
{
    ptr<SaveableResource> r = new SaveableResource();
    std::vector<ZObject*> posted;
    // Only its address is used, as the key under which the subscription is made and later removed.
    int owner = 0;
    NotificationManager::Instance().Subscribe("ZEngine:OnResourceDirty", &owner,
                                              [&](Any payload) { posted.push_back(AnyCast<ZResource*>(payload)); });
    // Changing the path sets the dirty flag, which posts the first notification. The next path
    // finds the flag already set.
    r->SetSourcePath("anims/walk.zan");
    r->SetSourcePath("anims/run.zan");
    EXPECT_TRUE(r->IsDirty());
    ASSERT_EQ(posted.size(), 1u) << "a second change while dirty posts nothing";
    EXPECT_EQ(posted[0], r.get());
    // Clearing the flag is a change too and posts again, bringing the count to 2. Clearing it once
    // more changes nothing.
    r->SetDirty(false);
    EXPECT_FALSE(r->IsDirty());
    EXPECT_EQ(posted.size(), 2u);
    r->SetDirty(false);
    EXPECT_EQ(posted.size(), 2u);

    ptr<ZResource> plain = new ZResource();
    plain->SetDirty(true);
    EXPECT_EQ(posted.size(), 2u) << "a resource that cannot be saved never posts";
    // The handler refers to the local vector, so it must be removed before the test returns; a
    // later notification would write to a dead object.
    NotificationManager::Instance().Unsubscribe("ZEngine:OnResourceDirty", &owner);
    EXPECT_EQ(r->GetReferencesCount(), 1) << "the payload's reference was given back";
}

TEST(ResourceDirty, ResourceIsRegisteredWithItsSourcePathProperty)
{
    ZMetaData* meta = GetMetaData<ZResource>();
    ptr<ZResource> r = new ZResource();
    EXPECT_EQ(r->GetMetaData(), meta);
    EXPECT_EQ(ZTypeManager::Instance().FindByName("ZResource"), meta);
    // The properties are queried only after this call, which runs the reflection of the registered
    // types.
    ZTypeManager::Instance().ReflectAllTypes();
    std::vector<ZMetaProperty*> readOnly = meta->GetPropertiesWithAttribute("ReadOnly");
    ASSERT_EQ(readOnly.size(), 1u);
    EXPECT_EQ(readOnly[0]->GetName(), "SourcePath");
}

TEST(ResourceManagerShutdown, StopsAndJoinsTheLoaderThenLoadsAtOnce)
{
    // In a fresh process of its own, so that the process-wide loader of the other tests keeps running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 2 means the loader still runs, 3 that the queued
    // resource was not finished exactly once by Update, 4 that the late one was not loaded and
    // finished on the calling thread. After Shutdown a mode 1 load is carried out at once by the
    // caller.
    EXPECT_EXIT(
        {
            ZResourceManager& manager = ZResourceManager::Instance();
            ptr<ProbeResource> queued = new ProbeResource();
            manager.Load(queued, 1);
            manager.WaitUntilIdle();
            manager.Shutdown();
            manager.Shutdown(); // a second call does nothing
            if (manager.IsRunning())
                std::exit(2);
            manager.Update();
            if (queued->mFinishes != 1)
                std::exit(3);
            ptr<ProbeResource> late = new ProbeResource();
            manager.Load(late, 1);
            manager.WaitUntilIdle(); // returns at once: nothing is left to wait for
            std::exit(late->mFinishes == 1 && late->mLoadThread == std::this_thread::get_id() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

struct InFlightCase
{
    const char* name;
    // The mode of the second Load: 0 is synchronous and 1 is queued, as in the manager's own
    // argument.
    int secondLoadMode;
    friend void PrintTo(const InFlightCase& c, std::ostream* os) { *os << c.name; }
};

class ResourceInFlight : public ::testing::TestWithParam<InFlightCase>
{
};

TEST_P(ResourceInFlight, SecondLoadOfAQueuedResourceNeitherLoadsNorFinishesItTwice)
{
    const InFlightCase& c = GetParam();
    ptr<ProbeResource> r = new ProbeResource();
    Manager().Load(r, 1);
    // Issued while the first request is still in flight. The loader may or may not have run it by
    // now, and the result must be the same in both cases.
    Manager().Load(r, c.secondLoadMode);
    // Mode 0 has to complete the pending load before returning, so these checks come before any
    // Update.
    if (c.secondLoadMode != 1)
    {
        // A synchronous load stands for a finished load when it returns, as it does for a resource at rest.
        EXPECT_FALSE(r->IsLoadInFlight());
        EXPECT_EQ(r->mFinishes, 1);
        EXPECT_TRUE(r->IsLoaded());
    }
    Manager().WaitUntilIdle();
    Manager().Update();
    // The second Update would expose a leftover request that finishes the resource again.
    Manager().Update();
    EXPECT_EQ(r->mLoads, 1);
    EXPECT_EQ(r->mFinishes, 1);
    EXPECT_FALSE(r->IsLoadInFlight());
    EXPECT_EQ(r->GetReferencesCount(), 1) << "every request's reference was given back";
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceInFlight,
                         ::testing::Values(InFlightCase{"Synchronous", 0}, InFlightCase{"Asynchronous", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceManager, LoadInFlightReadsAsNeitherLoadedNorFailedUntilItIsFinished)
{
    ptr<ProbeResource> good = new ProbeResource();
    ptr<ProbeResource> bad = new ProbeResource(true);
    Manager().Load(good, 1);
    Manager().Load(bad, 1);
    Manager().WaitUntilIdle();
    // The loader has run both; until the main thread takes them back their flags are not read.
    for (ProbeResource* r : {good.get(), bad.get()})
    {
        // The probes have already set their own flags and a load state of 1, yet the getters
        // answer false and 0 while the load is in flight. Callers on this thread thus see no
        // half-finished result.
        EXPECT_TRUE(r->IsLoadInFlight());
        EXPECT_FALSE(r->IsLoaded());
        EXPECT_FALSE(r->IsFailed());
        EXPECT_EQ(r->GetLoadState(), 0);
    }
    Manager().Update();
    EXPECT_TRUE(good->IsLoaded());
    EXPECT_FALSE(good->IsFailed());
    EXPECT_TRUE(bad->IsFailed());
    EXPECT_EQ(bad->GetLoadState(), 1);
}

TEST(ResourceManager, WaitForLoadFinishesOnlyThatResourceAndLeavesTheRestToUpdate)
{
    std::vector<std::string> log;
    ptr<ProbeResource> first = new ProbeResource(false, &log);
    ptr<ProbeResource> second = new ProbeResource(false, &log);
    int groupCalls = 0;
    Manager().BeginGroup([&] { ++groupCalls; });
    Manager().Load(first, 1);
    Manager().Load(second, 1);
    Manager().EndGroup();
    // Waits for the later of the two requests, so a resource can be finished ahead of one queued
    // before it.
    Manager().WaitForLoad(second);
    EXPECT_FALSE(second->IsLoadInFlight());
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(second->GetReferencesCount(), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "finish " + std::to_string(second->GetUniqueId()));
    EXPECT_EQ(groupCalls, 0) << "the group still waits for the first";
    Manager().WaitForLoad(second); // nothing in flight: returns at once
    Manager().WaitUntilIdle();
    // Finishes the first resource, the last one the group was waiting for, so the callback runs
    // here. The second must not be finished again.
    Manager().Update();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(first->mFinishes, 1);
    EXPECT_EQ(second->mFinishes, 1);
    EXPECT_EQ(groupCalls, 1);
}

TEST(ResourceManagerShutdown, WaitForLoadFinishesALoadTheStoppedLoaderLeftQueued)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 2 means the wait returned without a loaded resource. Code 3 means that it was
    // loaded or finished other than once, or that a request still holds a reference; the Update
    // before it would reveal a second finish.
    EXPECT_EXIT(
        {
            ZResourceManager& manager = ZResourceManager::Instance();
            ptr<ProbeResource> queued = new ProbeResource();
            manager.Load(queued, 1);
            // The loader may have run it already or never will: either way the wait finishes it here.
            manager.Shutdown();
            manager.WaitForLoad(queued);
            if (queued->IsLoadInFlight() || !queued->IsLoaded())
                std::exit(2);
            manager.Update();
            std::exit(queued->mLoads == 1 && queued->mFinishes == 1 && queued->GetReferencesCount() == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
