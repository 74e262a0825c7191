// A Lua loop calling a bound member function (one float in, one float out) beside the same loop calling
// a hand-written lua_CFunction doing the same work, in one run. Prints both and their ratio.
#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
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

const char* const kHandMeta = "bench.HandDial";

int HandTurn(lua_State* L)
{
    auto* dial = *static_cast<Dial**>(luaL_checkudata(L, 1, kHandMeta));
    float by = static_cast<float>(luaL_checknumber(L, 2));
    lua_pushnumber(L, dial->Turn(by));
    return 1;
}

constexpr int kCallsPerRun = 100000;

struct Fixture
{
    ZLuaState lua;
    Dial bound;
    Dial hand;

    Fixture()
    {
        lua_State* L = lua;
        luaL_openlibs(L);
        ZLuaClass<Dial>(L, "Dial").Method("Turn", &Dial::Turn);
        ZLuaSetGlobal(L, "bound", &bound);

        *static_cast<Dial**>(lua_newuserdata(L, sizeof(Dial*))) = &hand;
        luaL_newmetatable(L, kHandMeta);
        lua_newtable(L);
        lua_pushcfunction(L, HandTurn);
        lua_setfield(L, -2, "Turn");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "hand");
    }

    // Loads the loop once; each run calls it.
    int Loop(const char* object)
    {
        std::string text = std::string("local o = ") + object + " return function(n) local s = 0 for i = 1, n do s = s + o:Turn(1.5) end return s end";
        luaL_dostring(lua, text.c_str());
        return luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    double Run(int loop)
    {
        lua_State* L = lua;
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

double gNanosPerCall[2] = {0.0, 0.0};

void Measure(benchmark::State& state, const char* object)
{
    Fixture& fixture = GetFixture();
    int loop = fixture.Loop(object);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.Run(loop));
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
    luaL_unref(fixture.lua, LUA_REGISTRYINDEX, loop);
}

void BM_BoundMemberFunction(benchmark::State& state)
{
    Measure(state, "bound");
}
void BM_HandWrittenCFunction(benchmark::State& state)
{
    Measure(state, "hand");
}
BENCHMARK(BM_BoundMemberFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenCFunction)->Unit(benchmark::kMillisecond);

// Collects the real time per call of each benchmark for the closing line.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            double nanos = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations) / kCallsPerRun;
            std::string name = run.benchmark_name();
            if (name.find("BoundMember") != std::string::npos)
                gNanosPerCall[0] = nanos;
            else if (name.find("HandWritten") != std::string::npos)
                gNanosPerCall[1] = nanos;
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (gNanosPerCall[0] > 0 && gNanosPerCall[1] > 0)
        std::printf("bound member function: %.1f ns/call, hand-written lua_CFunction: %.1f ns/call, ratio %.2fx\n",
                    gNanosPerCall[0], gNanosPerCall[1], gNanosPerCall[0] / gNanosPerCall[1]);
    return 0;
}
