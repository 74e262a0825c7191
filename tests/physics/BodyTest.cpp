// Bodies: derived state, moves and turns, mass and inertia, queries, gravity, frozen bodies, the
// non-finite guard.
#include "support/CaptureOutput.h"
#include "support/PhysicsScenes.h"

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace physics_scenes;

namespace
{
// Builds small bodies, mostly unit boxes, and checks what one call at a time does to their
// particles and to the values derived from them. A particle's velocity is the step from its
// previous position to its current one, so tests that shift a body without speeding it up change
// both. Centre, rotation and bounds are measured from the particles by UpdateState or Integrate
// and can lag behind until one of these runs. Box particles run counter-clockwise from the bottom
// left, which the indices below rely on. Gravity and the frozen cases use a body added to a world.
ptr<ZBody> UnitBox(const vec2& centre = vec2(0, 0))
{
    return ptr<ZBody>(MakeBox(centre, vec2(1, 1), true));
}
} // namespace

TEST(Body, RotateReadsAtOnceAndAfterTheNextStateUpdate)
{
    ptr<ZBody> box = UnitBox();
    // Set beforehand to show that Rotate wakes the body.
    box->mFreezeed = true;
    box->Rotate(90.0f);
    EXPECT_NEAR(box->GetRotation(), 90.0f, 1e-4f);
    EXPECT_FALSE(box->mFreezeed);
    // Measures the rotation again from the particles. The turn must not read as motion, so the
    // angular velocity and the particle velocities are 0 afterwards.
    box->UpdateState();
    EXPECT_NEAR(box->GetRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(box->mAngularVelocity, 0.0f, 1e-5f);
    for (ZParticle* p : box->mParticles)
        EXPECT_EQ(p->GetVelocity().LengthSq(), 0.0f);
    // Clockwise: the first particle (bottom left) goes to the top left.
    EXPECT_NEAR(box->mParticles[0]->mPosition.x, -0.5f, 1e-5f);
    EXPECT_NEAR(box->mParticles[0]->mPosition.y, 0.5f, 1e-5f);
}

TEST(Body, MoveKeepsVelocityTranslateDropsItTinyMovesAreIgnored)
{
    ptr<ZBody> box = UnitBox();
    box->AddLinearVelocity(vec2(0.5f, 0));
    box->Move(vec2(1, 0));
    EXPECT_FLOAT_EQ(box->mParticles[0]->GetVelocity().x, 0.5f);
    EXPECT_FLOAT_EQ(box->GetPosition().x, 1.0f);
    // A shift of 0.0005 is dropped completely, so repeated moves of this size do not add up.
    box->Move(vec2(0.0005f, 0));
    EXPECT_FLOAT_EQ(box->GetPosition().x, 1.0f);
    box->Translate(vec2(1, 0));
    EXPECT_EQ(box->mParticles[0]->GetVelocity().x, 0.0f);
    // -0.5 plus the two moves of 1. The velocity of 0.5 never entered the position, as nothing
    // integrated the body.
    EXPECT_FLOAT_EQ(box->mParticles[0]->mPosition.x, 1.5f);
}

TEST(Body, AddedVelocityShowsAfterTheNextIntegration)
{
    ptr<ZBody> box = UnitBox();
    const float before = box->mParticles[2]->mPosition.x;
    box->AddLinearVelocity(vec2(0.01f, 0));
    box->Integrate(1.0f / 120.0f);
    // One step keeps 0.999 of the added 0.01. Velocities here are distances per step, not per
    // second: mLinearVelocity shows the same 0.00999 without dividing by the time step.
    EXPECT_NEAR(box->mParticles[2]->mPosition.x - before, 0.00999f, 1e-6f);
    EXPECT_NEAR(box->mLinearVelocity.x, 0.00999f, 1e-6f);
}

TEST(Body, SetMassSharesForInertiaThenGivesEveryParticleTheWholeMass)
{
    ptr<ZBody> box = UnitBox();
    // Inertia is summed while the particles hold shares of the mass, 4 * 0.5 * 0.5 = 1; only then
    // does each particle get the full 2. In the other order the inertia would be four times as
    // large.
    box->SetMass(2.0f);
    EXPECT_EQ(box->mMass, 2.0f);
    EXPECT_EQ(box->mInvMass, 0.5f);
    // Shares of 0.5 at squared distance 0.5 from the centre.
    EXPECT_NEAR(box->mInertia, 1.0f, 1e-5f);
    EXPECT_NEAR(box->mInvInertia, 1.0f, 1e-5f);
    for (ZParticle* p : box->mParticles)
    {
        EXPECT_EQ(p->mMass, 2.0f);
        EXPECT_EQ(p->mInvMass, 0.5f);
    }
    // Masses up to and including 0.0001 count as none. The inverse is then 0, not infinity, so the
    // body has no finite response to scale.
    for (float tiny : { 0.0001f, 0.00005f, 0.0f, -3.0f })
    {
        box->SetMass(tiny);
        EXPECT_EQ(box->mMass, 0.0f) << tiny;
        EXPECT_EQ(box->mInvMass, 0.0f) << tiny;
    }

    // Every particle on the centroid: equal shares instead of 0/0.
    ZBody point;
    point.mParticles = { new ZParticle(vec2(1, 1), false), new ZParticle(vec2(1, 1), false) };
    point.SetMass(3.0f);
    // No distance from the centre means no inertia, and its inverse is held at 0 instead of
    // dividing by zero.
    EXPECT_EQ(point.mInertia, 0.0f);
    EXPECT_EQ(point.mInvInertia, 0.0f);
    EXPECT_EQ(point.mParticles[0]->mMass, 3.0f);
}

TEST(Body, MassFromAreaHasNoNaNOnSlivers)
{
    // Placed away from the origin to show that the area, 1 * 1, does not depend on position.
    ptr<ZBody> box = UnitBox(vec2(3, 4));
    box->SetMassFromArea();
    EXPECT_NEAR(box->mMass, 1.0f, 1e-5f);
    // Nearly collinear: the area is only 0.5 * 1e4 * 1e-3 = 5 beside sides of 1e4 and 2e4, where
    // float rounding can swamp it. The test asks only for a number, not for an exact mass.
    ptr<ZBody> sliver(MakePolygonBody({ vec2(0, 0), vec2(1e4f, 0), vec2(2e4f, 1e-3f) }, true));
    EXPECT_FALSE(std::isnan(sliver->mMass));
    ZBody pair;
    pair.mParticles = { new ZParticle(vec2(0, 0), false), new ZParticle(vec2(3, 4), false) };
    // These particles were set by hand, so the rest shape is captured before the mass is taken.
    // Two particles enclose no area and the distance between them, 5, serves as the mass.
    pair.CaptureRestShape();
    pair.SetMassFromArea();
    EXPECT_FLOAT_EQ(pair.mMass, 5.0f);
}

// The body's rotation is the mean of its particles' angles, each first shifted by full turns to
// lie near the first one. In the first case -3.1 becomes 3.1832 and the mean is 3.1416; a plain
// mean would be 0. In the second, 3.1 becomes -3.1832, and the mean of about -3.162 is not wrapped
// back into half a turn.
TEST(Body, StateUnwrapsAnglesAcrossHalfATurn)
{
    struct Case
    {
        float angles[4];
        float expected;
    };
    const Case cases[] = { { { 3.1f, 3.1f, -3.1f, -3.1f }, 3.1416f }, { { -3.1f, 3.1f, 3.1f, 3.1f }, (-3.1f - 3.0f * 3.1831853f) / 4.0f } };
    for (const Case& c : cases)
    {
        ZBody body;
        // Unit vectors that sum to zero: the centre is the origin, so positions equal offsets from
        // the centre, and offsets equal directions.
        const vec2 directions[4] = { vec2(1, 0), vec2(0, 1), vec2(-1, 0), vec2(0, -1) };
        for (int i = 0; i < 4; ++i)
        {
            body.mParticles.push_back(new ZParticle(directions[i], false));
            // Turning the current direction back by the angle gives the rest direction, so the
            // body must measure exactly that angle, in radians and counter-clockwise.
            const float back = -c.angles[i];
            const vec2 rest(directions[i].x * std::cos(back) - directions[i].y * std::sin(back),
                            directions[i].x * std::sin(back) + directions[i].y * std::cos(back));
            body.mRestOffsets.push_back(rest);
            body.mRestDirections.push_back(rest);
        }
        body.UpdateState();
        EXPECT_NEAR(body.mMeasuredRotation, c.expected, 1e-3f) << c.angles[0];
    }
}

TEST(Body, TagsQueriesAndClear)
{
    ptr<ZBody> box = UnitBox();
    box->AddTag(5);
    box->AddTag(5);
    EXPECT_EQ(box->mTags.size(), 1u);
    box->RemoveTag(5);
    EXPECT_FALSE(box->HasTag(5));

    EXPECT_TRUE(box->IsPointInside(vec2(0.2f, 0.3f)));
    EXPECT_FALSE(box->IsPointInside(vec2(0.7f, 0.0f)));
    // Starts at a value that is no edge of a box, so a missing write would show.
    size_t index = 99;
    float distance = 0.0f;
    const vec2 nearest = box->GetClosestEdgePoint(vec2(2, 0), &index, &distance);
    // Edge 1 runs from particle 1 to particle 2, the right side. The distance is squared: (2 -
    // 0.5) * (2 - 0.5) = 2.25.
    EXPECT_EQ(index, 1u);
    EXPECT_FLOAT_EQ(nearest.x, 0.5f);
    EXPECT_FLOAT_EQ(distance, 2.25f);
    vec2 out;
    EXPECT_TRUE(box->GetClosestOutlinePoint(vec2(0, -3), out));
    EXPECT_FLOAT_EQ(out.y, -0.5f);

    box->mLayer = 2;
    box->mFriction = 0.1f;
    box->mType = ZBody::Sensor;
    // Drops the particles and returns the type to Dynamic, while the layer and friction set above
    // survive.
    box->Clear();
    EXPECT_TRUE(box->mParticles.empty());
    EXPECT_EQ(box->mType, ZBody::Dynamic);
    EXPECT_EQ(box->mLayer, 2);
    EXPECT_EQ(box->mFriction, 0.1f);
    EXPECT_FALSE(box->GetClosestOutlinePoint(vec2(0, 0), out));
    size_t none = 7;
    float noneDistance = 0.0f;
    box->GetClosestEdgePoint(vec2(1, 1), &none, &noneDistance);
    // With no edges the index is 0, which looks like a real edge; only the largest float as
    // distance tells the two apart.
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(noneDistance, 3.4028235e38f);
}

TEST(Body, GravityMovesOnlyAwakeDynamicBodiesWithMass)
{
    ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
    ZBody* falling = MakeBox(vec2(0, 10), vec2(1, 1), true);
    ZBody* fixed = MakeBox(vec2(5, 10), vec2(1, 1), false);
    // Gravity is switched on for the static body, so being static is what holds it still.
    fixed->mGravityEnabled = true;
    ZBody* weightless = MakeBox(vec2(10, 10), vec2(1, 1), true);
    weightless->mGravityScale = 0.0f;
    for (ZBody* b : { falling, fixed, weightless })
        world->AddBody(b);
    falling->ApplyForces();
    // The bottom particle starts at 10 - 0.5, and one call lowers its position directly by 0.0002.
    EXPECT_NEAR(falling->mParticles[0]->mPosition.y, 9.5f - 0.0002f, 1e-6f);
    fixed->ApplyForces();
    weightless->ApplyForces();
    EXPECT_EQ(fixed->mParticles[0]->mPosition.y, 9.5f);
    EXPECT_EQ(weightless->mParticles[0]->mPosition.y, 9.5f);

    // A zero direction switches gravity off. The second call leaves y exactly as it was, because
    // ApplyForces does not carry on the motion already gained; that is left to Integrate.
    world->SetGravityDirection(vec2(0, 0));
    const float y = falling->mParticles[0]->mPosition.y;
    falling->ApplyForces();
    EXPECT_EQ(falling->mParticles[0]->mPosition.y, y);
}

// A frozen body gets neither gravity nor its apply-forces hook. One that may sleep only refreshes its
// bounds; one that may not still integrates and runs its post-integrate hook, and its centre and
// rotation are refreshed only when it is static and not driven by animation.
TEST(Body, FrozenBodiesIntegrateOnlyWhenTheyMayNotSleep)
{
    // The first three fields set up the body, the last three say what one ApplyForces and one
    // Integrate may change.
    struct Case
    {
        bool canSleep;
        bool dynamic;
        bool driven;
        bool moves;
        bool stateRefreshed;
        bool postHook;
    };
    const Case cases[] = {
        { true, true, false, false, false, false },
        { false, true, false, true, false, true },
        { false, false, false, false, true, true },
        { false, false, true, false, false, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "may sleep " << c.canSleep << ", dynamic " << c.dynamic << ", driven "
                                        << c.driven);
        ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
        ZBody* body = MakeBox(vec2(0, 5), vec2(1, 1), c.dynamic);
        world->AddBody(body);
        body->mCanSleep = c.canSleep;
        body->mDrivenByAnimation = c.driven;
        int forces = 0;
        int post = 0;
        body->mOnApplyForces = [&](ZBody*) { ++forces; };
        body->mOnPostIntegrate = [&](ZBody*) { ++post; };
        body->AddLinearVelocity(vec2(0.01f, 0));
        // Set after the other setup calls, so the calls under test start from a frozen body
        // whatever those do to the flag.
        body->mFreezeed = true;
        // Shifted behind the body's back: only a state update or a bounds refresh can see it.
        for (ZParticle* p : body->mParticles)
        {
            // Both positions move by the same amount, which leaves the velocity at the 0.01 added
            // above.
            p->mPosition.x += 0.5f;
            p->mPrevPosition.x += 0.5f;
        }
        body->ApplyForces();
        body->Integrate(1.0f / 120.0f);

        const float motion = c.moves ? 0.00999f : 0.0f;
        EXPECT_EQ(forces, 0);
        EXPECT_EQ(body->mParticles[0]->mPosition.y, 4.5f);
        // The first particle starts at -0.5 and was shifted by 0.5, so what is left is the motion
        // of the step.
        EXPECT_NEAR(body->mParticles[0]->mPosition.x, motion, 1e-6f);
        EXPECT_NEAR(body->GetPosition().x, c.stateRefreshed ? 0.5f : 0.0f, 1e-6f);
        // The right side is at 0.5 + 0.5 = 1, plus a margin of 0.125. The bounds follow the shift
        // in each row, even where the centre stays stale.
        EXPECT_NEAR(body->mBoundingBox.mMax.x, 1.125f + motion, 1e-6f);
        EXPECT_EQ(post, c.postHook ? 1 : 0);
        EXPECT_TRUE(body->mFreezeed);
    }
}

TEST(Body, ANonFiniteCentreGoesBackToThePreviousPositionsWithOneWarning)
{
    ptr<ZBody> box = UnitBox(vec2(2, 3));
    box->UpdateState();
    ztest::CaptureStdout capture;
    for (int i = 0; i < 2; ++i)
    {
        // Only the current position is spoilt; the previous one stays good and is what the body
        // returns to. The second round must recover without another warning.
        box->mParticles[1]->mPosition = vec2(NAN, NAN);
        box->Integrate(1.0f / 120.0f);
    }
    const std::string text = capture.Finish();
    EXPECT_EQ(text, "[WARN] ZBody: the centre is no longer finite; the body goes back to its previous positions\n");
    EXPECT_FLOAT_EQ(box->mParticles[1]->mPosition.x, 2.5f);
    EXPECT_FLOAT_EQ(box->mParticles[1]->mPosition.y, 2.5f);
    EXPECT_TRUE(std::isfinite(box->mBoundingBox.mMax.x));
    box->UpdateState();
    EXPECT_FLOAT_EQ(box->GetPosition().x, 2.0f);
}

// A hook may rebuild its body, which drops the hooks: the call under way ends on the hook it began with.
TEST(Body, AHookThatRebuildsItsBodyEndsItsCall)
{
    for (bool postIntegrate : { false, true })
    {
        SCOPED_TRACE(postIntegrate ? "post-integrate" : "apply-forces");
        ptr<ZBody> body = UnitBox();
        // Owned by the test as well as by the hook, so the record outlives the hook that Clear
        // drops.
        auto sizes = std::make_shared<std::vector<size_t>>();
        // A reference to the body's own slot, so the check after the call sees whether it was
        // emptied.
        std::function<void(ZBody*)>& slot = postIntegrate ? body->mOnPostIntegrate : body->mOnApplyForces;
        slot = [sizes](ZBody* rebuilt) {
            rebuilt->Clear();
            BuildPolygonBody(rebuilt, BoxOutline(vec2(3, 0), vec2(1, 1)), true);
            // Uses the capture after Clear has emptied the slot, which works only if the callable
            // being run is kept alive until it returns.
            sizes->push_back(rebuilt->mParticles.size());
        };
        if (postIntegrate)
            body->Integrate(1.0f / 120.0f);
        else
            body->ApplyForces();
        // One entry of 4: the hook ran once and the call did not go on to the rebuilt body's
        // hooks.
        EXPECT_EQ(*sizes, std::vector<size_t>{ 4 });
        EXPECT_FALSE(slot);
        EXPECT_NEAR(body->GetPosition().x, 3.0f, 1e-4f);
    }
}
