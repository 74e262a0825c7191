// The follower: a contact of its node's body leads, at the next update, to a ballistic kick towards
// the target; the contact listener comes and goes with the follower.
#include "physics/components/ZComponentFollower.h"
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "physics/ZContact.h"
#include "physics/ZContactListener.h"
#include "support/CaptureOutput.h"
#include "support/PhysicsNodes.h"

#include <gtest/gtest.h>

namespace
{
// Checks the follower one contact and one update at a time, without stepping the world. SetUp
// builds and starts a tree with a target and a crate of mass 1; a test then adds a follower, and
// TouchAndUpdate passes a contact to the body's listener, runs the update and returns the change
// in velocity. The physics world outlives the fixture, so TearDown has to stop the tree and empty
// the world for the next test.
class FollowerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        mRoot = new ZNode2D();
        mTarget = new ZNode2D();
        mTarget->SetUniqueName("target");
        mRoot->AttachChild(mTarget);
        mCrate = physics_nodes::AddCrate(mRoot.get(), "crate", vec2(1.0f, 1.0f), vec3(0.0f, 0.0f, 0.0f), true);
        // Automatic mass goes off first, so that the mass of 1, on which the expected kicks are
        // worked out, is the one in force.
        physics_nodes::RigidBodyOf(mCrate)->SetAutoMass(false);
        physics_nodes::RigidBodyOf(mCrate)->SetMass(1.0f);
        // Started, the body is in the world, whose gravity the kick reads.
        mRoot->Start();
    }
    void TearDown() override
    {
        mRoot->Stop();
        mRoot.reset();
        ZPhysicsWorld* world = physics_nodes::World();
        // The loop ends only because RemoveBody shortens mBodies; a body left behind would still
        // be in the world for the next test.
        while (!world->mBodies.empty())
            world->RemoveBody(world->mBodies.back());
        world->SetPaused(true, true);
    }

    ZComponentFollower* AddFollower()
    {
        auto* follower = new ZComponentFollower();
        follower->SetTargetName("target");
        follower->SetJumpCoeff(1.0f);
        mCrate->AddComponent(follower);
        return follower;
    }
    ZBody* Body() { return physics_nodes::RigidBodyOf(mCrate)->GetBody(); }
    // A contact reported to the body's listener, then the follower's update: the kick it gave.
    vec2 TouchAndUpdate(ZComponentFollower* follower)
    {
        // Kicks pile up on the body during a test, so only the difference shows what this one
        // update gave.
        const vec2 before = Body()->mLinearVelocity;
        ZContact contact;
        if (Body()->mContactListener)
            Body()->mContactListener->OnContact(contact);
        follower->OnUpdate(1.0f / 60.0f);
        return Body()->mLinearVelocity - before;
    }

    // Owns the tree; the raw pointers below point into it and are dead once TearDown resets it.
    ptr<ZNode2D> mRoot;
    ZNode2D* mTarget = nullptr;
    ZColliderQuad* mCrate = nullptr;
};
} // namespace

TEST_F(FollowerTest, KickRisesJumpHeightAboveTheHigherEndAndComesDownOnTheTarget)
{
    // Gravity 0.0002 per step over mass 1, height 5, factor 1.
    struct Case
    {
        vec2 target;
        // First case: rising 5 needs sqrt(2 * 0.0002 * 5) = 0.04472 and 223.6 steps, as does the
        // fall, so 10 / 447.2 = 0.02236 across. With the target 10 up the top is at 15:
        // sqrt(0.006) = 0.07746. With it 3 down the fall is 8 and takes 282.8 steps: 10 / 506.4 =
        // 0.01975.
        vec2 kick;
    } cases[] = {
        { vec2(10.0f, 0.0f), vec2(0.02236f, 0.04472f) },
        { vec2(-10.0f, 0.0f), vec2(-0.02236f, 0.04472f) },
        { vec2(0.0f, 10.0f), vec2(0.0f, 0.07746f) },
        { vec2(10.0f, -3.0f), vec2(0.019745f, 0.04472f) },
    };
    ZComponentFollower* follower = AddFollower();
    for (const Case& c : cases)
    {
        const vec3 start = mCrate->GetPosition();
        mTarget->SetPositionXY(start.x + c.target.x, start.y + c.target.y);
        const vec2 kick = TouchAndUpdate(follower);
        EXPECT_NEAR(kick.x, c.kick.x, 2e-5f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(kick.y, c.kick.y, 2e-5f) << c.target.x << "," << c.target.y;
        EXPECT_FALSE(follower->IsTouched());
    }
    // The factor scales the kick; no contact, no kick.
    mTarget->SetPositionXY(mCrate->GetPosition().x + 10.0f, mCrate->GetPosition().y);
    follower->SetJumpCoeff(1.4f);
    EXPECT_NEAR(TouchAndUpdate(follower).y, 0.04472f * 1.4f, 2e-5f);
    const vec2 before = Body()->mLinearVelocity;
    follower->OnUpdate(1.0f / 60.0f);
    EXPECT_EQ(Body()->mLinearVelocity, before);
}

TEST_F(FollowerTest, NoTargetNoBodyOrNoFiniteArcMeansNoKick)
{
    ZComponentFollower* follower = AddFollower();
    follower->SetTargetName("nobody");
    EXPECT_EQ(TouchAndUpdate(follower), vec2(0.0f, 0.0f));
    // The update uses up the contact even when it finds no target, so no late kick follows once
    // the name is right.
    EXPECT_FALSE(follower->IsTouched());
    follower->SetTargetName("target");
    physics_nodes::RigidBodyOf(mCrate)->SetMass(0.0f);
    EXPECT_EQ(TouchAndUpdate(follower), vec2(0.0f, 0.0f));

    // Added before the rigid body: never hooked.
    ptr<ZNode2D> lone(new ZNode2D());
    auto* early = new ZComponentFollower();
    lone->AddComponent(early);
    EXPECT_FALSE(early->IsTouched());
}

TEST_F(FollowerTest, TheListenerGoesWithTheFollowerAndTheLatestFollowerWins)
{
    ZComponentFollower* first = AddFollower();
    ZContactListener* firstListener = Body()->mContactListener;
    ASSERT_NE(firstListener, nullptr);
    ZComponentFollower* second = AddFollower();
    EXPECT_NE(Body()->mContactListener, firstListener);
    ZContact contact;
    Body()->mContactListener->OnContact(contact);
    EXPECT_TRUE(second->IsTouched());
    EXPECT_FALSE(first->IsTouched());
    // The body's listener is the second follower's by now, so removing the first must leave it in
    // place.
    mCrate->RemoveComponent(first);
    EXPECT_NE(Body()->mContactListener, nullptr);
    mCrate->RemoveComponent(second);
    EXPECT_EQ(Body()->mContactListener, nullptr);
}
