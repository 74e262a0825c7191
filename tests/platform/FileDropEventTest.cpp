/*
 * Sends two file drops through the shared dispatcher to a listener registered for that event type,
 * and checks that position, paths and the handled flag survive the trip. The listener records the
 * paths of each drop but marks only some as handled, so the test can read the result back from the
 * events themselves.
 */
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListenerBase.h"
#include "platform/ZFileDropEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Takes the files of drops below a given height and records what each drop carried.
class DropListener : public ZEventListenerBase
{
public:
    DropListener() : ZEventListenerBase(0, EVENT_TYPE_FILE_DROP) {}
    void OnEvent(ZEventBase* event) override
    {
        // The unchecked cast relies on the type given to the base constructor: only file drop
        // events are delivered here.
        auto* drop = static_cast<ZFileDropEvent*>(event);
        mSeen.push_back(drop->mPaths);
        // With the limit at 100, the drop at y = 20 stays unhandled and the one at y = 200 is
        // handled.
        if (drop->mPosition.y > 100.0f)
            drop->SetHandled(true);
    }
    std::vector<std::vector<std::wstring>> mSeen;
};
} // namespace

TEST(FileDropEvent, CarriesItsPositionAndPathsToListenersOfItsType)
{
    ZFileDropEvent empty;
    EXPECT_EQ(empty.GetType(), EVENT_TYPE_FILE_DROP);
    EXPECT_FALSE(empty.IsHandled());
    EXPECT_TRUE(empty.mPaths.empty());

    ptr<DropListener> listener = new DropListener();
    ZEventDispatcher::Instance()->AddListener(listener);
    const std::vector<std::wstring> paths{L"/tmp/level.zsc", L"/tmp/\u00e9t\u00e9.png"};
    ZFileDropEvent low(vec2(10.0f, 20.0f), paths);
    ZEventDispatcher::Instance()->Dispatch(&low);
    ZFileDropEvent high(vec2(10.0f, 200.0f), {L"/tmp/a"});
    ZEventDispatcher::Instance()->Dispatch(&high);
    // Removed before the checks, since a failing ASSERT leaves the test at once and would keep the
    // listener registered.
    ZEventDispatcher::Instance()->RemoveListener(listener);

    ASSERT_EQ(listener->mSeen.size(), 2u);
    EXPECT_EQ(listener->mSeen[0], paths);
    EXPECT_FALSE(low.IsHandled());
    EXPECT_TRUE(high.IsHandled());
    EXPECT_FLOAT_EQ(high.mPosition.y, 200.0f);
}
