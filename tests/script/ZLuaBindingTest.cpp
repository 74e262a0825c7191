/*
 * Checks the layer that exposes C++ classes, functions, enumerations and containers to Lua, and
 * the way back, by which C++ holds and calls Lua values. A typical test registers what it needs on
 * the fixture's own state, runs a short chunk, then reads globals or the C++ objects to see what
 * crossed. Error runs a chunk and gives its error text, empty on success, while Eval gives the
 * chunk's result as text, with "error: " in front of a failure. Shapes and particles are plain C++
 * types; counters are reference counted and report their destruction to the binding.
 */
#include "core/ptr.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// The virtual Area lets a call bound on this class show that it reaches the override of the real
// object.
struct Shape
{
    virtual ~Shape() = default;
    virtual float Area() const { return 0.0f; }
    std::string mLabel = "shape";
};
// Has no virtual functions and serves as a second base, so within a Square it lies at another
// address than the Shape part.
struct Tagged
{
    int mTag = 7;
    int GetTag() const { return mTag; }
};
// Converting a Square pointer to Tagged must shift it. A binding that reused the raw address would
// read Shape's bytes as the tag.
struct Square : Shape, Tagged
{
    float mSide = 2.0f;
    float Area() const override { return mSide * mSide; }
    void Scale(float by) { mSide *= by; }
};

// Small enough to be passed by value, which is how the particle constructors and fields use it.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
    Point() = default;
    Point(float px, float py) : x(px), y(py) {}
};

// The constructor without a mass leaves it at 1, so the mass read back tells which overload ran.
struct Particle
{
    Point mPosition;
    float mMass = 1.0f;
    bool mStatic = false;
    Particle() = default;
    Particle(Point position, bool isStatic) : mPosition(position), mStatic(isStatic) {}
    Particle(Point position, float mass, bool isStatic) : mPosition(position), mMass(mass), mStatic(isStatic) {}
};

// Counts its live instances in sAlive, from which a test can tell whether a script's object was
// really freed.
class Counter : public ZObject
{
public:
    explicit Counter(int start = 0) : mValue(start) { ++sAlive; }
    ~Counter() override
    {
        --sAlive;
        // Tells the binding that the object is going, under its ZObject address. Script references
        // that remain must raise an error from then on instead of reaching freed memory.
        ZLuaObjectDestroyed(static_cast<ZObject*>(this));
    }
    // Returns the new total, not the amount added.
    int Add(int by) { return mValue += by; }
    int mValue;
    static int sAlive;
};
int Counter::sAlive = 0;

// A counter class whose script class declares no base, as script classes may.
class LoudCounter : public Counter
{
public:
    int Shout() const { return mValue * 10; }
};

// Starts with none of these types bound. Each test calls the Bind helper it needs or registers its
// own classes.
class BindingTest : public ztest::LuaTest
{
protected:
    BindingTest() : LuaTest(OwnState{}) {}

    // Gives the C++ object behind a global, or null when the global holds something else. The type
    // is checked before the value is fetched. The pop restores the stack, so the pointer stays
    // good only as long as the global, or another owner, keeps the object.
    template <typename T>
    T* Object(const char* name)
    {
        lua_getglobal(L, name);
        T* value = ZLuaStack<T*>::Check(L, -1) ? ZLuaStack<T*>::Get(L, -1) : nullptr;
        lua_pop(L, 1);
        return value;
    }
    // Only Square gets constructors, so scripts can make squares but receive a Shape or a Tagged
    // from C++ alone.
    void BindShapes()
    {
        ZLuaClass<Tagged>(L, "Tagged").Method("GetTag", &Tagged::GetTag).Field("mTag", &Tagged::mTag);
        ZLuaClass<Square>(L, "Square")
            .Bases<Shape, Tagged>()
            .Constructors<ZLuaCtor<>>()
            .Method("Scale", &Square::Scale)
            .Field("mSide", &Square::mSide);
        // Registered after the class that names it as a base.
        ZLuaClass<Shape>(L, "Shape").Method("Area", &Shape::Area).Field("mLabel", &Shape::mLabel);
    }
    // Point comes first because the particle constructors and the mPosition field carry points.
    void BindParticles()
    {
        ZLuaClass<Point>(L, "Point")
            .Constructors<ZLuaCtor<>, ZLuaCtor<float, float>>()
            .Field("x", &Point::x)
            .Field("y", &Point::y);
        // The three constructors differ in their number of arguments: none, two and three.
        ZLuaClass<Particle>(L, "Particle")
            .Constructors<ZLuaCtor<>, ZLuaCtor<Point, bool>, ZLuaCtor<Point, float, bool>>()
            .Field("mPosition", &Particle::mPosition)
            .Field("mMass", &Particle::mMass)
            .Field("mStatic", &Particle::mStatic);
    }
};

// The square lives on the C++ side and is passed by pointer, so what the script changes can be
// read directly from it.
TEST_F(BindingTest, TwoBasesReachMembersOfBothThroughTheRightSubObject)
{
    BindShapes();
    Square square;
    ZLuaSetGlobal(L, "sq", &square);
    // Scaling the side of 2 by 3 gives 6 and an area of 36. The tag is read before it is
    // overwritten, so 7 and then 9 are both seen.
    ASSERT_EQ(Error("sq:Scale(3) area = sq:Area() tag = sq:GetTag() sq.mTag = 9 label = sq.mLabel"), "");
    EXPECT_FLOAT_EQ(Global<float>("area"), 36.0f);
    EXPECT_EQ(Global<int>("tag"), 7);
    EXPECT_EQ(square.mTag, 9);
    EXPECT_EQ(Global<std::string>("label"), "shape");

    // A derived object is accepted where a base is expected, with the pointer adjusted.
    ZLuaSetFunction(L, "TagOf", [](const Tagged* tagged) { return tagged ? tagged->mTag : -1; });
    // Takes a reference where TagOf takes a pointer, which covers both ways of asking for a base.
    ZLuaSetFunction(L, "AreaOf", [](Shape& shape) { return shape.Area(); });
    // A nil reaches a pointer parameter as null, hence -1. The new square has the default side 2,
    // hence the area 4.
    ASSERT_EQ(Error("t = TagOf(sq) n = TagOf(nil) a = AreaOf(Square.new())"), "");
    EXPECT_EQ(Global<int>("t"), 9);
    EXPECT_EQ(Global<int>("n"), -1);
    EXPECT_FLOAT_EQ(Global<float>("a"), 4.0f);
}

// Conversion goes one way only. Treating a bare Shape as a Square would touch an mSide that does
// not exist.
TEST_F(BindingTest, ABaseObjectIsNotAcceptedWhereADerivedClassIsExpected)
{
    BindShapes();
    Shape shape;
    ZLuaSetGlobal(L, "shape", &shape);
    ZLuaSetFunction(L, "ScaleSquare", [](Square& square) { square.Scale(2.0f); });
    EXPECT_EQ(Error("ScaleSquare(shape)"), "bad argument #1 to 'ScaleSquare' (Square expected, got Shape)");
    // Members of the derived class are not found through the base either, so Lua itself reports a
    // call of nil.
    EXPECT_EQ(Error("shape:Scale(2)"), "[string \"shape:Scale(2)\"]:1: attempt to call a nil value (method 'Scale')");
}

// Arguments are matched strictly: a number is not turned into a string, nor nil into false.
TEST_F(BindingTest, BadArgumentMessagesNameThePositionTheFunctionAndBothTypes)
{
    BindShapes();
    ZLuaSetFunction(L, "Mix", [](float, const std::string&, bool, Square*) {});
    struct Case
    {
        const char* call;
        const char* error;
    };
    // An explicit nil and an absent argument get different words. For methods the object counts as
    // argument 1, so the 'x' in a colon call is argument 2.
    const Case cases[] = {
        {"Mix('a', 'b', true)", "bad argument #1 to 'Mix' (number expected, got string)"},
        {"Mix(1, 2, true)", "bad argument #2 to 'Mix' (string expected, got number)"},
        {"Mix(1, 'b', nil)", "bad argument #3 to 'Mix' (boolean expected, got nil)"},
        {"Mix(1, 'b')", "bad argument #3 to 'Mix' (boolean expected, got no value)"},
        {"Mix(1, 'b', true, {})", "bad argument #4 to 'Mix' (Square expected, got table)"},
        {"Square.Scale(nil, 2)", "bad argument #1 to 'Scale' (Square expected, got nil)"},
        {"Square.new():Scale('x')", "bad argument #2 to 'Scale' (number expected, got string)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Error(c.call), c.error) << c.call;
    // A pointer parameter accepts nil as well as an object.
    EXPECT_EQ(Error("Mix(1, 'b', true, nil) Mix(1, 'b', false, Square.new())"), "");
}

// Constructors and free functions are both tried, each with calls that the count alone decides and
// calls that need the types.
TEST_F(BindingTest, OverloadsAreChosenByCountThenTypes)
{
    BindParticles();
    struct Case
    {
        const char* make;
        float x, mass;
        bool isStatic;
    };
    // The last row calls new with a colon, which puts the class table in front of the arguments.
    // It must not count when the overload is chosen.
    const Case cases[] = {
        {"Particle.new()", 0.0f, 1.0f, false},
        {"Particle.new(Point.new(1, 2), true)", 1.0f, 1.0f, true},
        {"Particle.new(Point.new(3, 4), 5, true)", 3.0f, 5.0f, true},
        {"Particle:new(Point.new(6, 0), 2.5, false)", 6.0f, 2.5f, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(Error(std::string("p = ") + c.make), "") << c.make;
        // The global p keeps the particle alive while the checks read it.
        Particle* found = Object<Particle>("p");
        ASSERT_NE(found, nullptr);
        Particle& p = *found;
        EXPECT_FLOAT_EQ(p.mPosition.x, c.x) << c.make;
        EXPECT_FLOAT_EQ(p.mMass, c.mass) << c.make;
        EXPECT_EQ(p.mStatic, c.isStatic) << c.make;
    }
    const std::string noMatch = "sol: no matching function call takes this number of arguments and the specified types";
    // The first and last calls have a number of arguments no constructor takes. The middle one has
    // a fitting count but a string where a boolean belongs.
    for (const char* bad : {"Particle.new(1)", "Particle.new(Point.new(), 'x')", "Particle.new(Point.new(), 1, 2, 3)"})
        EXPECT_NE(Error(bad).find(noMatch), std::string::npos) << bad;

    // The two one-argument versions can be told apart by type alone, the third by its count.
    ZLuaSetFunction(L, "Pick",
                    ZLuaOverload([](int) { return std::string("int"); }, [](const std::string&) { return std::string("string"); },
                                 [](float, float) { return std::string("two"); }));
    ASSERT_EQ(Error("a, b, c = Pick(1), Pick('s'), Pick(1, 2)"), "");
    EXPECT_EQ(Global<std::string>("a"), "int");
    EXPECT_EQ(Global<std::string>("b"), "string");
    EXPECT_EQ(Global<std::string>("c"), "two");
}

// Reading p.mPosition yields a separate point, so q.x = 5 leaves the particle at 0. A non-const
// reference parameter is bound to the script's own object, so Fill's writes are visible
// afterwards.
TEST_F(BindingTest, ValueFieldsReadAsCopiesAndOutArgumentsChangeTheScriptsObject)
{
    BindParticles();
    ZLuaSetFunction(L, "Fill", [](float v, Point& out) { out.x = out.y = v; });
    ASSERT_EQ(Error("p = Particle.new() q = p.mPosition q.x = 5 seen = p.mPosition.x "
                  "out = Point.new() Fill(3, out) ox = out.x"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("seen"), 0.0f);
    EXPECT_FLOAT_EQ(Global<float>("ox"), 3.0f);
    // To change a nested value, a script assigns the whole field.
    ASSERT_EQ(Error("p.mPosition = Point.new(8, 9) px = p.mPosition.x"), "");
    EXPECT_FLOAT_EQ(Global<float>("px"), 8.0f);
}

// Reading a missing member is allowed and gives nil, but writing one raises an error, so a
// misspelt assignment does not pass unnoticed.
TEST_F(BindingTest, UnknownMembersReadAsNilAndRefuseAssignment)
{
    BindShapes();
    // Extend adds to the class already registered. The member is computed on each read: 2 * 2 = 4.
    ZLuaClass<Square>::Extend(L).ReadOnly("Twice", [](const Square& s) { return s.mSide * 2; });
    ASSERT_EQ(Error("s = Square.new() missing = s.nothing twice = s.Twice"), "");
    EXPECT_FLOAT_EQ(Global<float>("twice"), 4.0f);
    lua_getglobal(L, "missing");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_NE(Error("s.nothing = 1").find("cannot assign the unknown member 'nothing' of Square"), std::string::npos);
    EXPECT_NE(Error("s.Twice = 1").find("the member 'Twice' of Square is read-only"), std::string::npos);
}

// A key that names no member goes to the class's own fallback, else to its bases' fallbacks; the first
// result answers (nil for none). A plain C function and a bound function answer alike, and members,
// base members included, come first.
TEST_F(BindingTest, IndexFallbacksAnswerKeysThatNameNoMember)
{
    BindShapes();
    // The lookup's stack is reached through the state argument, with the key at index 2. Square
    // has no fallback of its own yet, so this one on its base answers.
    ZLuaClass<Shape>::Extend(L).IndexFallback(
        [](const Shape& shape, ZLuaStateArg state) { return shape.mLabel + ":" + lua_tostring(state.mState, 2); });
    ASSERT_EQ(Error("s = Square.new() a = s.what side = s.mSide tag = s.mTag label = s.mLabel"), "");
    EXPECT_EQ(Global<std::string>("a"), "shape:what");
    EXPECT_FLOAT_EQ(Global<float>("side"), 2.0f);
    EXPECT_EQ(Global<int>("tag"), 7);
    EXPECT_EQ(Global<std::string>("label"), "shape");

    // The unary plus turns the lambda into a plain function pointer, which selects the raw C
    // function form. It returns no results, and the nil that follows shows that Shape's fallback
    // is no longer asked.
    ZLuaClass<Square>::Extend(L).IndexFallback(+[](lua_State*) -> int { return 0; });
    ASSERT_EQ(Error("b = s.what side = s.mSide"), "");
    lua_getglobal(L, "b");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_FLOAT_EQ(Global<float>("side"), 2.0f);

    // Replaces the previous fallback and returns two values, of which the script sees just the
    // first.
    ZLuaClass<Square>::Extend(L).IndexFallback(+[](lua_State* S) -> int {
        lua_pushfstring(S, "%s?", lua_tostring(S, 2));
        lua_pushinteger(S, 2);
        return 2;
    });
    ASSERT_EQ(Error("c = s.what area = s:Area()"), "");
    EXPECT_EQ(Global<std::string>("c"), "what?");
    EXPECT_FLOAT_EQ(Global<float>("area"), 4.0f);

    // A bound function replaces the raw one in turn.
    ZLuaClass<Square>::Extend(L).IndexFallback([](const Square&, ZLuaStateArg) { return std::string("bound"); });
    ASSERT_EQ(Error("d = s.what"), "");
    EXPECT_EQ(Global<std::string>("d"), "bound");
}

// The square is handed to Lua before either member exists, so lookups must consult the classes at
// the time of use and not a list fixed when the object was pushed.
TEST_F(BindingTest, LateMembersReachObjectsOfDerivedClasses)
{
    BindShapes();
    Square square;
    ZLuaSetGlobal(L, "sq", &square);
    ZLuaAddMember<Shape>(L, "Describe", [](const Shape& s) { return s.mLabel + "!"; });
    // A method written in Lua on a base's class table works like a bound one: the tag 7 doubled is
    // 14.
    ASSERT_EQ(Error("function Tagged:Double() return self:GetTag() * 2 end d = sq:Describe() t = sq:Double()"), "");
    EXPECT_EQ(Global<std::string>("d"), "shape!");
    EXPECT_EQ(Global<int>("t"), 14);
}

// A class marked as non-constructible has a new that explains the refusal. A class registered
// without constructors has no new at all, so Lua reports a call of nil.
TEST_F(BindingTest, ConstructorsRefusedOrAbsent)
{
    struct Mouse
    {
    };
    struct Event
    {
    };
    ZLuaClass<Mouse>(L, "Mouse").NonConstructible();
    ZLuaClass<Event>(L, "Event");
    EXPECT_NE(Error("Mouse.new()").find("sol: cannot call this constructor (tagged as non-constructible)"), std::string::npos);
    EXPECT_NE(Error("Event.new()").find("attempt to call a nil value (field 'new')"), std::string::npos);
}

TEST_F(BindingTest, EnumerationsAreReadOnly)
{
    // The values are deliberately not in listing order, so Move reads 2 only if the given numbers
    // are used.
    ZLuaSetEnum(L, "ZTouchEventType", {{"Begin", 0}, {"Move", 2}, {"End", 1}, {"Cancel", 3}, {"None", 4}});
    // Write protection must not hide the entries from pairs, which still visits all five.
    ASSERT_EQ(Error("m = ZTouchEventType.Move n = 0 for k, v in pairs(ZTouchEventType) do n = n + 1 end"), "");
    EXPECT_EQ(Global<int>("m"), 2);
    EXPECT_EQ(Global<int>("n"), 5);
    // Both changing an existing entry and adding a new one are refused.
    for (const char* write : {"ZTouchEventType.Move = 5", "ZTouchEventType.Extra = 1"})
        EXPECT_NE(Error(write).find("sol: cannot modify the elements of an enumeration table"), std::string::npos) << write;
    EXPECT_EQ(Global<int>("m"), 2);
    // Reads the table again, since the global m alone could not show whether a refused write had
    // taken effect.
    ASSERT_EQ(Error("m = ZTouchEventType.Move"), "");
    EXPECT_EQ(Global<int>("m"), 2);
}

TEST_F(BindingTest, ExceptionsBecomeLuaErrorsOfTheCallingScript)
{
    ZLuaSetFunction(L, "ThrowStd", [] { throw std::runtime_error("Invalid type conversion!"); });
    ZLuaSetFunction(L, "ThrowText", [] { throw "plain text"; });
    ZLuaSetFunction(L, "ThrowString", [] { throw std::string("string text"); });
    // A thrown value that is neither a standard exception nor text has no message to pass on, so a
    // general one stands in.
    ZLuaSetFunction(L, "ThrowOther", [] { throw 42; });
    // A Lua error raised inside a bound function passes through the binding unchanged.
    ZLuaSetFunction(L, "RaiseLua", [](ZLuaStateArg state) { luaL_error(state.mState, "raised by Lua"); });
    struct Case
    {
        const char* call;
        const char* message;
    };
    // The messages are compared whole, so no script position may be added to them. RaiseLua gets
    // none either, because its direct caller is pcall and not a line of script.
    const Case cases[] = {{"ThrowStd", "Invalid type conversion!"},
                          {"ThrowText", "plain text"},
                          {"ThrowString", "string text"},
                          {"ThrowOther", "caught (...) exception"},
                          {"RaiseLua", "raised by Lua"}};
    for (const Case& c : cases)
    {
        // The pcall catches the error within the script, so the chunk itself ends normally and
        // Error gives nothing.
        ASSERT_EQ(Error(std::string("ok, e = pcall(") + c.call + ")"), "");
        EXPECT_FALSE(Global<bool>("ok")) << c.call;
        EXPECT_EQ(Global<std::string>("e"), c.message) << c.call;
    }
    // Failed calls must leave nothing on the stack, or repeated errors would slowly fill it.
    EXPECT_EQ(lua_gettop(L), 0);
}

// Strings must cross by length. Stopping at the first zero byte would cut "a\0b" down to "a".
TEST_F(BindingTest, StringsKeepEveryByte)
{
    std::string seen;
    ZLuaSetFunction(L, "Echo", [&seen](const std::string& text) {
        seen = text;
        // The length 2 is given because a literal alone would end at its leading zero. Three bytes
        // in and two added make the five expected below.
        return text + std::string("\0z", 2);
    });
    ASSERT_EQ(Error("r = Echo('a\\0b')"), "");
    EXPECT_EQ(seen, std::string("a\0b", 3));
    EXPECT_EQ(Global<std::string>("r"), std::string("a\0b\0z", 5));
}

// The return type decides: a vector returned by value gives the script its own copy, one returned
// by reference lets the script edit the engine's vector.
TEST_F(BindingTest, VectorsCrossAsCopiesAndByReference)
{
    std::vector<float> engine{1.0f, 2.0f, 3.0f};
    ZLuaSetFunction(L, "Copy", [&engine] { return engine; });
    ZLuaSetFunction(L, "Live", [&engine]() -> std::vector<float>& { return engine; });
    ZLuaSetFunction(L, "Sum", [](const std::vector<float>& values) {
        float sum = 0;
        for (float v : values)
            sum += v;
        return sum;
    });
    // The copy becomes 10, 2, 3, 4: the length is 4, the sum 19 and the keys add up to 1 + 2 + 3 +
    // 4 = 10. Positions count from 1, so find(4) also gives 4. Sum accepts a plain Lua table as
    // well as a bound vector.
    ASSERT_EQ(Error("c = Copy() c[1] = 10 c:add(4) n = #c s = 0 for i, v in ipairs(c) do s = s + v end "
                  "t = 0 for k, v in pairs(c) do t = t + k end f = c:find(4) e = c:empty() "
                  "fromTable = Sum({1, 2, 3.5}) fromCopy = Sum(c)"),
              "");
    // None of the edits to the copy reached the original.
    EXPECT_EQ(engine, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Global<int>("n"), 4);
    EXPECT_FLOAT_EQ(Global<float>("s"), 19.0f);
    EXPECT_EQ(Global<int>("t"), 10);
    EXPECT_EQ(Global<int>("f"), 4);
    EXPECT_FALSE(Global<bool>("e"));
    EXPECT_FLOAT_EQ(Global<float>("fromTable"), 6.5f);
    EXPECT_FLOAT_EQ(Global<float>("fromCopy"), 19.0f);

    // Step by step: 1, 20, 3 after the assignment, then 0, 1, 20, 3 after the insertion at the
    // front, then 0, 1, 20 once position 4 is erased. Reading past the end is not an error.
    ASSERT_EQ(Error("l = Live() l[2] = 20 l:insert(1, 0) l:erase(4) out = l[9]"), "");
    EXPECT_EQ(engine, (std::vector<float>{0.0f, 1.0f, 20.0f}));
    // Out-of-range positions are refused, never applied.
    for (const char* bad : {"l:erase(0)", "l:erase(4)", "l:insert(5, 1)", "l[7] = 1", "l:get(-1)", "l[1] = 'x'"})
        EXPECT_NE(Error(bad), "") << bad;
    // The refused calls, including the one with an element of the wrong type, have changed
    // nothing.
    EXPECT_EQ(engine, (std::vector<float>{0.0f, 1.0f, 20.0f}));
    ASSERT_EQ(Error("l:clear()"), "");
    EXPECT_TRUE(engine.empty());
}

// Assigning to a new key adds it and assigning nil removes the entry, both in the script's copy
// only.
TEST_F(BindingTest, StringKeyedMapsCrossAsCopies)
{
    std::map<std::string, int> engine{{"a", 1}, {"b", 2}};
    ZLuaSetFunction(L, "Copy", [&engine] { return engine; });
    ZLuaSetFunction(L, "Count", [](const std::map<std::string, int>& m) { return static_cast<int>(m.size()); });
    // Removing a and adding c leaves b and c, visited in key order as "b2c3". Count sees two
    // entries of the table passed last, because its number key is left out of a map keyed by
    // strings.
    ASSERT_EQ(Error("m = Copy() m.c = 3 m.a = nil keys = '' for k, v in pairs(m) do keys = keys .. k .. v end "
                  "b = m.b none = m.zz n = #m back = Count(m) t = Count({x = 1, y = 2, [3] = 4})"),
              "");
    EXPECT_EQ(engine.size(), 2u);
    EXPECT_EQ(Global<std::string>("keys"), "b2c3");
    EXPECT_EQ(Global<int>("b"), 2);
    EXPECT_EQ(Global<int>("n"), 2);
    EXPECT_EQ(Global<int>("back"), 2);
    EXPECT_EQ(Global<int>("t"), 2);
}

// Covers the opposite direction, in which C++ holds tables and functions that a script made.
TEST_F(BindingTest, ReferencesToTablesAndFunctions)
{
    // The level 0 given to error leaves out the script position, so the text can be compared
    // exactly.
    ASSERT_EQ(Error("config = {speed = 3, name = 'tavik'} function twice(x) return x * 2 end "
                  "function fails() error('boom', 0) end"),
              "");
    ZLuaTable globals = ZLuaTable::Globals(L);
    ZLuaTable config(globals.Get("config"));
    EXPECT_EQ(config.GetAs<int>("speed"), 3);
    EXPECT_EQ(config.GetAs<std::string>("name"), "tavik");
    // The second argument is what a missing key gives back.
    EXPECT_EQ(config.GetAs<int>("missing", -1), -1);
    // Writes into the script's own table, not into a copy, as the next chunk confirms.
    config.Set("speed", 5);
    ASSERT_EQ(Error("s = config.speed"), "");
    EXPECT_EQ(Global<int>("s"), 5);

    ZLuaFunction twice(globals.Get("twice"));
    EXPECT_EQ(twice.Call<int>(21), 42);
    ZLuaFunction fails(globals.Get("fails"));
    try
    {
        fails.Call();
        // Reached only if the call returns normally, which would mean that the script's error was
        // lost.
        FAIL() << "no error";
    }
    catch (const ZLuaError& e)
    {
        EXPECT_STREQ(e.what(), "boom");
    }

    // A protected function reports instead of throwing; a non-function fails inside the call.
    ZLuaProtectedFunction notAFunction(globals.Get("config"));
    ZLuaCallResult result = notAFunction.Call(1);
    EXPECT_FALSE(result.mOk);
    EXPECT_NE(result.mError.find("attempt to call a table value"), std::string::npos);
    ZLuaProtectedFunction good(globals.Get("twice"));
    result = good.Call(4);
    ASSERT_TRUE(result.mOk);
    EXPECT_EQ(result.Get<int>(0), 8);
    EXPECT_EQ(lua_gettop(L), 0);

    // Validity means "refers to a value other than nil".
    EXPECT_FALSE(globals.Get("undefined").IsValid());
    EXPECT_TRUE(globals.Get("twice").IsValid());
}

// A script function kept as a std::function can be called with or without a script below it, and
// its error must travel differently in the two cases.
TEST_F(BindingTest, CallablesKeptByTheEngineRaiseIntoTheCallingScript)
{
    // These locals outlast each chunk and are destroyed before the fixture's state, so their Lua
    // functions are released while it still exists.
    std::function<void(float)> kept;
    std::function<bool()> interval;
    ZLuaSetFunction(L, "Keep", [&kept](std::function<void(float)> f) { kept = std::move(f); });
    ZLuaSetFunction(L, "KeepInterval", [&interval](std::function<bool()> f) { interval = std::move(f); });
    ZLuaSetFunction(L, "Fire", [&kept](float v) { kept(v); });
    // The second function returns the number 1 where a bool is wanted. Results follow Lua's truth
    // rule, so it counts as true.
    ASSERT_EQ(Error("got = 0 Keep(function(v) got = v if v < 0 then error('negative', 0) end end) "
                  "KeepInterval(function() return 1 end)"),
              "");
    kept(2.5f);
    EXPECT_FLOAT_EQ(Global<float>("got"), 2.5f);
    EXPECT_TRUE(interval());
    // Called straight from C++, the script's error arrives as an exception.
    EXPECT_THROW(kept(-1.0f), ZLuaError);
    // Through a script call, the error reaches the calling script.
    ASSERT_EQ(Error("ok, e = pcall(Fire, -3)"), "");
    EXPECT_FALSE(Global<bool>("ok"));
    EXPECT_EQ(Global<std::string>("e"), "negative");
    EXPECT_EQ(lua_gettop(L), 0);
}

// ZLuaProtect runs a callable and returns the error text, empty on success. Engine code that no
// script called can use it so that no error escapes upwards.
TEST_F(BindingTest, EngineEntryPointsWithoutAScriptBelowThemGetTheErrorAsText)
{
    ASSERT_EQ(Error("function failing() error('in a call-in', 0) end function fine() done = true end"), "");
    ZLuaTable globals = ZLuaTable::Globals(L);
    ZLuaFunction failing(globals.Get("failing"));
    ZLuaFunction fine(globals.Get("fine"));
    EXPECT_EQ(ZLuaProtect(L, [&] { failing.Call(); }), "in a call-in");
    // An ordinary C++ exception is reported in the same way as a Lua error.
    EXPECT_EQ(ZLuaProtect(L, [] { throw std::runtime_error("engine side"); }), "engine side");
    EXPECT_EQ(ZLuaProtect(L, [&] { fine.Call(); }), "");
    EXPECT_TRUE(Global<bool>("done"));
    EXPECT_EQ(lua_gettop(L), 0);
}

// The object belongs to the engine, so destroying it must not wait for the script, which is left
// holding a dead reference.
TEST_F(BindingTest, ADestroyedEngineObjectHeldByAScriptRaisesInsteadOfDangling)
{
    ZLuaClass<Counter>(L, "Counter").Method("Add", &Counter::Add).Field("mValue", &Counter::mValue);
    Counter* counter = new Counter(1);
    // Takes the one counted reference, which the later Dereference gives back, destroying the
    // counter.
    counter->Reference();
    ZLuaSetGlobal(L, "c", counter);
    ASSERT_EQ(Error("v = c:Add(2)"), "");
    EXPECT_EQ(Global<int>("v"), 3);
    EXPECT_EQ(counter->GetReferencesCount(), 1); // references from scripts hold no count
    counter->Dereference();
    // A call, a read and a write each have to check for the lost object.
    for (const char* use : {"c:Add(1)", "x = c.mValue", "c.mValue = 4"})
        EXPECT_NE(Error(use).find("object has been destroyed"), std::string::npos) << use;
}

// Two counters are made. The script drops both, but Adopt took its own reference to the first, so
// just that one survives the collection.
TEST_F(BindingTest, ObjectsMadeByNewAreOwnedByTheScriptThroughOneReference)
{
    ZLuaClass<Counter>(L, "Counter").Constructors<ZLuaCtor<>, ZLuaCtor<int>>().Method("Add", &Counter::Add);
    Counter* kept = nullptr;
    ZLuaSetFunction(L, "Adopt", [&kept](Counter* c) {
        c->Reference();
        kept = c;
    });
    int before = Counter::sAlive;
    // The unnamed counter is garbage at once, and a becomes garbage when it is set to nil. Before
    // that, 5 + 1 gives the 6 checked below.
    ASSERT_EQ(Error("local a = Counter.new(5) Adopt(a) Counter.new() v = a:Add(1) a = nil collectgarbage() collectgarbage()"),
              "");
    EXPECT_EQ(Global<int>("v"), 6);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Counter::sAlive, before + 1);
    // The script's reference was given up by the collection, leaving the one taken by Adopt.
    EXPECT_EQ(kept->GetReferencesCount(), 1);
    kept->Dereference();
    EXPECT_EQ(Counter::sAlive, before);
}

// For engine objects the check looks at the object's real class, not just at the bases the script
// class declares or the type the pointer was pushed with.
TEST_F(BindingTest, AnEngineObjectIsAcceptedWhereverItsRealClassFits)
{
    ZLuaClass<Counter>(L, "Counter").Method("Add", &Counter::Add);
    ZLuaClass<LoudCounter>(L, "LoudCounter").Constructors<ZLuaCtor<>>().Method("Shout", &LoudCounter::Shout);
    ZLuaSetFunction(L, "AddTo", [](Counter* counter, int by) { return counter ? counter->Add(by) : -1; });
    ZLuaSetFunction(L, "ShoutOf", [](LoudCounter& counter) { return counter.Shout(); });
    // Both objects stay owned by the test, since pushing them to a script adds no count.
    ptr<LoudCounter> loud(new LoudCounter());
    ptr<Counter> plain(new Counter(4));
    ZLuaSetGlobal(L, "loud", loud.get());
    // The same object as loud, typed as its base. Its value is therefore shared between the rows
    // below.
    ZLuaSetGlobal(L, "asBase", static_cast<Counter*>(loud.get()));
    ZLuaSetGlobal(L, "plain", plain.get());
    struct Case
    {
        const char* chunk;
        const char* result;
    } cases[] = {
        // The script class declares no base, the engine's class has one.
        {"return AddTo(loud, 2)", "2"},
        {"return AddTo(LoudCounter.new(), 3)", "3"},
        // Typed as the base, the object is still the derived class.
        {"return ShoutOf(asBase)", "20"},
        {"return ShoutOf(plain)", "error: bad argument #1 to 'ShoutOf' (LoudCounter expected, got Counter)"},
        {"return AddTo(plain, 1)", "5"},
        // Members stay those the script class declares.
        {"return tostring(loud.Add)", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.result) << c.chunk;
    // Frees the LoudCounter that the second row made in the script.
    Run("collectgarbage()");
}

// A fraction is rounded, with halves going away from zero, while a number beyond the parameter's
// range raises an error instead of being cut down.
TEST_F(BindingTest, IntegerArgumentsRefuseNumbersTheyCannotHold)
{
    ZLuaSetFunction(L, "Int", [](int value) { return value; });
    ZLuaSetFunction(L, "Long", [](int64_t value) { return value; });
    // The result is widened to 64 bits so that the value received is returned unchanged. A -1 is
    // not refused here but wraps to 2^32 - 1.
    ZLuaSetFunction(L, "Unsigned", [](uint32_t value) { return static_cast<int64_t>(value); });
    struct Case
    {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"return Int(2147483647)", "2147483647"},
        {"return Int(-2147483648)", "-2147483648"},
        {"return Int(2.5)", "3"},
        {"return Int(-2.5)", "-3"},
        {"return Int(2147483648)", "error: number 2147483648 is out of range"},
        {"return Int(-2147483649.0)", "error: number -2147483649 is out of range"},
        {"return Long(math.maxinteger)", "9223372036854775807"},
        {"return Long(-2^63)", "-9223372036854775808"},
        {"return Long(2^63)", "error: number has no integer representation"},
        {"return Long(-2^64)", "error: number has no integer representation"},
        {"return Long(1 / 0)", "error: number has no integer representation"},
        {"return Long(0 / 0)", "error: number has no integer representation"},
        {"return Unsigned(-1)", "4294967295"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.result) << c.chunk;
}

// Each push may make a separate Lua value, so equality has to compare the objects behind them.
// Another square with the same contents is not equal.
TEST_F(BindingTest, ReferencesCompareByObject)
{
    BindShapes();
    Square square;
    ZLuaSetGlobal(L, "a", &square);
    ZLuaSetGlobal(L, "b", &square);
    ASSERT_EQ(Error("same = a == b other = a == Square.new()"), "");
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_FALSE(Global<bool>("other"));
}

// Needs no fixture, since the state must be closed in the middle of the test while a reference to
// one of its values remains.
TEST(ZLuaReferenceLifetime, ReferencesOutlivingTheirStateReleaseNothing)
{
    ZLuaReference kept;
    {
        ZLuaState lua;
        lua_newtable(lua);
        // Takes the new table off the stack and keeps it through the reference alone.
        kept = ZLuaReference::PopFrom(lua);
        EXPECT_TRUE(kept.IsValid());
    }
    // After the state has closed, the reference reports itself as empty. Its destructor must not
    // try to release anything in a state that is gone.
    EXPECT_FALSE(kept.IsValid());
    EXPECT_EQ(kept.GetType(), LUA_TNONE);
    // Copying must not reach for the closed state either, and gives another invalid reference.
    ZLuaReference copy = kept;
    EXPECT_FALSE(copy.IsValid());
}
} // namespace
