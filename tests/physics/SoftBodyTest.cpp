// Soft-body behaviour of bodies and the world's group-pair callbacks: shape matching, probing with
// offsets, custom collision tests per group pair, and contact queries.
#include "support/PhysicsScenes.h"

#include "physics/ZBody.h"
#include "physics/ZCollision.h"
#include "physics/ZContactHandler.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace physics_scenes;

TEST(SoftBody, ShapeMatchingPullsTargetsFivePercentTowardTheTurnedRestShape)
{
    ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(2, 2), true));
    box->mShapeMatching = true;
    box->mShapeTargets.push_back({ 2, vec2() });
    // Push the top-right particle out by 1 along x, with no velocity.
    box->mParticles[2]->SetPosition(vec2(2, 1), true);
    box->UpdateState();
    const vec2 centre = box->GetPosition();
    box->UpdateShapeTargets();
    const vec2 target = box->mShapeTargets[0].mTarget;
    // The target is the rest offset turned by the measured rotation about the new centre.
    const float r = box->mMeasuredRotation;
    EXPECT_NEAR(target.x, centre.x + std::cos(r) * 1.0f - std::sin(r) * 1.0f, 1e-5f);
    EXPECT_NEAR(target.y, centre.y + std::sin(r) * 1.0f + std::cos(r) * 1.0f, 1e-5f);

    ZBody reference;
    reference.mParticles.push_back(new ZParticle(vec2(3, 0), false));
    reference.mRestOffsets.push_back(vec2(0, 0));
    reference.mRestDirections.push_back(vec2(0, 0));
    reference.mShapeMatching = true;
    reference.mShapeTargets.push_back({ 0, vec2() });
    reference.mPosition = vec2(1, 0);
    reference.mGravityEnabled = false;
    reference.Integrate(1.0f / 120.0f);
    // 5 % of the distance 2 to the target at the centre (1, 0), then Verlet carries that on.
    EXPECT_NEAR(reference.mParticles[0]->mPrevPosition.x, 2.9f, 1e-5f);
    reference.mShapeMatchingFactor = 0.5f;
    reference.mShapeTargets[0].mIndex = 7;
    reference.Integrate(1.0f / 120.0f);
    EXPECT_TRUE(std::isfinite(reference.mParticles[0]->mPosition.x));
}

TEST(SoftBody, OffsetsProbeWithoutMovingTheBodies)
{
    ptr<ZBody> left(MakeBox(vec2(0, 0), vec2(1, 1), true));
    ptr<ZBody> right(MakeBox(vec2(1.2f, 0), vec2(1, 1), true));
    std::vector<ZContact> contacts;
    EXPECT_FALSE(CollideBodies(left.get(), right.get(), contacts));
    const vec2 push(0.3f, 0.0f);
    ASSERT_TRUE(CollideBodiesWithOffsets(left.get(), &push, right.get(), nullptr, contacts));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0].mDepth, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(left->GetPosition().x, 0.0f);
    // The point is where the vertex would be.
    const vec2 actual = contacts[0].mVertexParticle->mPosition + (contacts[0].mBodyA == left.get() ? push : vec2());
    EXPECT_EQ(contacts[0].mPoint, actual);
}

TEST(SoftBody, GroupPairsChooseTheirOwnTestsInEitherOrder)
{
    ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
    world->SetPaused(false);
    ZBody* solid = MakeBox(vec2(0, 0), vec2(1, 1), true);
    ZBody* special = MakeBox(vec2(0.5f, 0), vec2(1, 1), true);
    special->mGroup = "Special";
    world->AddBody(solid);
    world->AddBody(special);
    ZGroupPairCallbacks* record = &world->GetCollisionTest("Solid", "Special");
    EXPECT_FALSE(record->mCollisionTest);
    world->Update(1.0f / 120.0f);
    EXPECT_EQ(world->GetContactPairCount(), 0u);

    std::vector<std::pair<ZBody*, ZBody*>> calls;
    world->SetCollisionTest("Special", "Solid", [&](ZBody* a, ZBody* b, std::vector<ZContact>& out) {
        calls.emplace_back(a, b);
        return CollideBodies(a, b, out);
    });
    int solved = 0;
    world->SetContactSolver("Solid", "Special", [&](ZContact&, ZContactHandler&) { ++solved; });
    // Lookups that add entries leave the records where they were.
    for (int i = 0; i < 50; ++i)
        world->GetCollisionTest("Group" + std::to_string(i), "Solid");
    EXPECT_EQ(record, &world->GetCollisionTest("Solid", "Special"));
    world->Update(1.0f / 120.0f);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(solved, 4);
    EXPECT_EQ(world->GetContactPairCount(), 1u);
    world->SetPaused(true);
    EXPECT_EQ(world->GetContactPairCount(), 0u);
}
