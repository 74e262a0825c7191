// The collision trigger: one "Begin" and one "End" to the scripts of both nodes per overlap, pairs
// only of the same tag and of groups that meet, no "End" on removal, and the bounds of its settings.
#include "game/ZComponentCollisionTrigger.h"
#include "core/NotificationManager.h"
#include "core/ZClock.h"
#include "core/ZWeak.h"
#include "physics/ZColliderQuad.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
const char* kReporter = R"(
function OnCollision(state, other) reports[#reports + 1] = mOwner:GetName() .. ":" .. state .. ":" .. other:GetName() end
)";

class CollisionTriggerTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        Run("reports = {}");
        mRoots.content.Put("scripts/reporter.lua", kReporter);
        mRoot = new ZNode2D();
    }
    void TearDown() override
    {
        if (mRoot->IsStarted())
            mRoot->Stop();
        mRoot.reset();
        Run("reports = nil");
    }
    // A 2 x 2 quad named name with a trigger and a script (the reporting one unless told), top-left
    // corner at x, 1.
    ZComponentCollisionTrigger* Add(const std::string& name, float x, int tag = -1,
                                    const char* scriptPath = "scripts/reporter.lua")
    {
        auto* quad = new ZColliderQuad();
        quad->SetName(name);
        quad->SetTag(tag);
        mRoot->AttachChild(quad);
        quad->Setup(vec2(2.0f, 2.0f), vec3(x, 1.0f, 0.0f));
        auto* trigger = new ZComponentCollisionTrigger();
        trigger->SetFrequency(0.0f);
        quad->AddComponent(trigger);
        ptr<ZComponentScript> script(new ZComponentScript());
        script->SetScript(scriptPath);
        quad->AddComponent(script.get());
        return trigger;
    }
    std::string Reports()
    {
        Run("joined = table.concat(reports, ' ') reports = {}");
        return Global<std::string>("joined");
    }
    // One frame of the game clock, then every trigger's update.
    void Frame()
    {
        ZClock::GetGlobal().Advance(1.0f / 60.0f);
        mRoot->UpdateMatrixIfNeeded();
        for (ZNode2D* child : mRoot->GetChilds())
            child->UpdateMatrixIfNeeded();
        for (ZNode2D* child : mRoot->GetChilds())
            child->GetComponent("CollisionTrigger")->OnUpdate(1.0f / 60.0f);
    }

    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mRoot;
};
} // namespace

TEST_F(CollisionTriggerTest, OneBeginAndOneEndReachBothNodesPerOverlap)
{
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    ZComponentCollisionTrigger* b = Add("b", 1.0f);
    mRoot->Start();
    EXPECT_EQ(a->GetCandidates().size(), 1u);
    EXPECT_EQ(b->GetCandidates().size(), 1u);
    Frame();
    EXPECT_EQ(Reports(), "a:Begin:b b:Begin:a");
    EXPECT_TRUE(a->IsContactsWith(mRoot->GetChilds()[1]));
    EXPECT_TRUE(b->IsContactsWith(mRoot->GetChilds()[0]));
    Frame();
    EXPECT_EQ(Reports(), "");
    mRoot->GetChilds()[1]->SetPositionXY(5.0f, 1.0f);
    Frame();
    EXPECT_EQ(Reports(), "a:End:b b:End:a");
    EXPECT_FALSE(a->HasContacts());
    EXPECT_FALSE(b->HasContacts());
}

// The scripts are called before the contact maps are written: at "Begin" neither trigger holds the
// other node yet, at "End" both still do.
TEST_F(CollisionTriggerTest, ScriptsHearOfAChangeBeforeTheContactsShowIt)
{
    mRoots.content.Put("scripts/asker.lua", R"(
function OnCollision(state, other)
    local trigger = _G["trigger_" .. mOwner:GetName()]
    reports[#reports + 1] = state .. ":" .. tostring(trigger:IsContactsWith(other))
end
)");
    Globals().Set("trigger_a", Add("a", 0.0f, -1, "scripts/asker.lua"));
    Globals().Set("trigger_b", Add("b", 1.0f, -1, "scripts/asker.lua"));
    mRoot->Start();
    Frame();
    EXPECT_EQ(Reports(), "Begin:false Begin:false");
    mRoot->GetChilds()[1]->SetPositionXY(5.0f, 1.0f);
    Frame();
    EXPECT_EQ(Reports(), "End:true End:true");
    Run("trigger_a = nil trigger_b = nil");
}

TEST_F(CollisionTriggerTest, DifferentTagsOrGroupsThatDoNotMeetNeverPair)
{
    Add("a", 0.0f, 1);
    Add("b", 1.0f, 2);
    ZComponentCollisionTrigger* c = Add("c", 0.5f, 1);
    c->SetCollisionGroup(5);
    ZComponentCollisionTrigger::SetCollisionsEnabled(0, 5, false);
    mRoot->Start();
    Frame();
    ZComponentCollisionTrigger::SetCollisionsEnabled(0, 5, true);
    EXPECT_EQ(Reports(), "");
    EXPECT_TRUE(c->GetCandidates().empty());
}

TEST_F(CollisionTriggerTest, ARemovedTriggerIsForgottenWithoutAnEnd)
{
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    Add("b", 1.0f);
    mRoot->Start();
    Frame();
    EXPECT_EQ(Reports(), "a:Begin:b b:Begin:a");
    ZNode2D* b = mRoot->GetChilds()[1];
    b->RemoveComponent("CollisionTrigger");
    EXPECT_FALSE(a->HasContacts());
    EXPECT_TRUE(a->GetCandidates().empty());
    a->OnUpdate(1.0f / 60.0f);
    EXPECT_EQ(Reports(), "");
}

TEST_F(CollisionTriggerTest, AStoppedTriggerForgetsItsOverlapsAndReportsThemAgainWhenRestarted)
{
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    ZComponentCollisionTrigger* b = Add("b", 1.0f);
    mRoot->Start();
    Frame();
    EXPECT_EQ(Reports(), "a:Begin:b b:Begin:a");
    a->OnStop();
    EXPECT_FALSE(a->HasContacts());
    EXPECT_TRUE(b->HasContacts());
    a->OnStart();
    a->OnUpdate(1.0f / 60.0f);
    EXPECT_EQ(Reports(), "a:Begin:b b:Begin:a");
}

TEST_F(CollisionTriggerTest, SettingsAreBoundedAndGroupsOutsideTheMatrixAreRefused)
{
    ZComponentCollisionTrigger trigger;
    EXPECT_FLOAT_EQ(trigger.GetFrequency(), 1.0f / 30.0f);
    trigger.SetFrequency(-1.0f);
    EXPECT_FLOAT_EQ(trigger.GetFrequency(), 0.0f);
    struct Case
    {
        int a, b;
        bool enabled;
    } cases[] = { { 0, 0, true }, { 63, 63, true }, { -1, 0, false }, { 0, 64, false }, { 1000, 3, false } };
    for (const Case& c : cases)
    {
        ZComponentCollisionTrigger::SetCollisionsEnabled(c.a, c.b, true);
        EXPECT_EQ(ZComponentCollisionTrigger::IsCollisionsEnabled(c.a, c.b), c.enabled) << c.a << "," << c.b;
    }
    ZComponentCollisionTrigger::SetCollisionsEnabled(2, 3, false);
    EXPECT_FALSE(ZComponentCollisionTrigger::IsCollisionsEnabled(3, 2));
    ZComponentCollisionTrigger::SetCollisionsEnabled(3, 2, true);
    EXPECT_TRUE(ZComponentCollisionTrigger::IsCollisionsEnabled(2, 3));
    // The same through the script class.
    EXPECT_EQ(Eval("return ZComponentCollisionTrigger.IsCollisionsEnabled(0, 70)"), "false");
}

TEST_F(CollisionTriggerTest, AnErrorInOnCollisionIsReportedAndTheOtherNodeStillHearsIt)
{
    mRoots.content.Put("scripts/broken.lua", "function OnCollision() error('trigger broke') end");
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    Add("b", 1.0f);
    ptr<ZComponentScript> broken(new ZComponentScript());
    broken->SetScript("scripts/broken.lua");
    a->GetOwner()->AddComponent(broken.get());
    mRoot->Start();
    ztest::CaptureStdout capture;
    Frame();
    const std::string printed = capture.Finish();
    EXPECT_NE(printed.find("Exception: [string \"function OnCollision() error...\"]:1: trigger broke\n"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("LUA ERROR"), std::string::npos) << printed;
    EXPECT_EQ(Reports(), "a:Begin:b b:Begin:a");
}

// A script called with the other node may detach either node or remove either trigger; both calls
// still reach live nodes, and what went is forgotten.
TEST_F(CollisionTriggerTest, AScriptThatTakesANodeOrATriggerAwayLeavesTheOtherCallSound)
{
    struct Case
    {
        const char* name;
        const char* action; // run by "a"'s script on its "Begin" with mOwner and other
        const char* reports;
    } cases[] = {
        { "detach the other node", "other:GetParent():DetachChild(other)", "a:Begin:b b:Begin:a" },
        { "detach its own node", "mOwner:GetParent():DetachChild(mOwner)", "a:Begin:b b:Begin:a" },
        { "remove the other's trigger", "other:RemoveComponent('CollisionTrigger')", "a:Begin:b b:Begin:a" },
        { "remove its own trigger", "mOwner:RemoveComponent('CollisionTrigger')", "a:Begin:b b:Begin:a" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mRoots.content.Put("scripts/taker.lua", std::string("function OnCollision(state, other) if state == 'Begin' "
                                                            "and mOwner:GetName() == 'a' then ") +
                                                    c.action + " end end");
        mRoot = new ZNode2D();
        ZComponentCollisionTrigger* a = Add("a", 0.0f);
        Add("b", 1.0f);
        ptr<ZComponentScript> taker(new ZComponentScript());
        taker->SetScript("scripts/taker.lua");
        a->GetOwner()->AddComponent(taker.get());
        taker.reset();
        mRoot->Start();
        // Each trigger still in the tree tests once; nothing but the tree holds the nodes.
        std::vector<ZNode2D*> nodes = mRoot->GetChilds();
        for (ZNode2D* node : nodes)
        {
            const std::vector<ZNode2D*>& now = mRoot->GetChilds();
            if (std::find(now.begin(), now.end(), node) == now.end())
                continue;
            if (ZComponent* trigger = node->GetComponent("CollisionTrigger"))
                trigger->OnUpdate(1.0f / 60.0f);
        }
        EXPECT_EQ(Reports(), c.reports);
        for (ZNode2D* node : mRoot->GetChilds())
        {
            if (auto* trigger = dynamic_cast<ZComponentCollisionTrigger*>(node->GetComponent("CollisionTrigger")))
            {
                EXPECT_FALSE(trigger->HasContacts()) << node->GetName();
            }
        }
        mRoot->Stop();
    }
}

// GetContacts gives the trigger's own map: a script finds a contact by its node (whatever userdata it
// holds), sees later changes in a map it kept, and erasing an entry takes the contact from the trigger.
TEST_F(CollisionTriggerTest, ScriptsReadAndEraseTheContactMapItselfByNode)
{
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    ZComponentCollisionTrigger* b = Add("b", 1.0f);
    ZNode2D* nodeA = mRoot->GetChilds()[0];
    ZNode2D* nodeB = mRoot->GetChilds()[1];
    Globals().Set("trigger_a", a);
    Globals().Set("b", nodeB);
    Globals().Set("b_again", nodeB);
    mRoot->Start();
    Run("contacts = trigger_a:GetContacts() before = #contacts .. tostring(trigger_a:HasContacts())");
    Frame();
    EXPECT_EQ(Run(R"(
        local records = contacts[b]
        seen = #contacts .. " " .. tostring(records ~= nil and #records > 0 and records[1].Depth > 0) .. " " ..
               tostring(trigger_a:GetContacts()[b_again] ~= nil)
        walked = ""
        for node, list in pairs(contacts) do walked = walked .. node:GetName() .. #list end
        missing = tostring(contacts.b) .. tostring(contacts[5])
        ok, err = pcall(function() contacts[b] = {} end)
        contacts[b] = nil
        erased = tostring(trigger_a:IsContactsWith(b)) .. " " .. tostring(trigger_a:HasContacts()) .. " " .. #contacts
    )"),
              "");
    EXPECT_EQ(Global<std::string>("before"), "0false");
    EXPECT_EQ(Global<std::string>("seen"), "1 true true");
    EXPECT_EQ(Global<std::string>("walked"), "b1");
    EXPECT_EQ(Global<std::string>("missing"), "nilnil");
    EXPECT_NE(Global<std::string>("err").find("can only be erased"), std::string::npos) << Global<std::string>("err");
    EXPECT_EQ(Global<std::string>("erased"), "false false 0");
    EXPECT_FALSE(a->IsContactsWith(nodeB));
    EXPECT_TRUE(b->IsContactsWith(nodeA)) << "only the map the script erased from changes";
    Reports();

    // Still overlapping: the next test finds the contact again; moved apart, it ends.
    Frame();
    Run("again = tostring(contacts[b] ~= nil)");
    EXPECT_EQ(Global<std::string>("again"), "true");
    nodeB->SetPositionXY(5.0f, 1.0f);
    Frame();
    Run("ended = tostring(contacts[b]) .. #contacts");
    EXPECT_EQ(Global<std::string>("ended"), "nil0");

    // The map's userdata holds the trigger; one that has left its node shows no contacts.
    nodeB->SetPositionXY(1.0f, 1.0f);
    Frame();
    nodeA->RemoveComponent(a);
    Run("left = #contacts .. tostring(contacts[b])");
    EXPECT_EQ(Global<std::string>("left"), "0nil");

    Run("ZComponentCollisionTrigger.SetCollisionsEnabled(40, 41, false) "
        "groups = tostring(ZComponentCollisionTrigger.IsCollisionsEnabled(41, 40)) "
        "ZComponentCollisionTrigger.SetCollisionsEnabled(41, 40, true) "
        "groups = groups .. tostring(ZComponentCollisionTrigger.IsCollisionsEnabled(40, 41))");
    EXPECT_EQ(Global<std::string>("groups"), "falsetrue");
    Run("contacts = nil trigger_a = nil b = nil b_again = nil collectgarbage()");
}

// The first script of a node takes the second away while the trigger calls them: the second is not
// called, and nothing reads it once it is freed.
TEST_F(CollisionTriggerTest, AScriptThatRemovesALaterScriptOfItsNodeEndsThatOnesCall)
{
    mRoots.content.Put("scripts/remover.lua", "function OnCollision(state, other) "
                                              "reports[#reports + 1] = 'first:' .. state mOwner:RemoveComponent(second) end");
    ZComponentCollisionTrigger* a = Add("a", 0.0f, -1, "scripts/remover.lua");
    Add("b", 1.0f);
    ptr<ZComponentScript> second(new ZComponentScript());
    second->SetScript("scripts/reporter.lua");
    a->GetOwner()->AddComponent(second.get());
    Globals().Set("second", static_cast<ZComponent*>(second.get()));
    second.reset();
    mRoot->Start();
    Frame();
    EXPECT_EQ(Reports(), "first:Begin b:Begin:a");
    EXPECT_EQ(Eval("return select(2, pcall(function() return second:GetName() end))"), "object has been destroyed");
    EXPECT_TRUE(a->IsContactsWith(mRoot->GetChilds()[1]));
    Run("second = nil");
}

// A listener of the trigger's removal notice detaches the trigger's node, which frees it and its
// component set while the removal is under way.
TEST_F(CollisionTriggerTest, ARemovalListenerThatDetachesTheTriggersNodeEndsTheRemoval)
{
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    ZComponentCollisionTrigger* b = Add("b", 1.0f);
    mRoot->Start();
    ZNode2D* node = a->GetOwner();
    const ZWeak<ZNode2D> watched(node);
    int notices = 0;
    NotificationManager::Instance().Subscribe("CollisionTriggerRemoving", this, [&](const Any&) {
        ++notices;
        if (!watched.IsGone())
            mRoot->DetachChild(node);
    });
    node->RemoveComponent("CollisionTrigger");
    NotificationManager::Instance().UnsubscribeAll(this);
    EXPECT_GE(notices, 1);
    EXPECT_TRUE(watched.IsGone());
    ASSERT_EQ(mRoot->GetChildsCount(), 1);
    EXPECT_EQ(mRoot->GetFirstChild(), b->GetOwner());
    EXPECT_TRUE(b->GetCandidates().empty());
}

// A receiver of a trigger's removal notice stops and starts the level again: the triggers it restarts
// look for partners while the removed one is still on its node, and must not pair with it once it has
// gone.
TEST_F(CollisionTriggerTest, TriggersRestartedByARemovalNoticeForgetTheTriggerThatWent)
{
    ZComponentCollisionTrigger* a = Add("a", 0.0f);
    Add("b", 1.0f);
    mRoot->Start();
    Frame();
    EXPECT_EQ(Reports(), "a:Begin:b b:Begin:a");
    int restarts = 0;
    NotificationManager::Instance().Subscribe("CollisionTriggerRemoving", this, [&](const Any&) {
        ++restarts;
        mRoot->Stop();
        mRoot->Start();
    });
    mRoot->GetChilds()[1]->RemoveComponent("CollisionTrigger");
    NotificationManager::Instance().UnsubscribeAll(this);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(a->GetCandidates().empty());
    ZClock::GetGlobal().Advance(1.0f / 60.0f);
    a->OnUpdate(1.0f / 60.0f);
    EXPECT_EQ(Reports(), "");
}
