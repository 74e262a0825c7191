/*
 * Checks in what order the shared event dispatcher calls its listeners, when a handled event
 * stops, and how long a listener lives while deliveries change the list. Delivery is two walks:
 * negative priorities first, lowest leading, then zero and up, highest leading, with the newest
 * first among equals. The fixture registers listeners that log their names, sends a key event and
 * compares the log with the expected order. The dispatcher outlives each test, so whatever a test
 * registers has to be removed again before it ends.
 */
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
        // Some tests have already removed listeners that are still in this list, so the cleanup
        // counts on a second removal doing no harm.
        for (auto& listener : mListeners)
            ZEventDispatcher::Instance()->RemoveListener(listener);
    }

    // The callback captures the fixture, so the listener must leave the dispatcher before the
    // fixture dies; keeping it in mListeners lets TearDown see to that.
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

    // The flag is set before dispatch, which lets a test send an event that arrives already
    // handled.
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
        // Both cases share one fixture, so the first case's listeners are taken out by hand;
        // otherwise they would be called in the second case too.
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
    // The front walk calls m2 (-2), then m1 (-1), which handles the event, so p0 is never reached.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"m2", "m1"}));
}

TEST_F(EventDispatcherTest, AnEventArrivingHandledSkipsTheBackWalk)
{
    Add("p0", 0);
    Add("p5", 5);
    // With no negative priority registered the front walk has nobody to call, and the flag then
    // keeps p5 and p0 silent.
    Send(true);
    EXPECT_TRUE(mCalls.empty());
    Add("m1", -1);
    Send(true);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"m1"})) << "the front walk still calls before it checks";
}

// A delivery holds every listener it started with: one removed meanwhile by another listener is
// still called for that event, and never after; one added meanwhile waits for the next event. Only
// a listener disconnected by the object it calls into (going away) hears nothing more.
TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringDeliveryWaitForTheNextEvent)
{
    ptr<ZEventListenerBase> victim = Add("victim", 0);
    ptr<ZEventListenerBase> gone = Add("gone", 0);
    ptr<ZEventListenerBase> self;
    // The lambda takes self by reference because self is still null while the listener is being
    // built; a copy would stay null and remove nothing.
    self = new ZEventListenerKeyboard(
        [this, &self, &victim, &gone](ZKeyboardEvent*) {
            mCalls.push_back("self");
            ZEventDispatcher::Instance()->RemoveListener(self);
            ZEventDispatcher::Instance()->RemoveListener(victim);
            gone->Disconnect();
            ZEventDispatcher::Instance()->RemoveListener(gone);
            // Add also puts the new listener in mListeners, so TearDown removes it like the
            // others.
            Add("late", 0);
        },
        0);
    mListeners.push_back(self);
    ZEventDispatcher::Instance()->AddListener(self);

    Send();
    // Added last at equal priority, self runs first. Gone would be next but is disconnected, and
    // victim still gets its call although it is no longer registered.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"self", "victim"}));
    mCalls.clear();
    Send();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"late"}));
}

// The only reference to a removed listener may be the delivery's own: the listener lives until the
// delivery is over (the address checker of the test build fails the test otherwise).
TEST_F(EventDispatcherTest, AListenerRemovedDuringDeliveryLivesUntilItIsCalled)
{
    int calls = 0;
    // A raw pointer keeps the test from holding a reference: once the temporary ptr in the next
    // statement ends, the dispatcher's reference is the only lasting one.
    ZEventListenerBase* victim = new ZEventListenerKeyboard([&calls](ZKeyboardEvent*) { ++calls; }, 0);
    ZEventDispatcher::Instance()->AddListener(ptr<ZEventListenerBase>(victim));
    // Newer, so called first: it takes the dispatcher's reference to the victim away.
    ptr<ZEventListenerBase> remover = new ZEventListenerKeyboard(
        [&victim](ZKeyboardEvent*) {
            // The count lives in the listener itself, so a fresh ptr made from the raw pointer
            // shares it with the dispatcher's reference.
            if (victim)
                ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(victim));
            // After this delivery the victim is gone, so the pointer is cleared to keep the second
            // Send from touching it.
            victim = nullptr;
        },
        0);
    mListeners.push_back(remover);
    ZEventDispatcher::Instance()->AddListener(remover);
    Send();
    EXPECT_EQ(calls, 1);
    Send();
    EXPECT_EQ(calls, 1);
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
    // A listener without a callback can still be registered; the delivery has to get past it and
    // reach "after".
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
    // Dropping the fixture's reference leaves two, the local one and the dispatcher's. It also
    // leaves TearDown nothing to remove, so the removal below doubles as the cleanup.
    mListeners.clear();
    EXPECT_EQ(listener->GetReferencesCount(), 2);
    ZEventDispatcher::Instance()->RemoveListener(listener);
    EXPECT_EQ(listener->GetReferencesCount(), 1);
}
