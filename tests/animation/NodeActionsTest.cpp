// The node actions on a node of their own: moves along lines and Bezier curves, scales, turns the shorter
// way, fades and tints, with the values each step writes and where each ends.
#include "animation/actions/ZActionManager.h"
#include "animation/actions/ZBezierTo.h"
#include "animation/actions/ZFadeTo.h"
#include "animation/actions/ZMoveBy.h"
#include "animation/actions/ZMoveTo.h"
#include "animation/actions/ZRotateBy.h"
#include "animation/actions/ZRotateTo.h"
#include "animation/actions/ZScaleBy.h"
#include "animation/actions/ZScaleTo.h"
#include "animation/actions/ZTintTo.h"
#include "scene/ZNode2D.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Starts the action on the node and steps it until it is done (at most `steps` times).
void RunOn(ZNode2D* node, ZFiniteAction* action, float dt, int steps = 1000)
{
    // The callers pass a freshly created action, so this handle keeps it alive for the run and
    // lets go of it on return.
    ptr<ZFiniteAction> keep(action);
    action->StartWithTarget(node);
    // IsDone is asked before a step is made, so a finished action gets no further step. The last
    // step may pass the end: a duration of 1 with dt 0.3 takes four steps and reaches 1.2. The
    // limit keeps an action that never finishes from hanging the test.
    for (int i = 0; i < steps && !action->IsDone(); ++i)
        action->Step(dt);
}

void ExpectNear(const vec3& actual, const vec3& expected)
{
    // The whole vector is printed on failure, so one wrong component can be read next to the other
    // two.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual;
}

ZBezierActionConfig Curve(const vec3& control1, const vec3& control2, const vec3& end)
{
    return ZBezierActionConfig{control1, control2, end};
}
} // namespace

TEST(NodeActionsTest, MoveToWritesEachStepAndEndsOnTarget)
{
    ptr<ZNode2D> node = new ZNode2D();
    ptr<ZMoveTo> move = new ZMoveTo(1.0f, vec3(10, 20, 0));
    move->StartWithTarget(node.get());
    std::vector<vec3> seen;
    for (int i = 0; i < 4; ++i)
    {
        // Quarters are exact in binary, so the positions can be compared for equality. The first
        // step covers 0.25 of (10, 20, 0), which is (2.5, 5, 0).
        move->Step(0.25f);
        seen.push_back(node->GetPosition());
    }
    EXPECT_EQ(seen, (std::vector<vec3>{vec3(2.5f, 5, 0), vec3(5, 10, 0), vec3(7.5f, 15, 0), vec3(10, 20, 0)}));
    EXPECT_TRUE(move->IsDone());
}

TEST(NodeActionsTest, MovesByFixTheirEndAtTheStart)
{
    ptr<ZNode2D> node = new ZNode2D();
    node->SetPosition(vec3(1, 1, 0));
    // The node starts at (1, 1, 0), so the offset (4, -2, 3) leads to (5, -1, 3).
    RunOn(node.get(), new ZMoveBy(0.5f, vec3(4, -2, 3)), 0.1f);
    EXPECT_EQ(node->GetPosition(), vec3(5, -1, 3));
    // Two at once do not add up: the one stepped later sets the position.
    ptr<ZMoveBy> first = new ZMoveBy(1.0f, vec3(10, 0, 0));
    ptr<ZMoveBy> second = new ZMoveBy(1.0f, vec3(0, 10, 0));
    // Both moves start before either is stepped, so both take (5, -1, 3) as their start. The first
    // writes (15, -1, 3), then the second writes (5, 9, 3) over it, and the 10 in x is lost.
    first->StartWithTarget(node.get());
    second->StartWithTarget(node.get());
    first->Step(1.0f);
    second->Step(1.0f);
    EXPECT_EQ(node->GetPosition(), vec3(5, 9, 3));
}

TEST(NodeActionsTest, BezierMovesAddUpWithOtherMovement)
{
    ptr<ZNode2D> node = new ZNode2D();
    node->SetPosition(vec3(100, 0, 0));
    // The points of a ZBezierBy are offsets from the start, not places in the scene. The two
    // curves end at 20 up and 30 to the right, so from (100, 0, 0) they lead together to (130, 20,
    // 0).
    ptr<ZBezierBy> up = new ZBezierBy(1.0f, Curve(vec3(0, 5, 0), vec3(0, 10, 0), vec3(0, 20, 0)));
    ptr<ZBezierBy> right = new ZBezierBy(1.0f, Curve(vec3(3, 0, 0), vec3(6, 0, 0), vec3(30, 0, 0)));
    up->StartWithTarget(node.get());
    right->StartWithTarget(node.get());
    for (int i = 0; i < 4; ++i)
    {
        // The steps alternate, so each curve finds the node already moved by the other one and
        // must add its own part instead of writing an absolute position.
        up->Step(0.25f);
        right->Step(0.25f);
    }
    ExpectNear(node->GetPosition(), vec3(130, 20, 0));

    // Moved by someone else halfway: the curve goes on from there.
    node->SetPosition(vec3(0, 0, 0));
    ptr<ZBezierBy> curve = new ZBezierBy(1.0f, Curve(vec3(0, 0, 0), vec3(10, 0, 0), vec3(10, 0, 0)));
    curve->StartWithTarget(node.get());
    curve->Step(0.5f);
    // The position is read back rather than assumed, so the test does not depend on where the
    // curve is at half time.
    const vec3 halfway = node->GetPosition();
    // The jump of 50 in y comes from outside the action. A curve that wrote start plus offset
    // would end at (10, 0, 0) and undo it; the expected end is (10, 50, 0).
    node->SetPosition(halfway + vec3(0, 50, 0));
    curve->Step(0.5f);
    ExpectNear(node->GetPosition(), vec3(10, 50, 0));
}

TEST(NodeActionsTest, BezierToEndsAtItsAbsolutePoint)
{
    ptr<ZNode2D> node = new ZNode2D();
    node->SetPosition(vec3(4, 4, 0));
    // The end is the point itself. Taken as an offset from (4, 4, 0) it would give (-2, 6, 1)
    // instead of (-6, 2, 1). Four steps of 0.3 run past the duration, and the node must still stop
    // on the end point.
    RunOn(node.get(), new ZBezierTo(1.0f, Curve(vec3(0, 10, 0), vec3(10, 10, 0), vec3(-6, 2, 1))), 0.3f);
    ExpectNear(node->GetPosition(), vec3(-6, 2, 1));
    // All three points at the node: it stays still.
    ptr<ZBezierTo> still = new ZBezierTo(1.0f, Curve(vec3(-6, 2, 1), vec3(-6, 2, 1), vec3(-6, 2, 1)));
    still->StartWithTarget(node.get());
    for (int i = 0; i < 3; ++i)
    {
        // Three steps of 0.34 add up to 1.02, so the last one passes the end. Checking after each
        // step also catches a curve that wanders off and comes back.
        still->Step(0.34f);
        ExpectNear(node->GetPosition(), vec3(-6, 2, 1));
    }
}

TEST(NodeActionsTest, ScalesSetAndAdd)
{
    ptr<ZNode2D> node = new ZNode2D();
    node->SetScale(vec2(1, 2));
    // The amount is added per axis: (1, 2) plus (0.5, 0.5) is (1.5, 2.5). Multiplying would give
    // (0.5, 1).
    RunOn(node.get(), new ZScaleBy(1.0f, vec2(0.5f, 0.5f)), 0.25f);
    EXPECT_EQ(node->GetScale(), vec2(1.5f, 2.5f));
    ptr<ZScaleTo> scale = new ZScaleTo(1.0f, vec2(3.5f, 0.5f));
    scale->StartWithTarget(node.get());
    // Halfway from (1.5, 2.5) to (3.5, 0.5) is (2.5, 1.5), with one axis growing while the other
    // shrinks.
    scale->Step(0.5f);
    EXPECT_EQ(node->GetScale(), vec2(2.5f, 1.5f));
    scale->Step(0.5f);
    EXPECT_EQ(node->GetScale(), vec2(3.5f, 0.5f));
}

TEST(NodeActionsTest, TurnsTakeTheShorterWay)
{
    struct Case
    {
        float mFrom;
        // The angle to reach in the first table, the amount to turn by in the second.
        float mTo;
        float mEnd;
    };
    // The end is start (modulo 360) plus the corrected difference.
    for (const Case& turn : {Case{350, 10, 370}, Case{10, 350, -10}, Case{-190, 170, -190}, Case{725, 0, 0},
                             Case{-370, 0, 0}, Case{0, 600, 240}})
    {
        ptr<ZNode2D> node = new ZNode2D();
        node->SetRotation(turn.mFrom);
        // From 350 to 10 the difference of -340 becomes +20, so the node ends at 370 and not at
        // 10. A start of 725 is first reduced to 5 and then turned by -5. From 0 to 600 one full
        // turn comes off, which leaves 240.
        RunOn(node.get(), new ZRotateTo(1.0f, turn.mTo), 0.5f);
        EXPECT_FLOAT_EQ(node->GetRotation(), turn.mEnd) << turn.mFrom << " -> " << turn.mTo;
    }
    for (const Case& turn : {Case{0, 270, -90}, Case{0, 180, 180}, Case{0, -180, -180}, Case{30, 360, 30}})
    {
        ptr<ZNode2D> node = new ZNode2D();
        node->SetRotation(turn.mFrom);
        // A turn of 270 becomes -90, and a full 360 becomes nothing. Exactly 180 is left alone in
        // either direction, so the sign given by the caller decides which way the node turns.
        RunOn(node.get(), new ZRotateBy(1.0f, turn.mTo), 0.5f);
        EXPECT_FLOAT_EQ(node->GetRotation(), turn.mEnd) << turn.mFrom << " by " << turn.mTo;
    }
    // The corrected angle is kept: 720 turns 360 on the first run and nothing on the next.
    ptr<ZNode2D> node = new ZNode2D();
    ptr<ZRotateBy> twice = new ZRotateBy(1.0f, 720.0f);
    twice->StartWithTarget(node.get());
    twice->Step(1.0f);
    EXPECT_FLOAT_EQ(node->GetRotation(), 360.0f);
    // This start reduces the node's 360 to 0 and the kept amount of 360 to 0 as well, so the node
    // ends at 0 rather than staying at 360.
    twice->StartWithTarget(node.get());
    twice->Step(1.0f);
    EXPECT_FLOAT_EQ(node->GetRotation(), 0.0f);
}

TEST(NodeActionsTest, FadesClampAndTintsFadeToo)
{
    ptr<ZNode2D> node = new ZNode2D();
    RunOn(node.get(), new ZFadeTo(1.0f, 1.5f), 0.25f);
    EXPECT_EQ(node->GetOpacity(), 1.0f);
    // The limit applies to the value written, not to the target. From 1 towards -1 a quarter of
    // the way is 1 - 0.5 = 0.5; with the target limited to 0 beforehand it would be 0.75.
    ptr<ZFadeTo> out = new ZFadeTo(1.0f, -1.0f);
    out->StartWithTarget(node.get());
    out->Step(0.25f);
    EXPECT_FLOAT_EQ(node->GetOpacity(), 0.5f);
    out->Step(0.75f);
    EXPECT_EQ(node->GetOpacity(), 0.0f);

    // The fade left the opacity at 0, so the colour is set again to give the tint a start with
    // alpha 1.
    node->SetColor(ZColor(1, 1, 1, 1));
    ptr<ZTintTo> tint = new ZTintTo(1.0f, ZColor(1, 0, 0, 0));
    tint->StartWithTarget(node.get());
    tint->Step(0.5f);
    // Alpha runs from 1 to 0 along with green and blue, and the node's opacity reads the same 0.5.
    EXPECT_EQ(node->GetColor(), ZColor(1, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(node->GetOpacity(), 0.5f);
    tint->Step(0.5f);
    EXPECT_EQ(node->GetColor(), ZColor(1, 0, 0, 0));
}

TEST(NodeActionsTest, NoTargetChangesNothingAndPausedNodesWait)
{
    ptr<ZMoveTo> loose = new ZMoveTo(1.0f, vec3(5, 5, 0));
    // Starting without a node is allowed. The action keeps its own time, so after half its
    // duration it is not done.
    loose->StartWithTarget(nullptr);
    loose->Step(0.5f);
    EXPECT_FALSE(loose->IsDone());

    ptr<ZNode2D> node = new ZNode2D();
    ptr<ZMoveTo> move = new ZMoveTo(1.0f, vec3(8, 0, 0));
    node->StartAction(move.get());
    node->OnPause();
    // The manager moves its time on while the node is paused, and this half second must not count
    // for the move.
    ZActionManager::Instance()->Update(0.5f);
    EXPECT_EQ(node->GetPosition(), vec3(0, 0, 0));
    node->OnResume();
    // Half of the one second has now run, which gives 4 of 8. Had the paused time counted, the
    // node would already be at 8.
    ZActionManager::Instance()->Update(0.5f);
    EXPECT_EQ(node->GetPosition(), vec3(4, 0, 0));
    // The manager is shared by the whole process, so the unfinished move is stopped here. The
    // update of zero length then lets the manager run once without moving time on.
    node->StopActions();
    ZActionManager::Instance()->Update(0.0f);
}
