#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"

#include <gtest/gtest.h>

namespace
{
struct Shape
{
    virtual ~Shape() = default;
    virtual float Area() const { return 0.0f; }
    std::string mLabel = "shape";
};
struct Tagged
{
    int mTag = 7;
    int GetTag() const { return mTag; }
};
struct Square : Shape, Tagged
{
    float mSide = 2.0f;
    float Area() const override { return mSide * mSide; }
    void Scale(float by) { mSide *= by; }
};

class BindingTest : public ::testing::Test
{
protected:
    ZLuaState mLua;
    lua_State* L = mLua.GetLuaState();

    void SetUp() override { luaL_openlibs(L); }

    // Runs the text; returns the error text, empty on success.
    std::string Run(const std::string& text)
    {
        if (luaL_loadstring(L, text.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
        {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return error;
        }
        return std::string();
    }
    template <typename T>
    T Global(const char* name)
    {
        lua_getglobal(L, name);
        T value = ZLuaStack<T>::Get(L, -1);
        lua_pop(L, 1);
        return value;
    }
};

TEST_F(BindingTest, TwoBasesAndCasting)
{
    ZLuaClass<Tagged>(L, "Tagged").Method("GetTag", &Tagged::GetTag).Field("mTag", &Tagged::mTag);
    ZLuaClass<Square>(L, "Square")
        .Bases<Shape, Tagged>()
        .Constructors<ZLuaCtor<>>()
        .Method("Scale", &Square::Scale)
        .Field("mSide", &Square::mSide);
    // Registered after the class that names it as a base.
    ZLuaClass<Shape>(L, "Shape").Method("Area", &Shape::Area).Field("mLabel", &Shape::mLabel);

    Square square;
    ZLuaSetGlobal(L, "sq", &square);
    ASSERT_EQ(Run("sq:Scale(3) area = sq:Area() tag = sq:GetTag() sq.mTag = 9 label = sq.mLabel"), "");
    EXPECT_FLOAT_EQ(Global<float>("area"), 36.0f);
    EXPECT_EQ(Global<int>("tag"), 7);
    EXPECT_EQ(square.mTag, 9);
    EXPECT_EQ(Global<std::string>("label"), "shape");
}
} // namespace
