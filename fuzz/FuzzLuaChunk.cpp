// The script host running a chunk with every binding registered. Errors are fine; the host must come
// through them. The chunk runs with an instruction budget and a time budget and the state with a memory
// budget, so a loop without end, a library call whose own work grows without bound (string.rep of an
// ever longer string, its result dropped at once) or an allocation without bound ends in a Lua error
// instead of passing for a hang.
#include "core/ZTypeManager.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "FuzzSupport.h"

#include <lua5.3/lua.hpp>

#include <chrono>
#include <cstdlib>
#include <string>

namespace
{
constexpr size_t kMemoryBudget = size_t(64) << 20;
constexpr int kInstructionBudget = 2'000'000;
// The hook looks at the budgets this often; the time budget catches work done inside library calls,
// which the instruction count does not see.
constexpr int kHookEvery = 10'000;
constexpr std::chrono::milliseconds kTimeBudget(2000);

struct Budget
{
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    size_t used = 0;
};
Budget gBudget;

void* BudgetAlloc(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* budget = static_cast<Budget*>(ud);
    const size_t old = block ? oldSize : 0;
    if (newSize > old && budget->used - old + newSize > kMemoryBudget)
        return nullptr;
    void* result = budget->inner(budget->innerData, block, oldSize, newSize);
    if (result || newSize == 0)
        budget->used = budget->used - old + newSize;
    return result;
}

int gInstructions = 0;
std::chrono::steady_clock::time_point gStarted;

void CountHook(lua_State* L, lua_Debug*)
{
    gInstructions += kHookEvery;
    if (gInstructions >= kInstructionBudget)
        luaL_error(L, "instruction budget spent");
    if (std::chrono::steady_clock::now() - gStarted > kTimeBudget)
        luaL_error(L, "time budget spent");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::Quiet quiet;
    ZTypeManager::Instance().ReflectAllTypes();
    ZComponentScript::RegisterLuaTypes();
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    gBudget.inner = lua_getallocf(L, &gBudget.innerData);
    gBudget.used = size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L, LUA_GCCOUNTB, 0));
    lua_setallocf(L, &BudgetAlloc, &gBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZLuaState* state = ZLua::Instance().GetState();
    if (!state)
        std::abort(); // an earlier chunk closed the host's state
    lua_State* L = state->GetLuaState();
    zfuzz::Quiet quiet;
    {
        auto environment = ZLua::Instance().NewEnvironment();
        gInstructions = 0;
        gStarted = std::chrono::steady_clock::now();
        lua_sethook(L, &CountHook, LUA_MASKCOUNT, kHookEvery);
        ZLua::Instance().RunString(std::string(reinterpret_cast<const char*>(data), size), environment.get());
        lua_sethook(L, nullptr, 0, 0);
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
