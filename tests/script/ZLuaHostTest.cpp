/*
 * Runs Lua text and files through the shared `ZLua` host and checks what they print, which
 * variables they leave and how errors surface. The fixture captures standard output around a run,
 * then reads results back from an environment table made for that test. The Lua state outlives a
 * single test, so whatever a test leaves on its stack or in its globals has to be cleared again,
 * and destroying the state happens in a child process. Errors in ordinary scripts are expected as
 * printed text, while a failing root script and the panic handler are expected to throw.
 */
#include "script/ZLua.h"

#include "core/ZMetaData.h"
#include "platform/ZPlatformLinux.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <lua5.3/lua.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class HostTest : public ::testing::Test
{
protected:
    ZLua& mHost = ZLua::Instance();
    ztest::MountedRoots mRoots;
    // The host is shared by the whole program, so a new environment for each test keeps names such
    // as `ok1` or `result` from carrying over.
    std::unique_ptr<ZLuaTable> mEnv = mHost.NewEnvironment();

    // Script errors come back as printed text, so an empty result is how the tests check that
    // `text` ran without an error.
    std::string RunCaptured(const std::string& text, const ZLuaTable* env)
    {
        ztest::CaptureStdout capture;
        mHost.RunString(text, env);
        return capture.Finish();
    }
    std::string RunFileCaptured(const std::string& path)
    {
        ztest::CaptureStdout capture;
        mHost.RunFile(path, mEnv.get());
        return capture.Finish();
    }
    // An unset key yields `fallback`, so a check for false or 0 needs a different fallback to tell
    // "unset" from the expected value.
    template <typename T>
    T EnvValue(const char* key, T fallback = T())
    {
        return mEnv->GetAs<T>(key, fallback);
    }
};

TEST(ZLuaHost, InstanceIsOneHostWithAnOpenState)
{
    ZLua& host = ZLua::Instance();
    EXPECT_EQ(&host, &ZLua::Instance());
    ASSERT_NE(host.GetState(), nullptr);
    lua_State* L = host.GetState()->GetLuaState();
    ASSERT_EQ(luaL_dostring(L, "return 1 + 2"), LUA_OK);
    EXPECT_EQ(lua_tointeger(L, -1), 3);
    // The result 3 is still on the shared stack, and later tests expect a stack height of 0.
    lua_settop(L, 0);
}

TEST(ZLuaHostDeathTest, DestroyStateTwiceLeavesNoState)
{
    // EXPECT_EXIT runs the block in a child process, so the host of the other tests keeps its
    // state. The exit code carries the answer: 0 when `GetState()` is null after the second call,
    // 1 otherwise.
    EXPECT_EXIT(
        {
            ZLua::Instance().DestroyState();
            ZLua::Instance().DestroyState();
            std::exit(ZLua::Instance().GetState() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HostTest, EnvironmentsKeepAssignmentsAndReadTheGlobals)
{
    EXPECT_EQ(RunCaptured("x = 1 printType = type(print) y = string.upper('a')", mEnv.get()), "");
    EXPECT_EQ(EnvValue<int>("x"), 1);
    EXPECT_EQ(EnvValue<std::string>("printType"), "function");
    EXPECT_EQ(EnvValue<std::string>("y"), "A");
    ZLuaTable globals = ZLuaTable::Globals(mHost.GetState()->GetLuaState());
    EXPECT_FALSE(globals.Get("x").IsValid());

    // A second environment must not see `x` from the first, although both read `print` and
    // `string` from the same globals.
    auto other = mHost.NewEnvironment();
    EXPECT_EQ(RunCaptured("seen = x == nil", other.get()), "");
    EXPECT_TRUE(other->GetAs<bool>("seen"));
    // A global of the same name is shadowed in the environment only.
    EXPECT_EQ(RunCaptured("print = 5", other.get()), "");
    EXPECT_EQ(RunCaptured("t = type(print)", mEnv.get()), "");
    EXPECT_EQ(EnvValue<std::string>("t"), "function");
}

TEST_F(HostTest, ErrorsArePrintedOnceWithTheChunkNameAndTheCallerGoesOn)
{
    struct Case
    {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"error('short')", "LUA ERROR: [string \"error('short')\"]:1: short"},
        {"local a = 1 local b = nil local c = b.field",
         "LUA ERROR: [string \"local a = 1 local b = nil lo...\"]:1: attempt to index a nil value (local 'b')"},
        {"x = = 1", "LUA ERROR: [string \"x = = 1\"]:1: unexpected symbol near '='"},
        {"error({})", "LUA ERROR: (error object is a table value)"},
        {"\nerror('second line')", "LUA ERROR: [string \"...\"]:2: second line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCaptured(c.text, mEnv.get()), c.printed) << c.text;
    // `rfind` with position 0 can match only at the start, so this is a prefix test. Assignments
    // made before the error stay in the environment.
    EXPECT_EQ(RunCaptured("partial = 1 error('later')", mEnv.get()).rfind("LUA ERROR: ", 0), 0u);
    EXPECT_EQ(EnvValue<int>("partial"), 1);
    // Neither the failed compile nor the runtime errors may leave a value behind on the shared
    // stack.
    EXPECT_EQ(lua_gettop(mHost.GetState()->GetLuaState()), 0);
}

TEST_F(HostTest, RunFileReadsThroughTheFileSystemAndKeepsLineNumbersOfCrLfFiles)
{
    mRoots.content.Put("scripts/crlf.lua", "value = 1\r\nvalue = value + 1\r\nerror('third')\r\n");
    // Lua shows a text's chunk name up to its first line break.
    EXPECT_EQ(RunFileCaptured("scripts/crlf.lua"), "LUA ERROR: [string \"value = 1 ...\"]:3: third");
    EXPECT_EQ(EnvValue<int>("value"), 2);
    // A backslash in the path must lead to the same file and the same message.
    EXPECT_EQ(RunFileCaptured("scripts\\crlf.lua"), "LUA ERROR: [string \"value = 1 ...\"]:3: third");
}

TEST_F(HostTest, RunFileOfAMissingOrOutsideFileReportsNotFound)
{
    // A missing file inside the roots prints two lines, one for the file lookup and one for the
    // Lua error. The outside paths below print only the second.
    EXPECT_EQ(RunFileCaptured("scripts/missing.lua"),
              "File not found: 'scripts/missing.lua'\nLUA ERROR: file not found: scripts/missing.lua");
    mRoots.writable.Put("secret.lua", "leaked = true");
    for (const std::string& path : std::vector<std::string>{"../secret.lua", mRoots.writable.Path() + "secret.lua"})
        EXPECT_EQ(RunFileCaptured(path), "LUA ERROR: file not found: " + path) << path;
    EXPECT_FALSE(EnvValue<bool>("leaked"));
}

TEST_F(HostTest, RequireFindsModulesUnderTheContentRoot)
{
    // The dot belongs to the file name here: `require('a.b')` has to find `a.b.lua`, not
    // `a/b.lua`.
    mRoots.content.Put("a.b.lua", "return 'dotted'");
    // `name = ...` keeps only the first argument, the module name, while `select('#', ...)` counts
    // them all; Lua 5.3 passes a second value from the searcher, hence 2.
    mRoots.content.Put("dir/mod.lua", "return { name = ..., second = select('#', ...) }");
    mRoots.content.Put("dir/other.lua", "return 'other'");
    mRoots.content.Put("empty.lua", "");
    mRoots.content.Put("broken.lua", "return = 1");
    EXPECT_EQ(RunCaptured("d = require('a.b') m = require('dir\\\\mod') o = require('dir//other') "
                          "n, s = m.name, m.second",
                          mEnv.get()),
              "");
    EXPECT_EQ(EnvValue<std::string>("d"), "dotted");
    EXPECT_EQ(EnvValue<std::string>("o"), "other");
    // The module receives its name as the caller wrote it, with the backslash, even though the
    // file was found under `dir/`.
    EXPECT_EQ(EnvValue<std::string>("n"), "dir\\mod");
    EXPECT_EQ(EnvValue<int>("s"), 2);

    ztest::CaptureStdout capture;
    mHost.RunString("ok1, e1 = pcall(require, 'empty') ok2, e2 = pcall(require, 'broken')", mEnv.get());
    capture.Finish();
    // With the default fallback of false, an `ok1` that was never set would pass this check, so
    // the fallback is true.
    EXPECT_FALSE(EnvValue<bool>("ok1", true));
    EXPECT_NE(EnvValue<std::string>("e1").find("module 'empty' not found"), std::string::npos);
    EXPECT_FALSE(EnvValue<bool>("ok2", true));
    EXPECT_NE(EnvValue<std::string>("e2").find("[string \"broken\"]:1: unexpected symbol near '='"), std::string::npos)
        << EnvValue<std::string>("e2");
}

TEST_F(HostTest, RequireRefusesPathsLeavingTheRootsAndLoadsNoNativeLibrary)
{
    mRoots.writable.Put("x.lua", "escaped = true return 1");
    std::string absolute = mRoots.writable.Path() + "x";
    ztest::CaptureStdout capture;
    // The module is asked for by a climbing relative path and by its absolute path, and `escaped`
    // would show that its code ran. The same run copies the `package` fields into the environment
    // for the checks below.
    mHost.RunString("ok1, e1 = pcall(require, '../x') ok2 = pcall(require, '" + absolute +
                        "') loadlib = package.loadlib nsearchers = #package.searchers cpath = package.cpath",
                    mEnv.get());
    capture.Finish();
    EXPECT_FALSE(EnvValue<bool>("ok1", true));
    EXPECT_NE(EnvValue<std::string>("e1").find("refused"), std::string::npos);
    EXPECT_FALSE(EnvValue<bool>("ok2", true));
    EXPECT_FALSE(EnvValue<bool>("escaped"));
    EXPECT_FALSE(mEnv->Get("loadlib").IsValid());
    EXPECT_EQ(EnvValue<int>("nsearchers"), 2);
    // The "?" fallback makes the check fail if `cpath` was never set.
    EXPECT_EQ(EnvValue<std::string>("cpath", "?"), "");
}

TEST_F(HostTest, SearchPathAnswersOnlyInsideTheRoots)
{
    mRoots.content.Put("scripts/lib/greet.lua", "return 1");
    mRoots.writable.Put("mods/extra.lua", "return 2");
    const struct
    {
        const char* call;
        const char* result;
    } cases[] = {
        {"package.searchpath('scripts.lib.greet', '?.lua')", "scripts/lib/greet.lua"},
        {"package.searchpath('extra', 'none/?.lua;mods/?.lua')", "mods/extra.lua"},
        {"package.searchpath('missing', 'scripts/?.lua')", "nil \n\tno file 'scripts/missing.lua'"},
        {"package.searchpath('passwd', '/etc/?')", "nil \n\tno file '/etc/passwd'"},
        {"package.searchpath('passwd', '../../../../../../etc/?')", "nil \n\tno file '../../../../../../etc/passwd'"},
        {"package.searchpath('hosts', '/etc/?;scripts/?.lua', '.', '/')", "nil \n\tno file '/etc/hosts'\n\tno file 'scripts/hosts.lua'"},
    };
    for (const auto& c : cases)
    {
        // `found` and `missing` are joined into one string, so a failure reads as "nil", a space
        // and the message.
        EXPECT_EQ(RunCaptured(std::string("local found, missing = ") + c.call +
                                  " result = tostring(found) .. (missing and ' ' .. missing or '')",
                              mEnv.get()),
                  "")
            << c.call;
        EXPECT_EQ(EnvValue<std::string>("result"), c.result) << c.call;
    }
}

TEST_F(HostTest, AnErrorInRootScriptIsLoggedShownAndThrownAsAnUnprotectedError)
{
    // The explicit length keeps the embedded zero byte, where a plain C string would end after 35
    // characters; 52 is the 51 characters of the literal plus its terminator. Lua would refuse a
    // zero byte at compile time, so `rootRan` being set shows that the script ended there.
    mRoots.content.Put("scripts/root.lua", std::string("rootRan = true\nerror('root failed')\0rootTail = true", 52));
    ZPlatformLinux platform;
    platform.SetBoxPresenter([](const std::string&, const std::string&) { return true; });
    ZPlatform* previous = gPlatform;
    gPlatform = &platform;
    ztest::CaptureStdout capture;
    std::string thrown;
    try
    {
        mHost.RunRootScript();
    }
    catch (const ZLuaPanic& e)
    {
        thrown = e.what();
    }
    const std::string printed = capture.Finish();
    // `platform` is local to this test, so the global pointer goes back before an ASSERT below can
    // return.
    gPlatform = previous;
    const std::string message = "[string \"rootRan = true...\"]:2: root failed";
    EXPECT_EQ(thrown, "LUA: " + message);
    EXPECT_EQ(printed, "[MSG] Executing 'root.lua'\n[ERR] LUA: " + message + "\n");
    ASSERT_EQ(platform.GetShownBoxes().size(), 1u);
    EXPECT_EQ(platform.GetShownBoxes()[0],
              (std::pair<std::string, std::string>("Zorvane", "Lua panic, last message:\n" + message)));
    ZLuaTable globals = ZLuaTable::Globals(mHost.GetState()->GetLuaState());
    EXPECT_TRUE(globals.GetAs<bool>("rootRan"));
    EXPECT_FALSE(globals.Get("rootTail").IsValid());
    EXPECT_EQ(lua_gettop(mHost.GetState()->GetLuaState()), 0);
    // The root script writes to the real globals, which later tests share, so its variable is
    // cleared.
    globals.Set("rootRan", ZLuaReference());
}

TEST(ZLuaHostPanic, LogsAndThrowsWithTheMessage)
{
    struct Case
    {
        bool withMessage;
        const char* thrown;
    };
    // An empty stack stands for a panic without a message. The handler is called directly on a
    // bare state, so its exception crosses no Lua frames and the state can still be closed.
    for (Case c : {Case{true, "LUA: went wrong"}, Case{false, "LUA: unknown error!"}})
    {
        lua_State* L = luaL_newstate();
        if (c.withMessage)
            lua_pushstring(L, "went wrong");
        ztest::CaptureStdout capture;
        std::string thrown;
        try
        {
            ZLua::OnPanic(L);
        }
        catch (const std::runtime_error& e)
        {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(capture.Finish(), std::string("[ERR] ") + c.thrown + "\n");
        EXPECT_EQ(lua_gettop(L), 0);
        lua_close(L);
    }
}

TEST_F(HostTest, CastToTypeAndCastToRefuseWhatIsNoEngineObject)
{
    // `gNothing` is a name this test never sets, so it passes nil, and 5 is a number. Both casts
    // must answer nil without raising an error, hence the empty output.
    EXPECT_EQ(RunCaptured("a = CastToType(gNothing, 'NoSuchType') == nil "
                          "b = CastTo(5, nil) == nil "
                          "name = CastToType ~= nil",
                          mEnv.get()),
              "");
    EXPECT_TRUE(EnvValue<bool>("a"));
    EXPECT_TRUE(EnvValue<bool>("b"));
}
} // namespace
