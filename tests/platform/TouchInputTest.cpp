/*
 * Sends batches of platform touches to the static ZTouchInput interface and checks the slots,
 * records and events that result. Each new touch id takes a slot, whose number is the touch's ID
 * in its ZTouchInfo and its bit in the mask; moves update that record, and an end or cancel frees
 * the slot. A listener in the shared dispatcher copies what it sees at delivery. The fixture fixes
 * the window at 800 by 600, because locations are measured from the bottom edge, and resets the
 * touch state before and after each test.
 */
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZPlatform.h"
#include "platform/ZTouchInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Seen
{
    ZTouchEventType type;
    int32_t slot;
    vec2 position;
    // Copied at delivery, because the record behind info is updated in place by later moves.
    vec2 location;
    ptr<ZTouchInfo> info;
};

class TouchInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window size is shared through gPlatform, so the old one is kept for TearDown.
        mOldWidth = gPlatform->GetWindowWidth();
        mOldHeight = gPlatform->GetWindowHeight();
        gPlatform->SetWindowSize(800, 600);
        ZTouchInput::Reset();
        mListener = new ZEventListenerTouch([this](ZTouchEvent* event) {
            mSeen.push_back({event->mType, event->GetInfo()->GetID(), event->mPosition,
                             event->GetInfo()->GetLocation(), event->GetInfo()});
            if (mHandleAll)
                event->SetHandled(true);
        });
        ZEventDispatcher::Instance()->AddListener(mListener);
    }

    void TearDown() override
    {
        ZEventDispatcher::Instance()->RemoveListener(mListener);
        ZTouchInput::Reset();
        gPlatform->SetWindowSize(mOldWidth, mOldHeight);
    }

    // Puts the whole batch at one point. The interface takes parallel arrays of ids, x and y, with
    // one entry per touch.
    static void Began(std::vector<int64_t> ids, float x = 10.0f, float y = 20.0f)
    {
        std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
        ZTouchInput::TouchesBegan(static_cast<int32_t>(ids.size()), ids.data(), xs.data(), ys.data());
    }
    static void Ended(std::vector<int64_t> ids)
    {
        std::vector<float> xs(ids.size(), 0.0f), ys(ids.size(), 0.0f);
        ZTouchInput::TouchesEnded(static_cast<int32_t>(ids.size()), ids.data(), xs.data(), ys.data());
    }

    int32_t mOldWidth = 0;
    int32_t mOldHeight = 0;
    bool mHandleAll = false;
    ptr<ZEventListenerBase> mListener;
    std::vector<Seen> mSeen;
};
} // namespace

TEST_F(TouchInputTest, SixteenTouchesFillFifteenSlotsAndTheLastIsIgnoredForGood)
{
    std::vector<int64_t> ids;
    for (int64_t i = 0; i < 16; ++i)
        ids.push_back(1000 + i);
    Began(ids);
    ASSERT_EQ(mSeen.size(), 15u);
    for (int32_t i = 0; i < 15; ++i)
        EXPECT_EQ(mSeen[i].slot, i);
    // Fifteen slots in use set bits 0 to 14, which is 0x7fff.
    EXPECT_EQ(ZTouchInput::GetMask(), 0x7fff);

    mSeen.clear();
    const int64_t last = 1015;
    const float x = 5.0f, y = 5.0f;
    // The sixteenth id never got a slot, so its later move and end match nothing. The two force
    // arrays may be null.
    ZTouchInput::TouchesMoved(1, &last, &x, &y, nullptr, nullptr);
    Ended({last});
    EXPECT_TRUE(mSeen.empty());
}

TEST_F(TouchInputTest, LowestFreeSlotIsReusedAndRepeatedBeginIsIgnored)
{
    Began({1, 2, 3});
    Ended({2});
    EXPECT_EQ(ZTouchInput::GetSlot(1), nullptr);
    mSeen.clear();
    // Id 1 is still down, so its second begin is dropped. Id 9 takes slot 1, which the end of id 2
    // freed, and the mask is full again from bit 0 to 2.
    Began({1, 9});
    ASSERT_EQ(mSeen.size(), 1u);
    EXPECT_EQ(mSeen[0].slot, 1);
    EXPECT_EQ(ZTouchInput::GetMask(), 0b111);
}

TEST_F(TouchInputTest, LocationsFlipYWhileTheEventKeepsThePlatformPosition)
{
    const int64_t id = 7;
    const float x0 = 30.0f, y0 = 599.0f;
    ZTouchInput::TouchesBegan(1, &id, &x0, &y0);
    ASSERT_EQ(mSeen.size(), 1u);
    EXPECT_EQ(mSeen[0].position.y, 599.0f);
    // The height of 600 minus 599 gives 1; the event's own position keeps the platform's 599.
    EXPECT_EQ(mSeen[0].location.y, 1.0f);
    EXPECT_EQ(mSeen[0].location.x, 30.0f);
    // The entry in mSeen holds a reference, so this raw pointer stays valid, and the move below
    // updates the same record.
    ZTouchInfo* info = mSeen[0].info;
    EXPECT_EQ(info->GetDelta().x, 0.0f);
    EXPECT_EQ(info->GetDelta().y, 0.0f);
    EXPECT_EQ(info->GetStartLocation().y, 1.0f);

    const float x1 = 40.0f, y1 = 500.0f, force = 0.5f, maxForce = 6.0f;
    ZTouchInput::TouchesMoved(1, &id, &x1, &y1, &force, &maxForce);
    EXPECT_EQ(info->GetLocation().y, 100.0f);
    EXPECT_EQ(info->GetPreviousLocation().y, 1.0f);
    EXPECT_EQ(info->GetDelta().x, 10.0f);
    // The new location is 600 - 500 = 100 and the previous one was 1, so y grows by 99 although
    // the platform value fell.
    EXPECT_EQ(info->GetDelta().y, 99.0f);
    EXPECT_EQ(info->GetForce(), 0.5f);
    EXPECT_EQ(info->GetMaxForce(), 6.0f);
    EXPECT_EQ(info->GetStartLocation().y, 1.0f);
}

TEST_F(TouchInputTest, EndFreesTheSlotBeforeDeliveryAndTheRecordOutlivesIt)
{
    Began({5});
    // Taken before mSeen is cleared, so that a reference remains after the slot has let go of the
    // record.
    ptr<ZTouchInfo> kept = mSeen[0].info;
    mSeen.clear();
    // Runs during delivery and checks that the touch's bit is already cleared, so a handler may
    // treat the slot as free.
    ptr<ZEventListenerBase> probe = new ZEventListenerTouch([](ZTouchEvent* event) {
        EXPECT_EQ(ZTouchInput::GetMask() & (1 << event->GetInfo()->GetID()), 0);
    });
    ZEventDispatcher::Instance()->AddListener(probe);
    const int64_t id = 5;
    const float x = 11.0f, y = 100.0f;
    ZTouchInput::TouchesCancelled(1, &id, &x, &y);
    ZEventDispatcher::Instance()->RemoveListener(probe);
    ASSERT_EQ(mSeen.size(), 1u);
    EXPECT_EQ(mSeen[0].type, ZTouchEventType::Cancel);
    EXPECT_EQ(ZTouchInput::GetMask(), 0);
    // A cancel still moves the record to its final place, 600 - 100 = 500.
    EXPECT_EQ(kept->GetLocation().y, 500.0f);
    EXPECT_EQ(kept->GetForce(), 0.0f);
}

TEST_F(TouchInputTest, AHandledTouchDoesNotHideTheNextTouchOfTheBatch)
{
    mHandleAll = true;
    // A second listener registered earlier only sees touches the first one did not handle.
    ZEventDispatcher::Instance()->RemoveListener(mListener);
    int fallThrough = 0;
    ptr<ZEventListenerBase> older = new ZEventListenerTouch([&fallThrough](ZTouchEvent*) { ++fallThrough; });
    ZEventDispatcher::Instance()->AddListener(older);
    // Added after older, so that it is asked first and its handled mark keeps older from seeing
    // the touches.
    ZEventDispatcher::Instance()->AddListener(mListener);
    Began({1, 2});
    // older writes to a local counter through a reference, so it must leave the dispatcher before
    // this function returns.
    ZEventDispatcher::Instance()->RemoveListener(older);
    // Handling applies to one touch's event and not to the batch, so both touches arrive here.
    ASSERT_EQ(mSeen.size(), 2u);
    EXPECT_EQ(mSeen[1].slot, 1);
    EXPECT_EQ(fallThrough, 0);
}

TEST_F(TouchInputTest, EmptyOrNegativeCountsDoNothing)
{
    const int64_t id = 1;
    const float x = 1.0f, y = 1.0f;
    // The arrays hold a valid touch, so the count alone is what prevents a begin.
    ZTouchInput::TouchesBegan(0, &id, &x, &y);
    ZTouchInput::TouchesBegan(-3, &id, &x, &y);
    EXPECT_TRUE(mSeen.empty());
    EXPECT_EQ(ZTouchInput::GetMask(), 0);
}
