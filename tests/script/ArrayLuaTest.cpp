// Arrays, the type registry and dynamic-object protocols in scripts, on the host's state: an array
// handed to a script is the same object, measured, indexed and walked as a container; the registry
// and a protocol cross as copies through the Any wrapper.
#include "core/Value.h"
#include "core/ZArray.h"
#include "core/ZDynamicObject.h"
#include "core/ZTypeManager.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
class ArrayLuaTest : public ztest::LuaTest
{
protected:
    void SetGlobal(const char* name, const Any& value)
    {
        ZLuaStack<Any>::Push(L, value);
        lua_setglobal(L, name);
    }
};
} // namespace

TEST_F(ArrayLuaTest, AScriptMeasuresIndexesAndWalksAnArray)
{
    ptr<ZArray> array(new ZArray());
    array->PushBack(Any(7));
    array->PushBack(Any(std::string("two")));
    SetGlobal("held", MakeObjectValue(array.get()));
    ASSERT_EQ(Run("a = held:Get('ZArray') "
                  "n = #a first = a[1]:Get('int') second = a[2]:Get('string') "
                  "beyond = a[3] == nil before = a[0] == nil text = a.x == nil "
                  "walked = '' for i, v in pairs(a) do walked = walked .. i .. '=' .. v:Get('string') .. ' ' end "
                  "named = tostring(a):sub(1, 8) "
                  "held.PushBack(Any.new(3.5)) grown = #a last = a[3]:Get('float')"),
              "");
    EXPECT_EQ(Global<int>("n"), 2);
    EXPECT_EQ(Global<int>("first"), 7);
    EXPECT_EQ(Global<std::string>("second"), "two");
    EXPECT_TRUE(Global<bool>("beyond"));
    EXPECT_TRUE(Global<bool>("before"));
    EXPECT_TRUE(Global<bool>("text"));
    EXPECT_EQ(Global<std::string>("walked"), "1=7 2=two ");
    EXPECT_EQ(Global<std::string>("named"), "ZArray: ");
    // The script and the engine share the one array.
    EXPECT_EQ(Global<int>("grown"), 3);
    EXPECT_FLOAT_EQ(Global<float>("last"), 3.5f);
    ASSERT_EQ(array->Size(), 3);
    // Writing through an element's Any writes the element itself.
    ASSERT_EQ(Run("a[1]:Set('int', 9)"), "");
    EXPECT_EQ(AnyCast<int>(array->ElementAt(0)), 9);
    // The array offers no adding, inserting, erasing, clearing or finding of its own.
    for (const char* call : { "a:add(1)", "a:insert(1, 1)", "a:erase(1)", "a:clear()", "a:find(1)", "a[1] = 2" })
        EXPECT_NE(Error(call), "") << call;
    EXPECT_EQ(array->Size(), 3);
    ASSERT_EQ(Run("held.Clear() emptied = #a"), "");
    EXPECT_EQ(Global<int>("emptied"), 0);
}

TEST_F(ArrayLuaTest, TheRegistryAndAProtocolCrossAsCopies)
{
    Any registry(MakeValue<ZTypeManager>(ZTypeManager::Instance()));
    ZDynamicObjectProtocol protocol;
    protocol.DynamicObject->SetField("speed", MakeValue(5));
    Any held(MakeValue<ZDynamicObjectProtocol>(protocol));
    Any other(MakeValue<ZDynamicObjectProtocol>(ZDynamicObjectProtocol()));
    SetGlobal("registry", registry);
    SetGlobal("held", held);
    SetGlobal("other", other);
    ASSERT_EQ(Run("r = registry:Get('ZTypeManager') hasRegistry = r ~= nil "
                  "p = held:Get('ZDynamicObjectProtocol') hasProtocol = p ~= nil "
                  "other:Set('ZDynamicObjectProtocol', p) "
                  "notAProtocol = registry:Get('ZDynamicObjectProtocol') == nil "
                  "registry:Set('ZTypeManager', r)"),
              "");
    EXPECT_TRUE(Global<bool>("hasRegistry"));
    EXPECT_TRUE(Global<bool>("hasProtocol"));
    EXPECT_TRUE(Global<bool>("notAProtocol"));
    // The copy the script took, handed on, shares the first protocol's dynamic object.
    ZDynamicObject* shared = AnyCast<ZDynamicObjectProtocol>(other).DynamicObject.get();
    EXPECT_EQ(shared, protocol.DynamicObject.get());
    EXPECT_EQ(AnyCast<int>(shared->GetField("speed")), 5);
    for (const char* name : { "registry", "held", "other", "r", "p" })
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
}
