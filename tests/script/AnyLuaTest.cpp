// "Any" for scripts and the type operations that move reflected values between Lua and Any.
#include "script/AnyLua.h"
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

#include "core/RegisterType.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
// Exercises reflected values as scripts use them, with a small reflected object, a Lamp, wrapped
// in an "Any" and published as the global "lamp". Scripts index it by member name, assign to it,
// invoke its methods and cast it, and the C++ side then inspects the same Lamp directly. The
// getter's call counter is static and outlives a test, so a test that relies on it sets it to zero
// first. The last test goes around "Any" and the fixture and calls the type operations of the
// fundamental types themselves.
class Lamp : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Lamp>(); }
    static void Reflect(ZMetaData& meta);

    const std::string& GetName() const
    {
        // Counting in a const getter works because the counter is static; it lets a test tell how
        // often indexing really calls the getter.
        ++sNameReads;
        return mName;
    }
    void SetName(const std::string& name)
    {
        ++sNameWrites;
        mName = name;
    }
    Lamp* GetTarget() const { return mTarget; }
    void SetTarget(Lamp* target) { mTarget = target; }
    float Brighten(float by) { return mPower += by; }
    // Reflected under the same name as the method "Get" that "Any" has itself, so a test can check
    // which of the two wins.
    int Get() const { return 99; }

    std::string mName = "lamp";
    float mPower = 1.0f;
    Lamp* mTarget = nullptr;
    static int sNameReads;
    static int sNameWrites;
};
int Lamp::sNameReads = 0;
int Lamp::sNameWrites = 0;

void Lamp::Reflect(ZMetaData& meta)
{
    // The power is registered as a field and the name as a property with getter and setter,
    // because indexing treats the two differently: a field is referred to, a property is read.
    meta.AddBase<ZObject, Lamp>()
        .AddConstructor<Lamp>()
        .AddField("mPower", &Lamp::mPower)
        .AddProperty("Name", &Lamp::GetName, &Lamp::SetName)
        .AddProperty("Target", &Lamp::GetTarget, &Lamp::SetTarget)
        .AddMethod("Brighten", &Lamp::Brighten)
        .AddMethod("Get", &Lamp::Get);
}

// The fundamental types by their registered names; registered here only where the engine has not
// registered them itself.
void EnsureFundamentalTypes()
{
    // The value passed in serves only to carry its type; the registration uses nothing but T and
    // the name.
    auto ensure = [](auto tag, const char* name) {
        using T = decltype(tag);
        if (!ZTypeManager::Instance().FindByName(name))
            RegisterType<T>(name);
    };
    ensure(int(), "int");
    ensure(float(), "float");
    ensure(double(), "double");
    ensure(bool(), "bool");
    ensure(char(), "char");
    ensure(wchar_t(), "wchar_t");
    ensure(size_t(), "size_t");
    ensure(std::string(), "string");
}

// The initialiser registers the type before main starts, so the tests find "Lamp" by name without
// any setup of their own.
const bool sLampRegistered = [] {
    // The record keeps its members for the whole run; hold it so the exit does not drop it first.
    GetMetaData<Lamp>()->Reference();
    RegisterType<Lamp>("Lamp", &Lamp::Reflect);
    return true;
}();

class AnyLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        EnsureFundamentalTypes();
        RegisterAnyLua(L);
        // Only Brighten is bound for scripts that hold a Lamp directly; the other members are
        // reached through reflection, by way of "Any".
        ZLuaClass<Lamp>(L, "Lamp").Bases<ZObject>().Method("Brighten", &Lamp::Brighten);
        // This fills in the record's Lua operations for Lamp, which type-driven calls such as
        // lamp:Get('Lamp') work through.
        ZLuaFillObjectOperations<Lamp>(GetMetaData<Lamp>()->GetTypeOperations());
        mLamp = new Lamp();
        // The test's own reference keeps the Lamp alive whatever the scripts release, so mLamp can
        // be read until TearDown.
        mLamp->Reference();
        mHeld = MakeObjectValue(mLamp);
        lua_State* S = L;
        ZLuaStack<Any>::Push(S, mHeld);
        lua_setglobal(S, "lamp");
    }
    void TearDown() override
    {
        lua_pushnil(L);
        lua_setglobal(L, "lamp");
        // Clearing the global alone does not free the script's value; the collection makes Lua let
        // go before the C++ holder and the last reference are given up.
        lua_gc(L, LUA_GCCOLLECT, 0);
        mHeld.Reset();
        mLamp->Dereference();
    }

    Lamp* mLamp = nullptr;
    Any mHeld;
};

TEST_F(AnyLuaTest, ConstructorsTypeTheValueByItsLuaKind)
{
    struct Case
    {
        const char* argument;
        const char* type;
    };
    // Lua keeps integers and floats apart, so 3 becomes an int while 3.0 becomes a float although
    // the two are equal. A string of digits stays a string.
    const Case cases[] = {{"3", "int"}, {"3.0", "float"}, {"0.5", "float"}, {"'3'", "string"}, {"true", "bool"}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(Run(std::string("a = Any.new(") + c.argument + ")"), "") << c.argument;
        lua_getglobal(L, "a");
        Any& made = ZLuaStack<Any>::Get(L, -1);
        ASSERT_NE(made.GetType(), nullptr) << c.argument;
        EXPECT_EQ(made.GetType(), ZTypeManager::Instance().FindByName(c.type)) << c.argument;
        lua_pop(L, 1);
    }
    // Calling "new" with a colon passes the class table as an extra first argument, which is
    // tolerated. An "Any" made from another takes over its content instead of wrapping it, so
    // Get('int') yields 2.
    ASSERT_EQ(Run("e = Any.new():IsNull() m = Any:new(7):Get('int') c = Any.new(Any.new(2)):Get('int')"), "");
    EXPECT_TRUE(Global<bool>("e"));
    EXPECT_EQ(Global<int>("m"), 7);
    EXPECT_EQ(Global<int>("c"), 2);
    const std::string noMatch = "sol: no matching function call takes this number of arguments and the specified types";
    for (const char* bad : {"Any.new({})", "Any.new(1, 2)"})
        EXPECT_NE(Run(bad).find(noMatch), std::string::npos) << bad;
}

TEST_F(AnyLuaTest, GetAndSetByTypeName)
{
    EXPECT_EQ(Run("x = Any.new(5):Get('NoSuchType')"), "Any::Get: unregistered type: 'NoSuchType'!");
    // A registered type that does not fit the value gives nil, while an unregistered name, as
    // above, raises an error.
    EXPECT_EQ(Run("f = lamp:Get('float') == nil"), "");
    EXPECT_TRUE(Global<bool>("f"));
    EXPECT_EQ(Run("Any.new(5):Set('NoSuchType', 1)"), "Any::Set: unregistered type: 'NoSuchType'!");
    // Setting an int from 'x' raises no error and leaves the 8 in place.
    ASSERT_EQ(Run("v = Any.new(5) v:Set('int', 8) r = v:Get('int') v:Set('int', 'x') s = v:Get('int')"), "");
    EXPECT_EQ(Global<int>("r"), 8);
    EXPECT_EQ(Global<int>("s"), 8);
    // "Any" as the type name gives an "Any" holding the value, not its address retyped.
    ASSERT_EQ(Run("w = Any.new(4):Get('Any'):Get('int')"), "");
    EXPECT_EQ(Global<int>("w"), 4);
}

TEST_F(AnyLuaTest, MembersOfAnEngineObjectByName)
{
    Lamp::sNameReads = 0;
    // Reading an unknown member gives a null "Any"; writing to one, further down, is an error.
    ASSERT_EQ(Run("name = lamp.Name:Get('string') power = lamp.mPower:Get('float') "
                  "missing = lamp.NoMember:IsNull() getMember = lamp.Get"),
              "");
    EXPECT_EQ(Global<std::string>("name"), "lamp");
    EXPECT_FLOAT_EQ(Global<float>("power"), 1.0f);
    EXPECT_TRUE(Global<bool>("missing"));
    // A key equal to a named member yields the member, not the engine's member of that name.
    lua_getglobal(L, "getMember");
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);

    // The integer 4 is accepted for a float field.
    ASSERT_EQ(Run("lamp.Name = 'bright' lamp.mPower = 4"), "");
    EXPECT_EQ(mLamp->mName, "bright");
    EXPECT_FLOAT_EQ(mLamp->mPower, 4.0f);
    EXPECT_EQ(Run("lamp.Name = {}"), "Invalid property assigment from Lua: string::Name(string) argument type is invalid!");
    EXPECT_EQ(Run("lamp.Nothing = 1"), "Invalid property assigment from Lua: no such property: 'Nothing'!");
    EXPECT_EQ(Run("Any.new().x = 1"), "Invalid property assigment from Lua: target is null!");
    // An "Any" on the right-hand side is opened first, so the setter receives the string inside
    // it.
    EXPECT_EQ(Run("lamp.Name = Any.new('from any')"), "");
    EXPECT_EQ(mLamp->mName, "from any");
}

// Indexing reads a property at that moment (its getter runs once) and the "Any" keeps the value read;
// a field stays a live reference. Keys made at run time and collected between reads find the same members.
TEST_F(AnyLuaTest, IndexingReadsAPropertyOnceAndKeepsAFieldLive)
{
    Lamp::sNameReads = 0;
    ASSERT_EQ(Run("held = lamp.Name power = lamp.mPower"), "");
    EXPECT_EQ(Lamp::sNameReads, 1);
    // Both members are changed behind the script's back, without the setter, so only a live
    // reference can show the new value.
    mLamp->mName = "changed";
    mLamp->mPower = 3.0f;
    ASSERT_EQ(Run("was = held:Get('string') now = lamp.Name:Get('string') p = power:Get('float')"), "");
    EXPECT_EQ(Global<std::string>("was"), "lamp");
    EXPECT_EQ(Global<std::string>("now"), "changed");
    EXPECT_FLOAT_EQ(Global<float>("p"), 3.0f);

    // Three rounds of 300 missing names fill the lookup, and each collection lets Lua free those
    // key strings. A new key may then get the address of a dead one, so a lookup that went by
    // address alone would return the wrong member. Joining 'mPow' and 'er' builds the key at run
    // time. Number keys, and names on a value without members, must give null.
    ASSERT_EQ(Run("ok = true "
                  "for round = 1, 3 do "
                  "  for i = 1, 300 do if not lamp['m' .. i]:IsNull() then ok = false end end "
                  "  collectgarbage() "
                  "  if lamp['mPow' .. 'er']:Get('float') ~= 3 or lamp['Na' .. 'me']:Get('string') ~= 'changed' then "
                  "    ok = false end "
                  "  if not lamp[round]:IsNull() or not Any.new(2)['Name']:IsNull() then ok = false end "
                  "end"),
              "");
    EXPECT_TRUE(Global<bool>("ok"));
}

TEST_F(AnyLuaTest, AnObjectPropertyHoldingNullCanBeSet)
{
    Lamp* other = new Lamp();
    other->Reference();
    lua_State* S = L;
    ZLuaStack<Any>::Push(S, MakeObjectValue(other));
    lua_setglobal(S, "other");
    // The property holds null at this point, so the type to convert to has to come from the
    // property and not from its current value.
    EXPECT_EQ(Run("lamp.Target = other"), "");
    EXPECT_EQ(mLamp->mTarget, other);
    // The target is a plain pointer that owns nothing, so it is cleared before the other Lamp is
    // released.
    mLamp->mTarget = nullptr;
    lua_pushnil(L);
    lua_setglobal(L, "other");
    lua_gc(L, LUA_GCCOLLECT, 0);
    other->Dereference();
}

TEST_F(AnyLuaTest, InvokeReadsArgumentsThroughTheMethodsTypes)
{
    // The power starts at 1. Invoke(1, 2) adds 1 and ignores the surplus argument, giving 2; the
    // direct call adds 0.5 and gives 2.5. The method value already knows its object, so "lamp" is
    // not passed. Invoking something that is not a method gives null.
    ASSERT_EQ(Run("r = lamp.Brighten:Invoke(1, 2):Get('float') c = lamp.Brighten(Any.new(0.5)):Get('float') "
                  "n = Any.new(1):Invoke():IsNull()"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("r"), 2.0f);
    EXPECT_FLOAT_EQ(Global<float>("c"), 2.5f);
    EXPECT_TRUE(Global<bool>("n"));
    // A missing or unreadable argument reaches the reflected call as an empty value, which it refuses.
    for (const char* call : {"lamp.Brighten:Invoke()", "lamp.Brighten:Invoke('text')"})
        EXPECT_EQ(Run(call), "LUA ERROR: Invalid type conversion!") << call;
    // The refused calls never reached Brighten, or the power would no longer be 2.5.
    EXPECT_FLOAT_EQ(mLamp->mPower, 2.5f);
}

TEST_F(AnyLuaTest, NewMakesRegisteredTypesAndGetPushesEngineObjects)
{
    // The new Lamp has its own power of 1, so brightening the object taken from "lamp" to 2 does
    // not show in it. A cast succeeds to the object's class and to its base and gives nil for an
    // unrelated type.
    ASSERT_EQ(Run("made = Any.New('Lamp') unknown = Any.New('Nope'):IsNull() p = made.mPower:Get('float') "
                  "obj = lamp:Get('Lamp') b = obj:Brighten(1) t = CastToType(obj, 'Lamp') ~= nil "
                  "asObject = CastToType(obj, 'ZObject') ~= nil wrong = CastToType(obj, 'Any') == nil"),
              "");
    EXPECT_TRUE(Global<bool>("unknown"));
    EXPECT_FLOAT_EQ(Global<float>("p"), 1.0f);
    EXPECT_FLOAT_EQ(Global<float>("b"), 2.0f);
    EXPECT_TRUE(Global<bool>("t"));
    EXPECT_TRUE(Global<bool>("asObject"));
    EXPECT_TRUE(Global<bool>("wrong"));
}

TEST_F(AnyLuaTest, EngineObjectsReachScriptsAsZObjectWithTheirOwnTypeRecord)
{
    ZObject* asObject = mLamp;
    // The pointer is pushed through the record of ZObject, yet the script gets "Lamp" from
    // MetaData, since GetMetaData is virtual. CastTo with that record then makes Brighten
    // available.
    ZLuaReference pushed = ZLuaReference::Adopt(GetMetaData<ZObject>()->PushToLua(L, asObject));
    pushed.Push(L);
    lua_setglobal(L, "plain");
    ASSERT_EQ(Run("name = plain:MetaData():GetTypeName() before = plain:GetReferencesCount() "
                  "same = plain:Reference() == plain after = plain:GetReferencesCount() plain:Dereference() "
                  "lamp2 = CastTo(plain, plain:MetaData()) power = lamp2:Brighten(0) "
                  "vec = CastTo(Any.new(1), plain:MetaData()) == nil"),
              "");
    EXPECT_EQ(Global<std::string>("name"), "Lamp");
    EXPECT_EQ(Global<int>("after"), Global<int>("before") + 1);
    EXPECT_TRUE(Global<bool>("same"));
    // Dereference balances Reference, and the cast value in "lamp2", still alive here, adds
    // nothing to the count.
    EXPECT_EQ(mLamp->GetReferencesCount(), Global<int>("before"));
    EXPECT_FLOAT_EQ(Global<float>("power"), mLamp->mPower);
    EXPECT_TRUE(Global<bool>("vec"));
    lua_pushnil(L);
    lua_setglobal(L, "plain");
    lua_pushnil(L);
    lua_setglobal(L, "lamp2");
}

TEST_F(AnyLuaTest, VectorsReachScriptsAsCopies)
{
    Any held = std::vector<float>{1.0f, 2.0f};
    ZLuaStack<Any>::Push(L, held);
    lua_setglobal(L, "list");
    // Get hands out a copy: after v[1] = 9 a second Get still reads 1. Only Set writes the list
    // back, and since the script's value shares its content with "held", the C++ side then sees 9,
    // 2, 3.
    ASSERT_EQ(Run("v = list:Get('vector<float>') v[1] = 9 v:add(3) n = #v again = list:Get('vector<float>')[1] "
                  "list:Set('vector<float>', v) refused = list:Get('int') == nil"),
              "");
    EXPECT_EQ(Global<int>("n"), 3);
    EXPECT_FLOAT_EQ(Global<float>("again"), 1.0f);
    EXPECT_TRUE(Global<bool>("refused"));
    EXPECT_EQ(AnyCast<std::vector<float>>(held), (std::vector<float>{9.0f, 2.0f, 3.0f}));
    // "held" is a local of this test, so the script's value that shares it must not stay reachable
    // after the test ends.
    lua_pushnil(L);
    lua_setglobal(L, "list");
}

TEST(ZLuaTypeOperationsTest, FundamentalTypesFollowTheirRules)
{
    // This test has no fixture, so it fetches the Lua state and registers the types itself.
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    EnsureFundamentalTypes();
    ZTypeManager::Instance().ReflectAllTypes();
    auto check = [L](const char* type, const char* expression) {
        // The string's result is left on the stack and PopFrom takes it off again, so the helper
        // does not let the stack grow.
        luaL_dostring(L, (std::string("return ") + expression).c_str());
        ZLuaReference value = ZLuaReference::PopFrom(L);
        return GetMetaData<int>() && ZTypeManager::Instance().FindByName(type)->GetTypeOperations().LuaCheck(value.Raw());
    };
    auto get = [L](const char* type, const char* expression) {
        luaL_dostring(L, (std::string("return ") + expression).c_str());
        ZLuaReference value = ZLuaReference::PopFrom(L);
        return ZTypeManager::Instance().FindByName(type)->GetTypeOperations().LuaGet(value.Raw());
    };
    struct CheckCase
    {
        const char* type;
        const char* value;
        bool accepted;
    };
    // LuaCheck is strict and converts nothing, with one widening: an integer passes as a float,
    // but 2.0 does not pass as an int. A wchar_t takes a code number or a string of one character,
    // and 'é' counts as one although UTF-8 stores it in two bytes.
    const CheckCase checks[] = {
        {"int", "2", true},          {"int", "2.0", false},      {"float", "2", true},       {"float", "'2'", false},
        {"string", "'s'", true},     {"string", "5", false},     {"bool", "false", true},    {"bool", "nil", false},
        {"bool", "0", false},        {"wchar_t", "65", true},    {"wchar_t", "'é'", true},   {"wchar_t", "'ab'", false},
        {"float", "nil", false},     {"string", "nil", false},
    };
    for (const CheckCase& c : checks)
        EXPECT_EQ(check(c.type, c.value), c.accepted) << c.type << " " << c.value;

    // LuaGet converts what LuaCheck would refuse. Halves round away from zero, so 2.5 gives 3 and
    // -2.5 gives -3.
    EXPECT_EQ(AnyCast<int>(get("int", "2.5")), 3);
    EXPECT_EQ(AnyCast<int>(get("int", "-2.5")), -3);
    // Only the low 32 bits are kept: 0x100000005 is 2^32 + 5 and becomes 5.
    EXPECT_EQ(AnyCast<int>(get("int", "0x100000005")), 5);
    EXPECT_FLOAT_EQ(AnyCast<float>(get("float", "'1.5'")), 1.5f);
    // A value that cannot be read gives the type's empty value, here 0 and for strings "".
    EXPECT_FLOAT_EQ(AnyCast<float>(get("float", "{}")), 0.0f);
    EXPECT_EQ(AnyCast<std::string>(get("string", "12")), "12");
    EXPECT_EQ(AnyCast<std::string>(get("string", "{}")), "");
    // Lua's own rule applies: only nil and false are false, so 0 is true.
    EXPECT_EQ(AnyCast<bool>(get("bool", "0")), true);
    EXPECT_EQ(AnyCast<char>(get("char", "'xyz'")), 'x');
    EXPECT_EQ(AnyCast<wchar_t>(get("wchar_t", "'é'")), L'é');
    EXPECT_EQ(AnyCast<size_t>(get("size_t", "7")), 7u);

    // LuaPush leaves the stack as it was and the reference reads back.
    int top = lua_gettop(L);
    // The length is passed because the text holds a zero byte; without it the string would end
    // after "a", and the check below could not show that the byte survives.
    std::string text("a\0b", 3);
    ZLuaReference pushed = ZLuaReference::Adopt(GetMetaData<std::string>()->PushToLua(L, &text));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(AnyCast<std::string>(GetMetaData<std::string>()->GetTypeOperations().LuaGet(pushed.Raw())), text);
    // 2^63 is one more than the largest signed 64-bit integer Lua can hold, so it has to arrive as
    // a float instead of turning negative.
    size_t huge = size_t(1) << 63;
    ZLuaReference big = ZLuaReference::Adopt(GetMetaData<size_t>()->PushToLua(L, &huge));
    big.Push(L);
    EXPECT_FALSE(lua_isinteger(L, -1));
    lua_pop(L, 1);
    // A null pointer gives an empty reference, and LuaCheck answers false for an empty reference.
    EXPECT_TRUE(GetMetaData<float>()->PushToLua(L, nullptr).IsEmpty());
    EXPECT_FALSE(GetMetaData<int>()->GetTypeOperations().LuaCheck(ZLuaRef()));
}
} // namespace
