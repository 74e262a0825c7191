// The creature's game-controller component, driven through the pad layer from a scripted pad: the
// stick's dead zone, squeeze by the stick, jump, the grab wave's press and release, and the throw.
// Beside it, the keyboard path of the creature: Space throws and floats; a paused node hears no key.
#include "TavikFixture.h"

#include "game/ZTavikGamepadControls.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZKey.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPadListener.h"
#include "platform/ZPlatform.h"

#include <map>

namespace
{
// Plays a pad whose inputs are entries in a map, so a test can press, hold and release them one at
// a time. Set writes a value and updates the pad layer once; the layer reads it back through
// ZPadSource and passes changes to the controls, which drive the creature. All this happens inside
// Set, so assertions can follow at once, without a world step. An input missing from the map reads
// as 0 or false, and a value stays until it is set again, so each press needs its own release.
class ScriptedPad : public ZPadSource
{
public:
    void Update() override {}
    bool IsAvailable() const override { return true; }
    bool GetBool(ZPadInput input) const override { return mValues.count(input) && mValues.at(input) != 0.0f; }
    float GetFloat(ZPadInput input) const override { return mValues.count(input) ? mValues.at(input) : 0.0f; }

    std::map<ZPadInput, float> mValues;
};

class TavikGamepadControlsTest : public TavikFixture
{
protected:
    void SetUp() override
    {
        TavikFixture::SetUp();
        mPad.SetSource(&mSource);
    }

    // The node is stopped while the controls are still held, and only then are they released. The
    // base TearDown finds the node already stopped and does not stop it twice.
    void TearDown() override
    {
        if (mNode && mNode->IsStarted())
            mNode->Stop();
        mControls.reset();
        TavikFixture::TearDown();
    }

    // Both components must be on the node before Start, because the controls have to find the
    // creature there. That is why MakeCreature is told not to start, and unpausing and starting
    // are done here.
    ZComponentTavik* MakeControlledCreature()
    {
        MakeCreature(vec2(0.0f, 0.0f), false);
        mControls = new ZTavikGamepadControls();
        mNode->AddComponent(mControls.get());
        mWorld->SetPaused(false);
        mNode->Start();
        mPosted.clear();
        return mTavik.get();
    }

    // One frame of the pad: the input takes the value and the pad layer sends what changed.
    void Set(ZPadInput input, float value)
    {
        mSource.mValues[input] = value;
        ztest::CaptureStdout quiet;
        mPad.Update();
    }

    // Declared before mPad, so it is destroyed after the pad layer that reads from it.
    ScriptedPad mSource;
    ZPadListener mPad;
    ptr<ZTavikGamepadControls> mControls;
};
} // namespace

TEST_F(TavikGamepadControlsTest, StickMovesPastItsDeadZoneAndSqueezesWhenPushedDown)
{
    ZComponentTavik* t = MakeControlledCreature();
    ASSERT_EQ(mControls->GetCreature(), t);
    // 0.06 moves and 0.04 below does not, so the edge of the dead zone lies between them.
    Set(ZPadInput::LeftStickX, 0.06f);
    EXPECT_TRUE(t->IsMoving());
    EXPECT_TRUE(t->mMoveRight);
    EXPECT_FLOAT_EQ(t->mMoveFactor, 0.06f);
    const bool pc = gPlatform && gPlatform->IsPC();
    // On a PC any push past the dead zone counts as full speed; elsewhere the stick's own value is
    // the speed.
    EXPECT_FLOAT_EQ(t->GetMovingDirection(), pc ? 1.0f : 0.06f);
    Set(ZPadInput::LeftStickX, 0.04f);
    EXPECT_FALSE(t->IsMoving());
    EXPECT_FLOAT_EQ(t->GetMovingDirection(), 0.0f);
    Set(ZPadInput::LeftStickX, -0.5f);
    EXPECT_TRUE(t->mMoveLeft);

    // The squeeze threshold lies between -0.6 and -0.4.
    Set(ZPadInput::LeftStickY, -0.6f);
    EXPECT_TRUE(t->IsSqueezeEnabled());
    Set(ZPadInput::LeftStickY, -0.4f);
    EXPECT_FALSE(t->IsSqueezeEnabled());
    // The exact list also shows that moving the stick sideways posts nothing.
    EXPECT_EQ(mPosted, (std::vector<std::string>{ "Tavik:SqueezeEnabled", "Tavik:SqueezeDisabled" }));

    // The d-pad: left and right roll while held, down squeezes while held.
    Set(ZPadInput::ButtonRight, 1.0f);
    EXPECT_TRUE(t->mMoveRight);
    Set(ZPadInput::ButtonRight, 0.0f);
    // The stick still reads -0.5 in the map, but an unchanged value is not sent again, so letting
    // go of the d-pad ends the movement.
    EXPECT_FALSE(t->IsMoving());
    Set(ZPadInput::ButtonDown, 1.0f);
    EXPECT_TRUE(t->IsSqueezeEnabled());
    Set(ZPadInput::ButtonDown, 0.0f);
    EXPECT_FALSE(t->IsSqueezeEnabled());
}

TEST_F(TavikGamepadControlsTest, JumpsOncePerPressFromTheGround)
{
    ZComponentTavik* t = MakeControlledCreature();
    // The slab's top is at -1.5 + 0.5 = -1, so the ring starts a little above it and needs the
    // frames below to land.
    AddStatic(vec2(0.0f, -1.5f), vec2(10.0f, 1.0f));
    Play(40);
    ASSERT_TRUE(t->IsTouching());
    mPosted.clear();
    Set(ZPadInput::ButtonA, 1.0f);
    EXPECT_EQ(Count("Tavik:Jump"), 1);
    Set(ZPadInput::ButtonA, 0.0f);
    EXPECT_EQ(Count("Tavik:Jump"), 1) << "released: nothing";
}

TEST_F(TavikGamepadControlsTest, GrabWaveHoldsWhatItCaughtUntilTheNextPressAndThrows)
{
    ZComponentTavik* t = MakeControlledCreature();
    // Nothing in reach: pressed switches the wave on, released off again.
    Set(ZPadInput::ButtonX, 1.0f);
    EXPECT_TRUE(t->IsGrabWaveEnabled());
    Set(ZPadInput::ButtonX, 0.0f);
    EXPECT_FALSE(t->IsGrabWaveEnabled());
    // The throw without the wave does nothing.
    Set(ZPadInput::ButtonY, 1.0f);
    Set(ZPadInput::ButtonY, 0.0f);
    EXPECT_EQ(Count("Tavik:ThrowConnectedBodies"), 0);

    ZBody* crate = AddCrate(vec2(2.1f, 2.1f), vec2(0.6f, 0.6f));
    // Tag 5 lets the wave take the crate; an untagged one is left alone.
    crate->AddTag(5);
    Set(ZPadInput::ButtonX, 1.0f);
    // One force pass by hand lets the wave catch the crate without stepping the world, so the
    // crate stays where it was put.
    t->OnBodyApplyForces();
    ASSERT_TRUE(t->IsBodyConnected(crate));
    Set(ZPadInput::ButtonX, 0.0f);
    EXPECT_TRUE(t->IsGrabWaveEnabled()) << "released while holding: the wave stays on";
    // While something is held the button works as a toggle: this second press lets go, where with
    // nothing held the release did.
    Set(ZPadInput::ButtonX, 1.0f);
    EXPECT_FALSE(t->IsGrabWaveEnabled());
    EXPECT_FALSE(t->IsBodyConnected(crate));
    // Without this release the next Set would be no change, and so no new press.
    Set(ZPadInput::ButtonX, 0.0f);

    // Caught again, the throw button throws it.
    Set(ZPadInput::ButtonX, 1.0f);
    t->OnBodyApplyForces();
    ASSERT_TRUE(t->IsBodyConnected(crate));
    Set(ZPadInput::ButtonY, 1.0f);
    EXPECT_EQ(Count("Tavik:ThrowConnectedBodies"), 1);
    EXPECT_FALSE(t->IsAnyBodyConnected());
}

TEST_F(TavikGamepadControlsTest, PausedNodeStopsAndStoppedOrCreatureLessControlsHearNothing)
{
    ZComponentTavik* t = MakeControlledCreature();
    Set(ZPadInput::LeftStickX, 1.0f);
    ASSERT_TRUE(t->IsMoving());
    mNode->OnPause();
    // The press arrives during the pause and must not switch the wave on.
    Set(ZPadInput::ButtonX, 1.0f);
    EXPECT_FLOAT_EQ(t->GetMovingDirection(), 0.0f) << "paused: the creature is told to stop";
    EXPECT_FALSE(t->IsGrabWaveEnabled());
    mNode->OnResume();
    // Brings the button and stick back to neutral after the pause, so the 0.9 below is a real
    // change that only the stopped node keeps from the creature.
    Set(ZPadInput::ButtonX, 0.0f);
    Set(ZPadInput::LeftStickX, 0.0f);

    mNode->Stop();
    Set(ZPadInput::LeftStickX, 0.9f);
    EXPECT_FALSE(t->IsMoving()) << "disconnected once stopped";

    // A node without a creature: nothing connects.
    ptr<ZNode2D> lone = new ZNode2D();
    ptr<ZTavikGamepadControls> controls = new ZTavikGamepadControls();
    lone->AddComponent(controls.get());
    lone->Start();
    EXPECT_EQ(controls->GetCreature(), nullptr);
    // A stick change sent while the controls run without a creature must pass without harm.
    Set(ZPadInput::LeftStickX, 0.0f);
    lone->Stop();
    EXPECT_EQ(controls->GetName(), "TavikGamepadControls");
}

TEST_F(TavikGamepadControlsTest, SpaceThrowsWhatTheWaveHoldsThenFloatsAndAPausedNodeIgnoresKeys)
{
    ZComponentTavik* t = MakeControlledCreature();
    t->SetKeyboardControlsEnabled(true);
    // Sends one key event through the dispatcher and returns whether a listener marked it handled.
    auto key = [](ZKeyboardEventType type, ZKey code) {
        ZKeyboardEvent event(type, code);
        ZEventDispatcher::Instance()->Dispatch(&event);
        return event.IsHandled();
    };
    ZBody* crate = AddCrate(vec2(2.1f, 2.1f), vec2(0.6f, 0.6f));
    crate->AddTag(5);
    key(ZKeyboardEventType::KeyDown, KEY_CONTROL);
    t->OnBodyApplyForces();
    ASSERT_TRUE(t->IsBodyConnected(crate));
    mPosted.clear();
    // A single press does two things: it throws the held crate, then switches anti-gravity on,
    // which lasts until the key is released.
    EXPECT_TRUE(key(ZKeyboardEventType::KeyDown, KEY_SPACE));
    EXPECT_FALSE(t->IsAnyBodyConnected());
    // The throw lets the wave go first.
    EXPECT_EQ(mPosted, (std::vector<std::string>{ "Tavik:GrabWaveDisabled", "Tavik:ThrowConnectedBodies",
                                                  "Tavik:AntiGravityEnabled" }));
    key(ZKeyboardEventType::KeyUp, KEY_SPACE);
    EXPECT_FALSE(t->IsAntiGravityEnabled());
    key(ZKeyboardEventType::KeyUp, KEY_CONTROL);

    // Paused, no key reaches the creature's switches.
    mNode->OnPause();
    mPosted.clear();
    for (ZKey code : { KEY_RIGHT, KEY_DOWN, KEY_SHIFT, KEY_CONTROL, KEY_SPACE })
        key(ZKeyboardEventType::KeyDown, code);
    EXPECT_TRUE(mPosted.empty());
    EXPECT_FALSE(t->mMoveRight);
    mNode->OnResume();
    t->SetKeyboardControlsEnabled(false);
}
