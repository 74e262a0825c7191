// The polygon queries of colliders: overlap of two polygons under world matrices and the ray cast.
#include "physics/ZCollision.h"
#include "scene/ZIndexedPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Checks collision queries that take each polygon in its own space together with a matrix placing
// it in the world. Square and At supply simple shapes and pure translations, so the expected
// depths, normals and times can be worked out by hand. The record list and the ray info are
// optional outputs; with null the queries still return their yes or no.
ptr<ZIndexedPolygon> Square(float size)
{
    ptr<ZIndexedPolygon> polygon(new ZIndexedPolygon());
    polygon->AddVertex(vec2(0, 0));
    polygon->AddVertex(vec2(size, 0));
    polygon->AddVertex(vec2(size, size));
    polygon->AddVertex(vec2(0, size));
    return polygon;
}

// Elements 12 and 13 hold the translation; the rest relies on a new matrix being the identity.
mat4x4 At(float x, float y)
{
    mat4x4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}
} // namespace

TEST(PolygonCollision, OverlappingPolygonsGiveOneRecordPerPartPairFromAToB)
{
    ptr<ZIndexedPolygon> a = Square(1.0f);
    ptr<ZIndexedPolygon> b = Square(1.0f);
    // Starts with three stale records to show that the call replaces the contents instead of
    // appending.
    std::vector<ZConvexCollisionInfo> list(3);
    ASSERT_TRUE(CollidePolygons(a.get(), At(0, 0), b.get(), At(0.9f, 0.2f), &list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].IsNull);
    // The squares share 0.9 to 1 in x, a depth of 0.1, but 0.2 to 1 in y. The smaller overlap, in
    // x, gives the depth and the normal.
    EXPECT_NEAR(list[0].Depth, 0.1f, 1e-5f);
    EXPECT_NEAR(list[0].Normal.x, 1.0f, 1e-6f);
    EXPECT_NEAR(list[0].Normal.y, 0.0f, 1e-6f);
    // The other way round the normal still points from the first polygon toward the second.
    ASSERT_TRUE(CollidePolygons(b.get(), At(0.9f, 0.2f), a.get(), At(0, 0), &list));
    EXPECT_NEAR(list[0].Normal.x, -1.0f, 1e-6f);
    EXPECT_TRUE(CollidePolygons(a.get(), At(0, 0), b.get(), At(0.9f, 0.2f), nullptr));

    EXPECT_FALSE(CollidePolygons(a.get(), At(0, 0), b.get(), At(3, 0), &list));
    // A miss empties the list, so the record of the earlier hit does not linger.
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(CollidePolygons(a.get(), At(0, 0), b.get(), At(3, 0), nullptr));
    EXPECT_FALSE(CollidePolygons(nullptr, At(0, 0), b.get(), At(0, 0), &list));
}

TEST(PolygonCollision, LargePartsNeedNoFixedScratch)
{
    ptr<ZIndexedPolygon> round(new ZIndexedPolygon());
    for (int i = 0; i < 400; ++i)
    {
        const float angle = 6.2831853f * static_cast<float>(i) / 400.0f;
        round->AddVertex(vec2(std::cos(angle), std::sin(angle)));
    }
    ptr<ZIndexedPolygon> square = Square(1.0f);
    EXPECT_TRUE(CollidePolygons(round.get(), At(0, 0), square.get(), At(0.5f, 0.5f), nullptr));
    ZRayCastInfo info;
    EXPECT_TRUE(RayCastPolygon(ZRay2D(vec2(-5, 0.1f), vec2(1, 0)), round.get(), At(0, 0), &info, 100.0f));
    // At height 0.1 the unit circle begins at x = -0.995, about 4.005 from the start. The
    // tolerance allows for the circle being made of 400 straight sides.
    EXPECT_NEAR(info.Time, 5.0f - std::sqrt(1.0f - 0.01f), 1e-3f);
}

TEST(PolygonCollision, RayCastTakesTheNearestPartAndIgnoresOnesHoldingTheOrigin)
{
    ptr<ZIndexedPolygon> square = Square(2.0f);
    ZRayCastInfo info;
    ASSERT_TRUE(RayCastPolygon(ZRay2D(vec2(-3, 1), vec2(1, 0)), square.get(), At(1, 0), &info, 100.0f));
    EXPECT_FALSE(info.IsNull);
    // Moved by 1, the square spans x = 1 to 3, and its left side is 4 from the ray's start at -3.
    EXPECT_NEAR(info.Time, 4.0f, 1e-5f);
    EXPECT_NEAR(info.Point.x, 1.0f, 1e-5f);
    EXPECT_NEAR(info.Normal.x, -1.0f, 1e-5f);
    EXPECT_TRUE(RayCastPolygon(ZRay2D(vec2(-3, 1), vec2(1, 0)), square.get(), At(1, 0), nullptr, 100.0f));

    // The limit of 3 falls short of that side, and the info filled by the earlier hit is reset to
    // null.
    EXPECT_FALSE(RayCastPolygon(ZRay2D(vec2(-3, 1), vec2(1, 0)), square.get(), At(1, 0), &info, 3.0f));
    EXPECT_TRUE(info.IsNull);
    // From inside the part: no hit.
    EXPECT_FALSE(RayCastPolygon(ZRay2D(vec2(2, 1), vec2(1, 0)), square.get(), At(1, 0), &info, 100.0f));
    EXPECT_FALSE(RayCastPolygon(ZRay2D(vec2(2, 1), vec2(1, 0)), nullptr, At(1, 0), &info, 100.0f));
}
