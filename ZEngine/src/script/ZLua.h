// The one Lua host of the engine: owns the script state, opens the libraries, loads modules through
// the engine's file system and runs script text in environments that fall back to the globals.
#pragma once

#include "script/ZLuaState.h"

#include <memory>
#include <string>

class ZLuaTable;

class ZLua
{
public:
    // Created on first use; the first caller is a static initialiser.
    static ZLua& Instance();

    // The script state; null after DestroyState.
    ZLuaState* GetState() const { return mState.get(); }
    // Closes the state; later calls do nothing.
    void DestroyState();

    ~ZLua();

private:
    ZLua();
    std::unique_ptr<ZLuaState> mState;
};
