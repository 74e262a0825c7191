// Particles, springs and the edge and angular constraints.
#include "physics/ZAngularConstrait.h"
#include "physics/ZBody.h"
#include "physics/ZEdgePointDistance.h"
#include "physics/ZEdgePointSlider.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "physics/ZTimeCorrectSpring.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks particles and constraints on a few hand-placed points, with no physics world: a test sets
// positions, calls Integrate or Update directly and compares the result with values worked out by
// hand. Constraints keep pointers to the particles, so the particles are declared first and a test
// may move them between updates. A fixed or massless end takes no share of a correction, which
// leaves the whole of it to the free end and keeps the expected numbers simple.
TEST(Particle, ConstructorsGiveMassesAndNeverAnInfiniteInverse)
{
    const ZParticle plain;
    EXPECT_EQ(plain.mMass, 1.0f);
    EXPECT_EQ(plain.mInvMass, 1.0f);
    const ZParticle fixed(vec2(1, 2), true);
    EXPECT_TRUE(fixed.IsFixed());
    EXPECT_EQ(fixed.mInvMass, 0.0f);
    EXPECT_EQ(fixed.mPrevPosition.x, 1.0f);

    // The flag only zeroes the masses: the particle still integrates.
    const ZParticle heavyFixed(vec2(0, 0), 2.0f, true);
    EXPECT_FALSE(heavyFixed.IsFixed());
    EXPECT_EQ(heavyFixed.mMass, 0.0f);
    EXPECT_EQ(heavyFixed.mInvMass, 0.0f);
    const ZParticle two(vec2(0, 0), 2.0f, false);
    EXPECT_EQ(two.mInvMass, 0.5f);
    // NaN fails every ordered comparison, so a check such as mass <= 0 would not catch it; that is
    // why it stands beside zero and a negative mass.
    for (float mass : { 0.0f, -1.0f, NAN })
    {
        const ZParticle massless(vec2(0, 0), mass, false);
        EXPECT_EQ(massless.mInvMass, 0.0f) << mass;
        EXPECT_FALSE(std::isnan(massless.mMass)) << mass;
    }
}

TEST(Particle, VerletKeepsPointNineNineNineOfTheVelocity)
{
    ZParticle p(vec2(1, 0), false);
    p.mPrevPosition = vec2(0, 0);
    p.Integrate();
    // Velocity is position minus previous position: 1 - 0 = 1, damped to 0.999 and added to 1. The
    // step also moves the previous position up to 1, so the velocity then reads 0.999.
    EXPECT_FLOAT_EQ(p.mPosition.x, 1.999f);
    EXPECT_FLOAT_EQ(p.GetVelocity().x, 0.999f);
    p.SetFixed(true);
    p.Integrate();
    EXPECT_FLOAT_EQ(p.mPosition.x, 1.999f);

    ZParticle moved(vec2(0, 0), false);
    moved.mPrevPosition = vec2(-1, 0);
    // Move shifts the previous position too, so the velocity of 1 survives; SetPosition with true
    // brings the previous position to the new place, which stops the particle.
    moved.Move(vec2(5, 5));
    EXPECT_FLOAT_EQ(moved.GetVelocity().x, 1.0f);
    moved.SetPosition(vec2(0, 0), true);
    EXPECT_EQ(moved.GetVelocity().x, 0.0f);
}

TEST(Spring, CorrectsTheStiffnessFractionSharedByInverseMass)
{
    struct Case
    {
        float stiffness;
        float expectedX;
    };
    // The spring is 2 long with rest length 1, so the error is 1: full stiffness brings the free
    // end to 1, half stiffness to 1.5.
    for (const Case& c : { Case{ 1.0f, 1.0f }, Case{ 0.5f, 1.5f } })
    {
        ZParticle anchor(vec2(0, 0), true);
        ZParticle free(vec2(2, 0), false);
        ZSpring spring(&anchor, &free, 1.0f, c.stiffness);
        spring.Update(1.0f / 120.0f);
        EXPECT_FLOAT_EQ(free.mPosition.x, c.expectedX) << c.stiffness;
        EXPECT_EQ(anchor.mPosition.x, 0.0f);
    }
    ZParticle a(vec2(0, 0), false);
    ZParticle b(vec2(3, 0), false);
    ZSpring equal(&a, &b, 1.0f, 1.0f);
    // Error 3 - 1 = 2, split evenly between equal masses, so each end moves 1. The step of 0 shows
    // that a plain spring's correction does not depend on time.
    equal.Update(0.0f);
    EXPECT_FLOAT_EQ(a.mPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(b.mPosition.x, 2.0f);
}

TEST(Spring, DegenerateSpringsDoNothing)
{
    // Two ends in one place give no direction to push along, and dividing by their distance of 0
    // would spread NaN.
    ZParticle a(vec2(1, 1), false);
    ZParticle b(vec2(1, 1), false);
    ZSpring coincident(&a, &b, 1.0f, 1.0f);
    coincident.Update(0.0f);
    ZTimeCorrectSpring timed(&a, &b, 60.0f);
    timed.mRestLength = 1.0f;
    timed.Update(1.0f / 120.0f);
    EXPECT_EQ(a.mPosition, vec2(1, 1));
    EXPECT_EQ(b.mPosition, vec2(1, 1));

    // With both ends fixed the inverse masses sum to 0, so there is nothing to divide the
    // correction by.
    ZParticle f1(vec2(0, 0), true);
    ZParticle f2(vec2(3, 0), true);
    ZSpring fixedPair(&f1, &f2, 1.0f, 1.0f);
    fixedPair.Update(0.0f);
    EXPECT_EQ(f2.mPosition.x, 3.0f);
    EXPECT_FALSE(std::isnan(a.mPosition.x));
}

TEST(Spring, TimeCorrectSpringScalesWithTheStep)
{
    ZParticle anchor(vec2(0, 0), true);
    ZParticle free(vec2(2, 0), false);
    ZTimeCorrectSpring spring(&anchor, &free, 60.0f);
    EXPECT_FLOAT_EQ(spring.mRestLength, 2.0f);
    spring.mRestLength = 1.0f;
    // The fraction corrected is 60 * 1/120 = 0.5 of the error of 1, which takes the end from 2 to
    // 1.5.
    spring.Update(1.0f / 120.0f);
    EXPECT_FLOAT_EQ(free.mPosition.x, 1.5f);
}

TEST(EdgePointDistance, AttachesAtTheProjectionAndHoldsTheDistance)
{
    ZParticle a(vec2(0, 0), false);
    ZParticle b(vec2(4, 0), false);
    ZParticle point(vec2(1, 3), false);
    ZEdgePointDistance constraint(&point, &a, &b, 1.0f, 1.0f);
    // The point projects to x = 1 on an edge 4 long, so mT is 1/4; the nearer end A gets the
    // larger weight, 1 - 1/4.
    EXPECT_FLOAT_EQ(constraint.mT, 0.25f);
    EXPECT_FLOAT_EQ(constraint.mWeightA, 0.75f);
    EXPECT_FLOAT_EQ(constraint.mWeightB, 0.25f);
    constraint.Update(0.0f);
    // Error 2 shared by inverse mass: the point takes 1/3 of it, the edge the rest.
    EXPECT_NEAR(point.mPosition.y, 3.0f - 2.0f / 3.0f, 1e-5f);
    // The edge's share is 2 * 2/3 = 4/3, and A's weight of 0.75 makes that a rise of 1.
    EXPECT_NEAR(a.mPosition.y, 0.75f * 2.0f * (2.0f / 3.0f), 1e-5f);

    // A zero-length edge attaches at A, with no NaN.
    ZParticle e(vec2(2, 2), false);
    ZParticle f(vec2(2, 2), false);
    ZParticle q(vec2(2, 5), false);
    ZEdgePointDistance degenerate(&q, &e, &f, 1.0f, 1.0f);
    EXPECT_EQ(degenerate.mT, 0.0f);
    degenerate.Update(0.0f);
    EXPECT_FALSE(std::isnan(q.mPosition.y));
    EXPECT_FALSE(std::isnan(e.mPosition.y));
}

TEST(EdgePointSlider, SlidesAlongTheNearestOutlineSpringAndUsesTheMiddleOfAZeroEdge)
{
    ZBody body;
    body.mParticles = { new ZParticle(vec2(0, 0), true), new ZParticle(vec2(4, 0), true) };
    body.mOutlineSprings = { new ZSpring(body.mParticles[0], body.mParticles[1], 1.0f) };
    ZParticle point(vec2(3, 2), false);
    ZEdgePointSlider slider(&point, &body, 1.0f, 1.0f);
    slider.Update(0.0f);
    // This is the distance found before the correction; the point itself has already moved to
    // distance 1.
    EXPECT_FLOAT_EQ(slider.mCurrentDistance, 2.0f);
    EXPECT_NEAR(point.mPosition.y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(point.mPosition.x, 3.0f);

    // Both ends now lie at the origin, so the edge has no direction and the distance is measured
    // to that one place.
    body.mParticles[1]->mPosition = vec2(0, 0);
    ZParticle other(vec2(0, 3), false);
    ZEdgePointSlider onPoint(&other, &body, 1.0f, 1.0f);
    onPoint.Update(0.0f);
    EXPECT_FLOAT_EQ(onPoint.mCurrentDistance, 3.0f);
    EXPECT_NEAR(other.mPosition.y, 1.0f, 1e-6f);

    ZBody empty;
    // A body without outline springs offers no edge: mA stays null and Update must not follow it.
    ZEdgePointSlider none(&other, &empty, 1.0f, 1.0f);
    none.Update(0.0f);
    EXPECT_EQ(none.mA, nullptr);
}

TEST(AngularConstraint, StraightensTurnsAndCorrectsTheExcessTwiceOver)
{
    // Assigns new values to the same three objects, so constraints built on them stay valid. The
    // whole particle is replaced, its masses included.
    auto bend = [](float angle, ZParticle& a, ZParticle& b, ZParticle& c) {
        a = ZParticle(vec2(-1, 0), false);
        b = ZParticle(vec2(0, 0), false);
        c = ZParticle(vec2(std::cos(angle), std::sin(angle)), false);
    };
    // Signed bend from the first segment to the second, 0 when straight; the sign is what shows a
    // bend that has crossed to the other side.
    auto bendOf = [](const ZParticle& a, const ZParticle& b, const ZParticle& c) {
        const vec2 u = b.mPosition - a.mPosition;
        const vec2 v = c.mPosition - b.mPosition;
        return std::atan2(u.x * v.y - u.y * v.x, u.Dot(v));
    };
    ZParticle a, b, c;
    bend(0.0f, a, b, c);
    ZAngularConstrait straight(&a, &b, &c, 0.5f);
    straight.Update(0.0f);
    EXPECT_NEAR(c.mPosition.x, 1.0f, 1e-6f);
    EXPECT_NEAR(c.mPosition.y, 0.0f, 1e-6f);
    EXPECT_NEAR(a.mPosition.x, -1.0f, 1e-6f);

    // Bent by 0.2 with stiffness 0.5, limit off: both segments turn toward each other in one update;
    // the second is laid out from the already moved pivot, so the bend ends past straight by less
    // than it started, and the second segment keeps its length.
    bend(0.2f, a, b, c);
    straight.mUseLimit = false;
    straight.Update(0.0f);
    EXPECT_LT(std::fabs(bendOf(a, b, c)), 0.11f);
    EXPECT_NEAR((c.mPosition - b.mPosition).Length(), 1.0f, 1e-5f);

    // Within the limit and without keeping the angle nothing turns; beyond it only the excess does.
    bend(0.0f, a, b, c);
    ZAngularConstrait limited(&a, &b, &c, 0.5f);
    limited.mLimit = 0.1f;
    limited.mKeepAngle = false;
    bend(0.05f, a, b, c);
    limited.Update(0.0f);
    EXPECT_NEAR(bendOf(a, b, c), 0.05f, 1e-5f);
    bend(0.3f, a, b, c);
    limited.Update(0.0f);
    // The excess 0.2 is corrected twice over (each segment turns by it): the bend crosses to the other side.
    EXPECT_LT(bendOf(a, b, c), -0.2f);
    // Two turns of 0.2 alone would take 0.3 to -0.1; the second segment, measured from the pivot
    // the first turn has moved, ends about 0.2 further on, near -0.3.
    EXPECT_GT(bendOf(a, b, c), -0.31f);

    // A massless pivot side stays put.
    bend(0.0f, a, b, c);
    ZAngularConstrait pinned(&a, &b, &c, 0.5f);
    a.mMass = 0.0f;
    bend(0.2f, a, b, c);
    // The bend above gave the particle its mass back, so it is zeroed again. Only mMass changes,
    // not mInvMass, so the result rests on the mass alone.
    a.mMass = 0.0f;
    pinned.mUseLimit = false;
    pinned.Update(0.0f);
    EXPECT_NEAR(a.mPosition.x, -1.0f, 1e-6f);
    EXPECT_NEAR(a.mPosition.y, 0.0f, 1e-6f);
}
