// The creature in a running world: resting on the ground, rolling, jumping, anti-gravity, the jump
// direction, throwing and the grab wave.
#include "TavikFixture.h"

#include "physics/ZParticle.h"

#include <cmath>

namespace
{
using TavikMovementTest = TavikFixture;

// Checks the creature's motion in two ways. Where contacts and the soft ring matter, a test steps
// the world with Play and accepts loose bounds. Where a rule has an exact size, it calls
// OnBodyApplyForces, Jump or ThrowConnectedBodies directly, with no world step in between, and
// compares particles before and after. A particle's velocity is the distance between its previous
// and current position, so setting the two equal brings it to rest, and a shift of either one
// shows up as speed.
constexpr float kRadius = 0.8f;

// Catches the NaN or infinity that a division by a zero length or a zero mass would leave in a
// vector.
bool Finite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

TEST_F(TavikMovementTest, RestsOnTheGroundWithoutSinkingAndTouches)
{
    // The slab is 2 high around y = -1, so its top is y = 0 and heights below read as distance
    // from the ground.
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRadius + 0.05f));
    Play(240);
    // A soft ring: it sags under its own gravity but stays on the ground, near where it landed.
    const vec2 c = t->GetBody()->GetCentroid();
    EXPECT_GT(c.y, 0.2f);
    EXPECT_LT(c.y, 0.86f);
    EXPECT_NEAR(c.x, 0.0f, 0.5f);
    EXPECT_TRUE(t->IsTouching());
    EXPECT_TRUE(t->IsNearSurface());
    // The small margin allows for shallow overlap that the contact solver has not yet pushed out.
    for (ZParticle* p : t->GetBody()->mRingParticles)
        EXPECT_GT(p->mPosition.y, -0.05f);
    // The node follows the body, never turning.
    EXPECT_NEAR(mNode->GetPosition().y, c.y, 1e-4f);
    EXPECT_EQ(mNode->GetRotation(), 0.0f);
    EXPECT_TRUE(mPosted.empty());
}

TEST_F(TavikMovementTest, RollingRightMovesRightOnlyWhenTouching)
{
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRadius + 0.05f));
    // Lets the landing settle first, so that the distance measured below comes from rolling alone.
    Play(60);
    const float start = t->GetBody()->GetCentroid().x;
    t->StartMoving(1.0f);
    Play(30);
    const float moved = t->GetBody()->GetCentroid().x - start;
    EXPECT_GT(moved, 0.5f);
    // Rolling right turns clockwise: the counter-clockwise rotation falls.
    EXPECT_LT(t->GetBody()->GetTotalRotation(), -0.5);
}

TEST_F(TavikMovementTest, InTheAirNothingRolls)
{
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 30.0f));
    t->StartMoving(1.0f);
    // Ten frames are a sixth of a second, far too short to fall 30 units to the floor.
    Play(10);
    EXPECT_FALSE(t->IsTouching());
    EXPECT_NEAR(t->GetBody()->GetTotalRotation(), 0.0, 0.01);
    EXPECT_NEAR(t->GetBody()->GetCentroid().x, 0.0f, 1e-3f);
}

TEST_F(TavikMovementTest, RingGravityIsTwiceTheWorldsAndTheHairFloats)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 5.0f));
    ZTavikBody* b = t->GetBody();
    // Particle 3 belongs to the ring and particle 60 to the hair; the two get their gravity in
    // different ways.
    const vec2 ring = b->mParticles[3]->mPosition;
    const vec2 hairVelocity = b->mParticles[60]->GetVelocity();
    t->OnBodyApplyForces();
    // 0.0004 is twice the 0.0002 that the hair gets below, and for the ring it is added to the
    // position itself.
    EXPECT_NEAR(b->mParticles[3]->mPosition.y, ring.y - 0.0004f, 1e-6f);
    // Hair: world gravity on the previous position and the outward push.
    const vec2 outward = (b->mParticles[60]->mPosition - b->mPosition).Normalize();
    // The hair's pull goes into its previous position, so it shows as gained velocity. A hair
    // pointing straight up would gain 0.005 - 0.0002 = 0.0048 upward.
    const vec2 gained = b->mParticles[60]->GetVelocity() - hairVelocity;
    EXPECT_NEAR(gained.y, -0.0002f + outward.y * 0.005f, 1e-6f);
    EXPECT_NEAR(gained.x, outward.x * 0.005f, 1e-6f);
}

TEST_F(TavikMovementTest, JumpLeavesTheGroundAlongTheDirection)
{
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRadius + 0.05f));
    Play(60);
    const float rest = t->GetBody()->GetCentroid().y;
    EXPECT_FALSE(t->IsCanJumpNow(vec2(1.0f, 0.0f)));
    EXPECT_TRUE(t->IsCanJumpNow());
    EXPECT_EQ(t->GetJumpDirection(), vec2(0.0f, 1.0f));
    const vec2 before = t->GetBody()->mParticles[0]->GetVelocity();
    ztest::CaptureStdout out;
    t->Jump();
    EXPECT_EQ(out.Finish(), "Tavik:Jump\n");
    // Compared as a difference, because the particle may still carry some speed from settling.
    EXPECT_NEAR(t->GetBody()->mParticles[0]->GetVelocity().y - before.y, 0.076625f, 1e-5f);
    EXPECT_EQ(Count("Tavik:Jump"), 1);
    Play(15);
    EXPECT_GT(t->GetBody()->GetCentroid().y, rest + 0.5f);
    EXPECT_FALSE(t->IsTouching());

    // Squeezing or holding the jump key: no jump.
    Play(120);
    t->mJumpKey = true;
    t->Jump();
    t->mJumpKey = false;
    t->SetSqueezeEnabled(true);
    t->Jump();
    EXPECT_EQ(Count("Tavik:Jump"), 1);
}

TEST_F(TavikMovementTest, JumpDirectionTable)
{
    // The node is never started: the direction follows from the flags and the moving direction
    // alone.
    ZComponentTavik* t = MakeCreature(vec2(), false);
    t->mMovingDirection = 1.0f;
    // (0.4472, 0.8944) is (1, 2) divided by its length, the square root of 5: twice as much up as
    // sideways.
    EXPECT_NEAR(t->GetJumpDirection().x, 0.4472f, 1e-4f);
    EXPECT_NEAR(t->GetJumpDirection().y, 0.8944f, 1e-4f);
    t->mSpikesEnabled = true;
    // With spikes the sideways part equals the upward one: 1 divided by the square root of 2 is
    // 0.7071.
    EXPECT_NEAR(t->GetJumpDirection().x, 0.7071f, 1e-4f);
    t->mMovingDirection = -1.0f;
    EXPECT_NEAR(t->GetJumpDirection().x, -0.7071f, 1e-4f);
    t->mMoveLeft = t->mMoveRight = true;
    // Both move flags together cancel the sideways part, although mMovingDirection is still -1.
    EXPECT_NEAR(t->GetJumpDirection().x, 0.0f, 1e-6f);
}

TEST_F(TavikMovementTest, AntiGravityLiftsNearbyBodiesAndLetsThemGo)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    ZBody* near = AddCrate(vec2(2.5f, 0.0f), vec2(0.5f, 0.5f));
    ZBody* far = AddCrate(vec2(6.0f, 0.0f), vec2(0.5f, 0.5f));
    t->SetAntiGravityEnabled(true);
    t->OnBodyApplyForces();
    // A negative scale makes the crate rise. The reach ends somewhere between the crate at 2.5 and
    // the one at 6, which keeps its scale of 1.
    EXPECT_NEAR(near->mGravityScale, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(far->mGravityScale, 1.0f);
    t->SetAntiGravityEnabled(false);
    t->OnBodyApplyForces();
    EXPECT_FLOAT_EQ(near->mGravityScale, 1.0f);
}

TEST_F(TavikMovementTest, ThrowPushesTheHeldBodyAndRecoils)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    // Equal masses keep the mass ratio at 1, so the speeds below are the plain throw and recoil.
    t->SetMass(1.0f);
    ZBody* box = AddCrate(vec2(3.0f, 0.0f), vec2(0.5f, 0.5f));
    box->SetMass(1.0f);
    box->AddTag(5);
    t->SetGrabWaveEnabled(true);
    t->OnBodyApplyForces();
    ASSERT_TRUE(t->IsBodyConnected(box));
    // Box and creature are brought to rest, so any velocity afterwards comes from the throw.
    for (ZParticle* p : box->mParticles)
        p->mPrevPosition = p->mPosition;
    for (ZParticle* p : t->GetBody()->mParticles)
        p->mPrevPosition = p->mPosition;
    mPosted.clear();
    ztest::CaptureStdout out;
    t->ThrowConnectedBodies();
    EXPECT_EQ(out.Finish(), "Tavik:ThrowConnectedBodies\n");
    EXPECT_NEAR(box->mParticles[0]->GetVelocity().x, 0.3f, 1e-5f);
    // The recoil points away from the box and is 0.15 of its speed: 0.3 * 0.15 = 0.045.
    EXPECT_NEAR(t->GetBody()->mRingParticles[0]->GetVelocity().x, -0.045f, 1e-6f);
    EXPECT_FALSE(t->IsGrabWaveEnabled());
    EXPECT_FALSE(t->IsAnyBodyConnected());
    EXPECT_EQ(mPosted, (std::vector<std::string>{ "Tavik:GrabWaveDisabled", "Tavik:ThrowConnectedBodies" }));

    // A massless held body is not pushed (no infinite mass ratio).
    box->SetMass(0.0f);
    // No world step has run since the throw, so the box is still within reach and can be caught
    // again.
    t->SetGrabWaveEnabled(true);
    t->OnBodyApplyForces();
    ASSERT_TRUE(t->IsBodyConnected(box));
    t->ThrowConnectedBodies();
    EXPECT_TRUE(Finite(box->mParticles[0]->mPrevPosition));
}

TEST_F(TavikMovementTest, GrabWaveTakesATaggedBodyAndLeadsItSlowly)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    ZBody* ball = AddCrate(vec2(2.1f, 2.1f), vec2(0.6f, 0.6f));
    ball->AddTag(5);
    ZBody* plain = AddCrate(vec2(-2.0f, 1.0f), vec2(0.6f, 0.6f));
    t->SetGrabWaveEnabled(true);
    t->OnBodyApplyForces();
    ASSERT_EQ(t->GetWaveBodies().size(), 1u);
    EXPECT_TRUE(t->IsBodyConnected(ball));
    // This crate is nearer than the ball, about 2.24 against 2.97, but has no tag, so distance
    // alone does not decide.
    EXPECT_FALSE(t->IsBodyConnected(plain));
    EXPECT_FALSE(t->GetWaveOutline().empty());
    const ZTavikWaveHold& hold = t->GetWaveBodies().begin()->second;
    EXPECT_NEAR(hold.mRadiusAddition, (0.6f + 0.25f) * 0.25f, 1e-4f);
    // Angles are measured from straight up, with the right side positive; (2.1, 2.1) gives 45.
    EXPECT_NEAR(hold.mBaseAngle, 45.0f, 1e-3f);
    // 2.4 + 0.2125 = 2.6125, while the ball sits about 2.97 away, so it has to be drawn inward, at
    // no more than 0.05 a step.
    const float reach = 6.0f * 0.4f + hold.mRadiusAddition;
    EXPECT_NEAR((hold.mTargetPoint - t->GetBody()->mPosition).Length(), reach, 1e-3f);
    EXPECT_LE(hold.mVelocity.Length(), 0.05f + 1e-6f);
    EXPECT_TRUE(std::isfinite(hold.mStep.x));
    // The free angles span the upper half, the largest not stuck at 0 for a run wholly on one side.
    EXPECT_LE(t->mWaveMinAngle, -89.0f);
    EXPECT_GE(t->mWaveMaxAngle, 89.0f);
    t->SetGrabWaveEnabled(false);
    EXPECT_TRUE(t->GetWaveBodies().empty());
}

TEST_F(TavikMovementTest, WaveAnglesOnTheLeftStayNegative)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    ZBody* ball = AddCrate(vec2(-2.0f, 2.0f), vec2(0.6f, 0.6f));
    ball->AddTag(5);
    // A wall and a ceiling block every ray on the right and straight up.
    AddStatic(vec2(0.5f, 3.0f), vec2(0.4f, 10.0f));
    // Spans x from -0.05 to 0.7 with its underside at y = 3, so it covers x = 0 and stops the ray
    // at angle 0, which the wall, starting at x = 0.3, would let through.
    AddStatic(vec2(0.325f, 3.2f), vec2(0.75f, 0.4f));
    t->SetGrabWaveEnabled(true);
    t->OnBodyApplyForces();
    ASSERT_FALSE(t->GetWaveOutline().empty());
    // Strictly below 0: a maximum that started from 0 would stay there and fail.
    EXPECT_LT(t->mWaveMaxAngle, 0.0f);
}

TEST_F(TavikMovementTest, AHeldBodyAtItsTargetGivesNoNaN)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    // Placed straight up at exactly the hold distance, 2.4 + 0.2125, so the way to the target has
    // almost no length to normalise.
    ZBody* ball = AddCrate(vec2(0.0f, 2.4f + 0.2125f), vec2(0.6f, 0.6f));
    ball->AddTag(5);
    t->SetGrabWaveEnabled(true);
    for (int i = 0; i < 20; ++i)
        t->OnBodyApplyForces();
    for (const auto& entry : t->GetWaveBodies())
    {
        EXPECT_TRUE(Finite(entry.second.mStep));
        EXPECT_TRUE(Finite(entry.second.mVelocityChange));
    }
    for (ZParticle* p : ball->mParticles)
        EXPECT_TRUE(Finite(p->mPrevPosition));
}

TEST_F(TavikMovementTest, SpikesClingingToAWallPullTheRingIntoIt)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    // A wall whose face is the ring's right edge.
    AddStatic(vec2(1.3f, 0.0f), vec2(1.0f, 6.0f));
    t->mSpikesEnabled = true;
    std::vector<vec2> before;
    for (ZParticle* p : t->GetBody()->mRingParticles)
        before.push_back(p->mPosition);
    t->OnBodyApplyForces();
    EXPECT_TRUE(t->IsNearSurface());
    EXPECT_NEAR(t->GetClosestPoint().x, 0.8f, 1e-4f);
    for (size_t i = 0; i < before.size(); ++i)
    {
        const vec2 moved = t->GetBody()->mRingParticles[i]->mPosition - before[i];
        // The pull is as strong as the ring's gravity but turned towards the wall, so nothing is
        // left of the downward part.
        EXPECT_NEAR(moved.x, 0.0004f, 1e-6f) << i;
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f) << i;
    }
    // Without spikes the same ring just falls.
    t->mSpikesEnabled = false;
    const vec2 p0 = t->GetBody()->mRingParticles[5]->mPosition;
    t->OnBodyApplyForces();
    EXPECT_NEAR(t->GetBody()->mRingParticles[5]->mPosition.y - p0.y, -0.0004f, 1e-6f);
}

TEST_F(TavikMovementTest, NoJumpWhileAGrabbedBodyLiesBelow)
{
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRadius + 0.05f));
    Play(30);
    ASSERT_TRUE(t->IsCanJumpNow());
    // Lies below the slab, whose underside is at y = -2, so it touches nothing and the contact has
    // to be built by hand.
    ZBody* crate = AddCrate(vec2(0.0f, -3.0f), vec2(0.5f, 0.5f));
    crate->mGravityScale = 0.0f;
    t->mGrabSpikesEnabled = true;
    ZContact contact;
    contact.mBodyA = t->GetBody();
    contact.mBodyB = crate;
    contact.mEdgeParticle1 = crate->mParticles[0];
    contact.mEdgeParticle2 = crate->mParticles[1];
    contact.mVertexParticle = t->GetBody()->mRingParticles[34];
    contact.mNormal = vec2(0.0f, 1.0f);
    contact.mPoint = contact.mVertexParticle->mPosition;
    t->OnContact(contact);
    ASSERT_EQ(t->GetGrabSpikeCounts().count(crate), 1u);
    // The jump was allowed just before with the same ground under the ring, so the grabbed crate
    // alone forbids it.
    EXPECT_FALSE(t->IsCanJumpNow());
}
