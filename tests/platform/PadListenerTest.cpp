/*
 * Drives a ZPadListener with scripted pad values and checks which named input actions come out of
 * the event dispatcher, and in what order. Frame writes the changed inputs into the source and
 * calls Update once; the listener compares them with the previous state and sends button,
 * direction and axis actions. The fixture's listener records each action it receives and marks
 * those named in mHandled as handled, which stops later actions for the same change. Stick
 * directions also depend on earlier frames, because one is sent only after the stick has been near
 * the centre.
 */
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZPadListener.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// A pad whose state the test writes directly.
class ScriptedPad : public ZPadSource
{
public:
    void Update() override { ++mUpdates; }
    bool IsAvailable() const override { return mAvailable; }
    // An input that was never written reads as released; the count test is needed because at()
    // throws on a missing key.
    bool GetBool(ZPadInput input) const override { return mValues.count(input) && mValues.at(input) != 0.0f; }
    float GetFloat(ZPadInput input) const override { return mValues.count(input) ? mValues.at(input) : 0.0f; }

    std::map<ZPadInput, float> mValues;
    bool mAvailable = true;
    int mUpdates = 0;
};

// Flattens button and axis events into one comparable form, with truth values stored as 1 and 0.
struct Action
{
    std::string name;
    bool isBool;
    float value;
    float previous;
    bool operator==(const Action&) const = default;
};

// Lets the test framework print readable actions when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Action& a)
{
    return out << a.name << (a.isBool ? " bool " : " axis ") << a.value << " <- " << a.previous;
}

// A button action is sent only on a change, so the previous value is the opposite of the new one.
Action Press(const std::string& name, bool value = true)
{
    return {name, true, value ? 1.0f : 0.0f, value ? 0.0f : 1.0f};
}

Action Axis(const std::string& name, float value, float previous)
{
    return {name, false, value, previous};
}

class PadListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPad.SetSource(&mSource);
        mListener = new ZEventListenerInputAction([this](ZInputActionEvent* event) {
            if (event->mIsBool)
            {
                // An event fills only the half that matches mIsBool; the other half must stay at
                // its neutral value.
                EXPECT_EQ(event->mFloat, 0.0f);
                mSeen.push_back({event->mAction, true, event->mBool ? 1.0f : 0.0f, event->mBoolPrev ? 1.0f : 0.0f});
            }
            else
            {
                EXPECT_FALSE(event->mBool);
                mSeen.push_back({event->mAction, false, event->mFloat, event->mFloatPrev});
            }
            if (mHandled.count(event->mAction))
                event->SetHandled(true);
        });
        // The dispatcher is shared by the whole process and the listener captures this, so
        // TearDown has to remove it.
        ZEventDispatcher::Instance()->AddListener(mListener);
    }
    void TearDown() override { ZEventDispatcher::Instance()->RemoveListener(mListener); }

    // Takes only what changes. Inputs not named keep their last value, so a release has to be
    // written as 0.
    void Frame(std::map<ZPadInput, float> changes)
    {
        for (auto& [input, value] : changes)
            mSource.mValues[input] = value;
        mPad.Update();
    }

    // Declared before mPad, so the source is destroyed after the listener that points to it.
    ScriptedPad mSource;
    ZPadListener mPad;
    ptr<ZEventListenerBase> mListener;
    std::vector<Action> mSeen;
    std::set<std::string> mHandled;
};
} // namespace

TEST(PadActions, SeventeenNamesByNumber)
{
    const std::vector<std::string> names = {"up",       "down",       "left",       "right",     "confirm",  "back",
                                            "back_ui",  "axis_x",     "axis_y",     "pad_left",  "pad_right", "pad_down",
                                            "pad_jump", "pad_grab",   "pad_throw",  "pad_axis_x", "pad_axis_y"};
    const auto& table = GetPadActionNames();
    ASSERT_EQ(table.size(), 17u);
    for (int32_t i = 0; i < 17; ++i)
        EXPECT_EQ(table.at(i), names[i]);
}

TEST_F(PadListenerTest, OneButtonFeedsEveryActionBoundToItInOrder)
{
    Frame({{ZPadInput::ButtonA, 1.0f}});
    Frame({{ZPadInput::ButtonA, 0.0f}});
    EXPECT_EQ(mSeen, (std::vector<Action>{Press("confirm"), Press("pad_jump"), Press("confirm", false),
                                          Press("pad_jump", false)}));
    mSeen.clear();
    // With several buttons changing in one update, the order across buttons is fixed too: both
    // actions of ButtonLeft, then ButtonX, then ButtonHome.
    Frame({{ZPadInput::ButtonLeft, 1.0f}, {ZPadInput::ButtonX, 1.0f}, {ZPadInput::ButtonHome, 1.0f}});
    EXPECT_EQ(mSeen, (std::vector<Action>{Press("left"), Press("pad_left"), Press("pad_grab"), Press("back")}));
    // No change, no event.
    mSeen.clear();
    Frame({});
    EXPECT_TRUE(mSeen.empty());
}

TEST_F(PadListenerTest, AHandledActionHidesTheChangeFromLaterBindings)
{
    mHandled = {"confirm"};
    Frame({{ZPadInput::ButtonA, 1.0f}});
    EXPECT_EQ(mSeen, std::vector<Action>{Press("confirm")});
}

TEST_F(PadListenerTest, StickPastTheThresholdSendsOneDirectionBeforeItsAxisEvent)
{
    // 0.5 stays below the threshold of 0.8 and moves only the axes. 0.9 crosses it and sends
    // "right" first; 1.0 is still beyond it, so no second "right" follows.
    for (float x : {0.5f, 0.9f, 1.0f})
        Frame({{ZPadInput::LeftStickX, x}});
    EXPECT_EQ(mSeen, (std::vector<Action>{Axis("axis_x", 0.5f, 0.0f), Axis("pad_axis_x", 0.5f, 0.0f), Press("right"),
                                          Axis("axis_x", 0.9f, 0.5f), Axis("pad_axis_x", 0.9f, 0.5f),
                                          Axis("axis_x", 1.0f, 0.9f), Axis("pad_axis_x", 1.0f, 0.9f)}));
}

TEST_F(PadListenerTest, ReturningNearTheCentreRearmsTheDirections)
{
    Frame({{ZPadInput::LeftStickX, 0.9f}});
    // Jumping from 0.9 to -0.85 skips the centre, so no "left" is sent yet. The next frame, with
    // both axes near zero, rearms the directions, and the repeated -0.85 then counts.
    Frame({{ZPadInput::LeftStickX, -0.85f}});
    Frame({{ZPadInput::LeftStickX, 0.2f}, {ZPadInput::LeftStickY, 0.1f}});
    Frame({{ZPadInput::LeftStickX, -0.85f}});
    std::vector<std::string> directions;
    for (const Action& a : mSeen)
        if (a.isBool)
            directions.push_back(a.name);
    EXPECT_EQ(directions, (std::vector<std::string>{"right", "left"}));
}

TEST_F(PadListenerTest, BothAxesPastTheThresholdInOneUpdateSendOneDirection)
{
    Frame({{ZPadInput::LeftStickX, 0.81f}, {ZPadInput::LeftStickY, 0.81f}});
    int directions = 0;
    for (const Action& a : mSeen)
        directions += a.isBool ? 1 : 0;
    EXPECT_EQ(directions, 1);
    // X is looked at first and uses up the one direction; Y finds the directions already disarmed.
    EXPECT_EQ(mSeen.front(), Press("right"));
}

TEST_F(PadListenerTest, ExactlyAtTheThresholdSendsNoDirection)
{
    // The comparison is strict: 0.8 itself does not count in either direction, while -0.81 does.
    Frame({{ZPadInput::LeftStickY, 0.8f}});
    Frame({{ZPadInput::LeftStickY, -0.8f}});
    for (const Action& a : mSeen)
        EXPECT_FALSE(a.isBool) << a;
    Frame({{ZPadInput::LeftStickY, -0.81f}});
    // The last change adds three actions, the direction and then "axis_y" and "pad_axis_y", so the
    // direction is third from the end.
    EXPECT_EQ(mSeen[mSeen.size() - 3], Press("down"));
}

TEST_F(PadListenerTest, AHandledDirectionSuppressesTheAxisEventsOfThatChange)
{
    mHandled = {"up"};
    Frame({{ZPadInput::LeftStickY, 0.95f}});
    EXPECT_EQ(mSeen, std::vector<Action>{Press("up")});
    mSeen.clear();
    // The stick has not returned to the centre, so no "up" comes to block the axes this time. The
    // previous value is 0.95, which shows that the suppressed change was still remembered.
    Frame({{ZPadInput::LeftStickY, 0.97f}});
    EXPECT_EQ(mSeen, (std::vector<Action>{Axis("axis_y", 0.97f, 0.95f), Axis("pad_axis_y", 0.97f, 0.95f)}));
}

TEST_F(PadListenerTest, HandledAxisEventHidesThePadAxis)
{
    mHandled = {"axis_x"};
    Frame({{ZPadInput::LeftStickX, 0.4f}});
    EXPECT_EQ(mSeen, std::vector<Action>{Axis("axis_x", 0.4f, 0.0f)});
}

TEST_F(PadListenerTest, PadConnectedFollowsTheSource)
{
    ZPadListener* saved = gPadListener;
    gPadListener = nullptr;
    EXPECT_FALSE(IsPadConnected());
    gPadListener = &mPad;
    EXPECT_TRUE(IsPadConnected());
    // Takes effect without an Update, because availability is asked from the source at the moment
    // of the call.
    mSource.mAvailable = false;
    EXPECT_FALSE(IsPadConnected());
    gPadListener = saved;
    // The source is read once per update.
    Frame({});
    Frame({});
    // The calls to IsPadConnected above added nothing to this count; only the two frames did.
    EXPECT_EQ(mSource.mUpdates, 2);
}
