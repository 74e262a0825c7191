// Composite and utility actions on a node: sequences that run every part to its end even across one
// large step, spawns padded to the longer part, repeats that complete several runs at once, endless
// repeats that lose no time, easing, delays, callbacks and progress functions.
#include "animation/actions/ZActionManager.h"
#include "animation/actions/ZCallFunction.h"
#include "animation/actions/ZDelayTime.h"
#include "animation/actions/ZEaseAction.h"
#include "animation/actions/ZFadeTo.h"
#include "animation/actions/ZFloatAction.h"
#include "animation/actions/ZMoveBy.h"
#include "animation/actions/ZMoveTo.h"
#include "animation/actions/ZRepeat.h"
#include "animation/actions/ZRepeatForever.h"
#include "animation/actions/ZRotateBy.h"
#include "animation/actions/ZSequence.h"
#include "animation/actions/ZSpawn.h"
#include "scene/ZNode2D.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs composite actions on one node and compares the node's state, or the values recorded by
// callbacks, with hand-computed results. Actions are driven in two ways: Start and Step go through
// the node and the shared manager, which also drops finished actions, while StartWithTarget
// followed by the action's own Step leaves the manager out and exposes overshoot and completion
// directly. Tests that inspect an action afterwards hold it in a ptr, since the node lets it go
// when it ends. Step sizes are mostly binary fractions, so many sums can be compared exactly.
class CompositeActionsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The node goes first, then an update of zero length lets the manager settle without
        // advancing time. The manager is a singleton, so leftovers would carry over into the next
        // test.
        mNode.reset();
        mManager->Update(0.0f);
    }
    void Start(ZAction* action) { mNode->StartAction(action); }
    void Step(float dt) { mManager->Update(dt); }

    ZActionManager* mManager = ZActionManager::Instance();
    ptr<ZNode2D> mNode = new ZNode2D();
    std::vector<std::string> mCalls;
};
} // namespace

TEST_F(CompositeActionsTest, ASequenceOfCallsRunsBothInTheFirstStep)
{
    Start(ZSequence::Make({new ZCallFunction([&] { mCalls.push_back("first"); }),
                           new ZCallFunction([&] { mCalls.push_back("second"); })}));
    Step(1.0f / 60.0f);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));
    // The sequence is dropped in the same step that ran both calls; the long step below shows that
    // nothing fires again.
    EXPECT_EQ(mNode->GetRunningActionsCount(), 0u);
    Step(1.0f);
    EXPECT_EQ(mCalls.size(), 2u) << "called once per run";
}

TEST_F(CompositeActionsTest, OneLargeStepRunsEveryPartToItsEnd)
{
    ptr<ZFiniteAction> sequence = ZSequence::Make({new ZMoveTo(1.0f, vec3(10, 0, 0)), new ZMoveTo(1.0f, vec3(10, 5, 0)),
                                                   new ZCallFunction([&] { mCalls.push_back(std::to_string(
                                                       static_cast<int>(mNode->GetPosition().x))); })});
    sequence->StartWithTarget(mNode.get());
    sequence->Step(3.0f);
    EXPECT_EQ(mNode->GetPosition(), vec3(10, 5, 0));
    // The cast truncates, so an x slightly below 10 would be recorded as "9".
    EXPECT_EQ(mCalls, std::vector<std::string>{"10"}) << "the first move ended exactly on its target";
    EXPECT_TRUE(sequence->IsDone());
    // The two moves use 2 of the 3 seconds, leaving about 1. The list also holds a call, so a
    // small tolerance is allowed, unlike for the plain pair below.
    EXPECT_NEAR(sequence->GetOvershoot(), 1.0f, 1e-5f);

    ptr<ZFiniteAction> pair = new ZSequence(new ZMoveTo(1.0f, vec3(3, 0, 0)), new ZMoveTo(1.0f, vec3(3, 3, 0)));
    mNode->SetPosition(vec3(0, 0, 0));
    pair->StartWithTarget(mNode.get());
    pair->Step(3.0f);
    EXPECT_EQ(mNode->GetPosition(), vec3(3, 3, 0));
    EXPECT_FLOAT_EQ(pair->GetOvershoot(), 1.0f);
}

TEST_F(CompositeActionsTest, ListsOfOneAndOfNone)
{
    EXPECT_EQ(ZSequence::Make({}), nullptr);
    EXPECT_EQ(ZSpawn::Make({}), nullptr);
    ptr<ZDelayTime> delay = new ZDelayTime(1.0f);
    // The null entry makes the whole list fail, and the count of 1 afterwards shows that no
    // reference to the valid entry was kept.
    EXPECT_EQ(ZSequence::Make({delay.get(), nullptr}), nullptr) << "nothing is made for a missing entry";
    EXPECT_EQ(delay->GetReferencesCount(), 1);
    ptr<ZFiniteAction> one = ZSequence::Make({new ZMoveBy(1.0f, vec3(4, 0, 0))});
    // A list of one is padded with a filler of 1e-6 s, so the action lasts slightly longer than
    // its only part. After exactly 1 s the move is at its target but the action is not done; the
    // extra 1e-6 step finishes it.
    EXPECT_FLOAT_EQ(one->GetDuration(), 1.0f + 1e-6f);
    one->StartWithTarget(mNode.get());
    one->Step(1.0f);
    EXPECT_EQ(mNode->GetPosition(), vec3(4, 0, 0));
    EXPECT_FALSE(one->IsDone());
    one->Step(1e-6f);
    EXPECT_TRUE(one->IsDone());
}

TEST_F(CompositeActionsTest, ASpawnLastsAsLongAsItsLongerPart)
{
    ptr<ZFiniteAction> spawn = ZSpawn::Make({new ZMoveTo(1.0f, vec3(6, 0, 0)), new ZFadeTo(3.0f, 0.0f)});
    EXPECT_FLOAT_EQ(spawn->GetDuration(), 3.0f);
    spawn->StartWithTarget(mNode.get());
    spawn->Step(1.0f);
    EXPECT_EQ(mNode->GetPosition(), vec3(6, 0, 0));
    spawn->Step(1.5f);
    EXPECT_EQ(mNode->GetPosition(), vec3(6, 0, 0)) << "the move stays at its end";
    // 2.5 of the 3 seconds have passed, so opacity has fallen from 1 to 1 - 2.5 / 3 = 1/6.
    EXPECT_NEAR(mNode->GetOpacity(), 1.0f / 6.0f, 1e-5f);
    EXPECT_FALSE(spawn->IsDone());
    spawn->Step(0.5f);
    EXPECT_TRUE(spawn->IsDone());
    EXPECT_EQ(mNode->GetOpacity(), 0.0f);
}

TEST_F(CompositeActionsTest, RepeatsAddUpTheirRuns)
{
    ptr<ZRepeat> repeat = new ZRepeat(3, new ZMoveBy(1.0f, vec3(10, 0, 0)));
    EXPECT_FLOAT_EQ(repeat->GetDuration(), 3.0f);
    Start(repeat.get());
    // Twelve steps of 0.25 s make three runs of 10 units, and a step that lands on the end of a
    // run must not lose or double any movement.
    for (int i = 0; i < 12; ++i)
        Step(0.25f);
    EXPECT_EQ(mNode->GetPosition(), vec3(30, 0, 0));
    EXPECT_TRUE(repeat->IsDone());
    EXPECT_EQ(mNode->GetRunningActionsCount(), 0u);

    // One large step completes every run at once.
    mNode->SetPosition(vec3(0, 0, 0));
    ptr<ZRepeat> jump = new ZRepeat(3, new ZMoveBy(1.0f, vec3(0, 2, 0)));
    jump->StartWithTarget(mNode.get());
    // 5 s exceed the three one-second runs; the count limits the movement to 3 x 2 = 6 rather than
    // 10.
    jump->Step(5.0f);
    EXPECT_EQ(mNode->GetPosition(), vec3(0, 6, 0));
    EXPECT_TRUE(jump->IsDone());
}

TEST_F(CompositeActionsTest, ARepeatOfNoRunsAppliesTheStartStateAndEnds)
{
    std::vector<float> seen;
    Start(new ZRepeat(0, new ZFloatAction(1.0f, [&](float t) { seen.push_back(t); })));
    Step(0.1f);
    // The inner action is updated once at progress 0, not at 0.1, and the repeat is removed in
    // that same step.
    EXPECT_EQ(seen, std::vector<float>{0.0f});
    EXPECT_EQ(mNode->GetRunningActionsCount(), 0u);
}

TEST_F(CompositeActionsTest, ARepeatForeverLosesNoTimeBetweenRuns)
{
    ptr<ZRepeatForever> forever = new ZRepeatForever(new ZRotateBy(1.0f, 90.0f));
    Start(forever.get());
    for (int i = 0; i < 10; ++i)
        Step(0.25f);
    // Ten steps of 0.25 s at 90 degrees per second give 225, so the angle keeps adding up across
    // runs. The 0.3 s step then reaches 2.8 runs, or 252 degrees.
    EXPECT_FLOAT_EQ(mNode->GetRotation(), 225.0f) << "two and a half runs";
    EXPECT_FALSE(forever->IsDone());
    Step(0.3f);
    EXPECT_NEAR(mNode->GetRotation(), 252.0f, 1e-3f);
    mNode->StopActions();
    Step(0.25f);
    EXPECT_NEAR(mNode->GetRotation(), 252.0f, 1e-3f);
    EXPECT_FALSE(forever->IsRunning());
    EXPECT_FALSE(forever->IsDone()) << "it never reports done; it ends only when stopped";
    EXPECT_EQ(mManager->GetHandlesCount(), 0u);
}

TEST_F(CompositeActionsTest, EasingShapesTheInnerProgress)
{
    std::vector<float> plain;
    std::vector<float> linear;
    std::vector<float> quad;
    Start(new ZFloatAction(2.0f, [&](float t) { plain.push_back(t); }));
    Start(new ZEaseAction(ZEaseType::Linear, new ZFloatAction(2.0f, [&](float t) { linear.push_back(t); })));
    Start(new ZEaseAction(ZEaseType::EaseInQuad, new ZFloatAction(2.0f, [&](float t) { quad.push_back(t); })));
    for (int i = 0; i < 4; ++i)
        Step(0.5f);
    // Each step is a quarter of the 2 s duration. EaseInQuad squares that progress, so 0.75
    // becomes 0.5625, while Linear must match the unwrapped action exactly.
    EXPECT_EQ(plain, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(linear, plain);
    EXPECT_EQ(quad, (std::vector<float>{0.0625f, 0.25f, 0.5625f, 1.0f}));
    EXPECT_EQ(mNode->GetRunningActionsCount(), 0u);
}

TEST_F(CompositeActionsTest, EmptyFunctionsOnlyEndOrWait)
{
    ptr<ZCallFunction> call = new ZCallFunction();
    ptr<ZFloatAction> wait = new ZFloatAction(0.5f);
    Start(call.get());
    Start(wait.get());
    Step(0.25f);
    EXPECT_TRUE(call->IsDone());
    // Although 0.25 s were passed in, ending itself leaves no time to hand on.
    EXPECT_EQ(call->GetOvershoot(), 0.0f) << "it stopped itself";
    EXPECT_FALSE(wait->IsDone());
    Step(0.25f);
    EXPECT_TRUE(wait->IsDone());
}

TEST_F(CompositeActionsTest, ANodeDestroyedInsideACompositeIsNotTouchedAgain)
{
    ZNode2D* node = new ZNode2D();
    // This is the test's one reference to the node, so the Dereference inside the callback
    // destroys it in the middle of the step.
    node->Reference();
    std::vector<float> after;
    std::vector<float> beside;
    ptr<ZFiniteAction> spawn = ZSpawn::Make(
        {ZSequence::Make({new ZCallFunction([&] { node->Dereference(); }),
                          new ZFloatAction(1.0f, [&](float t) { after.push_back(t); })}),
         new ZFloatAction(1.0f, [&](float t) { beside.push_back(t); })});
    node->StartAction(spawn.get());
    // Half a second would bring both float actions to about 0.5, so empty lists mean they were
    // skipped and not merely unfinished.
    Step(0.5f);
    EXPECT_TRUE(after.empty()) << "the rest of the sequence is neither started nor updated";
    EXPECT_TRUE(beside.empty()) << "the spawn's second part is not updated";
    // The test's ptr keeps the spawn alive past its node, so it has to clear its target and count
    // as done instead of pointing at freed memory.
    EXPECT_EQ(spawn->GetTarget(), nullptr);
    EXPECT_TRUE(spawn->IsDone());
    EXPECT_EQ(mManager->GetHandlesCount(), 0u);
}

TEST_F(CompositeActionsTest, TimeGoingBackIntoTheFirstPartRestartsIt)
{
    // Entries hold the part's letter and the first four characters of its progress, so 0.5 in the
    // first part reads "a0.50".
    std::vector<std::string> seen;
    ptr<ZFiniteAction> sequence =
        new ZSequence(new ZFloatAction(1.0f, [&](float t) { seen.push_back(std::string("a").append(std::to_string(t), 0, 4)); }),
                      new ZFloatAction(1.0f, [&](float t) { seen.push_back(std::string("b").append(std::to_string(t), 0, 4)); }));
    sequence->StartWithTarget(mNode.get());
    sequence->Step(1.5f);
    // Elapsed time falls from 1.5 to 0.5. The second part is first taken back to 0, then the first
    // part is restarted and set to 0.5, which gives the order "b0.00", "a0.50".
    sequence->Step(-1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1.00", "b0.50", "b0.00", "a0.50"}));
    EXPECT_FALSE(sequence->IsDone());
}
