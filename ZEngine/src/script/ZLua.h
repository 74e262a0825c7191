// The one Lua host of the engine: owns the script state, opens the libraries, loads modules through
// the engine's file system and runs script text in environments that fall back to the globals.
// Main thread only.
#pragma once

#include "script/ZLuaReference.h"
#include "script/ZLuaState.h"

#include <memory>
#include <stdexcept>
#include <string>

// An unprotected script error, already logged (and shown) when it is thrown.
class ZLuaPanic : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ZLua
{
public:
    // Created on first use; the first caller is a static initialiser.
    static ZLua& Instance();

    // The script state; null after DestroyState.
    ZLuaState* GetState() const { return mState.get(); }
    // Closes the state; later calls do nothing. References still held elsewhere become inert.
    void DestroyState();

    // An empty table whose reads fall back to the globals; assignments stay in it.
    std::unique_ptr<ZLuaTable> NewEnvironment() const;
    // Runs the text with the environment as its globals (null: the globals themselves). Errors are
    // printed as "LUA ERROR: %s", never returned or thrown.
    void RunString(const std::string& text, const ZLuaTable* environment) const;
    // Reads the file through the engine's file system and runs it like RunString.
    void RunFile(const std::string& path, const ZLuaTable* environment) const;
    // Runs "scripts/root.lua" in the globals, up to its first zero byte. An error in it is raised as
    // an unprotected error is: Panic reports it and throws.
    void RunRootScript() const;

    // Lua's panic function: Panic with the message on top of the stack. Every call the engine makes
    // into Lua is protected, so this is a last resort.
    static int OnPanic(lua_State* L);
    // Logs "LUA: " + message as an error (an empty message: "LUA: unknown error!"), shows it in a
    // message box on PC platforms, and throws ZLuaPanic with the logged text.
    [[noreturn]] static void Panic(const std::string& message);
    // Panic's log line and message box, without the throw: for an error the engine's own caller (the
    // physics step, an animation's end in the frame) has no script to hand to, and which must not
    // break off that caller's work.
    static void ReportPanic(const std::string& message);
    // The error of a script function the engine called where a script may be running below (an
    // animation that ends): raised into that script as a thrown ZLuaError when one is, else ReportPanic.
    static void RaiseUnprotectedError(const std::string& message);
    // The module searcher installed as package.searchers[2].
    static int LuaCustomFileLoader(lua_State* L);

    ~ZLua();

private:
    ZLua();
    void OpenLibraries();
    void RegisterHostItems();

    std::unique_ptr<ZLuaState> mState;
};
