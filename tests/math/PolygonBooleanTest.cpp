// The four boolean operations through Clipper: results, the integer scale and the failure cases.
#include "math/PolygonBoolean.h"
#include "math/PolygonGeometry.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const std::vector<vec2> kA{ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
// Shifted half a unit right of kA, so the two share a 0.5 by 1 strip; kFar touches neither.
const std::vector<vec2> kB{ { 0.5f, 0 }, { 1.5f, 0 }, { 1.5f, 1 }, { 0.5f, 1 } };
const std::vector<vec2> kFar{ { 5, 5 }, { 6, 5 }, { 6, 6 }, { 5, 6 } };
constexpr int kNonZero = 1;

// Shoelace sum with j trailing one vertex behind i, starting at the last to close the outline. The
// absolute value makes the winding irrelevant, and an empty outline gives 0 because the loop never
// runs.
float Area(const std::vector<vec2>& outline)
{
    float sum = 0;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        sum += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    return std::fabs(sum) * 0.5f;
}

ZRectF Bounds(const std::vector<vec2>& outline)
{
    // The bounds function reads points through an index list, so every point is listed in order.
    std::vector<int> indices(outline.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int>(i);
    return GetPolygonBounds(outline, indices);
}
} // namespace

TEST(PolygonBoolean, UnionOfOverlappingSquares)
{
    ZPolygonSet result;
    ASSERT_TRUE(PolygonUnion(kA, kB, kNonZero, &result));
    ASSERT_EQ(result.size(), 1u);
    // Both areas less the shared strip: 1 + 1 - 0.5 = 1.5.
    EXPECT_NEAR(Area(result[0]), 1.5f, 1e-4f);
    const ZRectF bounds = Bounds(result[0]);
    // The position is the top left corner, with the largest y, and the height is counted
    // downwards.
    EXPECT_EQ(bounds.Position(), vec2(0, 1));
    EXPECT_EQ(bounds.Size(), vec2(1.5f, 1));
}

TEST(PolygonBoolean, DifferenceIntersectionAndXor)
{
    ZPolygonSet result;
    ASSERT_TRUE(PolygonDifference(kA, kB, kNonZero, &result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(Area(result[0]), 0.5f, 1e-4f);

    // The same list is reused, so a size of 1 also shows that each successful call replaces the
    // old contents.
    ASSERT_TRUE(PolygonIntersection(kA, kB, kNonZero, &result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(Area(result[0]), 0.5f, 1e-4f);
    EXPECT_EQ(Bounds(result[0]).Position(), vec2(0.5f, 1));

    // The shared strip drops out, leaving kA's left half and kB's right half, 0.5 each.
    ASSERT_TRUE(PolygonXor(kA, kB, kNonZero, &result));
    EXPECT_EQ(result.size(), 2u);
    float total = 0;
    for (const auto& outline : result)
        total += Area(outline);
    EXPECT_NEAR(total, 1.0f, 1e-4f);
}

TEST(PolygonBoolean, EmptyResultsLeaveTheListAlone)
{
    // A single point at (7, 7) serves as a marker that none of these operations could produce.
    const ZPolygonSet before{ { { 7, 7 } } };
    ZPolygonSet result = before;
    EXPECT_FALSE(PolygonIntersection(kA, kFar, kNonZero, &result));
    EXPECT_EQ(result, before);
    EXPECT_FALSE(PolygonDifference(kA, kA, kNonZero, &result)); // removes everything
    EXPECT_EQ(result, before);
    EXPECT_FALSE(PolygonUnion({ { 0, 0 }, { 1, 1 } }, {}, kNonZero, &result)); // degenerate
    EXPECT_EQ(result, before);

    // A null result is refused even when the operation would give polygons.
    EXPECT_FALSE(PolygonUnion(kA, kB, kNonZero, nullptr));
    EXPECT_FALSE(PolygonDifference(kA, kB, kNonZero, nullptr));
    EXPECT_FALSE(PolygonIntersection(kA, kB, kNonZero, nullptr));
    EXPECT_FALSE(PolygonXor(kA, kB, kNonZero, nullptr));

    // Coordinates that are not finite never reach the integer conversion.
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<vec2> broken = kB;
    broken[1].x = inf;
    EXPECT_FALSE(PolygonUnion(kA, broken, kNonZero, &result));
    // NaN needs its own case, since it fails every ordered comparison and could slip past a simple
    // limit check.
    broken[1].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(PolygonUnion(kA, broken, kNonZero, &result));
    EXPECT_EQ(result, before);
}

TEST(PolygonBoolean, TwoDecimalPlacesTruncatedTowardZero)
{
    // A triangle with a corner at (0.019, -0.019): kept as (0.01, -0.01).
    const std::vector<vec2> subject{ { 0.019f, -0.019f }, { 10, 0 }, { 0, 10 } };
    ZPolygonSet result;
    // Joining the triangle with itself keeps its shape, so only the conversion to integers can
    // move a corner.
    ASSERT_TRUE(PolygonUnion(subject, subject, kNonZero, &result));
    ASSERT_EQ(result.size(), 1u);
    // The corner is searched by position, so the test does not depend on which vertex the result
    // starts with. Scaled by 100, 0.019 becomes 1.9 and is cut to 1, giving 0.01; rounding would
    // give 0.02, and flooring the negative one -0.02.
    const auto corner = std::find_if(result[0].begin(), result[0].end(),
                                     [](const vec2& p) { return std::fabs(p.x) < 1 && std::fabs(p.y) < 1; });
    ASSERT_NE(corner, result[0].end());
    EXPECT_FLOAT_EQ(corner->x, 0.01f);
    EXPECT_FLOAT_EQ(corner->y, -0.01f);
}
