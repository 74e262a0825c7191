// Inverse kinematics: the angle of a direction, joint limits, the straight-line case of a far goal,
// iteration counts, setter clamps, the centre-of-mass switch and the passes of Restore.
#include "animation/ik/ZCMNode.h"
#include "animation/ik/ZIKFabrik.h"
#include "animation/ik/ZIKMath.h"
#include "core/ZTypeManager.h"
#include "scene/ZJointNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A joint that counts how often it is turned.
class CountingJoint : public ZJointNode
{
public:
    void SetRotation(const float& rotation) override
    {
        ++mTurns;
        ZJointNode::SetRotation(rotation);
    }
    int mTurns = 0;
};

// Two joints of length 1 along +x from the origin, the second a child of the first, and the IK node
// beside them under one root.
struct Chain
{
    Chain()
    {
        root->AttachChild(first);
        first->AttachChild(second);
        second->SetPosition(vec3(1, 0, 0));
        first->SetLength(1.0f);
        second->SetLength(1.0f);
        root->AttachChild(ik);
        ik->AddJoint(first);
        ik->AddJoint(second);
    }

    ptr<ZNode2D> root{new ZNode2D()};
    CountingJoint* first = new CountingJoint();
    CountingJoint* second = new CountingJoint();
    ZIKFabrik* ik = new ZIKFabrik();
};

TEST(InverseKinematicsTest, AngleOfADirection)
{
    const struct
    {
        vec2 v;
        float degrees;
    } cases[] = {{{1, 0}, 0.0f},  {{-1, 0}, -180.0f}, {{0, 1}, 90.0f},        {{0, -1}, -90.0f},
                 {{0, 0}, 0.0f},  {{1, 1}, 45.0f},    {{-1, -1}, -135.0f},    {{-2, 0}, -180.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ZUtils_vec2_Angle2(c.v), c.degrees, 1e-4f) << c.v.x << ", " << c.v.y;
}

TEST(InverseKinematicsTest, JointLimits)
{
    const struct
    {
        float r, min, max, current, result;
    } cases[] = {
        {20, -30, 30, 0, 20},      {40, -30, 30, 20, 30},     {40, -30, 30, -25, -30},
        {170, 150, -150, 0, 170},  {0, 150, -150, 100, 150},  {0, 150, -150, -100, -150},
        {-170, 150, -150, 0, -170}, {30, 30, 10, 0, 10},      {-180, 30, 10, 0, -180},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyJointLimits(c.r, c.min, c.max, c.current), c.result)
            << c.r << " in " << c.min << ".." << c.max << " from " << c.current;
}

TEST(InverseKinematicsTest, DefaultsAndSetterClamps)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZIKFabrik> fabrik(new ZIKFabrik());
    ptr<ZIKBase> base(new ZIKBase());
    EXPECT_TRUE(fabrik->GetCMEnabled());
    EXPECT_FALSE(base->GetCMEnabled());
    EXPECT_TRUE(fabrik->GetEnabled());
    EXPECT_EQ(fabrik->GetName(), "ZIKFabrik");
    EXPECT_EQ(base->GetName(), "ZIKBase");
    EXPECT_EQ(ptr<ZCMNode>(new ZCMNode())->GetName(), "ZCMNode");
    fabrik->SetSolveAccuracy(-5.0f);
    EXPECT_EQ(fabrik->GetSolveAccuracy(), 0.0f);
    for (int iterations : {0, -3})
    {
        fabrik->SetMaxIterations(iterations);
        EXPECT_EQ(fabrik->GetMaxIterations(), 1);
    }
    // No joints: nothing happens.
    EXPECT_EQ(fabrik->CalculateFullLength(), 0.0f);
    fabrik->Reset();
    fabrik->Solve();
    fabrik->Restore();
    EXPECT_TRUE(fabrik->GetPositions().empty());
    // The reflected "Solve" runs the chain's own.
    EXPECT_NE(fabrik->GetMetaData()->FindMember("Solve"), nullptr);
}

TEST(InverseKinematicsTest, FarGoalLaysTheChainStraight)
{
    Chain chain;
    chain.ik->SetCMEnabled(false);
    chain.ik->SetPosition(vec3(0, 3, 0)); // beyond 1.2 x 2
    chain.ik->Reset();
    chain.ik->Solve();
    const auto& p = chain.ik->GetPositions();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(p[1].y, 1.0f, 1e-5f);
    EXPECT_NEAR(p[2].y, 2.0f, 1e-5f);
    chain.ik->Restore();
    EXPECT_NEAR(chain.first->GetRotation(), -90.0f, 1e-3f);
    EXPECT_NEAR(chain.second->GetRotation(), 0.0f, 1e-3f);

    // At 1.1 x the length it iterates instead: the middle joint leaves the straight line.
    chain.first->SetRotation(0.0f);
    chain.ik->SetPosition(vec3(0, 2.2f, 0));
    chain.ik->Reset();
    chain.ik->Solve();
    EXPECT_GT(std::fabs(chain.ik->GetPositions()[1].x), 0.1f);
}

TEST(InverseKinematicsTest, OneIterationByDefaultAndMoreWhenAllowed)
{
    Chain once;
    once.ik->SetCMEnabled(false);
    once.ik->SetPosition(vec3(0.3f, 1.5f, 0));
    once.ik->Reset();
    once.ik->Solve();
    const float afterOne = std::hypot(once.ik->GetPositions()[2].x - 0.3f, once.ik->GetPositions()[2].y - 1.5f);

    Chain many;
    many.ik->SetCMEnabled(false);
    many.ik->SetMaxIterations(20);
    many.ik->SetPosition(vec3(0.3f, 1.5f, 0));
    many.ik->Reset();
    many.ik->Solve();
    const float afterMany = std::hypot(many.ik->GetPositions()[2].x - 0.3f, many.ik->GetPositions()[2].y - 1.5f);
    EXPECT_GT(afterOne, 0.01f);
    EXPECT_LE(afterMany, 0.01f);
    // Bones keep their lengths.
    const auto& p = many.ik->GetPositions();
    EXPECT_NEAR(std::hypot(p[1].x - p[0].x, p[1].y - p[0].y), 1.0f, 1e-4f);
    EXPECT_NEAR(std::hypot(p[2].x - p[1].x, p[2].y - p[1].y), 1.0f, 1e-4f);
}

TEST(InverseKinematicsTest, RestorePasses)
{
    // With the centre-of-mass pull on, each joint is set once and the tip pass does not run.
    Chain pulled;
    auto* centre = new ZCMNode();
    pulled.root->AttachChild(centre);
    centre->SetPosition(vec3(1, 0.5f, 0));
    pulled.ik->SetCMNode(centre);
    pulled.ik->SetPosition(vec3(1, 1, 0));
    pulled.ik->Reset();
    pulled.ik->Solve();
    pulled.first->mTurns = pulled.second->mTurns = 0;
    pulled.ik->Restore();
    EXPECT_EQ(pulled.first->mTurns, 1);
    EXPECT_EQ(pulled.second->mTurns, 1);

    // A goal already at the tip ends the tip pass before it turns a joint.
    Chain reached;
    reached.ik->SetCMEnabled(false);
    reached.ik->SetPosition(vec3(2, 0, 0));
    reached.ik->Reset();
    reached.first->mTurns = reached.second->mTurns = 0;
    reached.ik->Restore();
    EXPECT_EQ(reached.first->mTurns, 1);
    EXPECT_EQ(reached.second->mTurns, 1);
    EXPECT_NEAR(reached.first->GetRotation(), 0.0f, 1e-4f);

    // Otherwise the tip pass turns the joints toward the goal.
    Chain turned;
    turned.ik->SetCMEnabled(false);
    turned.ik->SetPosition(vec3(1.2f, 1.2f, 0));
    turned.ik->Reset();
    turned.first->mTurns = turned.second->mTurns = 0;
    turned.ik->Restore();
    EXPECT_EQ(turned.first->mTurns, 2);
    EXPECT_EQ(turned.second->mTurns, 1);
}
} // namespace

namespace
{
TEST(InverseKinematicsTest, DestructionIsToldOnceWithTheDyingNode)
{
    ZTypeManager::Instance().ReflectAllTypes();
    int heard = 0;
    const void* sender = nullptr;
    auto* chain = new ZIKFabrik();
    auto* centre = new ZCMNode();
    for (ZSignal* signal : {&chain->mOnDestroy, &centre->mOnDestroy})
        signal->Subscribe(&heard, [&](Any source, const ZSignal::Arguments&) {
            ++heard;
            sender = source.GetBox()->CastTo(GetMetaData<ZNode2D>());
        });
    const void* expected = static_cast<ZNode2D*>(chain);
    ptr<ZNode2D>(chain).reset();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(sender, expected);
    ptr<ZNode2D>(centre).reset();
    EXPECT_EQ(heard, 2);
}
} // namespace
