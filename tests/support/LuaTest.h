// The fixture of script tests: the program's Lua host with every reflected class bound (the
// registration pass run, as at start-up), or a bare state of the test's own; it runs text, evaluates
// a chunk and reads globals. On the host's state, the values a test leaves in new globals are
// cleared when it ends, so no later test reads them; classes and functions bound meanwhile stay.
#pragma once

#include "script/ZLuaReference.h"
#include "script/ZLuaState.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace ztest
{
// Binds the global function "watch": watch(object) gives a second script value of the object that
// holds no reference, so it reads "object has been destroyed" once the object is gone, whoever freed it.
void BindWatch(lua_State* L);

class LuaTest : public ::testing::Test
{
protected:
    // The host's state: every type reflected and the registration pass run (its output swallowed).
    LuaTest();
    // A state of the test's own, with the standard libraries and nothing bound.
    struct OwnState
    {
    };
    explicit LuaTest(OwnState);
    ~LuaTest() override;

    // Runs the text in the globals; returns what it printed, an error as the host prints it
    // ("LUA ERROR: " and the message).
    std::string Run(const std::string& text);
    // Runs the text in the globals; returns the error text, empty when it ran.
    std::string Error(const std::string& text);
    // The chunk's one result as text (as tostring gives it), or "error: " and the error text.
    std::string Eval(const std::string& chunk);

    // The global's value; a failure of the test when it holds no T.
    template <typename T>
    T Global(const char* name)
    {
        lua_getglobal(L, name);
        const bool held = ZLuaStack<T>::Check(L, -1);
        lua_pop(L, 1);
        EXPECT_TRUE(held) << "the global " << name << " holds no value of the asked type";
        return ZLuaTable::Globals(L).GetAs<T>(name);
    }
    // The global's value, or the fallback when it is missing or of another type.
    template <typename T>
    T Global(const char* name, T fallback)
    {
        return ZLuaTable::Globals(L).GetAs<T>(name, std::move(fallback));
    }

    ZLuaTable Globals() const { return ZLuaTable::Globals(L); }

    std::unique_ptr<ZLuaState> mOwnState;
    lua_State* L = nullptr;

private:
    // The names of the host's globals when the test began.
    std::set<std::string> mGlobalsBefore;
};
} // namespace ztest
