// The Lua host. Libraries open in a fixed order; the native-library searchers and package.loadlib are
// removed, since scripts may name modules and Debian's default cpath ends in "./?.so"; the debug, os
// and io libraries are reduced to what cannot reach past the content and writable roots. Module and file
// names from scripts are paths relative to the content roots: absolute names and ".." are refused.
#include "script/ZLua.h"

#include "core/ZCallOut.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZMetaData.h"
#include "core/ZPathUtils.h"
#include "core/ZTypeManager.h"
#include "platform/ZPlatform.h"
#include "script/ZLuaClass.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace
{
// The chunk name of a text: its first 28 characters, with "..." when it is longer.
std::string ChunkName(const std::string& text)
{
    if (text.size() > 28)
        return text.substr(0, 28) + "...";
    return text;
}

bool IsScriptPathAllowed(const std::string& path)
{
    return !path.empty() && IsContainedRelativePath(path);
}

// The engine object of a script value: only references to engine objects (ZObject and its classes)
// qualify, never value copies.
ZObject* EngineObjectOf(lua_State* L, int index)
{
    ZLuaObjectBlock* block = ZLuaGetBlock(L, index);
    if (!block || !block->mType->mToObject || !block->mObject)
        return nullptr;
    if (ZLuaIsDestroyed(block))
        throw ZLuaError("object has been destroyed");
    return static_cast<ZObject*>(block->mType->mToObject(block->mObject));
}

// Pushes `object` as a value of `type`; nil when the object is not of that type or derived from it.
int PushAs(lua_State* L, ZObject* object, ZMetaData* type)
{
    if (!object || !type)
    {
        lua_pushnil(L);
        return 1;
    }
    ZMetaData* own = object->GetMetaData();
    void* cast = nullptr;
    if (own == type || (own && own->DerivesFrom(type)))
        cast = CastPointer(GetMetaData<ZObject>(), object, type);
    if (!cast)
    {
        lua_pushnil(L);
        return 1;
    }
    ZLuaRef pushed = type->PushToLua(L, cast);
    ZLuaReference held = ZLuaReference::Adopt(pushed);
    held.Push(L);
    return 1;
}

int CastTo(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        ZObject* object = EngineObjectOf(L, 1);
        ZMetaData* type = ZLuaStack<ZMetaData*>::Check(L, 2) ? ZLuaStack<ZMetaData*>::Get(L, 2) : nullptr;
        return PushAs(L, object, type);
    });
}

int CastToType(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        if (lua_type(L, 2) != LUA_TSTRING)
            throw ZLuaError(ZLuaBadArgument(L, 2, "CastToType", "string"));
        ZMetaData* type = ZTypeManager::Instance().FindByName(ZLuaStack<std::string>::Get(L, 2));
        if (!type)
        {
            lua_pushnil(L);
            return 1;
        }
        return PushAs(L, EngineObjectOf(L, 1), type);
    });
}

// Replaces the library `name` (its global and its entry in package.loaded) by a table of the listed
// functions only.
void KeepOnly(lua_State* L, const char* name, std::initializer_list<const char*> kept)
{
    lua_getglobal(L, name);
    lua_createtable(L, 0, static_cast<int>(kept.size()));
    for (const char* function : kept)
    {
        lua_getfield(L, -2, function);
        lua_setfield(L, -2, function);
    }
    lua_pushvalue(L, -1);
    lua_setglobal(L, name);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode always "t": Lua does not check
// precompiled chunks, and a crafted one breaks the VM. Upvalue 1: the library's load.
int LoadText(lua_State* L)
{
    // A missing chunk name reads as nil (the default name); a missing environment stays missing.
    if (lua_gettop(L) < 2)
        lua_settop(L, 2);
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushliteral(L, "t");
    if (args >= 4)
        lua_pushvalue(L, 4);
    lua_call(L, args >= 4 ? 4 : 3, LUA_MULTRET);
    return lua_gettop(L) - args;
}

// package.searchpath(name, path [, sep [, rep]]) answering only inside the engine's roots: a candidate
// outside them reads as missing, so a script learns nothing of other files.
int SearchPath(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const char* path = luaL_checkstring(L, 2);
    const char* separator = luaL_optstring(L, 3, ".");
    const char* replacement = luaL_optstring(L, 4, LUA_DIRSEP);
    if (*separator)
        name = luaL_gsub(L, name, separator, replacement);
    luaL_Buffer missing;
    luaL_buffinit(L, &missing);
    const std::string templates = path;
    std::string::size_type start = 0;
    while (start <= templates.size())
    {
        std::string::size_type end = templates.find(';', start);
        if (end == std::string::npos)
            end = templates.size();
        std::string candidate = templates.substr(start, end - start);
        start = end + 1;
        if (candidate.empty())
            continue;
        for (std::string::size_type at = candidate.find('?'); at != std::string::npos; at = candidate.find('?', at + std::strlen(name)))
            candidate.replace(at, 1, name);
        if (IsScriptPathAllowed(NormalizePath(candidate)) && FileExists(candidate))
        {
            lua_pushlstring(L, candidate.data(), candidate.size());
            return 1;
        }
        lua_pushfstring(L, "\n\tno file '%s'", candidate.c_str());
        luaL_addvalue(&missing);
    }
    luaL_pushresult(&missing);
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

void ReportError(const std::string& message)
{
    std::printf("LUA ERROR: %s", message.c_str());
    std::fflush(stdout);
}
} // namespace

ZLua& ZLua::Instance()
{
    static std::unique_ptr<ZLua> instance(new ZLua());
    return *instance;
}

ZLua::ZLua()
{
    mState = std::make_unique<ZLuaState>(&ZLua::OnPanic);
    OpenLibraries();
    RegisterHostItems();
}

ZLua::~ZLua() = default;

void ZLua::DestroyState()
{
    mState.reset();
}

void ZLua::OpenLibraries()
{
    lua_State* L = mState->GetLuaState();
    const luaL_Reg libraries[] = {
        {"_G", luaopen_base},           {LUA_MATHLIBNAME, luaopen_math}, {LUA_STRLIBNAME, luaopen_string},
        {LUA_TABLIBNAME, luaopen_table}, {LUA_LOADLIBNAME, luaopen_package}, {LUA_OSLIBNAME, luaopen_os},
        {LUA_IOLIBNAME, luaopen_io},     {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_DBLIBNAME, luaopen_debug},
        {LUA_COLIBNAME, luaopen_coroutine},
    };
    for (const luaL_Reg& library : libraries)
    {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }

    // Scripts reach files only through the engine's roots, and never the shell or raw memory: the
    // debug library keeps traceback (the rest reads and replaces locals and upvalues of any function,
    // the bound ones included), os keeps its clock and calendar, io keeps write to the standard
    // output, dofile and loadfile (any path) go, and load takes text chunks only.
    KeepOnly(L, LUA_DBLIBNAME, {"traceback"});
    KeepOnly(L, LUA_OSLIBNAME, {"clock", "date", "difftime", "time"});
    KeepOnly(L, LUA_IOLIBNAME, {"write"});
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_getglobal(L, "load");
    lua_pushcclosure(L, &LoadText, 1);
    lua_setglobal(L, "load");

    lua_getglobal(L, "package");
    if (lua_istable(L, -1))
    {
        lua_pushnil(L);
        lua_setfield(L, -2, "loadlib");
        lua_pushstring(L, "");
        lua_setfield(L, -2, "cpath");
        lua_pushcfunction(L, &SearchPath);
        lua_setfield(L, -2, "searchpath");
        if (lua_getfield(L, -1, "searchers") == LUA_TTABLE)
        {
            lua_pushcfunction(L, &ZLua::LuaCustomFileLoader);
            lua_rawseti(L, -2, 2);
            // Entries 3 and 4 load native libraries.
            lua_pushnil(L);
            lua_rawseti(L, -2, 4);
            lua_pushnil(L);
            lua_rawseti(L, -2, 3);
            LogMessage("Custom file loader for Lua attached!");
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void ZLua::RegisterHostItems()
{
    // Every class is bound by the registration pass (ZComponentScript::RegisterLuaTypes); the host
    // itself adds only the type record and the two casts.
    lua_State* L = mState->GetLuaState();
    ZLuaClass<ZMetaData>(L, "ZMetaData").Method("GetTypeName", [](const ZMetaData& meta) { return meta.GetTypeName(); });
    lua_pushcfunction(L, CastTo);
    lua_setglobal(L, "CastTo");
    lua_pushcfunction(L, CastToType);
    lua_setglobal(L, "CastToType");
}

int ZLua::OnPanic(lua_State* L)
{
    std::string message;
    if (lua_gettop(L) > 0 && lua_type(L, -1) == LUA_TSTRING)
        message = lua_tostring(L, -1);
    if (!message.empty())
        lua_settop(L, 0);
    Panic(message);
}

namespace
{
std::string PanicText(const std::string& message)
{
    return message.empty() ? "LUA: unknown error!" : "LUA: " + message;
}
} // namespace

void ZLua::ReportPanic(const std::string& message)
{
    LogError(PanicText(message));
    if (gPlatform && gPlatform->IsPC())
        gPlatform->ShowMessageBox("Zorvane", "Lua panic, last message:\n" + (message.empty() ? "Unknown error!" : message));
}

void ZLua::Panic(const std::string& message)
{
    ReportPanic(message);
    throw ZLuaPanic(PanicText(message));
}

void ZLua::RaiseUnprotectedError(const std::string& message)
{
    // A function active on the host's stack is a script (or a library call it made) that called
    // into the engine; the binding it called turns the ZLuaError into its Lua error.
    ZLuaState* state = Instance().GetState();
    lua_Debug frame;
    if (state && lua_getstack(state->GetLuaState(), 0, &frame))
        throw ZLuaError(message);
    ReportPanic(message);
}

int ZLua::LuaCustomFileLoader(lua_State* L)
{
    std::string name = luaL_checkstring(L, 1);
    std::string path = NormalizePath(name);
    if (!IsScriptPathAllowed(path))
    {
        lua_pushfstring(L, "\n\tmodule '%s' refused: names are paths inside the content roots", name.c_str());
        return 1;
    }
    std::string text;
    if (!ReadFile(path + ".lua", text) || text.empty())
        return 0;
    if (luaL_loadbufferx(L, text.data(), text.size(), name.c_str(), "t") != LUA_OK)
        return 1; // the message, which require reports
    return 1;
}

std::unique_ptr<ZLuaTable> ZLua::NewEnvironment() const
{
    if (!mState)
        return nullptr;
    lua_State* L = mState->GetLuaState();
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushglobaltable(L);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    return std::make_unique<ZLuaTable>(ZLuaReference::PopFrom(L));
}

void ZLua::RunString(const std::string& text, const ZLuaTable* environment) const
{
    if (!mState)
        return;
    lua_State* L = mState->GetLuaState();
    int top = lua_gettop(L);
    try
    {
        // Text chunks only: a precompiled chunk is not checked by the loader and can break the VM.
        int status = luaL_loadbufferx(L, text.data(), text.size(), ChunkName(text).c_str(), "t");
        if (status == LUA_OK)
        {
            if (environment)
            {
                environment->Push(L);
                if (!lua_setupvalue(L, -2, 1))
                    lua_pop(L, 1);
            }
            ZReportCallOut(ZCallOutKind::Script, L, 0);
            status = lua_pcall(L, 0, LUA_MULTRET, 0);
        }
        if (status != LUA_OK && status != LUA_YIELD)
            ReportError(ZLuaErrorText(L, -1));
    }
    catch (const std::exception& e)
    {
        std::printf("Exception: %s\n", e.what());
    }
    lua_settop(L, top);
}

void ZLua::RunFile(const std::string& path, const ZLuaTable* environment) const
{
    try
    {
        std::string normalised = NormalizePath(path);
        std::string text;
        if (!IsScriptPathAllowed(normalised) || !ReadFile(normalised, text))
        {
            std::printf("LUA ERROR: file not found: %s", path.c_str());
            std::fflush(stdout);
            return;
        }
        // Carriage returns become spaces, so line numbers stay those of the file.
        for (char& c : text)
            if (c == '\r')
                c = ' ';
        RunString(text, environment);
    }
    catch (const std::exception& e)
    {
        std::printf("Exception: %s\n", e.what());
    }
}

void ZLua::RunRootScript() const
{
    std::string text;
    if (!ReadFile("scripts/root.lua", text))
    {
        std::printf("root.lua NOT found!");
        std::fflush(stdout);
        return;
    }
    LogMessage("Executing 'root.lua'");
    if (!mState)
        return;
    text = text.substr(0, text.find('\0'));
    lua_State* L = mState->GetLuaState();
    const int top = lua_gettop(L);
    int status = luaL_loadbufferx(L, text.data(), text.size(), ChunkName(text).c_str(), "t");
    if (status == LUA_OK)
    {
        ZReportCallOut(ZCallOutKind::Script, L, 0);
        status = lua_pcall(L, 0, 0, 0);
    }
    if (status == LUA_OK)
        return;
    const std::string message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : std::string();
    lua_settop(L, top);
    Panic(message);
}
