/*
 * Exercises two process-wide singletons that call back over time: a list of shared tasks and a
 * scheduler of entries bound to a target's method. Both are driven by Update with a step in
 * seconds, and the tests count calls, record their order and look at what remains afterwards.
 * Finish and Kill only mark an item; it is the update that removes it. Since state outlives a
 * test, each fixture marks what it knows of and runs one more update to leave the singleton empty.
 * Tasks are shared with the fixture, but entries are raw pointers that the scheduler frees, which
 * decides which ones a test may keep.
 */
#include "core/ZScheduler.h"
#include "core/ZTaskManager.h"
#include "core/ptr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The task list is a process-wide singleton: every task a test creates is finished and flushed after it.
class TaskListTest : public ::testing::Test
{
protected:
    // Creates a task without adding it to the list. The fixture's own reference lets the tear-down
    // finish it, and also counts in any use_count a test looks at.
    std::shared_ptr<ZTask> Make(ZTask::Callback callback, int milliseconds)
    {
        auto task = std::make_shared<ZTask>(std::move(callback), milliseconds);
        mCreated.push_back(task);
        return task;
    }
    // The task never finishes by itself, and the counter must outlive its last call.
    std::shared_ptr<ZTask> AddCounting(int milliseconds, int* counter)
    {
        auto task = Make([counter](ZTask*) { ++*counter; }, milliseconds);
        ZTaskManager::Instance().Add(task);
        return task;
    }
    // The test body's locals, which the callbacks refer to, are gone by now. Finishing the tasks
    // first lets the update drop them without calling them.
    void TearDown() override
    {
        for (auto& task : mCreated)
            task->Finish();
        ZTaskManager::Instance().Update(0.0f);
        EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
    }

    std::vector<std::shared_ptr<ZTask>> mCreated;
};
} // namespace

TEST_F(TaskListTest, FiringCountsPerUpdate)
{
    struct Case
    {
        const char* name;
        int milliseconds;
        std::vector<float> steps;
        std::vector<int> firesPerUpdate;
    };
    // Time counts from the first firing, so with 1000 ms and steps of 0.5 the second and third
    // updates together make the next second. In the long-frame case 2.7 s gives two calls and the
    // remaining 0.7 is lost: 0.9 is then not enough, and the following 0.1 completes a full
    // second.
    const std::vector<Case> cases = {
        {"1000 ms fires at its first update, then once per accumulated second", 1000,
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 1, 0, 1}},
        {"100 ms catches up three times after 0.35 s", 100, {0.01f, 0.35f}, {1, 3}},
        {"the time left over after a long frame is dropped", 1000, {0.5f, 2.7f, 0.9f, 0.1f}, {1, 2, 0, 1}},
        {"-1 ms fires at every update", -1, {0.0f, 0.016f, 5.0f, 0.001f}, {1, 1, 1, 1}},
        {"0 ms fires at its first update", 0, {0.016f}, {1}},
        {"0 ms that never finishes fires once per update and the update ends", 0, {0.016f, 0.016f, 1.0f},
         {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto task = AddCounting(c.milliseconds, &fired);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const int before = fired;
            ZTaskManager::Instance().Update(c.steps[i]);
            EXPECT_EQ(fired - before, c.firesPerUpdate[i]) << "update " << i;
        }
        // The task is flushed inside the loop because its counter goes out of scope here and the
        // next case must not advance it.
        task->Finish();
        ZTaskManager::Instance().Update(0.0f);
    }
}

TEST_F(TaskListTest, FinishedTaskLeavesAtTheEndOfItsUpdate)
{
    int fired = 0;
    // At -1 ms the task would fire again in the second update if it were still listed, so a count
    // of 1 shows that it left.
    auto task = Make(
        [&fired](ZTask* self) {
            ++fired;
            self->Finish();
        },
        -1);
    ZTaskManager::Instance().Add(task);
    ZTaskManager::Instance().Update(0.1f);
    ZTaskManager::Instance().Update(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
    // The two remaining references are the local variable and the fixture's list.
    EXPECT_EQ(task.use_count(), 2) << "the list released its reference";
}

TEST_F(TaskListTest, TaskAddedByACallbackRunsInTheSameUpdate)
{
    std::vector<std::string> order;
    // The second task has to exist before the first, whose callback captures it by value and so
    // keeps it alive until it is added.
    auto second = Make(
        [&order](ZTask* self) {
            order.push_back("second");
            self->Finish();
        },
        0);
    auto first = Make(
        [&order, second](ZTask* self) {
            order.push_back("first");
            self->Finish();
            ZTaskManager::Instance().Add(second);
        },
        0);
    ZTaskManager::Instance().Add(first);
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

// A function that schedules itself again from its own call, as a one-shot task of 0 ms: its copy
// added during the walk runs in the same update, the copy that one adds waits for the next, so every
// update ends. Capped, so that a walk without an end stops too and the counts show it.
TEST_F(TaskListTest, ASelfReschedulingTaskFiresABoundedNumberOfTimesPerUpdate)
{
    constexpr int kCap = 1000;
    int fired = 0;
    // The function is declared before it is assigned so that the lambda can refer to it by name.
    // The tasks hold references to these locals, so none may be called after the test body ends.
    std::function<void()> schedule;
    schedule = [&] {
        ZTaskManager::Instance().Add(Make(
            [&](ZTask* self) {
                ++fired;
                self->Finish();
                if (fired < kCap)
                    schedule();
            },
            0));
    };
    schedule();
    // In the first update copy 1 fires and adds copy 2, which fires in the same walk and adds copy
    // 3, which waits. Three updates therefore fire copies 1 to 6 and leave copy 7 in the list.
    std::vector<int> perUpdate;
    for (int i = 0; i < 3; ++i)
    {
        const int before = fired;
        ZTaskManager::Instance().Update(0.016f);
        perUpdate.push_back(fired - before);
    }
    EXPECT_EQ(perUpdate, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 1u) << "the latest copy waits for the next update";
}

// A task with a positive interval added during the walk is updated in the same walk, and so fires at
// once, as every task does at its first update; one that the added task adds waits for the next.
TEST_F(TaskListTest, ATaskAddedDuringTheWalkIsUpdatedInTheSameWalk)
{
    // The intervals of 50 to 200 ms are all longer than the 16 ms frame, so only the rule that a
    // task fires at its first update can explain these calls.
    std::vector<std::string> order;
    auto third = Make([&order](ZTask* self) { order.push_back("third"); self->Finish(); }, 50);
    auto second = Make(
        [&order, third](ZTask* self) {
            order.push_back("second");
            self->Finish();
            ZTaskManager::Instance().Add(third);
        },
        200);
    auto first = Make(
        [&order, second](ZTask* self) {
            order.push_back("first");
            self->Finish();
            ZTaskManager::Instance().Add(second);
        },
        100);
    auto before = Make([&order](ZTask* self) { order.push_back("before"); self->Finish(); }, 100);
    ZTaskManager::Instance().Add(first);
    ZTaskManager::Instance().Add(before);
    ZTaskManager::Instance().Update(0.016f);
    // The second task comes after "before" because additions go to the end of the list, not next
    // to the task that made them.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "before", "second"}));
    EXPECT_GT(second->GetElapsed(), 0.0f) << "updated with the frame's time";
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "before", "second", "third"}));
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

// A callback that asks for an update of the task list (a modal loop that steps frames would) finds
// the walk under way left alone; a callback's exception leaves the list ready for the next update.
TEST_F(TaskListTest, AnUpdateFromInsideACallbackDoesNothingAndAnExceptionLeavesTheListWhole)
{
    int later = 0;
    // The counting task below fires at every walk, so its counter tells how many walks took place.
    // Had the nested update run, it would stand at 2 instead of 1.
    auto nested = Make(
        [](ZTask* self) {
            self->Finish();
            ZTaskManager::Instance().Update(0.016f);
        },
        0);
    ZTaskManager::Instance().Add(nested);
    AddCounting(-1, &later);
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(later, 1) << "once, by the outer walk";
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 1u);
    // The counter is ahead of this task in the list, so it reaches 2 before the exception ends the
    // walk. The next update brings it to 3, which also shows that the walk no longer counts as
    // under way after the throw.
    auto throwing = Make(
        [](ZTask* self) {
            self->Finish();
            throw std::runtime_error("callback failure");
        },
        0);
    ZTaskManager::Instance().Add(throwing);
    EXPECT_THROW(ZTaskManager::Instance().Update(0.016f), std::runtime_error);
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(later, 3);
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 1u) << "the failed task left at the next update";
}

TEST_F(TaskListTest, CallbackMayFinishAnotherTask)
{
    int laterFired = 0;
    auto later = Make([&laterFired](ZTask*) { ++laterFired; }, -1);
    // This task is added first, so it finishes the other one before its turn in the same walk. A
    // finished task is skipped even though it is still in the list.
    auto killer = Make([later](ZTask* self) { later->Finish(); self->Finish(); }, 0);
    ZTaskManager::Instance().Add(killer);
    ZTaskManager::Instance().Add(later);
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(laterFired, 0);
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

TEST_F(TaskListTest, EmptyCallbackOnlyCountsTimeAndNullIsIgnored)
{
    ZTaskManager::Instance().Add(nullptr);
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
    auto task = Make(ZTask::Callback(), 100);
    ZTaskManager::Instance().Add(task);
    ZTaskManager::Instance().Update(0.25f);
    ZTaskManager::Instance().Update(0.5f);
    // Elapsed time is the sum of both steps, 0.25 + 0.5, and does not start over at each 100 ms
    // interval. The delta is the last step alone, and the interval is given in seconds.
    EXPECT_FLOAT_EQ(task->GetElapsed(), 0.75f);
    EXPECT_FLOAT_EQ(task->GetDelta(), 0.5f);
    EXPECT_FLOAT_EQ(task->GetInterval(), 0.1f);
}

namespace
{
// Records the time passed to each call. With entry and killAfter set it kills its own entry from
// inside the call; the call is recorded first, so killAfter = 1 acts during the very first one.
struct Ticker : ZObject
{
    void OnTick(float dt)
    {
        calls.push_back(dt);
        if (entry && killAfter > 0 && static_cast<int>(calls.size()) >= killAfter)
            entry->Kill();
    }
    std::vector<float> calls;
    std::vector<std::string>* log = nullptr;
    std::string name;
    ZSchedulerEntry* entry = nullptr;
    int killAfter = 0;
};

// Writes its name into a log shared by several targets, so the order of calls can be compared. The
// log pointer must be set before the first call, as it is used without a check.
struct Named : Ticker
{
    void OnTick(float) { log->push_back(name); }
};

// Entries are killed and flushed after each scheduler test.
class SchedulerTest : public ::testing::Test
{
protected:
    // Use this only for entries that live until the tear-down. The scheduler deletes an entry when
    // it leaves, and a pointer still listed here would then be killed after it was freed.
    ZSchedulerEntry* Schedule(Ticker* target, float interval, bool repeat, int priority = 0)
    {
        ZSchedulerEntry* entry =
            ZScheduler::Instance()->Schedule(target, &Ticker::OnTick, interval, repeat, priority);
        mEntries.push_back(entry);
        return entry;
    }
    // Targets local to the test body are already destroyed, so every entry is killed before the
    // update that removes it.
    void TearDown() override
    {
        for (ZSchedulerEntry* entry : mEntries)
            entry->Kill();
        ZScheduler::Instance()->Update(0.0f);
        EXPECT_EQ(ZScheduler::Instance()->GetActiveCount(), 0u);
    }
    std::vector<ZSchedulerEntry*> mEntries;
};
} // namespace

TEST_F(SchedulerTest, EmptySchedulerUpdateDoesNothing)
{
    ZScheduler::Instance()->Update(1.0f);
    EXPECT_EQ(ZScheduler::Instance()->GetActiveCount(), 0u);
    EXPECT_EQ(ZScheduler::Instance()->GetPendingCount(), 0u);
}

TEST_F(SchedulerTest, RepeatingEntryCatchesUpWithoutCountingTheStepTwice)
{
    Ticker ticker;
    ZSchedulerEntry* entry = Schedule(&ticker, 0.1f, true);
    // 0.35 s holds three intervals of 0.1 and leaves 0.05. Each call receives the interval, not
    // the whole step.
    ZScheduler::Instance()->Update(0.35f);
    EXPECT_EQ(ticker.calls.size(), 3u);
    EXPECT_NEAR(entry->GetElapsed(), 0.05f, 1e-5f);
    for (float dt : ticker.calls)
        EXPECT_FLOAT_EQ(dt, 0.1f);
}

TEST_F(SchedulerTest, PassesAreCappedAndTheBacklogDropped)
{
    Ticker ticker;
    ZSchedulerEntry* entry = Schedule(&ticker, 0.1f, true);
    // One second would allow ten passes at 0.1, but five are made and the rest of the time is set
    // to zero, so a long frame is not carried into later updates.
    ZScheduler::Instance()->Update(1.0f);
    EXPECT_EQ(ticker.calls.size(), 5u);
    EXPECT_EQ(entry->GetElapsed(), 0.0f);
}

TEST_F(SchedulerTest, OneShotFiresWithItsElapsedTimeAndAgainAfterTheNextInterval)
{
    Ticker ticker;
    Schedule(&ticker, 0.5f, false);
    ZScheduler::Instance()->Update(0.25f);
    EXPECT_TRUE(ticker.calls.empty());
    // The elapsed time is now 0.25 + 0.5, and the single call receives all 0.75 of it, not the
    // interval. The entry then stays scheduled, which is why the next 0.5 s fires it again.
    ZScheduler::Instance()->Update(0.5f);
    ASSERT_EQ(ticker.calls.size(), 1u);
    EXPECT_FLOAT_EQ(ticker.calls[0], 0.75f);
    ZScheduler::Instance()->Update(0.5f);
    EXPECT_EQ(ticker.calls.size(), 2u);
}

TEST_F(SchedulerTest, PriorityOrderIsStableAndKilledEntriesLeave)
{
    std::vector<std::string> log;
    Named a, b, c;
    for (auto [target, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}})
    {
        target->log = &log;
        target->name = name;
    }
    // With an interval of 0 each entry fires at every update, so only priority and order of
    // addition decide the log. The lower number goes first: b at -1, then a and c, which share 5
    // and keep the order they were added in.
    auto add = [&](Named* target, int priority) {
        ZSchedulerEntry* entry =
            ZScheduler::Instance()->Schedule(static_cast<Named*>(target), &Named::OnTick, 0.0f, false, priority);
        mEntries.push_back(entry);
        return entry;
    };
    add(&a, 5);
    ZSchedulerEntry* killed = add(&b, -1);
    add(&c, 5);
    ZScheduler::Instance()->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
    killed->Kill();
    // The next update frees this entry, so it has to leave the fixture's list first. Index 1 is b,
    // the second one added.
    mEntries.erase(mEntries.begin() + 1);
    log.clear();
    ZScheduler::Instance()->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ZScheduler::Instance()->GetActiveCount(), 2u);
}

TEST_F(SchedulerTest, AnEntryWhoseTargetHasGoneCallsNothingAndLeaves)
{
    // Not kept for the tear-down: the scheduler deletes both entries itself.
    ptr<Ticker> counted(new Ticker());
    ZScheduler::Instance()->Schedule(counted.get(), &Ticker::OnTick, 0.1f, true, 0);
    auto* uncounted = new Ticker();
    ZScheduler::Instance()->Schedule(uncounted, &Ticker::OnTick, 0.1f, false, 0);
    ZScheduler::Instance()->Update(0.1f);
    EXPECT_EQ(counted->calls.size(), 1u);
    EXPECT_EQ(uncounted->calls.size(), 1u);
    counted.reset();
    delete uncounted;
    // Both entries are due again in this update, so it would call into destroyed targets if they
    // had not noticed. One target was held by a counted pointer and the other deleted directly,
    // and both ways must be detected.
    ZScheduler::Instance()->Update(0.1f);
    EXPECT_EQ(ZScheduler::Instance()->GetActiveCount(), 0u);
}

TEST_F(SchedulerTest, EntryKilledByItsOwnCallIsRemoved)
{
    Ticker ticker;
    ticker.killAfter = 1;
    // Scheduled directly, not through the fixture, because the entry is freed in the update below
    // and must not be touched at tear-down. The 0.35 s would allow three calls, but the kill in
    // the first ends the passes.
    ticker.entry = ZScheduler::Instance()->Schedule(&ticker, &Ticker::OnTick, 0.1f, true, 0);
    ZScheduler::Instance()->Update(0.35f);
    EXPECT_EQ(ticker.calls.size(), 1u) << "a dead entry gets no further pass";
    EXPECT_EQ(ZScheduler::Instance()->GetActiveCount(), 0u);
}

// A call that updates the scheduler from inside the update under way changes nothing; the entry it
// killed is freed by the outer update alone, after the call has returned.
TEST_F(SchedulerTest, AnUpdateFromInsideACallDoesNothing)
{
    // If the inner update ran, it would free the entry whose call is still in progress, and its
    // full second would fire the other target several times.
    struct Nesting : Ticker
    {
        void Nest(float)
        {
            calls.push_back(0.0f);
            entry->Kill();
            ZScheduler::Instance()->Update(1.0f);
        }
    };
    Nesting nesting;
    Ticker other;
    nesting.entry = ZScheduler::Instance()->Schedule(&nesting, &Nesting::Nest, 0.1f, false, 0);
    // Priority 1 puts this entry after the nesting one, so it is still to come when the inner
    // update is asked for. It alone remains at the end.
    Schedule(&other, 0.1f, true, 1);
    ZScheduler::Instance()->Update(0.1f);
    EXPECT_EQ(nesting.calls.size(), 1u);
    EXPECT_EQ(other.calls.size(), 1u) << "once, by the outer update";
    EXPECT_EQ(ZScheduler::Instance()->GetActiveCount(), 1u);
}
