// Joints: the pin joint hangs a body and breaks past its threshold (unless not breakable), the angle
// joint turns the short way, the ball joint ties a particle to a body, and every joint goes inert when
// a body it holds drops its particles.
#include "support/PhysicsScenes.h"

#include "physics/ZAngleJoint.h"
#include "physics/ZParticleBodyBallJoint.h"
#include "physics/ZPinJoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physics_scenes;

namespace
{
void Advance(ZPhysicsWorld& world, int frames)
{
    for (int i = 0; i < frames; ++i)
        world.Update(1.0f / 60.0f);
}
} // namespace

TEST(PinJoint, RebuildMakesAFixedAnchorAtTheCentroidAndOneSpringPerParticle)
{
    ptr<ZBody> box(MakeBox(vec2(2, 3), vec2(1, 1), true));
    ptr<ZPinJoint> pin(new ZPinJoint());
    pin->mAnchorOffset = vec2(0.5f, 0);
    pin->SetBody(box.get());
    pin->Rebuild();
    EXPECT_TRUE(pin->GetAnchor().IsFixed());
    EXPECT_EQ(pin->GetAnchor().mInvMass, 0.0f);
    EXPECT_FLOAT_EQ(pin->GetAnchor().mPosition.x, 2.5f);
    EXPECT_FLOAT_EQ(pin->GetAnchor().mPosition.y, 3.0f);
    ASSERT_EQ(pin->GetSprings().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        const ZSpring& spring = pin->GetSprings()[i];
        EXPECT_EQ(spring.mA, &pin->GetAnchor());
        EXPECT_EQ(spring.mB, box->mParticles[i]);
        EXPECT_FLOAT_EQ(spring.mRestLength, (box->mParticles[i]->mPosition - vec2(2.5f, 3)).Length());
        EXPECT_FLOAT_EQ(spring.mStiffness, 0.5f);
    }
}

TEST(PinJoint, HangsUnderGravityAndBreaksWhenDraggedFar)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* box = MakeBox(vec2(0, 5), vec2(1, 1), true);
    world->AddBody(box);
    box->mCanSleep = false;
    ptr<ZPinJoint> pin(new ZPinJoint());
    pin->SetBody(box);
    pin->Rebuild();
    world->AddJoint(pin.get());

    Advance(*world, 120);
    EXPECT_FALSE(pin->IsBroken());
    EXPECT_NEAR(box->GetPosition().y, 5.0f, 0.05f);
    EXPECT_NEAR(box->GetPosition().x, 0.0f, 0.05f);

    box->Translate(vec2(10, 0));
    Advance(*world, 1);
    EXPECT_TRUE(pin->IsBroken());
    // The springs' last pull flings the body; from then on it moves free.
    box->Translate(vec2(10, 5) - box->GetPosition());
    const float y = box->GetPosition().y;
    Advance(*world, 30);
    EXPECT_LT(box->GetPosition().y, y - 0.01f);

    // A rebuild takes the present place as rest and holds the body again.
    pin->Rebuild();
    EXPECT_FALSE(pin->IsBroken());
    EXPECT_FLOAT_EQ(pin->GetAnchor().mPosition.x, box->GetCentroid().x);
    EXPECT_FLOAT_EQ(pin->GetAnchor().mPosition.y, box->GetCentroid().y);
    world->RemoveJoint(pin.get());
}

TEST(PinJoint, OneStretchedSpringDoesNotBreakItAndANonBreakableJointNeverBreaks)
{
    ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(1, 1), true));
    ptr<ZPinJoint> pin(new ZPinJoint());
    pin->SetBody(box.get());
    pin->Rebuild();
    box->mParticles[0]->mPosition = vec2(-5, -5);
    pin->Solve(1.0f / 120.0f);
    EXPECT_FALSE(pin->IsBroken());

    pin->mBreakable = false;
    for (ZParticle* p : box->mParticles)
        p->mPosition += vec2(20, 0);
    pin->Solve(1.0f / 120.0f);
    EXPECT_FALSE(pin->IsBroken());
    pin->mBreakable = true;
    for (ZParticle* p : box->mParticles)
        p->mPosition += vec2(20, 0);
    pin->Solve(1.0f / 120.0f);
    EXPECT_TRUE(pin->IsBroken());
}

TEST(AngleJoint, TurnsAFractionOfTheErrorTheShortWay)
{
    struct Case
    {
        float target;
        float rotation;
        float expected;
    };
    // Error = target - measured rotation, wrapped once into [-pi, pi]; the body gets coefficient x
    // -error. The rotation, which explicit turns change before the next measurement, is not read.
    const Case cases[] = {
        { 0.0f, 0.2f, 0.1f },
        { 0.0f, -0.2f, -0.1f },
        { 3.5f, 0.0f, -0.5f * (3.5f - 2.0f * 3.1415925f) },
        { -3.5f, 0.0f, -0.5f * (-3.5f + 2.0f * 3.1415925f) },
    };
    for (const Case& c : cases)
    {
        ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(1, 1), true));
        ptr<ZAngleJoint> joint(new ZAngleJoint());
        joint->SetBody(box.get());
        joint->mTargetAngle = c.target;
        box->mMeasuredRotation = c.rotation;
        box->mRotation = c.rotation + 1.0f;
        box->mAngularVelocity = 0.0f;
        joint->Solve(1.0f / 120.0f);
        EXPECT_NEAR(box->mAngularVelocity, c.expected, 1e-5f) << c.target << " " << c.rotation;
    }
}

TEST(AngleJoint, RebuildTakesThePresentRotationAsTarget)
{
    ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(1, 1), true));
    box->Rotate(-30.0f);
    ptr<ZAngleJoint> joint(new ZAngleJoint());
    joint->Rebuild();
    EXPECT_EQ(joint->mTargetAngle, 0.0f);
    joint->SetBody(box.get());
    joint->Rebuild();
    EXPECT_NEAR(joint->mTargetAngle, 30.0f * 3.1415925f / 180.0f, 1e-5f);
    // Measured by the next state update, the turn is the target: nothing to correct.
    box->UpdateState();
    box->mAngularVelocity = 0.0f;
    joint->Solve(1.0f / 120.0f);
    EXPECT_NEAR(box->mAngularVelocity, 0.0f, 1e-6f);
}

TEST(ParticleBodyBallJoint, TiesTheParticleAtTheIndexToEveryParticleOfTheOtherBody)
{
    ptr<ZBody> rope(MakeBox(vec2(0, 0), vec2(1, 1), true));
    ptr<ZBody> crate(MakeBox(vec2(3, 0), vec2(1, 1), true));
    ptr<ZParticleBodyBallJoint> joint(new ZParticleBodyBallJoint());
    joint->SetSourceBody(rope.get());
    joint->SetOtherBody(crate.get());
    joint->mParticleIndex = 2;
    joint->Rebuild();
    ASSERT_EQ(joint->GetParticle(), rope->mParticles[2]);
    ASSERT_EQ(joint->GetSprings().size(), 4u);
    EXPECT_EQ(joint->GetSprings()[3].mB, crate->mParticles[3]);
    EXPECT_FLOAT_EQ(joint->GetSprings()[3].mRestLength,
                    (crate->mParticles[3]->mPosition - rope->mParticles[2]->mPosition).Length());

    // Pulling the crate away pulls the tied particle after it.
    for (ZParticle* p : crate->mParticles)
        p->mPosition += vec2(1, 0);
    const float before = rope->mParticles[2]->mPosition.x;
    joint->Solve(1.0f / 120.0f);
    EXPECT_GT(rope->mParticles[2]->mPosition.x, before);
}

TEST(ParticleBodyBallJoint, AnIndexOutsideTheSourceBodyBuildsNothing)
{
    ptr<ZBody> rope(MakeBox(vec2(0, 0), vec2(1, 1), true));
    ptr<ZBody> crate(MakeBox(vec2(3, 0), vec2(1, 1), true));
    for (int index : { -1, 4, 100 })
    {
        ptr<ZParticleBodyBallJoint> joint(new ZParticleBodyBallJoint());
        joint->SetSourceBody(rope.get());
        joint->SetOtherBody(crate.get());
        joint->mParticleIndex = index;
        joint->Rebuild();
        EXPECT_EQ(joint->GetParticle(), nullptr);
        EXPECT_TRUE(joint->GetSprings().empty());
        joint->Solve(1.0f / 120.0f);
    }
}

TEST(Joints, AJointOnABodyThatReplacedItsParticlesRebuildsBeforeItSolves)
{
    ptr<ZBody> rope(MakeBox(vec2(0, 0), vec2(1, 1), true));
    ptr<ZBody> crate(MakeBox(vec2(3, 0), vec2(1, 1), true));
    ptr<ZParticleBodyBallJoint> ball(new ZParticleBodyBallJoint());
    ball->SetSourceBody(rope.get());
    ball->SetOtherBody(crate.get());
    ball->Rebuild();
    ptr<ZPinJoint> pin(new ZPinJoint());
    pin->SetBody(crate.get());
    pin->Rebuild();

    // The crate is rebuilt one unit higher: the joints' springs point at deleted particles. Under the
    // address sanitizer a solve that touched them would fail here.
    crate->Clear();
    ptr<ZBody> fresh(MakeBox(vec2(3, 1), vec2(1, 1), true));
    for (ZParticle* p : fresh->mParticles)
        crate->mParticles.push_back(new ZParticle(*p));
    ball->Solve(1.0f / 120.0f);
    pin->Solve(1.0f / 120.0f);
    EXPECT_FALSE(pin->IsBroken());
    ASSERT_EQ(ball->GetSprings().size(), 4u);
    ASSERT_EQ(pin->GetSprings().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ball->GetSprings()[i].mB, crate->mParticles[i]);
        EXPECT_EQ(pin->GetSprings()[i].mB, crate->mParticles[i]);
    }
    // Built where the new particles are: the anchor at their centroid, nothing stretched.
    EXPECT_NEAR(pin->GetAnchor().mPosition.y, 1.0f, 1e-6f);
    EXPECT_NEAR(crate->mParticles[0]->mPosition.y, 0.5f, 1e-6f);
}

TEST(Joints, AJointKeepsItsBodyAliveWhileItHoldsIt)
{
    ptr<ZPinJoint> pin(new ZPinJoint());
    {
        ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(1, 1), true));
        pin->SetBody(box.get());
        pin->Rebuild();
    }
    ASSERT_NE(pin->GetBody(), nullptr);
    EXPECT_EQ(pin->GetBody()->mParticles.size(), 4u);
    pin->Solve(1.0f / 120.0f);
}
