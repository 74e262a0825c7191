// The math usertypes and the Bezier curve from scripts: constructors, members, metamethods with
// value semantics, and the curve's queries.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"

#include "core/ZTypeManager.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZNode2D.h"
#include "script/ZBezierCurveLua.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks the math types and the Bezier curve through scripts that store plain numbers and booleans
// in globals for C++ to compare. Vectors, colours and point lists cross into Lua as copies, so a
// script may change them without touching the engine object they came from. Nodes and curves cross
// as pointers, and calls such as SetClosed act on the C++ object itself. SetUp registers the
// bindings, and TearDown releases the script's references.
class GeometryLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // The capture lasts until the end of SetUp and keeps registration output out of the test
        // log.
        ztest::CaptureStdout quiet;
        RegisterBezierCurveLua(ZLua::Instance().GetState());
    }
    void TearDown() override { Run("curve = nil a = nil b = nil collectgarbage()"); }

};
} // namespace

TEST_F(GeometryLuaTest, VectorsAreValuesWithOperators)
{
    ASSERT_EQ(Run(R"(
        a = vec2.new(3, 4)
        ax = a.x
        old = a:NormalizeSelf()
        nx, ny = a.x, a.y
        s = vec2.new(1, 2) + vec2.new(3, 4)
        d = vec2.new(1, 2) - vec2.new(3, 4)
        m = vec2.new(1, 2) * 3
        q = vec2.new(3, 6) / 3
        sx, sy, dx, mx, qy = s.x, s.y, d.x, m.y, q.y
        same = vec2.new(1, 1) == vec2.new(1.0000005, 1)
        differ = vec2.new(1, 1) == vec2.new(2, 1)
        zero = vec2.new().x + vec2.new(7).y
        v3 = vec3.new(1, 2) + vec3.new(0, 0, 3)
        z3, len3 = v3.z, vec3.new(0, 3, 4):Length()
        ok = pcall(function() return 2 * vec2.new(1, 1) end)
    )"),
              "");
    EXPECT_EQ(Global<double>("ax"), 3.0);
    // NormalizeSelf changes the vector in place and returns its former length: (3, 4) has length 5
    // and becomes (0.6, 0.8).
    EXPECT_EQ(Global<double>("old"), 5.0);
    EXPECT_NEAR(Global<double>("nx"), 0.6, 1e-6);
    EXPECT_NEAR(Global<double>("ny"), 0.8, 1e-6);
    EXPECT_EQ(Global<double>("sx"), 4.0);
    EXPECT_EQ(Global<double>("sy"), 6.0);
    EXPECT_EQ(Global<double>("dx"), -2.0);
    EXPECT_EQ(Global<double>("mx"), 6.0);
    EXPECT_EQ(Global<double>("qy"), 2.0);
    // Vector equality has a tolerance: a difference of about 5e-7 still counts as equal, although
    // the two floats are distinct.
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_FALSE(Global<bool>("differ"));
    // No arguments give a zero vector and a single argument fills both components, so the sum is 0
    // + 7.
    EXPECT_EQ(Global<double>("zero"), 7.0);
    // A vec3 made from two numbers gets z = 0, so adding (0, 0, 3) leaves 3.
    EXPECT_EQ(Global<double>("z3"), 3.0);
    EXPECT_EQ(Global<double>("len3"), 5.0);
    EXPECT_FALSE(Global<bool>("ok", true)); // a number on the left is an error
}

TEST_F(GeometryLuaTest, EngineValuesReachScriptsAsCopies)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetPosition(vec3(1, 2, 3));
    ZLuaTable::Globals(ZLua::Instance().GetState()->GetLuaState()).Set("node", node.get());
    ASSERT_EQ(Run(R"(
        p = node:GetPosition()
        p.x = 50
        px = p.x
        node = nil
    )"),
              "");
    EXPECT_EQ(Global<double>("px"), 50.0);
    // The script wrote 50 into the vector GetPosition gave it, and the node keeps its own x of 1.
    EXPECT_EQ(node->GetPosition(), vec3(1, 2, 3));
}

TEST_F(GeometryLuaTest, ColoursAndRectangles)
{
    ASSERT_EQ(Run(R"(
        c = ZColor.new()
        alpha = c.a
        c:Set(1, 0.5, 0.25, 0.5)
        g = c.g
        e = ZColor.new() == ZColor.new()
        r = ZRectF.new()
        w = r:Size().x
        re = ZRectF.new() == ZRectF.new()
    )"),
              "");
    // A new colour is opaque, unlike a new rectangle, whose size is zero.
    EXPECT_EQ(Global<double>("alpha"), 1.0);
    EXPECT_EQ(Global<double>("g"), 0.5);
    EXPECT_TRUE(Global<bool>("e"));
    EXPECT_EQ(Global<double>("w"), 0.0);
    EXPECT_TRUE(Global<bool>("re"));
}

TEST_F(GeometryLuaTest, CurveQueries)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 0)));
    curve->AddPoint(ZBezierCurvePoint(vec2(100, 0)));
    ZLuaTable::Globals(ZLua::Instance().GetState()->GetLuaState()).Set("curve", curve.get());
    ASSERT_EQ(Run(R"(
        p = curve:GetPositionAt(30)
        px = p.x
        n = curve:GetNormalAt(30)
        ny = n.y
        samples = #curve:GetApproximation()
        closed = curve:IsClosed()
        curve:SetClosed(true)
        nowClosed = curve:IsClosed()
        cp = curve:GetClosestPoint(vec2.new(40, 5))
        cx = cp.x
        bx = curve:GetBezierPositionAt(0.5).x
    )"),
              "");
    // GetPositionAt takes a distance along the curve, so 30 on this straight segment of length 100
    // lands at x = 30. GetBezierPositionAt takes a fraction instead, and 0.5 lands at x = 50.
    EXPECT_NEAR(Global<double>("px"), 30.0, 1e-3);
    EXPECT_NEAR(Global<double>("ny"), 1.0, 1e-6);
    EXPECT_GT(Global<int>("samples"), 10);
    EXPECT_FALSE(Global<bool>("closed", true));
    EXPECT_TRUE(Global<bool>("nowClosed"));
    EXPECT_TRUE(curve->IsClosed());
    // The query point (40, 5) lies 5 units off the line, and the nearest point on it keeps x = 40.
    // The query runs after the script has closed the curve.
    EXPECT_NEAR(Global<double>("cx"), 40.0, 1e-3);
    EXPECT_NEAR(Global<double>("bx"), 50.0, 1e-3);
}

TEST_F(GeometryLuaTest, PointListsArriveAsCopies)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    curve->AddPoint(ZBezierCurvePoint(vec2(1, 2), vec2(3, 4), vec2(-3, -4), true));
    curve->AddPoint(ZBezierCurvePoint(vec2(10, 0)));
    // Push leaves the list on top of the Lua stack, and lua_setglobal pops it into "points",
    // keeping the stack balanced.
    ZLuaStack<ZBezierCurvePoints>::Push(L, curve->GetPoints());
    lua_setglobal(L, "points");
    ASSERT_EQ(Run(R"(
        count = #points
        first = points[1]
        fx = first.Position.x
        first.ControlA = vec2.new(5, 6)
        mirrored = first.ControlB.x
        points[2].Symmetric = false
        kind = getmetatable(points) ~= nil
        points = nil
        first = nil
    )"),
              "");
    EXPECT_EQ(Global<int>("count"), 2);
    EXPECT_EQ(Global<double>("fx"), 1.0);
    // The first point is symmetric, so writing ControlA = (5, 6) moves ControlB to the opposite
    // side, giving x = -5.
    EXPECT_EQ(Global<double>("mirrored"), -5.0);
    // The curve's own points are untouched by the script's copy.
    EXPECT_EQ(curve->GetPoints()[0].GetControlA(), vec2(3, 4));
    // Lua lists count from 1, so the script's points[2] corresponds to index 1 here.
    EXPECT_TRUE(curve->GetPoints()[1].IsSymmetric());
}
