// Finite actions turned into progress, and the action manager with the handles of nodes: the order of
// stepping, removal during a step, nodes that stop or lose their actions mid-update, paused nodes, tags,
// handles dropped and taken over, and actions already running elsewhere.
#include "RecordingAction.h"

#include "animation/actions/ZActionManager.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

// The manager is one instance shared by all tests, so each test has to leave its nodes without
// running actions. TearDown's zero-length update lets the manager drop the handles that have
// become empty, and the count then proves that nothing was left behind. The journal is a member of
// the fixture, so it outlives the actions that write to it from a test body.
class ActionManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nothing of one test stays in the manager for the next.
        mManager->Update(0.0f);
        EXPECT_EQ(mManager->GetHandlesCount(), 0u);
    }

    ZActionManager* mManager = ZActionManager::Instance();
    Journal mJournal;
};
} // namespace

// Three steps of 0.4 s on a 1 s action add up to 1.2 s: the progress is 0.4, 0.8, then 1 instead
// of 1.2, and the remaining 0.2 s is the overshoot. The last value is compared exactly, because an
// action must end on its final state and not just near it.
TEST(FiniteActionTest, StepsBecomeProgressAndTheLastOneIsExact)
{
    ptr<RecordingAction> action = new RecordingAction(1.0f);
    action->StartWithTarget(nullptr);
    for (int i = 0; i < 3; ++i)
        action->Step(0.4f);
    ASSERT_EQ(action->mProgress.size(), 3u);
    EXPECT_FLOAT_EQ(action->mProgress[0], 0.4f);
    EXPECT_FLOAT_EQ(action->mProgress[1], 0.8f);
    EXPECT_EQ(action->mProgress[2], 1.0f);
    EXPECT_TRUE(action->IsDone());
    EXPECT_FALSE(action->IsRunning());
    EXPECT_NEAR(action->GetOvershoot(), 0.2f, 1e-6f);
}

TEST(FiniteActionTest, DurationsAndZeroSteps)
{
    // Zero, negative and tiny durations are all raised to 1e-6, so a duration is never zero.
    for (float duration : {0.0f, -3.0f, 1e-7f, 1e-6f})
        EXPECT_EQ(RecordingAction(duration).GetDuration(), 1e-6f) << duration;
    ptr<RecordingAction> instant = new RecordingAction(0.0f);
    instant->StartWithTarget(nullptr);
    // One frame is far longer than 1e-6 s, so an action of zero duration finishes in its first
    // step and reports progress 1 once.
    instant->Step(1.0f / 60.0f);
    EXPECT_EQ(instant->mProgress, std::vector<float>{1.0f});
    EXPECT_TRUE(instant->IsDone());

    ptr<RecordingAction> waiting = new RecordingAction(2.0f);
    waiting->StartWithTarget(nullptr);
    waiting->Step(0.5f);
    // A step of zero time still reports progress: 0.5 s of 2 s gives 0.25, and the second call
    // repeats it without advancing.
    waiting->Step(0.0f);
    EXPECT_EQ(waiting->mProgress, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_FALSE(waiting->IsDone());
}

TEST(FiniteActionTest, TagsTargetsAndRestarts)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> action = new RecordingAction(1.0f);
    EXPECT_EQ(action->GetTag(), -1);
    action->SetTag(7);
    EXPECT_EQ(action->GetTag(), 7);
    EXPECT_EQ(action->GetTarget(), nullptr);
    EXPECT_EQ(action->GetInitialTarget(), nullptr);
    action->StartWithTarget(node.get());
    EXPECT_EQ(action->GetTarget(), node.get());
    EXPECT_EQ(action->GetInitialTarget(), node.get());
    // Runs 1 s past the end, so the checks below show that a restart clears a real overshoot and
    // elapsed time.
    action->Step(2.0f);
    EXPECT_TRUE(action->IsDone());
    action->StartWithTarget(node.get());
    EXPECT_FALSE(action->IsDone());
    EXPECT_TRUE(action->IsRunning());
    EXPECT_EQ(action->GetOvershoot(), 0.0f);
    EXPECT_EQ(action->GetElapsed(), 0.0f);
    action->SetTarget(nullptr);
    EXPECT_EQ(action->GetInitialTarget(), node.get()) << "the initial target is never cleared";
}

// A has zero duration and is removed in the first update, while the list is being stepped. B and
// C, which stand after it, must neither be skipped nor stepped twice.
TEST_F(ActionManagerTest, OneFinishingActionDoesNotCostTheOthersTheirStep)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> a = new RecordingAction(0.0f, &mJournal, "A");
    ptr<RecordingAction> b = new RecordingAction(1.0f, &mJournal, "B");
    ptr<RecordingAction> c = new RecordingAction(1.0f, &mJournal, "C");
    for (RecordingAction* action : {a.get(), b.get(), c.get()})
        node->StartAction(action);
    EXPECT_TRUE(a->IsRunning()) << "started at once";
    mManager->Update(0.1f);
    EXPECT_EQ(mJournal, (Journal{"A", "B", "C"}));
    EXPECT_EQ(node->GetRunningActionsCount(), 2u);
    // The one reference left is this test's own pointer.
    EXPECT_EQ(a->GetReferencesCount(), 1) << "released by the handle";
    node->StopActions();
}

// B removes A, which stands before it, from inside its own step. C then moves down one place in
// the list, and the loop has to follow that shift to step C exactly once.
TEST_F(ActionManagerTest, RemovingAnEarlierActionDuringAStep)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> a = new RecordingAction(5.0f, &mJournal, "A");
    ptr<RecordingAction> b = new RecordingAction(0.2f, &mJournal, "B");
    ptr<RecordingAction> c = new RecordingAction(5.0f, &mJournal, "C");
    a->SetTag(3);
    // Runs in both updates; in the second one no action with tag 3 is left, so the call finds
    // nothing to stop.
    b->mOnUpdate = [&] { node->StopActionsByTag(3); };
    for (RecordingAction* action : {a.get(), b.get(), c.get()})
        node->StartAction(action);
    mManager->Update(0.1f);
    EXPECT_EQ(mJournal, (Journal{"A", "B", "C"}));
    EXPECT_EQ(a->mStops, 1);
    EXPECT_EQ(a->GetTarget(), nullptr);
    // B reaches 0.2 s here and finishes. Removing it by a position remembered from before the
    // shift would take out C instead.
    mManager->Update(0.1f);
    EXPECT_EQ(mJournal, (Journal{"A", "B", "C", "B", "C"}));
    EXPECT_EQ(node->GetRunningActions().size(), 1u);
    EXPECT_EQ(node->GetRunningActions()[0].get(), c.get()) << "B, done, is the one removed";
    node->StopActions();
}

// A stops every action of its node while A itself is being stepped. The handle has to keep A alive
// until that step returns, leave B unstepped and drop itself at the end of the same update.
TEST_F(ActionManagerTest, AnActionThatStopsItsOwnNode)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> a = new RecordingAction(5.0f, &mJournal, "A");
    ptr<RecordingAction> b = new RecordingAction(5.0f, &mJournal, "B");
    // Starts as non-null, so the null expected below proves that the callback ran and read the
    // target after StopActions.
    ZNode2D* seenTarget = node.get();
    a->mOnUpdate = [&] {
        node->StopActions();
        seenTarget = a->GetTarget();
    };
    node->StartAction(a.get());
    node->StartAction(b.get());
    mManager->Update(0.1f);
    EXPECT_EQ(mJournal, Journal{"A"}) << "the rest of the list is not stepped";
    EXPECT_EQ(seenTarget, nullptr) << "the action finishes its step detached";
    // A stop can therefore reach an action twice, and an action's stop code has to bear that.
    EXPECT_EQ(a->mStops, 2) << "stopped by StopActions, then by the end of its own step";
    EXPECT_EQ(b->mStops, 1);
    EXPECT_EQ(a->GetReferencesCount(), 1);
    EXPECT_EQ(mManager->GetHandlesCount(), 0u) << "dropped in the same update";
    EXPECT_EQ(node->GetActionHandle(), nullptr);
}

// An action started on the node being stepped joins the list of the running loop and gets its
// step, with the full 0.25 s, in the same update. An action on another node without a handle makes
// a new one, which the running pass does not visit.
TEST_F(ActionManagerTest, StartingDuringAnUpdate)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<ZNode2D> other = new ZNode2D();
    ptr<RecordingAction> late = new RecordingAction(1.0f, &mJournal, "late");
    ptr<RecordingAction> elsewhere = new RecordingAction(1.0f, &mJournal, "elsewhere");
    ptr<RecordingAction> a = new RecordingAction(0.0f, &mJournal, "A");
    a->mOnUpdate = [&] {
        node->StartAction(late.get());
        other->StartAction(elsewhere.get());
    };
    node->StartAction(a.get());
    mManager->Update(0.25f);
    EXPECT_EQ(mJournal, (Journal{"A", "late"})) << "the new handle of the other node waits for the next update";
    EXPECT_EQ(late->mProgress, std::vector<float>{0.25f});
    EXPECT_TRUE(elsewhere->IsRunning());
    mManager->Update(0.25f);
    // A single entry shows that the first update did not step it: its first progress comes from
    // this one.
    EXPECT_EQ(elsewhere->mProgress, std::vector<float>{0.25f});
    node->StopActions();
    other->StopActions();
}

// The first node's handle becomes empty when quick finishes, and the second node then starts
// rescued on it within the same pass. The manager must not drop a handle because it was empty
// earlier in the pass; it has to be still empty when it is removed.
TEST_F(ActionManagerTest, AHandleFoundEmptyKeepsAnActionStartedLaterInThePass)
{
    ptr<ZNode2D> first = new ZNode2D();
    ptr<ZNode2D> second = new ZNode2D();
    ptr<RecordingAction> quick = new RecordingAction(0.0f, &mJournal, "quick");
    ptr<RecordingAction> starter = new RecordingAction(5.0f, &mJournal, "starter");
    ptr<RecordingAction> rescued = new RecordingAction(1.0f, &mJournal, "rescued");
    first->StartAction(quick.get());
    second->StartAction(starter.get());
    starter->mOnUpdate = [&] { first->StartAction(rescued.get()); };
    mManager->Update(0.1f);
    ASSERT_NE(first->GetActionHandle(), nullptr);
    EXPECT_EQ(first->GetRunningActionsCount(), 1u);
    // Without this the second update would start rescued on the first node once more.
    starter->mOnUpdate = nullptr;
    mManager->Update(0.1f);
    // The only progress is from the second update, since the pass had already gone by the first
    // node's handle when rescued was started.
    EXPECT_EQ(rescued->mProgress, std::vector<float>{0.1f}) << "not lost";
    first->StopActions();
    second->StopActions();
}

TEST_F(ActionManagerTest, PausedNodesFreezeTheirActions)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> action = new RecordingAction(1.0f);
    node->StartAction(action.get());
    mManager->Update(0.25f);
    node->OnPause();
    mManager->Update(0.25f);
    mManager->Update(0.25f);
    node->OnResume();
    mManager->Update(0.25f);
    // Four updates of 0.25 s, two of them while paused: the progress goes from 0.25 to 0.5, not to
    // 1.
    EXPECT_EQ(action->mProgress, (std::vector<float>{0.25f, 0.5f})) << "no catch-up of the paused time";
    node->StopActions();
}

// Destroying a node outside an update stops its actions at once and releases them, but its empty
// handle stays in the manager until the next update. Each action is stopped once here, because no
// step is in progress that would end with a second stop.
TEST_F(ActionManagerTest, DestroyingANodeStopsEachActionOnce)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> a = new RecordingAction(1.0f);
    ptr<RecordingAction> b = new RecordingAction(1.0f);
    node->StartAction(a.get());
    node->StartAction(b.get());
    mManager->Update(0.1f);
    node.reset();
    EXPECT_EQ(a->mStops, 1);
    EXPECT_EQ(b->mStops, 1);
    EXPECT_EQ(a->GetTarget(), nullptr);
    EXPECT_EQ(a->GetReferencesCount(), 1);
    EXPECT_EQ(mManager->GetHandlesCount(), 1u) << "kept until the next update";
    mManager->Update(0.1f);
    EXPECT_EQ(mManager->GetHandlesCount(), 0u);
    EXPECT_EQ(a->mProgress.size(), 1u) << "never stepped again";
}

TEST_F(ActionManagerTest, ANodeDestroyedDuringItsOwnActionsStep)
{
    ZNode2D* node = new ZNode2D();
    // Counted by hand, so that the callback below can drop the last reference and destroy the node
    // in the middle of A's step. The callback must run only once, as the pointer dangles
    // afterwards.
    node->Reference();
    ptr<RecordingAction> a = new RecordingAction(5.0f, &mJournal, "A");
    ptr<RecordingAction> b = new RecordingAction(5.0f, &mJournal, "B");
    a->mOnUpdate = [&] { node->Dereference(); };
    node->StartAction(a.get());
    node->StartAction(b.get());
    mManager->Update(0.1f);
    EXPECT_EQ(mJournal, Journal{"A"});
    // Stopped by the node's destruction, then again when its own step ends.
    EXPECT_EQ(a->mStops, 2);
    EXPECT_EQ(b->mStops, 1);
    EXPECT_EQ(mManager->GetHandlesCount(), 0u);
}

// Handles are looked up by the node's address, and the handle of a dead node stays until the next
// update. A new node at the same address must take that handle over and have its target set again,
// or its actions would run without a target.
TEST_F(ActionManagerTest, AHandleLeftByADeadNodeServesTheNextNodeAtItsAddress)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> a = new RecordingAction(1.0f);
    node->StartAction(a.get());
    ZActionHandle* handle = node->GetActionHandle();
    ZNode2D* address = node.get();
    // As if the node had gone and a new one had been made at its address.
    handle->RemoveAllActions();
    // An empty handle without a target is the state that a destroyed node leaves behind.
    handle->SetTarget(nullptr);
    ptr<RecordingAction> b = new RecordingAction(1.0f);
    node->StartAction(b.get());
    EXPECT_EQ(mManager->GetHandle(address), handle);
    EXPECT_EQ(handle->GetTarget(), address);
    EXPECT_EQ(b->GetTarget(), address);
    mManager->Update(0.5f);
    EXPECT_EQ(b->mProgress, std::vector<float>{0.5f});
    node->StopActions();
}

TEST_F(ActionManagerTest, TagsOnANodeWithAndWithoutActions)
{
    // A node that never started an action has to answer all tag calls with an empty result and no
    // failure.
    ptr<ZNode2D> idle = new ZNode2D();
    EXPECT_TRUE(idle->GetRunningActions().empty());
    EXPECT_EQ(idle->GetActionByTag(1), nullptr);
    idle->StopActionsByTag(1);
    EXPECT_EQ(idle->GetRunningActionsCount(), 0u);

    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> first = new RecordingAction(1.0f);
    ptr<RecordingAction> second = new RecordingAction(1.0f);
    ptr<RecordingAction> untagged = new RecordingAction(1.0f);
    first->SetTag(4);
    second->SetTag(4);
    // The untagged action stands between the two tagged ones, so stopping by tag has to go through
    // the whole list and pass over it. The lookups below follow the order of starting.
    for (RecordingAction* action : {first.get(), untagged.get(), second.get()})
        node->StartAction(action);
    EXPECT_EQ(node->GetActionByTag(4), first.get());
    EXPECT_EQ(node->GetActionsByTag(4), (std::vector<ZAction*>{first.get(), second.get()}));
    node->StopActionsByTag(4);
    EXPECT_EQ(first->mStops, 1);
    EXPECT_EQ(second->mStops, 1);
    EXPECT_EQ(node->GetRunningActionsCount(), 1u);
    node->StopActions();
}

TEST_F(ActionManagerTest, AnActionRunningOnAnotherNodeIsRefused)
{
    ptr<ZNode2D> first = new ZNode2D();
    first->SetName("first");
    ptr<ZNode2D> second = new ZNode2D();
    second->SetName("second");
    ptr<RecordingAction> action = new RecordingAction(1.0f);
    first->StartAction(action.get());
    // Opened after the first start, so the message found below comes from the refused one.
    ztest::CaptureStdout capture;
    second->StartAction(action.get());
    EXPECT_NE(capture.Finish().find("already runs on another node ('first'); not started on 'second'"),
              std::string::npos);
    EXPECT_EQ(second->GetRunningActionsCount(), 0u);
    // The refusal leaves the action with its first node instead of moving it.
    EXPECT_EQ(action->GetTarget(), first.get());
    first.reset();
    mManager->Update(0.1f);
    EXPECT_TRUE(action->mProgress.empty()) << "nothing steps it through the dead node";

    // The same node twice is allowed: the action is stepped twice per update.
    ptr<RecordingAction> doubled = new RecordingAction(1.0f);
    second->StartAction(doubled.get());
    second->StartAction(doubled.get());
    mManager->Update(0.25f);
    EXPECT_EQ(doubled->mProgress, (std::vector<float>{0.25f, 0.5f}));
    second->StopActions();
}

TEST_F(ActionManagerTest, ClearingStopsAndReleasesEverything)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<RecordingAction> action = new RecordingAction(1.0f);
    node->StartAction(action.get());
    // Clear also has to take the handle away from the node, which would otherwise keep a pointer
    // to a handle that is gone.
    mManager->Clear();
    EXPECT_EQ(action->mStops, 1);
    EXPECT_EQ(action->GetReferencesCount(), 1);
    EXPECT_EQ(node->GetActionHandle(), nullptr);
    EXPECT_EQ(mManager->GetHandlesCount(), 0u);
    // A later action gets a new handle.
    node->StartAction(new RecordingAction(0.0f));
    EXPECT_EQ(mManager->GetHandlesCount(), 1u);
    // The action of zero duration finishes here, which leaves the new handle empty.
    mManager->Update(0.1f);
}
