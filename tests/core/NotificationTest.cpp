/*
 * Exercises two ways of calling subscribers: the process-wide NotificationManager, which keeps
 * lists by name, and ZSignal, an object that groups its entries by owner. Both call handlers
 * directly, before Notify or Emit returns, and let handlers change the list during the call.
 * Owners are plain ints whose address alone matters. Handlers refer to local variables, so each
 * manager test removes its subscriptions before it ends; otherwise a later post under that name
 * would reach dead objects.
 */
#include "core/NotificationManager.h"
#include "core/ZSignal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test posts under its own names, so the process-wide table needs no reset.
struct Recorder
{
    std::vector<std::string> calls;
    auto Handler(const std::string& tag)
    {
        // The handler holds the recorder's address and a copy of the tag, so the recorder must
        // stay in place while it is subscribed.
        return [this, tag](Any) { calls.push_back(tag); };
    }
};
} // namespace

TEST(Notifications, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesTheFirst)
{
    Recorder recorder;
    int ownerA = 0, ownerB = 0;
    auto& manager = NotificationManager::Instance();
    manager.Subscribe("Test:Order", &ownerA, recorder.Handler("a1"));
    manager.Subscribe("Test:Order", &ownerB, recorder.Handler("b"));
    manager.Subscribe("Test:Order", &ownerA, recorder.Handler("a2"));
    manager.Notify("Test:Order");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"a1", "b", "a2"}));

    recorder.calls.clear();
    // Removes one entry, not everything the owner has: "a1" goes and "a2" stays. An owner must
    // unsubscribe once for each subscription.
    manager.Unsubscribe("Test:Order", &ownerA);
    manager.Notify("Test:Order");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"b", "a2"}));

    manager.Unsubscribe("Test:Order", &recorder); // never subscribed
    // Unknown owners and names are accepted without effect, for posting as well.
    manager.Unsubscribe("Test:NoSuchName", &ownerA);
    manager.Notify("Test:NoSuchName");
    manager.Unsubscribe("Test:Order", &ownerA);
    manager.Unsubscribe("Test:Order", &ownerB);
    EXPECT_EQ(manager.GetSubscriptionCount("Test:Order"), 0u);
    recorder.calls.clear();
    manager.Notify("Test:Order");
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(Notifications, PayloadCopiesShareOneBox)
{
    auto& manager = NotificationManager::Instance();
    int owner = 0;
    std::vector<int> seen;
    bool emptySeen = false;
    // Although the handler takes its Any by value, the copy refers to the same box as the
    // poster's.
    manager.Subscribe("Test:Payload", &owner, [&](Any value) {
        if (value.IsNull())
        {
            emptySeen = true;
            return;
        }
        seen.push_back(AnyCast<int>(value));
        value = Any(seen.back() + 1); // writes through into the poster's box
    });
    manager.Subscribe("Test:Payload", &owner, [&](Any value) {
        if (!value.IsNull())
            seen.push_back(AnyCast<int>(value));
    });
    Any payload(5);
    manager.Notify("Test:Payload", payload);
    // The first handler sees 5 and stores 6, so the second one, called later in the same post,
    // already reads 6. The poster's own variable ends up as 6 too.
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
    EXPECT_EQ(AnyCast<int>(payload), 6);

    // An empty payload does not suppress the post; handlers are still called and must test for it
    // before casting.
    manager.Notify("Test:Payload", Any());
    EXPECT_TRUE(emptySeen);
    manager.Unsubscribe("Test:Payload", &owner);
    manager.Unsubscribe("Test:Payload", &owner);
}

TEST(Notifications, NestedPostCompletesBeforeTheOuterOneContinues)
{
    auto& manager = NotificationManager::Instance();
    Recorder recorder;
    int owner = 0;
    manager.Subscribe("Test:Outer", &owner, [&](Any) {
        recorder.calls.push_back("outer1");
        // Posts from inside a running handler. Both inner handlers finish before this call
        // returns, so they are recorded ahead of "outer2".
        manager.Notify("Test:Inner");
    });
    manager.Subscribe("Test:Outer", &owner, recorder.Handler("outer2"));
    manager.Subscribe("Test:Inner", &owner, recorder.Handler("inner1"));
    manager.Subscribe("Test:Inner", &owner, recorder.Handler("inner2"));
    manager.Notify("Test:Outer");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
    for (const char* name : {"Test:Outer", "Test:Outer", "Test:Inner", "Test:Inner"})
        manager.Unsubscribe(name, &owner);
}

TEST(Notifications, HandlersMayChangeTheListTheyAreCalledFrom)
{
    auto& manager = NotificationManager::Instance();
    Recorder recorder;
    int self = 0, later = 0, added = 0;
    // The first handler removes itself and the one after it, and subscribes a new one.
    manager.Subscribe("Test:Reentrant", &self, [&](Any) {
        recorder.calls.push_back("self");
        manager.Unsubscribe("Test:Reentrant", &self);
        manager.Unsubscribe("Test:Reentrant", &later);
        // Runs after the handler has removed itself and still uses its captured variables, so the
        // running entry has to stay alive until the call returns.
        manager.Subscribe("Test:Reentrant", &added, recorder.Handler("added"));
    });
    manager.Subscribe("Test:Reentrant", &later, recorder.Handler("later"));
    manager.Notify("Test:Reentrant");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"self"})) << "removed entries are skipped, new ones wait";
    recorder.calls.clear();
    manager.Notify("Test:Reentrant");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"added"}));
    manager.Unsubscribe("Test:Reentrant", &added);
}

TEST(Notifications, AnExceptionStopsThePost)
{
    auto& manager = NotificationManager::Instance();
    Recorder recorder;
    int owner = 0;
    manager.Subscribe("Test:Throw", &owner, [](Any) { throw std::runtime_error("boom"); });
    manager.Subscribe("Test:Throw", &owner, recorder.Handler("after"));
    // The exception passes through Notify to the poster, and handlers further down the list are
    // not called.
    EXPECT_THROW(manager.Notify("Test:Throw"), std::runtime_error);
    EXPECT_TRUE(recorder.calls.empty());
    // The throw does not cancel the subscriptions, so both entries still have to be removed.
    manager.Unsubscribe("Test:Throw", &owner);
    manager.Unsubscribe("Test:Throw", &owner);
}

namespace
{
// The list is captured by reference and must outlive the signal's use of the handler; the tag is
// copied.
auto SignalHandler(std::vector<std::string>& calls, const std::string& tag)
{
    return [&calls, tag](Any, const ZSignal::Arguments&) { calls.push_back(tag); };
}
} // namespace

TEST(Signal, OwnersByAddressEntriesBySubscription)
{
    // Elements of one array have a defined address order, so owners[0] surely comes before
    // owners[1].
    int owners[2] = {};
    ZSignal signal;
    std::vector<std::string> calls;
    signal.Subscribe(&owners[1], SignalHandler(calls, "high1"));
    signal.Subscribe(&owners[0], SignalHandler(calls, "low1"));
    signal.SubscribeNamed(&owners[1], "x", SignalHandler(calls, "high2"));
    signal.Subscribe(&owners[0], SignalHandler(calls, "low2"));
    signal.Emit(Any());
    // The owner at the higher address subscribed first but is called last. Within one owner the
    // order of subscription holds, and named entries take their place among the unnamed ones.
    EXPECT_EQ(calls, (std::vector<std::string>{"low1", "low2", "high1", "high2"}));

    calls.clear();
    // Removes every entry of the owner in one call, unlike the manager, where one call removes one
    // entry.
    signal.Unsubscribe(&owners[0]);
    EXPECT_FALSE(signal.HasOwner(&owners[0]));
    signal.Emit(Any());
    EXPECT_EQ(calls, (std::vector<std::string>{"high1", "high2"}));
    signal.Clear();
    EXPECT_EQ(signal.GetEntryCount(), 0u);
    ZSignal().Emit(Any()); // no owners: nothing happens
}

TEST(Signal, UnsubscribeNamedRemovesEveryEntryOfThatName)
{
    int owner = 0;
    ZSignal signal;
    std::vector<std::string> calls;
    signal.SubscribeNamed(&owner, "a", SignalHandler(calls, "a1"));
    signal.SubscribeNamed(&owner, "b", SignalHandler(calls, "b"));
    signal.SubscribeNamed(&owner, "a", SignalHandler(calls, "a2"));
    // Both "a" entries go although "b" was subscribed between them.
    signal.UnsubscribeNamed(&owner, "a");
    signal.Emit(Any());
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    signal.UnsubscribeNamed(&owner, "b");
    EXPECT_TRUE(signal.HasOwner(&owner)) << "the owner stays with an empty list";
    EXPECT_EQ(signal.GetEntryCount(), 0u);
}

TEST(Signal, SourceAndArgumentsReachEveryHandlerAndHandlersMayUnsubscribe)
{
    int owners[2] = {};
    int* first = &owners[0];
    int* second = &owners[1];
    ZSignal signal;
    std::vector<std::string> calls;
    signal.Subscribe(first, [&](Any source, const ZSignal::Arguments& arguments) {
        calls.push_back("first " + std::to_string(AnyCast<int>(source)) + " " +
                        std::to_string(AnyCast<int>(arguments.at("n"))));
        signal.Unsubscribe(first);
        // The second owner is removed while the signal is still being emitted, before its turn,
        // and so is not called.
        signal.Unsubscribe(second);
    });
    signal.Subscribe(second, SignalHandler(calls, "second"));
    // The source 7 and the argument "n" = 3 reach the handler as given, which makes the recorded
    // text "first 7 3".
    signal.Emit(Any(7), {{"n", Any(3)}});
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7 3"}));
    EXPECT_EQ(signal.GetEntryCount(), 0u);
}
