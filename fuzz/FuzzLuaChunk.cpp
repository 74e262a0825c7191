// The script host running a chunk with every binding registered. Errors are fine; the host must come
// through them. The chunk runs with an instruction budget and a budget of bytes allocated, and the state
// with a memory budget, so a loop without end, an allocation without bound or library calls whose own
// work grows without bound (string.rep of ever longer strings, each dropped at once) end in a Lua error
// instead of passing for a hang. Both budgets count, so a run is the same on a slow machine.
#include "core/ZTypeManager.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "FuzzSupport.h"

#include <lua5.3/lua.hpp>

#include <cstdlib>
#include <string>

namespace
{
constexpr size_t kMemoryBudget = size_t(64) << 20;
constexpr int kInstructionBudget = 2'000'000;
constexpr size_t kAllocationBudget = size_t(64) << 20;

struct Budget
{
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    size_t used = 0;
    // Bytes asked for by the running chunk, freed ones included.
    size_t allocated = 0;
};
Budget gBudget;

void* BudgetAlloc(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* budget = static_cast<Budget*>(ud);
    const size_t old = block ? oldSize : 0;
    if (newSize > old && budget->used - old + newSize > kMemoryBudget)
        return nullptr;
    if (newSize > old && (budget->allocated += newSize - old) > kAllocationBudget)
        return nullptr;
    void* result = budget->inner(budget->innerData, block, oldSize, newSize);
    if (result || newSize == 0)
        budget->used = budget->used - old + newSize;
    return result;
}

void CountHook(lua_State* L, lua_Debug*)
{
    luaL_error(L, "instruction budget spent");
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
    gBudget.allocated = 0;
    {
        auto environment = ZLua::Instance().NewEnvironment();
        lua_sethook(L, &CountHook, LUA_MASKCOUNT, kInstructionBudget);
        ZLua::Instance().RunString(std::string(reinterpret_cast<const char*>(data), size), environment.get());
        lua_sethook(L, nullptr, 0, 0);
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
