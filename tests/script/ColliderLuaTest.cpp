// The collider script types: rays, the scene ray cast with and without a filter, inside tests,
// closest points and the list of overlapping parts, nil colliders included.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"

#include "core/ZTypeManager.h"
#include "physics/ZColliderQuad.h"
#include "script/MathTypesLua.h"
#include "script/ZCollider2DLua.h"
#include "script/ZNode2DLua.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Casts rays and runs overlap tests from Lua against two quads of 2 by 2 under one root node.
// SetUp binds the vector, node and collider types to the shared Lua state and publishes the three
// nodes as globals. The tests run a script and read its globals back. A quad reaches right and
// down from its position, so "near" at (0, 5) covers x 0 to 2 and y 3 to 5, and "far" at (0, 10)
// covers y 8 to 10.
class ColliderLuaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        ztest::CaptureStdout quiet;
        ZLuaState* state = ZLua::Instance().GetState();
        RegisterVec2Lua(state);
        RegisterNode2DLua(state);
        RegisterCollider2DLua(state);
        root->SetName("root");
        near->Setup(vec2(2, 2), vec3(0, 5, 0));
        far->Setup(vec2(2, 2), vec3(0, 10, 0));
        near->SetName("near");
        far->SetName("far");
        // "far" is attached first, so a cast that merely returned the first child it hit would
        // answer with the wrong quad.
        root->AttachChild(far.get());
        root->AttachChild(near.get());
        Globals().Set("root", root.get());
        Globals().Set("near", near.get());
        Globals().Set("far", far.get());
    }
    // The Lua state outlives the fixture, so the globals are dropped and collected before the
    // nodes are released.
    void TearDown() override { Run("root = nil near = nil far = nil hit = nil collectgarbage()"); }

    static std::string Run(const std::string& text)
    {
        // Script errors are printed, so an empty result means that the script ran through.
        ztest::CaptureStdout capture;
        ZLua::Instance().RunString(text, nullptr);
        return capture.Finish();
    }
    static ZLuaTable Globals() { return ZLuaTable::Globals(ZLua::Instance().GetState()->GetLuaState()); }
    template <typename T>
    static T Global(const char* name, T fallback = T())
    {
        return Globals().GetAs<T>(name, fallback);
    }

    ptr<ZNode2D> root{ new ZNode2D() };
    ptr<ZColliderQuad> near{ new ZColliderQuad() };
    ptr<ZColliderQuad> far{ new ZColliderQuad() };
};
} // namespace

TEST_F(ColliderLuaTest, TheRayCastFindsTheNearestColliderAndHonoursTheFilter)
{
    // The ray starts at (1, 0) with direction (0, 3), which is normalised to (0, 1). It meets the
    // lower edge of "near" at y 3, hence a time of 3 and not 1. A length of 1 ends below that edge
    // and misses.
    ASSERT_EQ(Run(R"(
        local up = ZRay2D.new(vec2.new(1, 0), vec2.new(0, 3))
        dirY = up:GetDirection().y
        local hit = ZCollider2D.RayCast(root, up, 100, nil)
        nearest = hit.Collider:GetName()
        hitY, hitTime, empty = hit.Point.y, hit.Time, hit.IsNull
        local skipped = ZCollider2D.RayCast(root, up, 100, function(c) return c:GetName() ~= "near" end)
        beyond = skipped.Collider:GetName()
        missed = ZCollider2D.RayCast(root, up, 1, nil).IsNull
        local zero = ZRay2D.new(vec2.new(0, 0), vec2.new(0, 0))
        zeroLength = zero:GetDirection():Length()
    )"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("dirY"), 1.0f);
    EXPECT_EQ(Global<std::string>("nearest"), "near");
    EXPECT_NEAR(Global<float>("hitY"), 3.0f, 1e-4f);
    EXPECT_NEAR(Global<float>("hitTime"), 3.0f, 1e-4f);
    EXPECT_FALSE(Global<bool>("empty", true));
    EXPECT_EQ(Global<std::string>("beyond"), "far");
    EXPECT_TRUE(Global<bool>("missed"));
    // A zero direction has to stay zero; dividing by its length would give NaN, which fails this
    // comparison.
    EXPECT_EQ(Global<float>("zeroLength", -1.0f), 0.0f);
}

TEST_F(ColliderLuaTest, InsideTestsClosestPointsAndOverlapsAnswerForNilToo)
{
    // "far" now covers x 1 to 3 and y 4 to 6. It shares the square x 1 to 2, y 4 to 5 with "near",
    // which gives the depth of 1.
    far->SetPosition(vec3(1, 6, 0));
    ASSERT_EQ(Run(R"(
        inside = ZCollider2D.IsPointInside(near, vec2.new(1, 4))
        outside = ZCollider2D.IsPointInside(near, vec2.new(5, 4))
        nilInside = ZCollider2D.IsPointInside(nil, vec2.new(1, 4))
        closestX = ZCollider2D.GetClosestPoint(near, vec2.new(5, 4)).x
        overlaps = ZCollider2D.IntersectsWith(near, far)
        parts = #ZCollider2D.CheckIntersection(near, far)
        depth = ZCollider2D.CheckIntersection(near, far)[1].Depth
        none = #ZCollider2D.CheckIntersection(near, nil)
    )"),
              "");
    EXPECT_TRUE(Global<bool>("inside"));
    EXPECT_FALSE(Global<bool>("outside", true));
    EXPECT_FALSE(Global<bool>("nilInside", true));
    // The point (5, 4) is level with the quad, so only its x is pulled back, from 5 to the right
    // edge at 2.
    EXPECT_NEAR(Global<float>("closestX"), 2.0f, 1e-4f);
    EXPECT_TRUE(Global<bool>("overlaps"));
    EXPECT_EQ(Global<int>("parts"), 1);
    EXPECT_NEAR(Global<float>("depth"), 1.0f, 1e-4f);
    EXPECT_EQ(Global<int>("none", -1), 0);
}

TEST_F(ColliderLuaTest, AFilterThatFailsIsReportedAsTheScriptsError)
{
    const std::string out = Run(R"(
        ZCollider2D.RayCast(root, ZRay2D.new(vec2.new(1, 0), vec2.new(0, 1)), 100, function(c) error("no filter") end)
        after = true
    )");
    EXPECT_EQ(out.find("LUA ERROR"), 0u) << out;
    EXPECT_NE(out.find("no filter"), std::string::npos);
    // The filter's error passes through RayCast and ends the chunk, so "after" is not assigned and
    // the fallback is read.
    EXPECT_FALSE(Global<bool>("after", false));
}
