// The editor scene's application, notification and scheduling globals, driven with fake frame deltas.
#include "editor/ZGameEditorScripts.h"

#include "core/NotificationManager.h"
#include "application/ZApplication.h"
#include "core/ZTaskManager.h"
#include "core/ZTypeManager.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Callbacks write into the Lua global `fired`, Updates steps the task manager by hand and Fired
// reads the record back. No real time passes, so a test can name the exact update at which a
// callback runs.
class GameEditorScriptsTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // The script functions must be registered on the state before a test's first Run calls
        // them. Run returns what went wrong as text, and an empty string when the script ran
        // through.
        RegisterApplicationScripts(L);
        RegisterNotificationScripts(L);
        Run("fired = {}");
        mNode = new ZNode2D();
    }
    void TearDown() override
    {
        mNode.reset();
        // The node is released first, then the globals, and the collection comes last so that it
        // can also free what these still held. `frame` is not cleared here, so the tests that read
        // it set it to 0 first.
        Run("fired = nil stop = nil collectgarbage()");
    }

    // The update numbers (from 1) at which something was recorded, joined by spaces.
    std::string Fired()
    {
        // table.concat accepts numbers as well as strings, so a list such as { 'zero1', 5 }
        // becomes "zero1 5". The order is that of the calls, and an empty list gives an empty
        // string.
        Run("joined = table.concat(fired, ' ')");
        return ZLuaTable::Globals(L).GetAs<std::string>("joined");
    }
    void Updates(int count, float dt = 0.25f)
    {
        for (int i = 0; i < count; ++i)
        {
            // The number goes up before the update, so a callback that runs in the first update
            // after `frame = 0` records 1.
            Run("frame = (frame or 0) + 1");
            ZTaskManager::Instance().Update(dt);
        }
    }
    ptr<ZComponentScript> Attach(const std::string& text)
    {
        // Each call stores its text under the same path, so it must come before SetScript. Scripts
        // attached one after another share that path in error messages, and only a name in
        // MetaData tells them apart.
        mRoots.content.Put("scripts/listener.lua", text);
        ptr<ZComponentScript> script(new ZComponentScript());
        script->SetScript("scripts/listener.lua");
        // OnAdd has run by the time Attach returns: tests check the subscriptions it makes
        // straight afterwards.
        mNode->AddComponent(script.get());
        return script;
    }

    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mNode;
};
} // namespace

TEST_F(GameEditorScriptsTest, ScheduleOnceCountsItsDelayFromTheFirstUpdateAndFiresOnce)
{
    // Delays are in milliseconds, deltas in seconds. Counting starts at the first update, at 0.25
    // s, so the 1000 ms are full at 1.25 s, the fifth update. A delay of 0 is full at once, which
    // puts 'zero1' first although it was scheduled second.
    ASSERT_EQ(Run("frame = 0 ZUtils_ScheduleOnce(function() fired[#fired + 1] = frame end, 1000)"
                  " ZUtils_ScheduleOnce(function() fired[#fired + 1] = 'zero' .. frame end, 0)"),
              "");
    Updates(8);
    EXPECT_EQ(Fired(), "zero1 5") << "1.0 s elapsed at the fourth update is not yet past the first one's 0.25 s";
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

TEST_F(GameEditorScriptsTest, ScheduleIntervalFiresAtTheThirdUpdateThenEverySecondAndCatchesUp)
{
    // Counting starts at 0.25 s, so 500 ms are full at 0.75 s, the third update, and then at every
    // second one. `stop` is still nil here, and a nil result keeps the interval running.
    Run("frame = 0 ZUtils_ScheduleInterval(function() fired[#fired + 1] = frame return stop end, 500)");
    Updates(7);
    EXPECT_EQ(Fired(), "3 5 7");
    // The seventh update stood at 1.75 s and this one ends at 2.75 s: two whole intervals of 0.5
    // s, hence two calls in update 8.
    Updates(1, 1.0f);
    EXPECT_EQ(Fired(), "3 5 7 8 8") << "a long frame runs the function once per whole interval";
    Run("stop = true");
    // The next interval is full at 3.25 s, update 10. That call still records its number, then
    // returns true and ends the task, so update 12 adds nothing.
    Updates(4);
    EXPECT_EQ(Fired(), "3 5 7 8 8 10");
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

TEST_F(GameEditorScriptsTest, IntervalResultsEndTheTaskOnlyWhenTrue)
{
    // Lua counts every value but nil and false as true, so both 1 and an empty table end a task.
    // `n` is local to this chunk, and the later Run can reach it only through the closure
    // `counted`.
    Run(R"(
        frame = 0
        local n = 0
        ZUtils_ScheduleInterval(function() n = n + 1 if n == 3 then return 1 end end, -1)
        ZUtils_ScheduleInterval(function() fired[#fired + 1] = 't' .. frame return {} end, -1)
        ZUtils_ScheduleInterval(function() fired[#fired + 1] = 'z' .. frame return stop end, 0)
        counted = function() return n end
    )");
    // Four updates are one more than the first function needs: had its result of 1 not ended it at
    // the third, `n` would be 4.
    Updates(4);
    Run("stop = true n = counted()");
    EXPECT_EQ(ZLuaTable::Globals(L).GetAs<int>("n"), 3) << "nothing and false keep it running; 1 ends it";
    Updates(1);
    // An interval of 0 fires at most once per update.
    EXPECT_EQ(Fired(), "t1 z1 z2 z3 z4 z5");
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
    Run("counted = nil n = nil");
}

TEST_F(GameEditorScriptsTest, AScheduledFunctionsOwnScheduleRunsInTheSamePass)
{
    // Two updates are run so that a late call would show: if the inner function waited for the
    // next update, the record would read "f1 g2".
    Run("frame = 0 ZUtils_ScheduleOnce(function() fired[#fired + 1] = 'f' .. frame "
        "ZUtils_ScheduleOnce(function() fired[#fired + 1] = 'g' .. frame end, 0) end, 0)");
    Updates(2);
    EXPECT_EQ(Fired(), "f1 g1");
}

// Capped at 1000 calls, so that an update without an end would show as one update taking them all.
TEST_F(GameEditorScriptsTest, AFunctionThatSchedulesItselfWithNoDelayFiresABoundedNumberOfTimesPerUpdate)
{
    ASSERT_EQ(Run("frame = 0 calls = 0 "
                  "function again() calls = calls + 1 fired[#fired + 1] = frame "
                  "  if calls < 1000 then ZUtils_ScheduleOnce(again, 0) end end "
                  "ZUtils_ScheduleOnce(again, 0)"),
              "");
    Updates(3);
    EXPECT_EQ(Fired(), "1 1 2 2 3 3") << "its own call's copy in the same pass, the next copy at the next update";
    // The copy left waiting by update 3 still runs once, in update 4, but finds `calls` at the cap
    // and schedules no successor, which empties the task list.
    Run("calls = 1000");
    Updates(1);
    EXPECT_EQ(Fired(), "1 1 2 2 3 3 4");
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

TEST_F(GameEditorScriptsTest, FailingScheduledFunctionsAreLoggedAndTheTaskListGoesOn)
{
    // The recording function is scheduled last, behind both failing ones, so its entry shows that
    // an error in one task does not keep the following tasks from running in that update.
    Run("frame = 0 ZUtils_ScheduleOnce(function() error('scheduled failure') end, 0)"
        " ZUtils_ScheduleInterval(function() if not stop then error('interval failure') end return true end, 0)"
        " ZUtils_ScheduleOnce(function() fired[#fired + 1] = frame end, 0)");
    ztest::CaptureStdout capture;
    Updates(2);
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] LUA: "), std::string::npos) << out;
    EXPECT_NE(out.find("scheduled failure"), std::string::npos) << out;
    EXPECT_EQ(Fired(), "1");
    EXPECT_NE(out.find("interval failure"), std::string::npos) << out;
    // The failed one-time call is gone, while an error in an interval does not count as a true
    // result.
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 1u) << "the failing interval stays until it returns true";
    Run("stop = true");
    Updates(1);
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), 0u);
}

TEST_F(GameEditorScriptsTest, ScheduleRefusesAMissingCallback)
{
    // The count is compared with its earlier value, not with 0, so the check holds whatever tasks
    // were there before. The refused call must add none.
    const size_t before = ZTaskManager::Instance().GetCount();
    const std::string out = Run("ZUtils_ScheduleOnce(nil, 10)");
    EXPECT_NE(out.find("bad argument #1 to 'ZUtils_ScheduleOnce' (function expected"), std::string::npos) << out;
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), before);
}

TEST_F(GameEditorScriptsTest, SubscriptionsAreNotMergedAndEmptyNamesAndNilComponentsDoNothing)
{
    ptr<ZComponentScript> script = Attach(R"(
function OnAdd()
    NotificationManager_SubscribeComponent(mSelf, "X")
    NotificationManager_SubscribeComponent(mSelf, "X")
    NotificationManager_SubscribeComponent(mSelf, "")
    NotificationManager_SubscribeComponent(nil, "X")
end
function OnNotificationReceive(name, payload)
    fired[#fired + 1] = name .. (payload:IsNull() and ":empty" or ":" .. payload:Get("int"))
end
)");
    EXPECT_EQ(NotificationManager::Instance().GetSubscriptionCount("X"), 2u);
    EXPECT_EQ(NotificationManager::Instance().GetSubscriptionCount(""), 0u);
    Run("NotificationManager_Notify('X', Any.new(4))");
    Run("NotificationManager_UnsubscribeComponent(nil, 'X') NotificationManager_UnsubscribeComponent(nil, '')");
    EXPECT_EQ(NotificationManager::Instance().GetSubscriptionCount("X"), 2u);
    Run("NotificationManager_Notify('X')");
    // Removing takes away one subscription, not all with that name: of the two to "X" one is left,
    // so the payload 5 arrives once where 4 arrived twice.
    script->UnsubscribeNotification("X");
    Run("NotificationManager_Notify('X', Any.new(5))");
    EXPECT_EQ(Fired(), "X:4 X:4 X:empty X:empty X:5");
}

TEST_F(GameEditorScriptsTest, AFailingHandlerRaisesIntoThePostingScriptAndTheEnginesPostGoesOn)
{
    // The order of attaching matters: handlers are called in the order they subscribed, so `last`
    // comes after the failing one. `silent` subscribes without having a handler, which must raise
    // no error.
    ptr<ZComponentScript> silent = Attach("function OnAdd() NotificationManager_SubscribeComponent(mSelf, 'Y') end");
    ptr<ZComponentScript> failing = Attach(R"(
MetaData = { Name = "Failing" }
function OnAdd() NotificationManager_SubscribeComponent(mSelf, "Y") end
function OnNotificationReceive() error("handler failure") end
)");
    ptr<ZComponentScript> last = Attach(R"(
function OnAdd() NotificationManager_SubscribeComponent(mSelf, "Y") end
function OnNotificationReceive(name) fired[#fired + 1] = name end
)");
    // The script's post gets the error, and the handlers after the failing one hear nothing.
    EXPECT_EQ(Run("ok, message = pcall(NotificationManager_Notify, 'Y') "
                  "after = not ok and message:find('handler failure') ~= nil"),
              "");
    EXPECT_TRUE(ZLuaTable::Globals(L).GetAs<bool>("after"));
    EXPECT_EQ(Fired(), "");
    // Posted by the engine, with no script below: the error is reported and every handler runs.
    ztest::CaptureStdout capture;
    NotificationManager::Instance().Notify("Y", Any());
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] [ Path: 'scripts/listener.lua', Name: 'Failing']: "), std::string::npos) << out;
    EXPECT_NE(out.find("handler failure"), std::string::npos) << out;
    EXPECT_EQ(Fired(), "Y");
    Run("after = nil ok = nil message = nil");
}

TEST_F(GameEditorScriptsTest, ExitApplicationIsRecorded)
{
    ASSERT_NE(gApplication, nullptr);
    // Checked beforehand, so that the true below can come only from the script's call. The request
    // is just noted: the call returns and the test goes on.
    EXPECT_FALSE(gApplication->IsExitRequested());
    EXPECT_EQ(Run("ExitApplication()"), "");
    EXPECT_TRUE(gApplication->IsExitRequested());
}
