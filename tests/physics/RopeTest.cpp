// The rope component: its body from the curve, mass and stiffness changes, the curve following the
// particles during play and the particles following the curve otherwise.
#include "support/PhysicsNodes.h"

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "physics/components/ZComponentRope.h"
#include "scene/ZBezierCurve.h"

#include <gtest/gtest.h>

using namespace physics_nodes;

namespace
{
// A zigzag curve at (10, 20) with points (0, 0), (1, 1), (2, 0), (3, 1) and so on, so neighbours
// are sqrt(2) apart. The rope is added after the points, since it builds its body from them when
// attached.
struct RopeScene
{
    explicit RopeScene(int points) : root(new ZNode2D()), curve(new ZBezierCurve()), rope(new ZComponentRope())
    {
        root->AttachChild(curve.get());
        curve->SetPosition(vec3(10, 20, 0));
        for (int i = 0; i < points; ++i)
            curve->AddPoint(ZBezierCurvePoint(vec2(static_cast<float>(i), static_cast<float>(i % 2))));
        curve->AddComponent(rope.get());
    }
    // Takes the body out of the shared world even if the test ended early or has already stopped
    // the root.
    ~RopeScene() { root->Stop(); }
    // The body object stays the same through rebuilds; its particles and springs may not, so read
    // them afresh after one.
    ZBody* Body() const { return rope->GetBody(); }

    ptr<ZNode2D> root;
    ptr<ZBezierCurve> curve;
    ptr<ZComponentRope> rope;
};
} // namespace

TEST(Rope, FivePointsOfMassTwoGiveFourSpringsAndAFifthOfTheMassEach)
{
    RopeScene scene(5);
    scene.rope->SetMass(2.0f);
    ZBody* body = scene.Body();
    ASSERT_EQ(body->mParticles.size(), 5u);
    for (ZParticle* p : body->mParticles)
    {
        // The rope's mass is shared evenly: 2 / 5 = 0.4 each, with the inverse 1 / 0.4 = 2.5.
        EXPECT_FLOAT_EQ(p->mMass, 0.4f);
        EXPECT_FLOAT_EQ(p->mInvMass, 2.5f);
        EXPECT_FALSE(p->mFixed);
    }
    // Particles are in world space: point (1, 1) plus the curve's position (10, 20) gives (11,
    // 21).
    EXPECT_FLOAT_EQ(body->mParticles[1]->mPosition.x, 11.0f);
    EXPECT_FLOAT_EQ(body->mParticles[1]->mPosition.y, 21.0f);
    // The chain is open, so five points give four springs and none from the last point to the
    // first.
    ASSERT_EQ(body->mOutlineSprings.size(), 4u);
    EXPECT_TRUE(body->mConstraints.empty());
    for (ZSpring* s : body->mOutlineSprings)
    {
        EXPECT_FLOAT_EQ(s->mStiffness, 0.05f);
        EXPECT_FLOAT_EQ(s->mRestLength, std::sqrt(2.0f));
    }
    EXPECT_EQ(body->mGroup, "Rope");
    // A rebuild keeps the mass.
    scene.rope->Rebuild();
    EXPECT_FLOAT_EQ(body->mParticles[0]->mMass, 0.4f);
}

TEST(Rope, MassAndStiffnessReachTheBodyAtOnce)
{
    RopeScene scene(6);
    scene.rope->SetMass(3.0f);
    // 3 / 6 = 0.5, with neither a rebuild nor an update after SetMass.
    for (ZParticle* p : scene.Body()->mParticles)
        EXPECT_FLOAT_EQ(p->mMass, 0.5f);
    EXPECT_FLOAT_EQ(scene.rope->GetMass(), 3.0f);
    scene.rope->SetStiffness(0.2f);
    for (ZSpring* s : scene.Body()->mOutlineSprings)
        EXPECT_FLOAT_EQ(s->mStiffness, 0.2f);
    // A massless rope: no particle gets an infinite inverse mass.
    scene.rope->SetMass(0.0f);
    scene.rope->Rebuild();
    for (ZParticle* p : scene.Body()->mParticles)
        EXPECT_EQ(p->mInvMass, 0.0f);
}

TEST(Rope, OutsidePlayTheParticlesFollowTheCurve)
{
    RopeScene scene(3);
    // The rope isn't told of the new point; the next update has to notice that the count differs
    // and build a fourth particle and a third spring.
    scene.curve->AddPoint(ZBezierCurvePoint(vec2(5, 0)));
    scene.root->Update(1.0f / 60.0f);
    EXPECT_EQ(scene.Body()->mParticles.size(), 4u);
    EXPECT_EQ(scene.Body()->mOutlineSprings.size(), 3u);
    scene.curve->SetPosition(vec3(0, 0, 0));
    scene.root->Update(1.0f / 60.0f);
    // The added point (5, 0) with the curve now at the origin.
    EXPECT_FLOAT_EQ(scene.Body()->mParticles[3]->mPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(scene.Body()->mParticles[3]->mPosition.y, 0.0f);
}

TEST(Rope, DuringPlayTheCurveFollowsTheRopeAndKeepsItsLastShape)
{
    RopeScene scene(4);
    scene.root->Start();
    EXPECT_EQ(scene.Body()->GetWorld(), World());
    Play(scene.root.get(), 30);
    // Point 2 began at y = 0, as 2 % 2 is 0, so a negative value means the curve has followed the
    // falling particles.
    const float fallen = scene.curve->GetPoints()[2].GetPosition().y;
    EXPECT_LT(fallen, 0.0f);
    scene.rope->SetStiffness(0.2f);
    for (ZSpring* s : scene.Body()->mOutlineSprings)
        EXPECT_FLOAT_EQ(s->mStiffness, 0.2f);
    // A point removed by a script during play: only the pairs that exist move.
    scene.curve->GetPoints().pop_back();
    // Four particles now face three points, and the update must not reach past the shorter list.
    Play(scene.root.get(), 2);
    scene.root->Stop();
    EXPECT_EQ(scene.Body()->GetWorld(), nullptr);
    // Stop rebuilds the body from the curve as it is now, so the particle without a point is gone.
    ASSERT_EQ(scene.Body()->mParticles.size(), 3u);
    // Only y is compared, and the curve isn't turned, so x can be 0 here.
    const vec3 world = scene.curve->LocalToWorld(vec3(0, scene.curve->GetPoints()[2].GetPosition().y, 0));
    EXPECT_FLOAT_EQ(scene.Body()->mParticles[2]->mPosition.y, world.y);
    // Stopping leaves the curve in its fallen shape instead of restoring the one it had at the
    // start.
    EXPECT_LT(scene.curve->GetPoints()[2].GetPosition().y, 0.0f);
    // The rebuild at stop makes its springs with the new stiffness.
    for (ZSpring* s : scene.Body()->mOutlineSprings)
        EXPECT_FLOAT_EQ(s->mStiffness, 0.2f);
}

TEST(Rope, AnOwnerThatIsNoCurveBuildsNothing)
{
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentRope> rope(new ZComponentRope());
    node->AddComponent(rope.get());
    // The update must also cope with an owner that has no curve points; the body exists but stays
    // empty.
    node->Update(1.0f / 60.0f);
    EXPECT_TRUE(rope->GetBody()->mParticles.empty());
}
