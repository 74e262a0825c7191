// The script host running a chunk with every binding registered. Errors are fine; the host must come
// through them. The chunk runs with an instruction budget, a budget of bytes allocated and a budget of
// work done inside library calls, and the state with a memory budget, so a loop without end, an
// allocation without bound or library calls whose own work grows without bound (string.rep of ever
// longer strings, each dropped at once, or of the empty string, which allocates nothing) end in a Lua
// error instead of passing for a hang. The budgets count, so a run is the same on a slow machine.
#include "core/ZTypeManager.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "FuzzSupport.h"

#include <lua5.3/lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
constexpr size_t kMemoryBudget = size_t(64) << 20;
constexpr int kInstructionBudget = 2'000'000;
constexpr size_t kAllocationBudget = size_t(64) << 20;
// Steps of the loops inside library calls (a copy, a move, a visit of an element or a byte).
constexpr double kWorkBudget = 64.0 * (1 << 20);

struct Budget
{
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    size_t used = 0;
    // Bytes asked for by the running chunk, freed ones included.
    size_t allocated = 0;
    // Work done inside library calls by the running chunk.
    double work = 0.0;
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

// Arguments as the library reads them, with its defaults; 0 where the argument is not of that kind
// (the library's own check then raises the error).
lua_Integer IntegerAt(lua_State* L, int index, lua_Integer missing)
{
    if (lua_isnoneornil(L, index))
        return missing;
    int isNumber = 0;
    const lua_Integer value = lua_tointegerx(L, index, &isNumber);
    return isNumber ? value : 0;
}
// A string's byte count, or a table's length as the library takes it (its "__len" included).
double LengthAt(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING)
        return static_cast<double>(lua_rawlen(L, index));
    return type == LUA_TTABLE ? static_cast<double>(luaL_len(L, index)) : 0.0;
}
double Span(double first, double last)
{
    return last < first ? 0.0 : last - first + 1.0;
}
// string.byte's range, negative positions counted from the end.
double ByteSpan(lua_State* L)
{
    const double length = LengthAt(L, 1);
    auto position = [length](lua_Integer p) {
        return p >= 0 ? static_cast<double>(p) : std::max(length + static_cast<double>(p) + 1.0, 0.0);
    };
    const lua_Integer first = IntegerAt(L, 2, 1);
    return std::min(Span(std::max(position(first), 1.0), position(IntegerAt(L, 3, first))), length);
}
double Collection(lua_State* L)
{
    const char* option = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : nullptr;
    const bool walks = lua_isnoneornil(L, 1) || (option && (std::string(option) == "collect" || std::string(option) == "step"));
    return walks ? static_cast<double>(gBudget.used) : 0.0;
}

// What a library function does in its own loops, from its arguments: the loop count of string.rep
// even for the empty string, the elements table.move, concat, unpack and sort visit, the shift of
// table.insert and remove, the bytes string.byte, utf8 and the pattern functions go over (their
// straight pass; a pattern's backtracking is not counted) and the heap a collection walks.
struct CostedFunction
{
    const char* library;
    const char* name;
    double (*cost)(lua_State* L);
};
const CostedFunction kCostedFunctions[] = {
    {"string", "rep", [](lua_State* L) { return static_cast<double>(std::max<lua_Integer>(IntegerAt(L, 2, 0), 0)); }},
    {"string", "byte", &ByteSpan},
    {"string", "find", [](lua_State* L) { return LengthAt(L, 1); }},
    {"string", "match", [](lua_State* L) { return LengthAt(L, 1); }},
    {"string", "gmatch", [](lua_State* L) { return LengthAt(L, 1); }},
    {"string", "gsub", [](lua_State* L) { return LengthAt(L, 1); }},
    {"table", "move", [](lua_State* L) { return Span(IntegerAt(L, 2, 0), IntegerAt(L, 3, 0)); }},
    {"table", "concat", [](lua_State* L) { return Span(IntegerAt(L, 3, 1), IntegerAt(L, 4, static_cast<lua_Integer>(LengthAt(L, 1)))); }},
    {"table", "unpack", [](lua_State* L) { return Span(IntegerAt(L, 2, 1), IntegerAt(L, 3, static_cast<lua_Integer>(LengthAt(L, 1)))); }},
    {"table", "insert", [](lua_State* L) { return LengthAt(L, 1); }},
    {"table", "remove", [](lua_State* L) { return LengthAt(L, 1); }},
    {"table", "sort", [](lua_State* L) { const double n = LengthAt(L, 1); return n * std::log2(n + 2.0); }},
    {"utf8", "len", [](lua_State* L) { return LengthAt(L, 1); }},
    {"utf8", "codepoint", [](lua_State* L) { return LengthAt(L, 1); }},
    {"utf8", "offset", [](lua_State* L) { return LengthAt(L, 1); }},
    {"_G", "collectgarbage", &Collection},
};

// Charges the call's work, then calls the library's function (upvalue 1) with the same arguments.
int CostedCall(lua_State* L)
{
    const auto* function = static_cast<const CostedFunction*>(lua_touserdata(L, lua_upvalueindex(2)));
    gBudget.work += function->cost(L);
    if (gBudget.work > kWorkBudget)
        return luaL_error(L, "work budget spent in %s.%s", function->library, function->name);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void CountLibraryWork(lua_State* L)
{
    for (const CostedFunction& function : kCostedFunctions)
    {
        lua_getglobal(L, function.library);
        lua_getfield(L, -1, function.name);
        lua_pushlightuserdata(L, const_cast<CostedFunction*>(&function));
        lua_pushcclosure(L, &CostedCall, 2);
        lua_setfield(L, -2, function.name);
        lua_pop(L, 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::Quiet quiet;
    ZTypeManager::Instance().ReflectAllTypes();
    ZComponentScript::RegisterLuaTypes();
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    CountLibraryWork(L);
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
    gBudget.work = 0.0;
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
