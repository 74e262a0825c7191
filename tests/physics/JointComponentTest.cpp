// The joint components: finding their bodies, building their joints at add, start, stop and reset,
// and holding bodies during play.
#include "support/PhysicsNodes.h"

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/components/ZComponentJoints.h"
#include "physics/components/ZComponentRope.h"
#include "scene/ZBezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace physics_nodes;

namespace
{
struct Stage
{
    Stage() : root(new ZNode2D()) { root->SetName("root"); }
    ~Stage() { root->Stop(); }
    ptr<ZNode2D> root;
};

// A rope on the curve node whose particle at the index is tied to the rigid body at the path.
ZComponentPointBodyBallJoint* AddTiedRope(ZNode2D* curve, int index, const std::string& path)
{
    curve->AddComponent(new ZComponentRope());
    auto* ball = new ZComponentPointBodyBallJoint();
    curve->AddComponent(ball);
    ball->SetParticleIndex(index);
    ball->SetOtherBodyPath(path);
    return ball;
}
} // namespace

TEST(PinJointComponent, WithoutARigidBodyNothingIsBuilt)
{
    Stage stage;
    auto* plain = new ZNode2D();
    stage.root->AttachChild(plain);
    auto* pin = new ZComponentPinJoint();
    plain->AddComponent(pin);
    stage.root->Start();
    EXPECT_EQ(pin->GetJoint()->GetBody(), nullptr);
    EXPECT_TRUE(pin->GetJoint()->GetSprings().empty());
    stage.root->Stop();
    EXPECT_EQ(pin->GetJoint()->GetBody(), nullptr);
}

TEST(PinJointComponent, TheOffsetRebuildsAndTheCoeffWaitsForTheNextRebuild)
{
    Stage stage;
    ZColliderQuad* crate = AddCrate(stage.root.get(), "crate", vec2(2, 2), vec3(0, 10, 0), true);
    auto* pin = new ZComponentPinJoint();
    crate->AddComponent(pin);
    ZBody* body = RigidBodyOf(crate)->GetBody();
    EXPECT_EQ(pin->GetJoint()->GetBody(), body);
    EXPECT_FALSE(body->mCanSleep);
    pin->SetAnchorOffset(vec2(1, 0));
    EXPECT_FLOAT_EQ(pin->GetJoint()->GetAnchor().mPosition.x, body->GetCentroid().x + 1.0f);
    pin->SetCoeff(0.9f);
    EXPECT_FLOAT_EQ(pin->GetJoint()->GetSprings()[0].mStiffness, 0.5f);
    pin->SetupJoint();
    EXPECT_FLOAT_EQ(pin->GetJoint()->GetSprings()[0].mStiffness, 0.9f);
}

TEST(PinJointComponent, HoldsItsBodyDuringPlayAndIsRebuiltOnTheResetBodyAtStop)
{
    Stage stage;
    ZColliderQuad* crate = AddCrate(stage.root.get(), "crate", vec2(1, 1), vec3(0, 10, 0), true);
    ZColliderQuad* loose = AddCrate(stage.root.get(), "loose", vec2(1, 1), vec3(5, 10, 0), true);
    auto* pin = new ZComponentPinJoint();
    crate->AddComponent(pin);
    const float start = crate->GetPosition().y;
    stage.root->Start();
    EXPECT_EQ(World()->GetJoints().size(), 1u);
    Play(stage.root.get(), 60);
    EXPECT_NEAR(crate->GetPosition().y, start, 0.1f);
    EXPECT_LT(loose->GetPosition().y, start - 1.0f);
    stage.root->Stop();
    EXPECT_TRUE(World()->GetJoints().empty());
    // Built on the particles the body holds after its reset.
    ZBody* body = RigidBodyOf(crate)->GetBody();
    ASSERT_EQ(pin->GetJoint()->GetSprings().size(), 4u);
    EXPECT_EQ(pin->GetJoint()->GetSprings()[0].mB, body->mParticles[0]);
}

TEST(PinJointComponent, AResetRebuildsTheBodyThenThePinAndTheAngleJointKeepsItsTarget)
{
    Stage stage;
    ZColliderQuad* crate = AddCrate(stage.root.get(), "crate", vec2(1, 1), vec3(0, 10, 0), true);
    auto* pin = new ZComponentPinJoint();
    auto* angle = new ZComponentAngleJoint();
    crate->AddComponent(pin);
    crate->AddComponent(angle);
    ZBody* body = RigidBodyOf(crate)->GetBody();
    body->Rotate(30.0f);
    angle->SetupJoint();
    const float target = angle->GetJoint()->mTargetAngle;
    EXPECT_NE(target, 0.0f);
    RigidBodyOf(crate)->OnReset();
    pin->OnReset();
    angle->OnReset();
    EXPECT_EQ(pin->GetJoint()->GetSprings()[0].mB, body->mParticles[0]);
    EXPECT_EQ(angle->GetJoint()->mTargetAngle, target);
}

// A joint whose body is built after it, or rebuilt inside a step, rebuilds before it next solves:
// the pin holds its crate whether the pin or the rigid body was attached first and after a reset
// asked for in the middle of a step; the ball joint holds its rope up whether the peg's node comes
// before or after the rope's.
TEST(JointComponents, JointsHoldInEitherOrderAndAfterAResetInsideAStep)
{
    for (bool pinFirst : { false, true })
    {
        SCOPED_TRACE(pinFirst);
        Stage stage;
        auto* crate = new ZColliderQuad();
        stage.root->AttachChild(crate);
        crate->Setup(vec2(1, 1), vec3(0, 10, 0));
        auto* pin = new ZComponentPinJoint();
        if (pinFirst)
            crate->AddComponent(pin);
        crate->AddComponent(new ZComponentRigidBody(true));
        if (!pinFirst)
            crate->AddComponent(pin);
        const float start = crate->GetPosition().y;
        stage.root->Start();
        int resets = 0;
        World()->mOnSubStep.Subscribe(&resets, [&](Any, const ZSignal::Arguments&) {
            if (resets++ == 40)
            {
                RigidBodyOf(crate)->OnReset();
                pin->OnReset();
            }
        });
        Play(stage.root.get(), 120);
        World()->mOnSubStep.Unsubscribe(&resets);
        EXPECT_GT(resets, 40);
        EXPECT_NEAR(crate->GetPosition().y, start, 0.1f);
        EXPECT_EQ(pin->GetJoint()->GetSprings()[0].mB, RigidBodyOf(crate)->GetBody()->mParticles[0]);
    }
    for (bool pegFirst : { false, true })
    {
        SCOPED_TRACE(pegFirst);
        Stage stage;
        auto* curve = new ZBezierCurve();
        for (int i = 0; i < 4; ++i)
            curve->AddPoint(ZBezierCurvePoint(vec2(static_cast<float>(i), 0)));
        if (!pegFirst)
            stage.root->AttachChild(curve);
        ZColliderQuad* peg = AddCrate(stage.root.get(), "peg", vec2(0.5f, 0.5f), vec3(-0.25f, 0.25f, 0), false);
        peg->SetUniqueName("Peg");
        if (pegFirst)
            stage.root->AttachChild(curve);
        ZComponentPointBodyBallJoint* ball = AddTiedRope(curve, 0, "@Peg");
        stage.root->Start();
        Play(stage.root.get(), 120);
        const vec2 tied = ball->GetOwnBody()->mParticles[0]->mPosition;
        EXPECT_LT(std::fabs(tied.x) + std::fabs(tied.y), 0.2f) << tied.x << " " << tied.y;
    }
}

// A pinned crate stays awake after a reset, whether the reset comes between steps (the joint is set up
// again on the reset body) or inside a step (the body rebuilds after the step and the joint rebuilds
// itself on it).
TEST(PinJointComponent, APinnedBodyNeverSleepsAfterAResetBetweenOrInsideSteps)
{
    for (bool insideAStep : { false, true })
    {
        SCOPED_TRACE(insideAStep);
        Stage stage;
        ZColliderQuad* crate = AddCrate(stage.root.get(), "crate", vec2(1, 1), vec3(0, 10, 0), true);
        auto* pin = new ZComponentPinJoint();
        crate->AddComponent(pin);
        stage.root->Start();
        Play(stage.root.get(), 30);
        auto reset = [&] {
            RigidBodyOf(crate)->OnReset();
            pin->OnReset();
        };
        int subSteps = 0;
        if (insideAStep)
            World()->mOnSubStep.Subscribe(&subSteps, [&](Any, const ZSignal::Arguments&) {
                if (subSteps++ == 0)
                    reset();
            });
        else
            reset();
        // Well past two sleep tests (every 128 steps of 1/120 s).
        bool slept = false;
        for (int second = 0; second < 4; ++second)
        {
            Play(stage.root.get(), 60);
            slept = slept || RigidBodyOf(crate)->GetBody()->mFreezeed;
        }
        World()->mOnSubStep.Unsubscribe(&subSteps);
        EXPECT_EQ(subSteps > 0, insideAStep);
        EXPECT_FALSE(RigidBodyOf(crate)->GetBody()->mCanSleep);
        EXPECT_FALSE(slept);
        EXPECT_EQ(pin->GetJoint()->GetSprings()[0].mB, RigidBodyOf(crate)->GetBody()->mParticles[0]);
    }
}

TEST(BallJointComponent, TiesARopeEndToACrateFoundByUniqueName)
{
    Stage stage;
    auto* group = new ZNode2D();
    stage.root->AttachChild(group);
    ZColliderQuad* crate = AddCrate(group, "crate", vec2(1, 1), vec3(0, 0, 0), true);
    crate->SetUniqueName("Crate");
    auto* curve = new ZBezierCurve();
    stage.root->AttachChild(curve);
    for (int i = 0; i < 4; ++i)
        curve->AddPoint(ZBezierCurvePoint(vec2(static_cast<float>(i), 0)));
    ZComponentPointBodyBallJoint* ball = AddTiedRope(curve, 3, "@Crate");
    auto* rope = dynamic_cast<ZComponentRope*>(curve->GetComponent("Rope"));
    EXPECT_EQ(ball->GetOwnBody(), rope->GetBody());
    EXPECT_EQ(ball->GetOtherBody(), RigidBodyOf(crate)->GetBody());
    EXPECT_EQ(ball->GetJoint()->GetParticle(), rope->GetBody()->mParticles[3]);
    EXPECT_EQ(ball->GetJoint()->GetSprings().size(), 4u);
}

TEST(BallJointComponent, AnOtherNodeWithOnlyARopeBuildsNothing)
{
    Stage stage;
    ZColliderQuad* crate = AddCrate(stage.root.get(), "crate", vec2(1, 1), vec3(0, 0, 0), true);
    auto* curve = new ZBezierCurve();
    curve->SetName("rope");
    stage.root->AttachChild(curve);
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 0)));
    curve->AddPoint(ZBezierCurvePoint(vec2(1, 0)));
    curve->AddComponent(new ZComponentRope());
    auto* ball = new ZComponentPointBodyBallJoint();
    crate->AddComponent(ball);
    ball->SetParticleIndex(0);
    ball->SetOtherBodyPath("root/rope");
    EXPECT_EQ(ball->GetOwnBody(), nullptr);
    EXPECT_EQ(ball->GetOtherBody(), nullptr);
    EXPECT_TRUE(ball->GetJoint()->GetSprings().empty());
    // The default index, -1, names no particle: no springs even with both bodies.
    ZColliderQuad* other = AddCrate(stage.root.get(), "other", vec2(1, 1), vec3(3, 0, 0), true);
    ball->SetParticleIndex(-1);
    ball->SetOtherBodyPath("root/other");
    EXPECT_EQ(ball->GetOtherBody(), RigidBodyOf(other)->GetBody());
    EXPECT_TRUE(ball->GetJoint()->GetSprings().empty());
}

TEST(BallJointComponent, ANodeOutsideATreeForgetsItsBodyOnceTheRigidBodyIsRemoved)
{
    // Without a root nothing is built, so no joint holds the body the component found.
    ptr<ZColliderQuad> lone(new ZColliderQuad());
    lone->Setup(vec2(1, 1), vec3(0, 0, 0));
    lone->AddComponent(new ZComponentRigidBody(true));
    auto* ball = new ZComponentPointBodyBallJoint();
    lone->AddComponent(ball);
    ASSERT_NE(ball->GetOwnBody(), nullptr);
    EXPECT_EQ(ball->GetOwnBody(), RigidBodyOf(lone.get())->GetBody());
    EXPECT_TRUE(ball->GetJoint()->GetSprings().empty());
    lone->RemoveComponent("RigidBody");
    EXPECT_EQ(ball->GetOwnBody(), nullptr);
    EXPECT_EQ(ball->GetOtherBody(), nullptr);
}
