// A message box raised inside the level's own call, in the real editor on the demo level during
// play: a contact callback that fails inside the physics step reaches the host's panic report, whose
// box is the engine's own here (the window's system box is taken to be unavailable). While the box is
// up, frames go on drawing it, but nothing of the level moves: no script update, scheduled call,
// action, task, clock or physics step; once it is closed the step goes on with the objects it had.
#include "DemoEditorShell.h"

#include "core/ZClock.h"
#include "core/ZTask.h"
#include "core/ZTaskManager.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "platform/ZKey.h"
#include "platform/ZPlatformLinux.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "support/DialogScript.h"
#include "widgets/ZMessageDialog.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using D = ztest::DialogScript;

const char* const kCounterScript = R"(
MetaData = { Name = "Counter" }
function OnUpdate(dt) counted.updates = counted.updates + 1 end
)";

// Counts what runs each frame; the ground's first contact fails in the physics step.
const char* const kLevelScript = R"(
counted = { updates = 0, scheduled = 0, actions = 0, contacts = 0 }
ZUtils_ScheduleInterval(function() counted.scheduled = counted.scheduled + 1 end, 1)
counterNode:StartAction(ZFloatAction.Create(1000, function(t) counted.actions = counted.actions + 1 end))
ZUtils_IgnoreCollision(ZUtils_GetRigidBodyComponent(groundNode), true, function(a, b)
    counted.contacts = counted.contacts + 1
    if counted.contacts == 1 then
        error('contact broke')
    end
end)
)";

class LevelUnderDialog : public ztest::DemoEditorShellTest
{
protected:
    void SetUp() override
    {
        ztest::DemoEditorShellTest::SetUp();
        std::filesystem::create_directories(mWritable + "scripts");
        std::ofstream(mWritable + "scripts/counter.lua") << kCounterScript;
        StartEditor();
        mPlatform = dynamic_cast<ZPlatformLinux*>(gPlatform);
        ASSERT_NE(mPlatform, nullptr);
        mPlatform->SetBoxPresenter([](const std::string&, const std::string&) { return false; });
        mDriver.Install();
    }

    void TearDown() override
    {
        if (mPlatform)
            mPlatform->SetBoxPresenter(nullptr);
        ztest::DemoEditorShellTest::TearDown();
    }

    // What the level's script has counted so far. Read without calling into the script state, which
    // is inside its panic report while the box is up.
    static std::map<std::string, long long> Counted()
    {
        lua_State* L = ZLua::Instance().GetState()->GetLuaState();
        std::map<std::string, long long> counted;
        if (lua_getglobal(L, "counted") != LUA_TTABLE)
        {
            lua_pop(L, 1);
            return counted;
        }
        for (const char* name : { "updates", "scheduled", "actions", "contacts" })
        {
            lua_getfield(L, -1, name);
            counted[name] = lua_tointeger(L, -1);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return counted;
    }

    ZPlatformLinux* mPlatform = nullptr;
    ztest::DialogScript mDriver{ [this] { mShell->DrawFrame(); } };
};
} // namespace

TEST_F(LevelUnderDialog, ABoxRaisedInsideThePhysicsStepHoldsTheLevelUntilItIsClosedAndASecondBoxWaits)
{
    ztest::CaptureStdout quiet;
    mEditor->StartScene();
    Frames(2);
    ZNode2D* home = mEditor->GetRoot()->FindNode("root/home");
    ptr<ZNode2D> ground(mEditor->GetRoot()->FindNode("root/ground"));
    ASSERT_NE(home, nullptr);
    ASSERT_NE(ground, nullptr);
    ptr<ZComponentScript> counter(new ZComponentScript());
    counter->SetScript("scripts/counter.lua");
    home->AddComponent(counter.get());
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    ZLuaSetGlobal(L, "counterNode", home);
    ZLuaSetGlobal(L, "groundNode", ground.get());
    int tasks = 0;
    const auto task = std::make_shared<ZTask>([&tasks](ZTask*) { ++tasks; }, -1);
    ZTaskManager::Instance().Add(task);
    ZLua::Instance().RunString(kLevelScript, nullptr);

    std::map<std::string, long long> atBox;
    std::map<std::string, long long> beforeClose;
    int tasksAtBox = -1;
    int tasksBeforeClose = -1;
    double clockAtBox = -1.0;
    double clockBeforeClose = -2.0;
    bool stepping = false;
    std::vector<std::wstring> first;
    std::vector<std::wstring> second;
    ZWidget* firstBox = nullptr;
    bool secondWaited = false;
    mDriver.script = {
        [&] {
            atBox = Counted();
            tasksAtBox = tasks;
            clockAtBox = ZClock::GetGlobal().GetTime();
            stepping = ZPhysicsManager::Instance()->GetWorld()->IsStepping();
            firstBox = D::Dialog();
            if (auto* box = dynamic_cast<ZMessageDialog*>(firstBox))
                first = box->GetLines();
        },
        [] {},
        [] {},
        [&] {
            beforeClose = Counted();
            tasksBeforeClose = tasks;
            clockBeforeClose = ZClock::GetGlobal().GetTime();
            // Raised from the UI while the first is up: it waits for the first, shown by no frame yet.
            const int frames = mDriver.frames;
            gPlatform->ShowMessageBox("Second", "waits its turn");
            secondWaited = D::Dialog() == firstBox && mDriver.frames == frames;
            D::KeyPress(KEY_RETURN);
        },
        [&] {
            if (auto* box = dynamic_cast<ZMessageDialog*>(D::Dialog()))
                second = box->GetLines();
            D::KeyPress(KEY_RETURN);
        },
    };
    Frames(6);
    std::string printed = quiet.Finish();
    for (const auto& [name, value] : Counted())
        printed += name + "=" + std::to_string(value) + " ";
    EXPECT_TRUE(mDriver.Finished()) << "the first contact's failure showed no box\n" << printed;
    ASSERT_FALSE(first.empty()) << printed;
    EXPECT_EQ(first[0], L"Lua panic, last message:");
    EXPECT_TRUE(stepping) << "the box is up inside the physics step";
    EXPECT_EQ(atBox.at("contacts"), 1);
    EXPECT_EQ(beforeClose, atBox) << "script updates, scheduled calls, actions or physics steps ran under the box";
    EXPECT_EQ(tasksBeforeClose, tasksAtBox) << "the task list ran under the box";
    EXPECT_EQ(clockBeforeClose, clockAtBox) << "the level's clock went on under the box";
    EXPECT_TRUE(secondWaited);
    EXPECT_EQ(second, (std::vector<std::wstring>{ L"waits its turn" }));

    // The step went on with the objects it had, and the level moves again.
    EXPECT_EQ(ground->GetParent(), mEditor->GetRoot());
    const std::map<std::string, long long> after = Counted();
    EXPECT_GT(after.at("contacts"), 1);
    for (const char* name : { "updates", "scheduled", "actions" })
        EXPECT_GT(after.at(name), beforeClose.at(name)) << name;
    EXPECT_GT(tasks, tasksBeforeClose);
    EXPECT_EQ(ZUIManager::Instance()->GetModalWidget(), nullptr);
    EXPECT_FALSE(ZWidgetDialogs::IsAnyOpen());
    task->Finish();
    mEditor->StopScene();
}
