// The creature component: defaults, health and respawn, switches and their notifications, movement
// input, controls, properties, start and stop, object JSON and ownership.
#include "TavikFixture.h"

#include "core/ObjectJson.h"
#include "core/Value.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPlatform.h"

#include <cmath>

namespace
{
using ComponentTavikTest = TavikFixture;
}

TEST_F(ComponentTavikTest, DefaultsOfANewCreature)
{
    // Passing false leaves the node unstarted, so what is checked here comes from construction and
    // from being added to the node.
    ZComponentTavik* t = MakeCreature(vec2(), false);
    EXPECT_EQ(t->GetName(), "Tavik");
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
    EXPECT_FLOAT_EQ(t->GetMaxHealth(), 100.0f);
    EXPECT_TRUE(t->IsControlsEnabled());
    EXPECT_TRUE(t->GetEasyControlsEnabled());
    EXPECT_FALSE(t->IsKeyboardControlsEnabled());
    EXPECT_FLOAT_EQ(t->GetRadius(), 0.8f);
    EXPECT_FLOAT_EQ(t->GetHairLength(), 0.32f);
    EXPECT_FLOAT_EQ(t->GetGravityScale(), 2.0f);
    EXPECT_FLOAT_EQ(t->GetJumpImpulse(), 30.65f);
    EXPECT_FLOAT_EQ(t->GetStiffnessDefault(), 0.0016f);
    EXPECT_FLOAT_EQ(t->GetStiffnessOnDown(), 0.0004f);
    EXPECT_FLOAT_EQ(t->GetFrictionDefault(), 0.5f);
    EXPECT_FLOAT_EQ(t->GetFrictionOnDown(), 0.1f);
    // Added to its node: the world callbacks are in, the body is built there, the node framed.
    EXPECT_TRUE(mWorld->GetCollisionTest("Solid", "Tavik").mCollisionTest);
    EXPECT_TRUE(mWorld->GetCollisionTest("Tavik", "Solid").mSolve);
    EXPECT_EQ(t->GetBody()->mParticles.size(), 135u);
    EXPECT_EQ(t->GetBody()->mContactListener, static_cast<ZContactListener*>(t));
    EXPECT_EQ(t->GetBody()->mOwnerPointer, static_cast<void*>(t));
    // The node's frame takes in the hair on both sides: 2 * (0.8 + 0.32) = 2.24.
    EXPECT_NEAR(mNode->GetSize().x, 2.24f, 1e-5f);
    EXPECT_TRUE(mNode->IsAnchorPercent());
    EXPECT_EQ(mNode->GetColor().r, 0.0f);
}

// Health runs 100, 70, 40, 10, and the fourth hit would take it below zero. With no physics step
// under way, the death is handled inside Hit(): one notification, full health, and the body and
// node moved to the respawn position before the call returns.
TEST_F(ComponentTavikTest, HitsTakeHealthAndTheFourthRespawnsOnce)
{
    ZComponentTavik* t = MakeCreature(vec2(1.0f, 2.0f));
    t->SetRespawnPosition(vec2(5.0f, 6.0f));
    t->Hit(30.0f);
    EXPECT_FLOAT_EQ(t->GetHealth(), 70.0f);
    t->Hit(30.0f);
    t->Hit(30.0f);
    EXPECT_NEAR(t->GetHealth(), 10.0f, 1e-4f);
    // Hits that leave some health post nothing.
    EXPECT_TRUE(mPosted.empty());
    t->Hit(30.0f);
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
    EXPECT_FALSE(t->IsDead());
    ASSERT_EQ(Count("TavikDied"), 1);
    // The notification carries the creature itself, so a receiver can tell which one died.
    EXPECT_EQ(AnyCast<ZComponentTavik*>(mPayloads.back()), t);
    EXPECT_NEAR(t->GetBody()->GetCentroid().x, 5.0f, 1e-4f);
    EXPECT_NEAR(mNode->GetPosition().y, 6.0f, 1e-4f);
}

TEST_F(ComponentTavikTest, HealthTable)
{
    ZComponentTavik* t = MakeCreature(vec2());
    // Reaching exactly zero already counts as death.
    t->Hit(100.0f);
    EXPECT_EQ(Count("TavikDied"), 1);
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
    // A negative hit adds health and is not capped at the maximum: 100 + 50 = 150.
    t->Hit(-50.0f);
    EXPECT_FLOAT_EQ(t->GetHealth(), 150.0f);
    // Heal() is capped, unlike a negative hit: 150 - 70 = 80, and 80 + 50 stops at 100.
    t->Hit(70.0f);
    t->Heal(50.0f);
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
    // Health is 87 when Kill() comes, so the second death does not depend on health having run
    // out.
    t->Hit(13.0f);
    t->Kill();
    EXPECT_EQ(Count("TavikDied"), 2);
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
}

TEST_F(ComponentTavikTest, ADeathInsideThePhysicsStepRespawnsAfterIt)
{
    ZComponentTavik* t = MakeCreature(vec2());
    ZBody* ground = AddStatic(vec2(0.0f, -1.0f), vec2(20.0f, 2.0f));
    ground->mContactListener = nullptr;
    int died = 0;
    // The handler kills on its first call only, though it may run for several sub-steps. It
    // captures locals by reference, so it has to be unsubscribed before the test returns.
    mWorld->mOnSubStep.Subscribe(this, [&](Any, const ZSignal::Arguments&) {
        if (died++ == 0)
            t->Kill();
        // Until the step ends the body keeps its particles.
        EXPECT_EQ(t->GetBody()->mParticles.size(), 135u);
    });
    Play(1);
    mWorld->mOnSubStep.Unsubscribe(this);
    // Play() returns once the step is over, so the postponed respawn has been carried out by now,
    // with a single death posted.
    EXPECT_EQ(Count("TavikDied"), 1);
    EXPECT_FALSE(t->IsDead());
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
}

// Repeating a switch's current state is silent: the second squeeze and the spikes turned off while
// already off add nothing to the posted list. Squeezing also swaps the body's shape matching
// factor from the default stiffness, 0.0016, to the on-down one, 0.0004, and back.
TEST_F(ComponentTavikTest, SwitchesPostOnChangeOnly)
{
    ZComponentTavik* t = MakeCreature(vec2());
    ztest::CaptureStdout out;
    t->SetSqueezeEnabled(true);
    t->SetSqueezeEnabled(true);
    EXPECT_FLOAT_EQ(t->GetBody()->mShapeMatchingFactor, 0.0004f);
    t->EnableSpikes(false);
    t->EnableSpikes(true);
    t->SetGrabWaveEnabled(true);
    t->SetAntiGravityEnabled(true);
    t->SetSqueezeEnabled(false);
    // The capture ends before the checks, so their own output cannot mix with the text being
    // compared.
    const std::string printed = out.Finish();
    EXPECT_FLOAT_EQ(t->GetBody()->mShapeMatchingFactor, 0.0016f);
    EXPECT_EQ(mPosted, (std::vector<std::string>{ "Tavik:SqueezeEnabled", "Tavik:SpikesEnabled", "Tavik:GrabWaveEnabled",
                                                   "Tavik:AntiGravityEnabled", "Tavik:SqueezeDisabled" }));
    // Spikes and the wave are not printed; squeeze and anti-gravity are.
    EXPECT_EQ(printed, "Tavik:SqueezeEnabled\nTavik:AntiGravityEnabled\nTavik:SqueezeDisabled\n");
}

TEST_F(ComponentTavikTest, StartMovingTable)
{
    ZComponentTavik* t = MakeCreature(vec2());
    // The reported direction depends on the platform: on a PC it is just the sign, elsewhere the
    // value as given. A null gPlatform counts as not a PC.
    const bool pc = gPlatform && gPlatform->IsPC();
    t->StartMoving(0.5f);
    EXPECT_TRUE(t->mMoveRight);
    EXPECT_FLOAT_EQ(t->mMoveFactor, 0.5f);
    EXPECT_FLOAT_EQ(t->GetMovingDirection(), pc ? 1.0f : 0.5f);
    // Zero is a request to stand still, so it ends the movement begun above.
    t->StartMoving(0.0f);
    EXPECT_FALSE(t->IsMoving());
    EXPECT_FLOAT_EQ(t->GetMovingDirection(), 0.0f);
    // The factor is the size of the input limited to 1, so -2 gives 1 and the sign picks the side.
    // Off a PC the direction still reads -2, as it is not limited.
    t->StartMoving(-2.0f);
    EXPECT_TRUE(t->mMoveLeft);
    EXPECT_FALSE(t->mMoveRight);
    EXPECT_FLOAT_EQ(t->mMoveFactor, 1.0f);
    EXPECT_FLOAT_EQ(t->GetMovingDirection(), pc ? -1.0f : -2.0f);
    t->StopMoving();
    EXPECT_FALSE(t->IsMoving());
    EXPECT_FLOAT_EQ(t->mMoveFactor, 1.0f);
}

TEST_F(ComponentTavikTest, ControlsOffClearsInputHalvesSpeedAndIgnoresKeys)
{
    ZComponentTavik* t = MakeCreature(vec2());
    ztest::CaptureStdout quiet;
    t->StartMoving(1.0f);
    t->SetSqueezeEnabled(true);
    t->EnableSpikes(true);
    t->SetGrabSpikesEnabled(true);
    // Each particle gets a velocity of 0.2, which turning the controls off must halve to 0.1.
    for (ZParticle* p : t->GetBody()->mParticles)
        p->mPrevPosition = p->mPosition - vec2(0.2f, 0.0f);
    // Drops the notifications of the setup above, leaving just what SetControlsEnabled(false)
    // posts.
    mPosted.clear();
    t->SetControlsEnabled(false);
    EXPECT_FALSE(t->IsMoving());
    EXPECT_FALSE(t->IsSqueezeEnabled());
    EXPECT_FALSE(t->IsSpikesEnabled());
    EXPECT_FALSE(t->IsGrabSpikesEnabled());
    EXPECT_EQ(Count("Tavik:SqueezeDisabled"), 1);
    for (ZParticle* p : t->GetBody()->mParticles)
        EXPECT_NEAR(p->GetVelocity().x, 0.1f, 1e-6f);
    // The same event is delivered twice. With the controls off it must stay unhandled, or the
    // second delivery could not show that the creature is what marks it handled.
    ZKeyboardEvent right(ZKeyboardEventType::KeyDown, KEY_RIGHT);
    t->OnKeyboardEvent(&right);
    EXPECT_FALSE(t->IsMoving());
    EXPECT_FALSE(right.IsHandled());
    t->SetControlsEnabled(true);
    t->OnKeyboardEvent(&right);
    EXPECT_TRUE(t->IsMoving());
    EXPECT_TRUE(right.IsHandled());
    quiet.Finish();
}

TEST_F(ComponentTavikTest, KeyboardListenerDrivesTheSwitches)
{
    ZComponentTavik* t = MakeCreature(vec2());
    // Other listeners may already be registered, so the counts are compared with this starting
    // value.
    const size_t before = ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD);
    t->SetKeyboardControlsEnabled(true);
    // Enabling twice must register one listener, otherwise a key would be delivered to the
    // creature twice.
    t->SetKeyboardControlsEnabled(true);
    EXPECT_EQ(ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD), before + 1);
    // One key with the exact notifications expected when it goes down and when it comes up; an
    // empty list means that nothing may be posted.
    struct Case
    {
        ZKey key;
        std::vector<std::string> onDown;
        std::vector<std::string> onUp;
    };
    const Case cases[] = {
        { KEY_SHIFT, { "Tavik:SpikesEnabled" }, { "Tavik:SpikesDisabled" } },
        { KEY_CONTROL, { "Tavik:GrabWaveEnabled" }, { "Tavik:GrabWaveDisabled" } },
        { KEY_DOWN, { "Tavik:SqueezeEnabled" }, { "Tavik:SqueezeDisabled" } },
        { KEY_SPACE, { "Tavik:AntiGravityEnabled" }, { "Tavik:AntiGravityDisabled" } },
        { KEY_UP, {}, {} },
    };
    ztest::CaptureStdout quiet;
    for (const Case& c : cases)
    {
        mPosted.clear();
        ZKeyboardEvent down(ZKeyboardEventType::KeyDown, c.key);
        // Going through the dispatcher tests the registered listener as well as the key handling.
        ZEventDispatcher::Instance()->Dispatch(&down);
        EXPECT_EQ(mPosted, c.onDown) << c.key;
        EXPECT_TRUE(down.IsHandled()) << c.key;
        mPosted.clear();
        ZKeyboardEvent up(ZKeyboardEventType::KeyUp, c.key);
        ZEventDispatcher::Instance()->Dispatch(&up);
        EXPECT_EQ(mPosted, c.onUp) << c.key;
    }
    // Despite its name, this is a key-down event for the up key. The loop released that key, so it
    // is pressed again to see the held flag set.
    ZKeyboardEvent up(ZKeyboardEventType::KeyDown, KEY_UP);
    t->OnKeyboardEvent(&up);
    EXPECT_TRUE(t->mJumpKey);
    ZKeyboardEvent right(ZKeyboardEventType::KeyDown, KEY_RIGHT);
    ZEventDispatcher::Instance()->Dispatch(&right);
    EXPECT_TRUE(t->mMoveRight);
    quiet.Finish();
    t->SetKeyboardControlsEnabled(false);
    EXPECT_EQ(ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD), before);
}

TEST_F(ComponentTavikTest, PropertySettersRefuseOutOfRangeValues)
{
    ZComponentTavik* t = MakeCreature(vec2(1.0f, 1.0f), false);
    // A radius that is too small is ignored and the old value stays, whereas negative stiffness
    // and friction below become 0.
    t->SetRadius(0.1f);
    EXPECT_FLOAT_EQ(t->GetRadius(), 0.8f);
    t->SetMass(0.05f);
    EXPECT_FLOAT_EQ(t->GetMass(), 0.0f);
    // The smallest mass accepted lies above 0.05: 0.06 is taken and reaches the body as an inverse
    // mass of about 16.67.
    t->SetMass(0.06f);
    EXPECT_FLOAT_EQ(t->GetMass(), 0.06f);
    EXPECT_NEAR(t->GetBody()->mInvMass, 1.0f / 0.06f, 1e-3f);
    t->SetStiffnessDefault(-1.0f);
    EXPECT_FLOAT_EQ(t->GetStiffnessDefault(), 0.0f);
    t->SetFrictionOnDown(-2.0f);
    EXPECT_FLOAT_EQ(t->GetFrictionOnDown(), 0.0f);

    const vec2 before = t->GetBody()->mParticles[50]->mPosition;
    t->SetHairLength(0.5f);
    // The outline springs from index 45 on rest at half the hair length, 0.5 / 2 = 0.25. Only rest
    // lengths change here; the particle checked next stays where it was.
    for (size_t i = 45; i < 135; ++i)
        EXPECT_FLOAT_EQ(t->GetBody()->mOutlineSprings[i]->mRestLength, 0.25f);
    EXPECT_EQ(t->GetBody()->mParticles[50]->mPosition, before);
    t->SetHairLength(0.05f);
    EXPECT_FLOAT_EQ(t->GetHairLength(), 0.5f);

    // Gives the particles some speed, so that the zero velocities at the end show that changing
    // the radius brings the body to rest.
    for (ZParticle* p : t->GetBody()->mParticles)
        p->mPrevPosition = p->mPosition - vec2(0.1f, 0.0f);
    t->SetRadius(1.2f);
    EXPECT_FLOAT_EQ(t->GetRadius(), 1.2f);
    // The first ring particle sits one radius to the right of the centre: 1 + 1.2 = 2.2.
    EXPECT_NEAR(t->GetBody()->mRingParticles[0]->mPosition.x, 2.2f, 1e-4f);
    EXPECT_NEAR(t->GetBody()->GetCentroid().y, 1.0f, 1e-4f);
    for (ZParticle* p : t->GetBody()->mParticles)
        EXPECT_EQ(p->GetVelocity().x, 0.0f);
}

TEST_F(ComponentTavikTest, StopPutsTheNodeBackWhereItWasPlaced)
{
    ZComponentTavik* t = MakeCreature(vec2(3.0f, 4.0f));
    EXPECT_EQ(t->GetBody()->GetWorld(), mWorld);
    t->GetBody()->Translate(vec2(5.0f, 0.0f));
    t->Hit(40.0f);
    Play(1);
    // The node follows its body, 3 + 5 = 8, with a tolerance for the movement during the one step
    // played.
    EXPECT_NEAR(mNode->GetPosition().x, 8.0f, 0.05f);
    // Stopping takes the body out of the world and undoes play: position, health (60 by now) and
    // respawn point return to their values at placement. Starting again must then put the body
    // there, not where play left it.
    mNode->Stop();
    EXPECT_EQ(t->GetBody()->GetWorld(), nullptr);
    EXPECT_NEAR(mNode->GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(mNode->GetPosition().y, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t->GetHealth(), 100.0f);
    EXPECT_NEAR(t->GetRespawnPosition().x, 3.0f, 1e-4f);
    mNode->Start();
    EXPECT_NEAR(t->GetBody()->GetCentroid().x, 3.0f, 1e-4f);
}

TEST_F(ComponentTavikTest, PropertiesTravelThroughObjectJson)
{
    // Jump impulse, gravity scale and friction are set away from their defaults of 30.65, 2 and
    // 0.5, so one lost on the way through JSON would show up as its default.
    ptr<ZComponentTavik> t(new ZComponentTavik());
    t->SetJumpImpulse(12.5f);
    t->SetGravityScale(3.0f);
    t->mWaveRadius = 4.0f;
    t->SetFrictionDefault(0.75f);
    t->SetLayer(2);
    const std::string json = SerializeToJson(MakeObjectValue(t.get()));
    // Keys come in two styles: a property name for values behind setters, and the member's own
    // name for a plain field such as mWaveRadius.
    EXPECT_NE(json.find("\"JumpImpulse\""), std::string::npos);
    EXPECT_NE(json.find("\"mWaveRadius\""), std::string::npos);
    const Any back = DeserializeFromJson(json);
    ZComponentTavik* copy = AnyCast<ZComponentTavik*>(back);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetJumpImpulse(), 12.5f);
    EXPECT_FLOAT_EQ(copy->GetGravityScale(), 3.0f);
    EXPECT_FLOAT_EQ(copy->mWaveRadius, 4.0f);
    EXPECT_FLOAT_EQ(copy->GetFrictionDefault(), 0.75f);
    EXPECT_EQ(copy->GetLayer(), 2);
}

// The component owns its body, while the body points back without counting a reference. A counted
// pointer would form a cycle, and neither would be freed.
TEST_F(ComponentTavikTest, ComponentAndBodyDoNotHoldEachOther)
{
    ptr<ZTavikBody> body;
    {
        ptr<ZComponentTavik> t(new ZComponentTavik());
        body = t->GetBody();
        // A count of 1 while the body exists shows that the body adds no reference to the
        // component.
        EXPECT_EQ(t->GetReferencesCount(), 1);
    }
    // The component is gone and the body is ours alone, its hooks emptied.
    EXPECT_EQ(body->GetReferencesCount(), 1);
    // The body can outlive its component, so the component has to clear the back pointer and the
    // removal callback as it goes; otherwise both would refer to a freed object.
    EXPECT_EQ(body->mOwnerPointer, nullptr);
    EXPECT_FALSE(body->mOnEntityRemoving);
}
