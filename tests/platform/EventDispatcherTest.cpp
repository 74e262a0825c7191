#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Registers keyboard listeners that append their name to a shared log; removes them all afterwards.
class EventDispatcherTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (auto& listener : mListeners)
            ZEventDispatcher::Instance()->RemoveListener(listener);
    }

    ptr<ZEventListenerBase> Add(const std::string& name, int32_t priority, bool handles = false)
    {
        ptr<ZEventListenerBase> listener = new ZEventListenerKeyboard(
            [this, name, handles](ZKeyboardEvent* event) {
                mCalls.push_back(name);
                if (handles)
                    event->SetHandled(true);
            },
            priority);
        mListeners.push_back(listener);
        ZEventDispatcher::Instance()->AddListener(listener);
        return listener;
    }

    void Send(bool handled = false)
    {
        ZKeyboardEvent event(ZKeyboardEventType::KeyDown, KEY_SPACE);
        event.SetHandled(handled);
        ZEventDispatcher::Instance()->Dispatch(&event);
    }

    std::vector<std::string> mCalls;
    std::vector<ptr<ZEventListenerBase>> mListeners;
};
} // namespace

TEST_F(EventDispatcherTest, NegativePrioritiesFirstThenHighestFirst)
{
    Add("p5", 5);
    Add("m1", -1);
    Add("p0", 0);
    Add("m2", -2);
    Send();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"m2", "m1", "p5", "p0"}));
}

TEST_F(EventDispatcherTest, EqualPrioritiesNewestFirstAndHandledStops)
{
    struct Case
    {
        bool newestHandles;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{false, {"B", "A"}}, {true, {"B"}}};
    for (const Case& c : cases)
    {
        TearDown();
        mListeners.clear();
        mCalls.clear();
        Add("A", 0);
        Add("B", 0, c.newestHandles);
        Send();
        EXPECT_EQ(mCalls, c.calls);
    }
}

TEST_F(EventDispatcherTest, HandledInTheFrontWalkSkipsTheBackWalk)
{
    Add("p0", 0);
    Add("m1", -1, true);
    Add("m2", -2);
    Send();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"m2", "m1"}));
}

TEST_F(EventDispatcherTest, AnEventArrivingHandledSkipsTheBackWalk)
{
    Add("p0", 0);
    Add("p5", 5);
    Send(true);
    EXPECT_TRUE(mCalls.empty());
    Add("m1", -1);
    Send(true);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"m1"})) << "the front walk still calls before it checks";
}

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringDeliveryWaitForTheNextEvent)
{
    ptr<ZEventListenerBase> victim = Add("victim", 0);
    ptr<ZEventListenerBase> self;
    self = new ZEventListenerKeyboard(
        [this, &self, &victim](ZKeyboardEvent*) {
            mCalls.push_back("self");
            ZEventDispatcher::Instance()->RemoveListener(self);
            ZEventDispatcher::Instance()->RemoveListener(victim);
            Add("late", 0);
        },
        0);
    mListeners.push_back(self);
    ZEventDispatcher::Instance()->AddListener(self);

    Send();
    // The victim was removed before its turn: it is not called any more, even for this event.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"self"}));
    mCalls.clear();
    Send();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"late"}));
}

TEST_F(EventDispatcherTest, EventsReachOnlyListenersOfTheirType)
{
    int mouseCalls = 0;
    ptr<ZEventListenerBase> mouse = new ZEventListenerMouse([&mouseCalls](ZMouseEvent*) { ++mouseCalls; });
    mListeners.push_back(mouse);
    ZEventDispatcher::Instance()->AddListener(mouse);
    Add("key", 0);
    Send();
    EXPECT_EQ(mouseCalls, 0);
    EXPECT_EQ(mCalls, std::vector<std::string>{"key"});
    ZMouseEvent click(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(1.0f, 2.0f));
    ZEventDispatcher::Instance()->Dispatch(&click);
    EXPECT_EQ(mouseCalls, 1);
}

TEST_F(EventDispatcherTest, NullsAndEmptyCallbacksAreIgnored)
{
    ZEventDispatcher::Instance()->AddListener(nullptr);
    ZEventDispatcher::Instance()->RemoveListener(nullptr);
    ZEventDispatcher::Instance()->Dispatch(nullptr);
    ptr<ZEventListenerBase> empty = new ZEventListenerKeyboard(nullptr);
    mListeners.push_back(empty);
    ZEventDispatcher::Instance()->AddListener(empty);
    Add("after", 0);
    Send();
    EXPECT_EQ(mCalls, std::vector<std::string>{"after"});
}

TEST_F(EventDispatcherTest, RegistrationHoldsAReferenceAndRemovalReleasesIt)
{
    ptr<ZEventListenerBase> listener = Add("counted", 0);
    mListeners.clear();
    EXPECT_EQ(listener->GetReferencesCount(), 2);
    ZEventDispatcher::Instance()->RemoveListener(listener);
    EXPECT_EQ(listener->GetReferencesCount(), 1);
}
