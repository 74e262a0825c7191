// The creature's soft body: its build, the ring-only state and the rotation that keeps counting.
#include "core/ptr.h"
#include "game/ZTavikBody.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Angle between neighbouring ring particles: 8 degrees, about 0.13963 radians. 45 of them make a
// full turn.
constexpr float kSpacing = 8.0f * 3.1415925f / 180.0f;

ptr<ZTavikBody> BuildAtOrigin()
{
    ptr<ZTavikBody> body(new ZTavikBody());
    body->Build(vec2(0.0f, 0.0f));
    return body;
}

// Moves every ring particle to where it would be after a counter-clockwise turn by angle.
void TurnRing(ZTavikBody& body, float angle)
{
    // The centre is read once, before any particle moves; read inside the loop, it would drift as
    // the ring turned. The old position goes into mPrevPosition, so each particle's velocity is
    // exactly this turn. The hair is left where it was.
    const vec2 c = body.GetCentroid();
    for (ZParticle* p : body.mRingParticles)
    {
        const vec2 d = p->mPosition - c;
        p->mPrevPosition = p->mPosition;
        p->mPosition = c + vec2(d.x * std::cos(angle) - d.y * std::sin(angle), d.x * std::sin(angle) + d.y * std::cos(angle));
    }
}
} // namespace

TEST(TavikBodyTest, BuildLaysOutRingHairSpringsAndTargets)
{
    auto body = BuildAtOrigin();
    // 45 ring particles plus two hair rings of 45 make 135. The springs also come to 135: 45 along
    // the ring and 90 radial ones.
    ASSERT_EQ(body->mParticles.size(), 135u);
    ASSERT_EQ(body->mOutlineSprings.size(), 135u);
    EXPECT_EQ(body->mRingParticles.size(), 45u);
    ASSERT_EQ(body->mHairRings.size(), 2u);
    EXPECT_EQ(body->mShapeTargets.size(), 45u);
    EXPECT_EQ(body->mRestOffsets.size(), 45u);
    // Neighbours on a circle of radius 0.8 that are 8 degrees apart are joined by a chord of 2 *
    // 0.8 * sin(4 degrees), about 0.1116.
    for (size_t i = 0; i < 45; ++i)
        EXPECT_NEAR(body->mOutlineSprings[i]->mRestLength, 0.8f * 2.0f * std::sin(4.0f * 3.1415925f / 180.0f), 1e-5f);
    // The radii 0.8, 0.96 and 1.12 lie 0.16 apart, which is the rest length of both sets of radial
    // springs.
    for (size_t i = 45; i < 135; ++i)
        EXPECT_NEAR(body->mOutlineSprings[i]->mRestLength, 0.16f, 1e-5f) << i;
    EXPECT_NEAR(body->mOutlineSprings[0]->mRestLength, 0.1116f, 1e-4f);
    EXPECT_NEAR(body->mParticles[0]->mPosition.x, 0.8f, 1e-6f);
    EXPECT_NEAR(body->mParticles[0]->mPosition.y, 0.0f, 1e-6f);
    // Particle 11 sits at 11 * 8 = 88 degrees, which shows that the ring is laid out
    // counter-clockwise from the x axis.
    const vec2 p11 = body->mParticles[11]->mPosition;
    EXPECT_NEAR(std::atan2(p11.y, p11.x) * 180.0f / 3.1415925f, 88.0f, 1e-3f);
    EXPECT_NEAR(body->mHairRings[1][0]->mPosition.x, 1.12f, 1e-6f);
    EXPECT_NEAR(body->mHairRings[0][0]->mPosition.x, 0.96f, 1e-6f);
    // The flat list holds the ring at 0 to 44, the inner hair from 45 and the outer hair from 90;
    // other tests here index it by that order.
    EXPECT_EQ(body->mParticles[45], body->mHairRings[0][0]);
    EXPECT_EQ(body->mParticles[90], body->mHairRings[1][0]);
    EXPECT_FLOAT_EQ(body->mParticles[0]->mMass, 0.5f);
    EXPECT_FLOAT_EQ(body->mParticles[0]->mInvMass, 2.0f);
    EXPECT_FLOAT_EQ(body->mParticles[100]->mMass, 0.01f);
    EXPECT_NEAR(body->GetCentroid().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body->GetCentroid().y, 0.0f, 1e-6f);
    EXPECT_EQ(body->GetRotation(), 0.0f);
    EXPECT_FALSE(body->mCanSleep);
    EXPECT_EQ(body->mGravityScale, 0.0f);
    EXPECT_EQ(body->mGroup, "Tavik");
    EXPECT_EQ(body->mKind, 1);
    EXPECT_TRUE(body->mShapeMatching);
    EXPECT_FLOAT_EQ(body->mShapeMatchingFactor, 0.0016f);
    // Radial hair springs run ring -> inner hair -> outer hair, particle by particle.
    EXPECT_EQ(body->mOutlineSprings[45]->mA, body->mRingParticles[0]);
    EXPECT_EQ(body->mOutlineSprings[90]->mB, body->mHairRings[1][0]);
}

TEST(TavikBodyTest, RebuildReplacesEverythingAndKeepsBodySettings)
{
    auto body = BuildAtOrigin();
    body->SetLayer(3);
    body->AddTag(7);
    body->mFriction = 0.9f;
    body->Build(vec2(2.0f, 1.0f));
    // Would be 270 if the second build added to the first.
    EXPECT_EQ(body->mParticles.size(), 135u);
    EXPECT_EQ(body->GetLayer(), 3);
    EXPECT_TRUE(body->HasTag(7));
    EXPECT_FLOAT_EQ(body->mFriction, 0.9f);
    EXPECT_NEAR(body->GetCentroid().x, 2.0f, 1e-5f);

    body->mRingCount = 0;
    body->mHairRingCount = 0;
    body->Build(vec2());
    EXPECT_TRUE(body->mParticles.empty());
    EXPECT_TRUE(body->mOutlineSprings.empty());
    // Nothing is checked after this call; the test only needs an update without any particles to
    // come back.
    body->UpdateState();
}

TEST(TavikBodyTest, RollingOneSpacingTurnsByEightDegrees)
{
    auto body = BuildAtOrigin();
    TurnRing(*body, kSpacing);
    body->UpdateState();
    // mRotation is in radians and grows counter-clockwise. The angular velocity and GetRotation()
    // have the opposite sign, and GetRotation() is in degrees, hence -8.
    EXPECT_NEAR(body->mRotation, 0.13963f, 1e-4f);
    EXPECT_NEAR(body->mAngularVelocity, -0.13963f, 1e-4f);
    EXPECT_NEAR(body->GetRotation(), -8.0f, 1e-3f);
}

TEST(TavikBodyTest, AFullTurnCountsTwoPiNotZero)
{
    auto body = BuildAtOrigin();
    for (int i = 0; i < 45; ++i)
    {
        TurnRing(*body, kSpacing);
        // The update has to follow each turn: after all 45 the ring is back where it began, and a
        // single update at the end would see no turn.
        body->UpdateState();
    }
    EXPECT_NEAR(body->mRotation, 6.2831853f, 1e-3f);
    EXPECT_NEAR(body->GetTotalRotation(), 6.2831853, 1e-3);
    // The measured angle is the same angle, wrapped.
    EXPECT_NEAR(std::fabs(body->GetShapeAngle()), 0.0f, 1e-3f);
}

TEST(TavikBodyTest, SmallTurnsStillCountAfterHoursOfRolling)
{
    auto body = BuildAtOrigin();
    // About 25,000 radians: where a float's step is as large as one sub-step's turn.
    body->Rotate(-25000.0f * 180.0f / 3.1415925f);
    body->UpdateState();
    const double start = body->GetTotalRotation();
    // The wide tolerance is for the conversion through float degrees; what matters is the
    // difference from this start. The negative angle passed to Rotate gives a positive total.
    EXPECT_NEAR(start, 25000.0, 1.0);
    for (int i = 0; i < 100; ++i)
    {
        // Near 25,000 a float moves in steps of about 0.00195, so adding 0.003 would round to
        // about 0.0039 and 100 turns would count 0.39. The total kept in double gives 0.3.
        TurnRing(*body, 0.003f);
        body->UpdateState();
    }
    EXPECT_NEAR(body->GetTotalRotation() - start, 0.3, 1e-3);
}

TEST(TavikBodyTest, TheCentreIgnoresTheHair)
{
    auto body = BuildAtOrigin();
    // Moves all 90 hair particles by 1. A mean over all 135 would shift by 90 / 135, about 0.67,
    // so a centre at 0 shows that only the ring counts.
    for (size_t i = 45; i < body->mParticles.size(); ++i)
        body->mParticles[i]->mPosition += vec2(1.0f, 0.0f);
    body->UpdateState();
    EXPECT_NEAR(body->GetCentroid().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body->mPosition.x, 0.0f, 1e-6f);
    EXPECT_NEAR(body->mRotation, 0.0f, 1e-6f);
}

TEST(TavikBodyTest, ReduceSpeedKeepsTheRestOfTheVelocity)
{
    auto body = BuildAtOrigin();
    for (ZParticle* p : body->mParticles)
        p->mPrevPosition = p->mPosition - vec2(0.1f, 0.0f);
    // The argument is the share taken away, not the share kept: 0.1 * (1 - 0.25) = 0.075.
    body->ReduceSpeed(0.25f);
    for (ZParticle* p : body->mParticles)
        EXPECT_NEAR(p->GetVelocity().x, 0.075f, 1e-6f);
}

TEST(TavikBodyTest, ANonFiniteRingGoesBackToItsRestShapeWithOneWarning)
{
    ptr<ZTavikBody> body = BuildAtOrigin();
    // Moves the body off the origin, so that a ring rebuilt around (0, 0) would be told apart from
    // one rebuilt around its last finite centre.
    body->Translate(vec2(2.0f, 1.0f));
    body->UpdateState();
    ztest::CaptureStdout out;
    // The second round breaks the body again, and the exact text expected below allows the warning
    // only once.
    for (int i = 0; i < 2; ++i)
    {
        // One NaN in the ring is enough to make the mean of all its positions NaN. Particle 100
        // belongs to the outer hair, which the centre ignores but which must become finite again
        // too.
        body->mRingParticles[3]->mPosition.x = std::nanf("");
        body->mParticles[100]->mPosition.y = std::numeric_limits<float>::infinity();
        body->UpdateState();
    }
    const std::string printed = out.Finish();
    EXPECT_EQ(printed, "[WARN] ZTavikBody: the centre is no longer finite; the ring goes back to its rest shape\n");
    for (ZParticle* p : body->mParticles)
        EXPECT_TRUE(std::isfinite(p->mPosition.x) && std::isfinite(p->mPosition.y));
    // Rest radii added to the centre's x of 2: 2 + 0.8 for the ring and 2 + 1.12 for the outer
    // hair.
    EXPECT_NEAR(body->mRingParticles[0]->mPosition.x, 2.8f, 1e-4f);
    EXPECT_NEAR(body->mHairRings[1][0]->mPosition.x, 3.12f, 1e-4f);
    // A further update without new damage shows that the centre is again computed from the
    // restored ring.
    body->UpdateState();
    EXPECT_NEAR(body->GetCentroid().y, 1.0f, 1e-4f);
}
