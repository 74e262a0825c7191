// The demo level played in the real editor with the creature's keys pressed (rolling, jumping, clinging,
// grabbing, squeezing), play stopped and started, while an observer of the engine's call-outs
// (core/ZCallOut.h) acts inside them: at each call into a script, a notification handler, an input or
// signal listener or a contact listener it runs, with a seeded probability, one thing a hostile script
// could do there, on a seeded choice from the live level. Whatever an engine function still reads of
// what went during its call is reported by the test build's sanitizers.
//
// A finding prints its seed and the actions taken. To replay seeds (or hunt over new ones, as
// tools/hunt.sh does):  ZORVANE_HUNT_SEEDS=1234 (or 100-120) ctest -R CallOutHunt.SeedsFromTheEnvironment
#include "DemoEditorShell.h"

#include "core/ZCallOut.h"
#include "physics/ZBody.h"
#include "physics/ZContact.h"
#include "physics/components/ZComponentRigidBody.h"
#include "platform/ZKey.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "widgets/ZTreeView.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace
{
// What the hunt does inside a call, as a script would: `huntPick(target, r)` chooses a node of the live
// level and names it, `huntDo(action, r)` acts on it and returns the error it met, if any.
const char* const kHuntLibrary = R"lua(
huntKept = huntKept or {}

local function parentOf(n)
    local ok, p = pcall(function() return n:GetParent() end)
    if ok then return p end
end

local function isNode(v)
    if type(v) ~= "userdata" then return false end
    local ok = pcall(function() return v:GetParent() end)
    return ok
end

local function nodes()
    local out = {}
    local function walk(n, depth)
        local ok, childs = pcall(ZUtils_GetChilds, n)
        if not ok or depth > 16 then return end
        for i = 1, #childs do
            local c = childs[i]
            out[#out + 1] = c
            walk(c, depth + 1)
        end
    end
    walk(huntRoot, 0)
    return out
end

local function anyNode(r)
    local list = nodes()
    if #list == 0 then return huntRoot end
    return list[1 + r % #list]
end

local function argumentNode()
    for _, a in ipairs(huntArgs or {}) do
        if isNode(a) then return a end
    end
end

local function under(n, ancestor)
    local p = n
    while p do
        if p == ancestor then return true end
        p = parentOf(p)
    end
    return false
end

local targets = {
    own = function(r) return huntCaller end,
    parent = function(r) return huntCaller and parentOf(huntCaller) end,
    grandparent = function(r)
        local p = huntCaller and parentOf(huntCaller)
        return p and parentOf(p)
    end,
    sibling = function(r)
        local p = huntCaller and parentOf(huntCaller)
        if not p then return nil end
        local childs = ZUtils_GetChilds(p)
        if #childs == 0 then return nil end
        return childs[1 + r % #childs]
    end,
    creature = function(r) return huntRoot:FindNode("root/tavik") end,
    other = function(r) return huntOther or argumentNode() end,
    any = anyNode,
}

local function read(v)
    pcall(function() return v:GetName() end)
    pcall(function()
        local c = v.Collider
        local p = v.Point
        return c and c:GetName()
    end)
end

local function keep(value)
    huntKept[#huntKept + 1] = value
    if #huntKept > 8 then table.remove(huntKept, 1) end
end

local actions = {
    ["detach"] = function(t, r) ZUtils_UnsafeDetachNode(t) end,
    ["remove a component"] = function(t, r)
        local components = t:GetAllComponents()
        if #components > 0 then t:RemoveComponent(components[1 + r % #components]) end
    end,
    ["attach nodes"] = function(t, r)
        for i = 1, 8 + r % 33 do
            huntRoot:AttachChild(ZUtils_CreateNode())
            t:AttachChild(ZUtils_CreateNode())
        end
    end,
    ["attach bodies"] = function(t, r)
        local crate = huntRoot:FindNode("root/crate")
        for i = 1, 8 + r % 33 do
            local body = crate and ZUtils_DeepClone(crate)
            if body then
                huntRoot:AttachChild(body)
            else
                body = ZUtils_CreateNode()
                huntRoot:AttachChild(body)
                ZUtils_MakeRigid(body)
            end
        end
        ZUtils_MakeRigid(t)
    end,
    ["move under another"] = function(t, r)
        local parent = anyNode(r)
        if under(parent, t) then parent = huntRoot end
        parent:AttachChild(t)
    end,
    ["move under another that its OnStop removes"] = function(t, r)
        local parent = anyNode(r)
        if under(parent, t) then return end
        huntNewParent = parent
        t:AddComponent(CreateScriptWithPath("scripts/hunt_stop.lua"))
        parent:AttachChild(t)
    end,
    ["clear the level"] = function(t, r) ZUtils_UnsafeClearChilds(huntRoot) end,
    ["reload the level"] = function(t, r) LoadScene("scenes/demo.zsc") end,
    ["stop and start play"] = function(t, r)
        StopScene()
        StartScene()
    end,
    ["update the subtree"] = function(t, r) t:Update(0.016) end,
    ["schedule a call that schedules itself again"] = function(t, r)
        local function again() ZUtils_ScheduleOnce(again, 0) end
        ZUtils_ScheduleOnce(again, 0)
    end,
    ["keep its children"] = function(t, r) keep(ZUtils_GetChilds(t)) end,
    ["keep its components"] = function(t, r) keep(t:GetAllComponents()) end,
    ["keep a ray-cast hit"] = function(t, r)
        local from = t:GetWorldPosition()
        local angle = (r % 360) * math.pi / 180
        local ray = ZRay2D.new(vec2.new(from.x, from.y + 200), vec2.new(math.cos(angle), math.sin(angle)))
        keep({ ZCollider2D.RayCast(huntRoot, ray, 3000, function(collider) return true end) })
    end,
    ["read what it kept"] = function(t, r)
        for _, kept in ipairs(huntKept) do
            for i = 1, #kept do read(kept[i]) end
        end
    end,
    ["collect garbage"] = function(t, r) end,
}

-- Chooses the node the next action works on, and names it.
function huntPick(target, r)
    local t = targets[target](r)
    local chosen = target
    if not isNode(t) then
        t = anyNode(r)
        chosen = "any"
    end
    local path = ""
    pcall(function() path = ZUtils_GetPath(t) end)
    huntTarget = t
    huntCaller, huntOther, huntArgs = nil, nil, nil
    return chosen .. " " .. path
end

function huntDo(action, r)
    local t = huntTarget
    huntTarget = nil
    local ok, err = pcall(actions[action], t, r)
    -- What the script held goes within the call.
    t = nil
    collectgarbage()
    if not ok then return tostring(err) end
end
)lua";

const char* const kHuntStop = R"(
MetaData = { Name = "HuntStop" }
function OnStop()
    local parent = huntNewParent
    huntNewParent = nil
    if parent then ZUtils_UnsafeDetachNode(parent) end
    parent = nil
    collectgarbage()
end
)";

struct Action
{
    const char* name;
    int weight;
};

// The script error is raised by the called function itself, so that it unwinds what a script's would.
constexpr const char* kRaiseError = "raise a script error";

const std::vector<Action> kActions = {
    { "detach", 6 },
    { "remove a component", 4 },
    { "attach nodes", 2 },
    { "attach bodies", 2 },
    { "move under another", 2 },
    { "move under another that its OnStop removes", 2 },
    { "clear the level", 1 },
    { "reload the level", 1 },
    { "stop and start play", 2 },
    { kRaiseError, 4 },
    { "update the subtree", 3 },
    { "schedule a call that schedules itself again", 1 },
    { "keep its children", 2 },
    { "keep its components", 2 },
    { "keep a ray-cast hit", 3 },
    { "read what it kept", 4 },
    { "collect garbage", 2 },
};

const char* const kTargets[] = { "own", "parent", "grandparent", "sibling", "creature", "other", "any" };

const char* const kKindNames[kCallOutKindCount] = { "script", "notification", "input listener", "signal", "contact" };

// The creature's keys: rolling both ways, jumping, spikes (clinging), grabbing, squeezing, throwing.
const int kKeys[] = { KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SHIFT, KEY_CONTROL, KEY_DOWN, KEY_SPACE };

constexpr int kFrames = 150;
// A frame that calls out this often has stopped ending.
constexpr long kFrameCallOutLimit = 200000;

// splitmix64: the same numbers from a seed on every machine.
struct Random
{
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
};

// The finding's report: written as it grows, printed by whatever ends the run (also at exit, so it is
// never destroyed).
std::string& gReport = *new std::string();

void PrintReport()
{
    if (gReport.empty())
        return;
    const std::string text = "\n=== call-out hunt: " + gReport + "=== end of the hunt's actions\n";
    ssize_t written = ::write(2, text.data(), text.size());
    (void)written;
}

void OnFatalSignal(int signal)
{
    PrintReport();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int RaiseHuntError(lua_State* L)
{
    return luaL_error(L, "an error raised inside the call");
}

class CallOutHunt : public ztest::DemoEditorShellTest
{
protected:
    void SetUp() override
    {
        ztest::DemoEditorShellTest::SetUp();
        std::filesystem::create_directories(mWritable + "scripts");
        std::ofstream(mWritable + "scripts/hunt_stop.lua") << kHuntStop;
        StartEditor();
        static const bool installed = [] {
            if (__sanitizer_set_death_callback)
                __sanitizer_set_death_callback(&PrintReport);
            else
                for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
                    std::signal(signal, &OnFatalSignal);
            std::set_terminate([] {
                PrintReport();
                std::abort();
            });
            return true;
        }();
        (void)installed;
    }

    void TearDown() override
    {
        gCallOutObserver = nullptr;
        sHunt = nullptr;
        ztest::DemoEditorShellTest::TearDown();
    }

    static lua_State* MainState() { return ZLua::Instance().GetState()->GetLuaState(); }

    static void Observe(const ZCallOutSite& site)
    {
        if (sHunt)
            sHunt->OnCallOut(site);
    }

    void Log(const std::string& line)
    {
        gReport += line + "\n";
    }

    void OnCallOut(const ZCallOutSite& site)
    {
        ++mCounts[static_cast<int>(site.mKind)];
        if (++mFrameCallOuts == kFrameCallOutLimit)
        {
            Log("frame " + std::to_string(mFrame) + ": " + std::to_string(kFrameCallOutLimit) +
                " call-outs in one frame; the frame does not end");
            PrintReport();
            std::abort();
        }
        if (!mActing || mDepth >= 2)
            return;
        // Inside an action a call-out acts more often, so that actions meet inside one another.
        const uint32_t permille = mDepth > 0 ? 100 : mPermille;
        if (mRandom.Below(1000) >= permille)
            return;
        const bool script = site.mKind == ZCallOutKind::Script && site.mLua;
        std::string action;
        do
            action = PickAction();
        while (action == kRaiseError && !script);
        const char* target = kTargets[mRandom.Below(std::size(kTargets))];
        const uint32_t r = mRandom.Below(1u << 30);
        std::string where = kKindNames[static_cast<int>(site.mKind)];
        if (site.mName)
            where += std::string(" \"") + site.mName + "\"";
        std::string line = "frame " + std::to_string(mFrame) + (mDepth ? ", inside the action before" : "") + ": at a " +
                           where + " call-out: " + action;
        ++mActions;
        if (action == kRaiseError)
        {
            lua_State* L = site.mLua;
            lua_pushcfunction(L, &RaiseHuntError);
            lua_replace(L, lua_gettop(L) - site.mArgCount);
            Log(line);
            return;
        }
        lua_State* L = script ? site.mLua : MainState();
        const int top = lua_gettop(L);
        if (script)
            SetCallerAndArguments(L, top - site.mArgCount, site.mArgCount);
        if (site.mKind == ZCallOutKind::Contact && site.mSubject)
        {
            const auto* contact = static_cast<const ZContact*>(site.mSubject);
            const ZBody* body = mRandom.Below(2) ? contact->mBodyA : contact->mBodyB;
            if (body && body->mOwnerPointer)
                ZLuaSetGlobal(L, "huntOther", static_cast<ZComponentRigidBody*>(body->mOwnerPointer)->GetOwner());
        }
        ZLuaSetGlobal(L, "huntRoot", mEditor->GetRoot());
        lua_getglobal(L, "huntPick");
        lua_pushstring(L, target);
        lua_pushinteger(L, static_cast<lua_Integer>(r));
        const bool picked = lua_pcall(L, 2, 1, 0) == LUA_OK;
        const char* chosen = lua_tostring(L, -1);
        line += std::string(picked ? ", chosen: " : ", no choice: ") + (chosen ? chosen : "?");
        lua_settop(L, top);
        // Logged before it runs: a sanitizer's report ends the run.
        Log(line);
        ++mDepth;
        lua_getglobal(L, "huntDo");
        lua_pushstring(L, action.c_str());
        lua_pushinteger(L, static_cast<lua_Integer>(r));
        const bool done = lua_pcall(L, 2, 1, 0) == LUA_OK;
        --mDepth;
        if (!done || lua_isstring(L, -1))
        {
            const char* error = lua_tostring(L, -1);
            Log("    (the action stopped at: " + std::string(error ? error : "?") + ")");
        }
        lua_settop(L, top);
        lua_pushnil(L);
        lua_setglobal(L, "huntRoot");
    }

    std::string PickAction()
    {
        uint32_t pick = mRandom.Below(mTotalWeight);
        size_t a = 0;
        while (pick >= static_cast<uint32_t>(kActions[a].weight))
            pick -= static_cast<uint32_t>(kActions[a++].weight);
        return kActions[a].name;
    }

    // The node of the called function's component (its environment's mOwner) and its arguments.
    static void SetCallerAndArguments(lua_State* L, int function, int argCount)
    {
        if (lua_type(L, function) == LUA_TFUNCTION)
        {
            for (int i = 1;; ++i)
            {
                const char* name = lua_getupvalue(L, function, i);
                if (!name)
                    break;
                const bool env = std::strcmp(name, "_ENV") == 0 && lua_istable(L, -1);
                if (env)
                {
                    lua_pushliteral(L, "mOwner");
                    lua_rawget(L, -2);
                    lua_setglobal(L, "huntCaller");
                }
                lua_pop(L, 1);
                if (env)
                    break;
            }
        }
        lua_createtable(L, argCount, 0);
        for (int i = 1; i <= argCount; ++i)
        {
            lua_pushvalue(L, function + i);
            lua_rawseti(L, -2, i);
        }
        lua_setglobal(L, "huntArgs");
    }

    void Key(int key, bool down)
    {
        ZKeyboardEvent event(down ? ZKeyboardEventType::KeyDown : ZKeyboardEventType::KeyUp, key);
        gKeyboard.OnKeyEvent(&event);
    }

    void StartPlay()
    {
        mEditor->StartScene();
        // The scene tree's rows hold the nodes they show: without them a node taken away goes at once.
        mEditor->GetSceneTree()->DetachAllChilds();
    }

public:
    // One seed: the level as its file has it, played with the hunt on (or only watching).
    void Run(uint64_t seed, bool act = true)
    {
        gReport = "seed " + std::to_string(seed) + " (replay: ZORVANE_HUNT_SEEDS=" + std::to_string(seed) +
                  " ctest -R CallOutHunt.SeedsFromTheEnvironment)\n";
        mRandom = Random{ seed };
        mCounts.fill(0);
        mActions = 0;
        // How often a call-out acts: from one in a few hundred to one in twenty.
        const uint32_t rates[] = { 3, 8, 20, 50 };
        mPermille = act ? rates[mRandom.Below(std::size(rates))] : 0;
        mTotalWeight = 0;
        for (const Action& action : kActions)
            mTotalWeight += static_cast<uint32_t>(action.weight);
        ReloadDemo();
        ZLua::Instance().RunString(kHuntLibrary, nullptr);
        sHunt = this;
        gCallOutObserver = &Observe;
        StartPlay();
        bool held[std::size(kKeys)] = {};
        mActing = true;
        for (mFrame = 0; mFrame < kFrames; ++mFrame)
        {
            mFrameCallOuts = 0;
            // Keys go down and up as a player's would, a few frames apart.
            if (mRandom.Below(4) == 0)
            {
                const size_t k = mRandom.Below(std::size(kKeys));
                held[k] = !held[k];
                Key(kKeys[k], held[k]);
            }
            if (mRandom.Below(60) == 0)
            {
                Log("frame " + std::to_string(mFrame) + ": play stopped and started");
                mEditor->StopScene();
                StartPlay();
            }
            else if (!mEditor->IsSceneStarted() && mRandom.Below(10) == 0)
            {
                Log("frame " + std::to_string(mFrame) + ": play started");
                StartPlay();
            }
            Frames(1);
        }
        mActing = false;
        for (size_t k = 0; k < std::size(kKeys); ++k)
            if (held[k])
                Key(kKeys[k], false);
        mFrameCallOuts = 0;
        mEditor->StopScene();
        gCallOutObserver = nullptr;
        sHunt = nullptr;
        lua_State* L = MainState();
        lua_pushnil(L);
        lua_setglobal(L, "huntKept");
        // What is left plays on.
        mEditor->StartScene();
        Frames(1);
        EXPECT_TRUE(mEditor->IsSceneStarted());
        mEditor->StopScene();
        if (!HasFailure())
            gReport.clear();
    }

    static inline CallOutHunt* sHunt = nullptr;
    Random mRandom{ 0 };
    std::array<long, kCallOutKindCount> mCounts{};
    long mFrameCallOuts = 0;
    int mFrame = 0;
    int mDepth = 0;
    bool mActing = false;
    uint32_t mPermille = 0;
    uint32_t mTotalWeight = 0;
    int mActions = 0;
};

std::string Counts(const std::array<long, kCallOutKindCount>& counts)
{
    std::string text;
    for (int k = 0; k < kCallOutKindCount; ++k)
        text += std::string(k ? ", " : "") + kKindNames[k] + " " + std::to_string(counts[k]);
    return text;
}

class CallOutHuntSeeds : public CallOutHunt, public ::testing::WithParamInterface<uint64_t>
{
};

// Seeds as "1234", "100-120" or "1,5,9-12".
std::vector<uint64_t> SeedsFrom(const char* text)
{
    std::vector<uint64_t> seeds;
    std::string list = text ? text : "";
    size_t start = 0;
    while (start < list.size())
    {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() : comma + 1;
        const size_t dash = item.find('-');
        const uint64_t first = std::strtoull(item.c_str(), nullptr, 10);
        const uint64_t last = dash == std::string::npos ? first : std::strtoull(item.c_str() + dash + 1, nullptr, 10);
        for (uint64_t seed = first; seed <= last && seeds.size() < 100000; ++seed)
            seeds.push_back(seed);
    }
    return seeds;
}
} // namespace

TEST_P(CallOutHuntSeeds, WhatAScriptDoesInsideAnyCallOutLeavesALevelThatPlaysOn)
{
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    {
        ztest::CaptureStdout quiet;
        Run(GetParam());
    }
    std::printf("call-outs seen: %s; actions taken: %d\n", Counts(mCounts).c_str(), mActions);
    EXPECT_GT(mActions, 0);
    if (HasFailure())
        PrintReport();
}

// The figures of a demo run the hunt only watches: the call-outs of each mechanism. Every mechanism
// the level uses reports its calls.
TEST_F(CallOutHunt, ADemoRunCallsOutThroughEveryMechanism)
{
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    {
        ztest::CaptureStdout quiet;
        Run(1, false);
    }
    std::printf("call-outs seen: %s\n", Counts(mCounts).c_str());
    EXPECT_EQ(mActions, 0);
    for (int k = 0; k < kCallOutKindCount; ++k)
        EXPECT_GT(mCounts[k], 0) << kKindNames[k];
}

// The seeds CI runs, each a test of its own so that they run side by side. 21428 is a finding kept:
// a call-out inside DetachAllChilds of the editor's scene tree let go of the tree's last reference.
INSTANTIATE_TEST_SUITE_P(Ci, CallOutHuntSeeds,
                         ::testing::Values(11, 13, 17, 45, 51, 76, 93, 127, 130, 135, 146, 187, 21428),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// Seeds from ZORVANE_HUNT_SEEDS: a finding to replay, or new seeds to hunt over (tools/hunt.sh).
TEST_F(CallOutHunt, SeedsFromTheEnvironment)
{
    const std::vector<uint64_t> seeds = SeedsFrom(std::getenv("ZORVANE_HUNT_SEEDS"));
    if (seeds.empty())
        GTEST_SKIP() << "set ZORVANE_HUNT_SEEDS to seeds to replay or hunt over (1234, 100-120)";
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    for (const uint64_t seed : seeds)
    {
        std::fprintf(stderr, "hunting seed %llu\n", static_cast<unsigned long long>(seed));
        {
            ztest::CaptureStdout quiet;
            Run(seed);
        }
        std::fprintf(stderr, "seed %llu: call-outs seen: %s; actions taken: %d\n",
                     static_cast<unsigned long long>(seed), Counts(mCounts).c_str(), mActions);
        if (HasFailure())
        {
            PrintReport();
            break;
        }
    }
}
