// Script calls through the engine's bindings beside hand-written lua_CFunctions doing the same work, in
// one run: a bound member function (one float in, one float out), a node method returning a vec2 (its scale) by
// value, a node method returning an engine object the script already holds (the node's parent), and a
// reflected float property read through the "Any" script type. Each Lua loop makes 100,000 calls.
// Prints each pair's time per call and ratio; the last line holds every ratio.
#include "core/Any.h"
#include "core/ZTypeManager.h"
#include "math/vec2.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The object behind the member function pair. Each Turn depends on the one before, yet the value
// stays bounded over any number of calls: with 1.5 it goes 1.5, 2.25, 2.625 and on towards 3.
class Dial
{
public:
    float Turn(float by)
    {
        mValue = mValue * 0.5f + by;
        return mValue;
    }
    float mValue = 0.0f;
};

// Registry names of the metatables. The name an object is pushed with must be the one its
// functions check, or luaL_checkudata raises a Lua error.
const char* const kHandDialMeta = "bench.HandDial";
const char* const kHandNodeMeta = "bench.HandNode";
const char* const kHandAnyMeta = "bench.HandAny";

int HandTurn(lua_State* L)
{
    // The userdata holds a pointer to the Dial, not the Dial itself, hence the second dereference.
    // Argument 1 is the object that o:Turn passes, argument 2 the number.
    auto* dial = *static_cast<Dial**>(luaL_checkudata(L, 1, kHandDialMeta));
    float by = static_cast<float>(luaL_checknumber(L, 2));
    lua_pushnumber(L, dial->Turn(by));
    return 1;
}

ZNode2D* CheckHandNode(lua_State* L)
{
    return *static_cast<ZNode2D**>(luaL_checkudata(L, 1, kHandNodeMeta));
}

// The same script values the bindings give: a script-owned vec2, the parent's own handle, an "Any".
int HandGetScale(lua_State* L)
{
    ZLuaStack<vec2>::Push(L, CheckHandNode(L)->GetScale());
    return 1;
}

int HandGetParent(lua_State* L)
{
    ZLuaStack<ZNode2D*>::Push(L, CheckHandNode(L)->GetParent());
    return 1;
}

// Serves as the __index metamethod, so Lua calls it with the object and the field name on each
// read. The name is compared directly and any other field gives nil.
int HandIndex(lua_State* L)
{
    ZNode2D* node = *static_cast<ZNode2D**>(luaL_checkudata(L, 1, kHandAnyMeta));
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "Rotation") == 0)
        ZLuaStack<Any>::Push(L, Any(node->GetRotation()));
    else
        lua_pushnil(L);
    return 1;
}

// Leaves one new userdata on the stack for the caller to name with lua_setglobal. It stores the
// bare address and owns nothing, so the object must outlive its use by scripts. The methods cast
// that address back, so it must be passed as the same pointer type they read. The methods array
// must end with a null entry, where luaL_setfuncs stops.
void PushHandObject(lua_State* L, void* object, const char* meta, const luaL_Reg* methods)
{
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = object;
    luaL_newmetatable(L, meta);
    lua_newtable(L);
    luaL_setfuncs(L, methods, 0);
    // Stack here: userdata, metatable, method table. This pops the method table into the
    // metatable, and the next call pops the metatable, leaving the userdata.
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

constexpr int kCallsPerRun = 100000;

// The state shared by all the benchmarks. Lua is given the addresses of its members, so a Fixture
// must stay where it was built; GetFixture keeps the single one in a static.
struct Fixture
{
    lua_State* L = nullptr;
    Dial bound;
    // A Dial of its own for each side, so neither run continues from the other's value.
    Dial hand;
    ptr<ZNode2D> parent;
    ZNode2D* node = nullptr;

    Fixture()
    {
        ZTypeManager::Instance().ReflectAllTypes();
        ZComponentScript::RegisterLuaTypes();
        L = ZLua::Instance().GetState()->GetLuaState();
        ZLuaClass<Dial>(L, "BenchDial").Method("Turn", &Dial::Turn);
        ZLuaSetGlobal(L, "bound", &bound);

        parent = new ZNode2D();
        // A raw pointer is enough: the node is attached to parent, which the fixture holds.
        node = new ZNode2D();
        parent->AttachChild(node);
        node->SetPositionXY(3.0f, 4.0f);
        node->SetRotation(30.0f);
        ZLuaSetGlobal(L, "node", node);
        // No loop reads this global. It keeps the parent's script handle in existence, so
        // GetParent returns an object the script already has.
        ZLuaSetGlobal(L, "parent", parent.get());
        ZLuaStack<Any>::Push(L, MakeObjectValue(node));
        lua_setglobal(L, "anyNode");

        const luaL_Reg dialMethods[] = {{"Turn", HandTurn}, {nullptr, nullptr}};
        PushHandObject(L, &hand, kHandDialMeta, dialMethods);
        lua_setglobal(L, "hand");
        const luaL_Reg nodeMethods[] = {{"GetScale", HandGetScale}, {"GetParent", HandGetParent}, {nullptr, nullptr}};
        PushHandObject(L, node, kHandNodeMeta, nodeMethods);
        lua_setglobal(L, "handNode");
        *static_cast<ZNode2D**>(lua_newuserdata(L, sizeof(ZNode2D*))) = node;
        luaL_newmetatable(L, kHandAnyMeta);
        // Here __index is a function rather than a table, so each read of a field goes through
        // HandIndex.
        lua_pushcfunction(L, HandIndex);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "handAny");
    }

    // Loads a loop running `body` (on the local o) n times; each run calls it.
    int Loop(const char* object, const char* body)
    {
        // For "bound" and kTurn the loop body reads "s = s + o:Turn(1.5)". The object's global is
        // looked up once, when the chunk runs; the loop then reaches it through the local o, which
        // keeps that lookup out of the timing.
        std::string text = std::string("local o = ") + object +
                            " return function(n) local s = 0 for i = 1, n do " + body + " end return s end";
        if (luaL_dostring(L, text.c_str()) != LUA_OK)
        {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
        // The chunk has left its function on the stack; luaL_ref pops it and returns the key under
        // which the registry keeps it. The caller must release that key, as Measure does.
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }

    double Run(int loop)
    {
        // The call takes the function and the count off the stack and leaves one result, popped
        // below, so the stack is as deep after a run as before it.
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        lua_pushinteger(L, kCallsPerRun);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK)
        {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
        double sum = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return sum;
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// One benchmark iteration is a whole run of 100,000 calls. The loop is compiled before timing
// starts, and the item count is scaled so that the reported rate is in calls.
void Measure(benchmark::State& state, const char* object, const char* body)
{
    Fixture& fixture = GetFixture();
    int loop = fixture.Loop(object, body);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.Run(loop));
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
    luaL_unref(fixture.L, LUA_REGISTRYINDEX, loop);
    // A full collection outside the timed loop, after the reference is dropped, so that garbage
    // left by this benchmark is not collected on the next one's time.
    lua_gc(fixture.L, LUA_GCCOLLECT, 0);
}

// The bodies use the o and s that Loop declares. The last three add 1 per pass, so their sum is
// the number of calls; the cost of the loop itself is in both figures of a pair.
const char* const kTurn = "s = s + o:Turn(1.5)";
const char* const kPosition = "local p = o:GetScale() s = s + 1";
const char* const kParent = "local p = o:GetParent() s = s + 1";
const char* const kAnyRotation = "local r = o.Rotation s = s + 1";

// The pairs, bound and hand-written, in the order the closing line gives them.
struct Pair
{
    const char* label;
    // Both names must match those registered in main exactly, as the reporter is asked for the
    // times by name.
    const char* bound;
    const char* hand;
};
const Pair kPairs[] = {
    {"member function", "BM_BoundMemberFunction", "BM_HandWrittenCFunction"},
    {"vec2 by value", "BM_BoundVec2Result", "BM_HandWrittenVec2Result"},
    {"known parent", "BM_BoundParentResult", "BM_HandWrittenParentResult"},
    {"Any float property", "BM_AnyPropertyRead", "BM_HandWrittenAnyPropertyRead"},
};
} // namespace

int main(int argc, char** argv)
{
    // Builds the fixture up front, so reflection and registration are over before the first
    // benchmark starts.
    GetFixture();
    // The last two arguments reach Measure as object and body. The two sides of a pair share the
    // body and differ only in the object.
    benchmark::RegisterBenchmark("BM_BoundMemberFunction", Measure, "bound", kTurn)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HandWrittenCFunction", Measure, "hand", kTurn)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BoundVec2Result", Measure, "node", kPosition)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HandWrittenVec2Result", Measure, "handNode", kPosition)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BoundParentResult", Measure, "node", kParent)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HandWrittenParentResult", Measure, "handNode", kParent)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AnyPropertyRead", Measure, "anyNode", kAnyRotation)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HandWrittenAnyPropertyRead", Measure, "handAny", kAnyRotation)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::string ratios;
    for (const Pair& pair : kPairs)
    {
        // Milliseconds per run to nanoseconds per call: 5 ms is 5,000,000 ns over 100,000 calls,
        // or 50 ns.
        const double bound = reporter.Real(pair.bound) * 1e6 / kCallsPerRun;
        const double hand = reporter.Real(pair.hand) * 1e6 / kCallsPerRun;
        // Leaves out a pair without a time for both sides, as when a filter skipped one, and so
        // avoids a division by zero.
        if (bound <= 0.0 || hand <= 0.0)
            continue;
        std::printf("%s: bound %.1f ns/call, hand-written lua_CFunction %.1f ns/call, ratio %.2fx\n", pair.label,
                    bound, hand, bound / hand);
        char part[96];
        std::snprintf(part, sizeof(part), "%s%s %.2fx", ratios.empty() ? "" : ", ", pair.label, bound / hand);
        ratios += part;
    }
    if (!ratios.empty())
        std::printf("ratios (bound / hand-written, goal at most 1.3x): %s\n", ratios.c_str());
    return 0;
}
