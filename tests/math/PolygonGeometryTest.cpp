// Polygon geometry: inside tests, crossings, convex decomposition, bounds, nearest points and the
// segment, ray and line tests.
#include "math/PolygonGeometry.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Parts = std::vector<std::vector<int>>;

const std::vector<vec2> kSquare{ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } };
const std::vector<int> kSquareIndices{ 0, 1, 2, 3 };

// 0, 1, ..., n - 1: an outline in the order of its points.
std::vector<int> AllIndices(size_t n)
{
    std::vector<int> indices(n);
    for (size_t i = 0; i < n; ++i)
        indices[i] = static_cast<int>(i);
    return indices;
}

// The signed area enclosed by the outline (positive counter-clockwise).
float ShoelaceArea(const std::vector<vec2>& points, const std::vector<int>& outline)
{
    float sum = 0;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    {
        const vec2& a = points[static_cast<size_t>(outline[j])];
        const vec2& b = points[static_cast<size_t>(outline[i])];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

// Every part of a decomposition must be a convex, counter-clockwise outline.
void ExpectConvexParts(const std::vector<vec2>& points, const Parts& parts)
{
    for (const auto& part : parts)
    {
        ASSERT_GE(part.size(), 3u);
        for (size_t i = 0; i < part.size(); ++i)
        {
            ASSERT_LT(static_cast<size_t>(part[i]), points.size());
            EXPECT_FALSE(IsReflexVertex(static_cast<int>(i), points, part)) << "reflex corner " << i;
        }
    }
}
} // namespace

TEST(PolygonInside, EvenOddWithHalfOpenEdges)
{
    struct Case
    {
        vec2 p;
        bool inside;
    } cases[] = {
        { { 1, 1 }, true },   { { 3, 1 }, false }, { { 0, 1 }, true },   // left edge counts as inside
        { { 2, 1 }, false },  { { 1, -1 }, false }, { { -0.001f, 1 }, false },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsPointInPolygon(kSquare, c.p), c.inside) << c.p;
        EXPECT_EQ(IsPointInPolygon(kSquare, kSquareIndices, c.p), c.inside) << c.p;
    }
    EXPECT_FALSE(IsPointInPolygon(std::vector<vec2>{}, vec2(0, 0)));
    EXPECT_FALSE(IsPointInPolygon(std::vector<vec2>{ { 0, 0 } }, vec2(0, 0)));
    // Through indices in another order: the bow-tie order of the same points is not the square.
    EXPECT_FALSE(IsPointInPolygon(kSquare, { 0, 2, 1, 3 }, vec2(1, 0.2f)));
}

TEST(PolygonCrossing, BowTieCrossesItselfTheSquareDoesNot)
{
    const std::vector<vec2> bowTie{ { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } };
    EXPECT_TRUE(IsSelfIntersecting(bowTie));
    EXPECT_FALSE(IsSelfIntersecting(kSquare));
    EXPECT_TRUE(IsSelfIntersecting(kSquare, { 0, 2, 1, 3 }));
    EXPECT_FALSE(IsSelfIntersecting(kSquare, kSquareIndices));
    EXPECT_FALSE(IsSelfIntersecting(std::vector<vec2>{ { 0, 0 }, { 1, 1 } }));

    const std::vector<vec2> inner{ { 0.5f, 0.5f }, { 1.5f, 0.5f }, { 1.5f, 1.5f } };
    const std::vector<vec2> across{ { 1, 1 }, { 3, 1 }, { 3, 3 } };
    EXPECT_FALSE(PolygonsIntersect(kSquare, inner)); // containment is no crossing
    EXPECT_TRUE(PolygonsIntersect(kSquare, across));
    EXPECT_FALSE(PolygonsIntersect(kSquare, {}));
}

TEST(PolygonOrientation, ClockwiseAtTheLeftmostVertexAndReflexCorners)
{
    EXPECT_FALSE(IsClockwise(kSquare, kSquareIndices));
    EXPECT_TRUE(IsClockwise(kSquare, { 3, 2, 1, 0 }));
    EXPECT_FALSE(IsClockwise(kSquare, { 0, 1 }));
    // An outline without area counts as clockwise.
    EXPECT_TRUE(IsClockwise({ { 0, 0 }, { 1, 0 }, { 2, 0 } }, { 0, 1, 2 }));
    // A counter-clockwise outline whose left side holds three points, the first of them (in list
    // order) between the other two, and one whose leftmost corner repeats a point.
    const std::vector<vec2> leftSide{ { 0, 1 }, { 0, 0 }, { 3, 0 }, { 3, 3 }, { 0, 3 } };
    EXPECT_FALSE(IsClockwise(leftSide, { 0, 1, 2, 3, 4 }));
    EXPECT_TRUE(IsClockwise(leftSide, { 4, 3, 2, 1, 0 }));
    const std::vector<vec2> repeated{ { 0, 0 }, { 0, 0 }, { 2, 0 }, { 2, 2 } };
    EXPECT_FALSE(IsClockwise(repeated, { 0, 1, 2, 3 }));
    EXPECT_TRUE(IsClockwise(repeated, { 3, 2, 1, 0 }));

    const std::vector<vec2> l{ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } };
    const std::vector<int> indices{ 0, 1, 2, 3, 4, 5 };
    for (int i = -6; i < 12; ++i)
        EXPECT_EQ(IsReflexVertex(i, l, indices), ((i % 6) + 6) % 6 == 3) << i;
}

TEST(PolygonDecompose, ConvexOutlinesGiveOnePart)
{
    std::vector<vec2> points = kSquare;
    std::vector<int> indices = kSquareIndices;
    EXPECT_EQ(DecomposeConvex(points, indices), (Parts{ { 0, 1, 2, 3 } }));
    EXPECT_EQ(points.size(), 4u);

    std::vector<int> clockwise{ 3, 2, 1, 0 };
    EXPECT_EQ(DecomposeConvex(points, clockwise), (Parts{ { 0, 1, 2, 3 } }));
    EXPECT_EQ(clockwise, (std::vector<int>{ 0, 1, 2, 3 })); // the caller's list is reversed too

    std::vector<int> two{ 0, 1 };
    EXPECT_TRUE(DecomposeConvex(points, two).empty());
}

TEST(PolygonDecompose, FixturesDivideAtTheReflexCorner)
{
    struct Case
    {
        const char* name;
        std::vector<vec2> points;
        std::vector<int> indicesAfter;
        Parts parts;
        std::vector<vec2> added;
    } cases[] = {
        { "L", { { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } }, { 0, 1, 2, 3, 4, 5 },
          { { 0, 1, 2, 3 }, { 3, 4, 5, 0 } }, {} },
        { "notch", { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 2, 1 }, { 0, 4 } }, { 0, 1, 2, 3, 4 },
          { { 5, 1, 2, 3 }, { 3, 4, 0, 5 } }, { { 2, 0 } } },
        { "clockwise notch", { { 0, 0 }, { 0, 4 }, { 2, 1 }, { 4, 4 }, { 4, 0 } }, { 4, 3, 2, 1, 0 },
          { { 5, 4, 3, 2 }, { 2, 1, 0, 5 } }, { { 2, 0 } } },
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<vec2> points = c.points;
        std::vector<int> indices = AllIndices(points.size());
        const Parts parts = DecomposeConvex(points, indices);
        EXPECT_EQ(indices, c.indicesAfter);
        EXPECT_EQ(parts, c.parts);
        ASSERT_EQ(points.size(), c.points.size() + c.added.size());
        for (size_t i = 0; i < c.added.size(); ++i)
        {
            EXPECT_NEAR(points[c.points.size() + i].x, c.added[i].x, 1e-5f);
            EXPECT_NEAR(points[c.points.size() + i].y, c.added[i].y, 1e-5f);
        }
        ExpectConvexParts(points, parts);
    }
}

TEST(PolygonDecompose, DeeperOutlinesGiveConvexParts)
{
    // A comb with three teeth: several reflex corners, divided recursively.
    std::vector<vec2> points{ { 0, 0 }, { 5, 0 }, { 5, 3 }, { 4, 3 }, { 4, 1 }, { 3, 1 },
                              { 3, 3 }, { 2, 3 }, { 2, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } };
    std::vector<int> indices = AllIndices(points.size());
    const Parts parts = DecomposeConvex(points, indices);
    EXPECT_GE(parts.size(), 4u);
    ExpectConvexParts(points, parts);
}

TEST(PolygonDecompose, PartsCoverTheWholeOutline)
{
    const std::vector<std::vector<vec2>> outlines{
        // Leftmost points on one vertical, the middle one listed first: in the whole outline, and in
        // parts cut from the second one.
        { { 0, 1 }, { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } },
        { { -1, -1.25f }, { -1, -2.75f }, { 0.25f, -4.75f }, { 2, -3.75f }, { 2.25f, -1.75f }, { 2, -0.75f },
          { 1.75f, 0.25f }, { 1.75f, 1.25f }, { 1.25f, 1.25f }, { 0.5f, 3 }, { -1, 3.75f }, { -1.75f, 2.5f },
          { -1, 0.75f }, { -3.25f, 0 }, { -3.5f, -1.5f } },
        // Clockwise outlines where the nearest vertex in the reflex corner's range lies behind an
        // edge: a diagonal to it would leave the outline.
        { { 1, 0 }, { 2, -1 }, { 1, -2 }, { 1, -4 }, { -1, -4 }, { -1, -1 }, { -3, -2 }, { -3, -1 }, { -3, 1 },
          { -3, 2 }, { -2, 2 }, { 0, 4 }, { 0, 1 }, { 1, 2 }, { 3, 1 }, { 4, 1 } },
        { { 2, 1 }, { 4, 3 }, { 1, 2 }, { 0, 2 }, { -1, 3 }, { -3, 4 }, { -2, 1 }, { -5, 1 }, { -1, -1 }, { -2, -1 },
          { -1, -3 }, { 0, -4 }, { 2, -3 }, { 1, -1 }, { 4, -1 } },
    };
    for (const auto& outline : outlines)
    {
        std::vector<vec2> points = outline;
        std::vector<int> indices = AllIndices(points.size());
        const float expected = std::fabs(ShoelaceArea(points, indices));
        const Parts parts = DecomposeConvex(points, indices);
        ExpectConvexParts(points, parts);
        float covered = 0;
        for (const auto& part : parts)
            covered += ShoelaceArea(points, part);
        EXPECT_NEAR(covered, expected, 1e-4f) << parts.size() << " parts";
    }
}

TEST(PolygonDecompose, DegenerateOutlinesTerminate)
{
    // Repeated points, collinear runs, spikes folding back over themselves and a bow-tie: each must
    // come back (with any parts) rather than recurse without end or index out of range.
    const std::vector<std::vector<vec2>> outlines{
        { { 0, 0 }, { 1, 0 }, { 1, 0 }, { 0, 0 } },
        { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } },
        { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 1, -1 }, { 0, 2 } },
        { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } },
        { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 2, 4 }, { 2, 4 }, { 2, 2 }, { 2, 4 }, { 0, 4 } },
        { { 0, 0 }, { 3, 0 }, { 1, 1 }, { 3, 2 }, { 0, 2 }, { 2, 1 } },
    };
    for (const auto& outline : outlines)
    {
        std::vector<vec2> points = outline;
        std::vector<int> indices = AllIndices(points.size());
        const Parts parts = DecomposeConvex(points, indices);
        for (const auto& part : parts)
            for (int index : part)
                EXPECT_LT(static_cast<size_t>(index), points.size());
    }
}

TEST(PolygonBounds, HangDownFromTheTopLeftCorner)
{
    const std::vector<vec2> points{ { 0, 0 }, { 4, 1 }, { 1, 3 } };
    const ZRectF bounds = GetPolygonBounds(points, { 0, 1, 2 });
    EXPECT_EQ(bounds.Position(), vec2(0, 3));
    EXPECT_EQ(bounds.Size(), vec2(4, 3));
    const ZRectF empty = GetPolygonBounds(points, {});
    EXPECT_EQ(empty.Size(), vec2(0, 0));
}

TEST(PolygonClosestPoint, NearestEdgeAndItsVertexIndices)
{
    // The outline's vertices are reached through a shuffled index list: the edge ends are reported as
    // vertex indices in every case.
    const std::vector<vec2> points{ { 2, 2 }, { 0, 0 }, { 0, 2 }, { 2, 0 } };
    const std::vector<int> indices{ 1, 3, 0, 2 };
    struct Case
    {
        vec2 p;
        vec2 closest;
        int start;
        int end;
    } cases[] = {
        { { 1, -1 }, { 1, 0 }, 1, 3 },  // below the bottom edge
        { { 1, 0 }, { 1, 0 }, 1, 3 },   // on it: distance 0
        { { 3, 1 }, { 2, 1 }, 3, 0 },   // right of the right edge
        { { 3, 3 }, { 2, 2 }, 3, 0 },   // nearest at an edge's end
        { { 1, 1.9f }, { 1, 2 }, 0, 2 },
    };
    for (const Case& c : cases)
    {
        vec2 closest;
        int start = -5;
        int end = -5;
        ASSERT_TRUE(GetClosestPointOnPolygon(points, indices, c.p, &closest, &start, &end)) << c.p;
        EXPECT_NEAR(closest.x, c.closest.x, 1e-5f) << c.p;
        EXPECT_NEAR(closest.y, c.closest.y, 1e-5f) << c.p;
        EXPECT_EQ(start, c.start) << c.p;
        EXPECT_EQ(end, c.end) << c.p;
    }
    vec2 untouched(7, 7);
    EXPECT_FALSE(GetClosestPointOnPolygon(points, { 0 }, vec2(), &untouched, nullptr, nullptr));
    EXPECT_EQ(untouched, vec2(7, 7));
}

TEST(PolygonDistances, SegmentsAndPolylines)
{
    float d = -1.0f;
    EXPECT_TRUE(DistanceToSegment(vec3(1, 1, 0), vec3(0, 0, 0), vec3(2, 0, 0), &d));
    EXPECT_FLOAT_EQ(d, 1.0f);
    EXPECT_FALSE(DistanceToSegment(vec3(3, 1, 0), vec3(0, 0, 0), vec3(2, 0, 0), &d));
    EXPECT_TRUE(DistanceToSegment(vec3(0, 0, 0), vec3(0, 0, 0), vec3(0, 0, 0), &d));
    EXPECT_EQ(d, 0.0f);

    EXPECT_TRUE(DistanceToPolyline(kSquare, vec2(1, 0.5f), &d));
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_FALSE(DistanceToPolyline({ { 0, 0 } }, vec2(1, 0.5f), &d));
    // Beyond both ends of a single segment outline: it projects onto no edge.
    EXPECT_FALSE(DistanceToPolyline({ { 0, 0 }, { 1, 0 } }, vec2(3, 3), &d));
}

TEST(PolygonRays, RayAgainstOutlineAndSegments)
{
    std::vector<vec3> hits{ vec3(9, 9, 9) };
    ASSERT_TRUE(IntersectSegmentWithPolygon(kSquare, vec2(-1, 1), vec2(1, 0), hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FLOAT_EQ(hits[0].x + hits[1].x, 2.0f); // x = 2 and x = 0, in edge order
    EXPECT_FALSE(IntersectSegmentWithPolygon(kSquare, vec2(-1, 1), vec2(-1, 0), hits));
    EXPECT_TRUE(hits.empty());

    vec3 hit;
    EXPECT_TRUE(IntersectRaySegmentXY(vec3(0, -1, 5), vec3(0, 1, 0), vec3(-1, 0, 0), vec3(1, 0, 0), &hit));
    EXPECT_EQ(hit, vec3(0, 0, 5));
    EXPECT_FALSE(IntersectRaySegmentXY(vec3(0, 1, 0), vec3(0, 1, 0), vec3(-1, 0, 0), vec3(1, 0, 0), &hit));
    EXPECT_FALSE(IntersectRaySegmentXY(vec3(0, -1, 0), vec3(1, 0, 0), vec3(-1, 0, 0), vec3(1, 0, 0), &hit));

    EXPECT_TRUE(IntersectRays2D(vec3(0, 0, 2), vec3(1, 1, 0), vec2(2, 0), vec2(0, 1), &hit));
    EXPECT_EQ(hit, vec3(2, 2, 2));
    EXPECT_FALSE(IntersectRays2D(vec3(0, 0, 0), vec3(1, 1, 0), vec2(2, 0), vec2(0, -1), &hit));
    EXPECT_FALSE(IntersectRays2D(vec3(0, 0, 0), vec3(1, 0, 0), vec2(0, 1), vec2(2, 0), &hit));

    EXPECT_EQ(IntersectLinePlane(vec3(0, 0, 1), vec3(0, 0, 2), vec3(), vec3(0, 0, 1), &hit), 1);
    EXPECT_EQ(hit, vec3(0, 0, 0)); // the infinite line, not the segment
    EXPECT_EQ(IntersectLinePlane(vec3(1, 2, 1), vec3(3, 2, 1), vec3(), vec3(0, 0, 1), &hit), 2);
    EXPECT_EQ(hit, vec3(1, 2, 1));
}

TEST(PolygonSegments, CrossingsParametersAndOnSegment)
{
    EXPECT_TRUE(SegmentsIntersect({ 0, 0 }, { 2, 2 }, { 0, 2 }, { 2, 0 }));
    EXPECT_TRUE(SegmentsIntersect({ 0, 0 }, { 2, 0 }, { 2, 0 }, { 2, 2 })); // ends included
    EXPECT_FALSE(SegmentsIntersect({ 0, 0 }, { 2, 0 }, { 1, 0 }, { 3, 0 })); // collinear: parallel
    EXPECT_FALSE(SegmentsIntersect({ 0, 0 }, { 1, 1 }, { 3, 0 }, { 2, 1 }));

    float t[2] = { -7, -7 };
    EXPECT_FALSE(LineIntersectionParams({ 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, t));
    EXPECT_EQ(t[0], -7.0f);
    ASSERT_TRUE(LineIntersectionParams({ 0, 0 }, { 4, 0 }, { 1, -1 }, { 1, 1 }, t));
    EXPECT_FLOAT_EQ(t[0], 0.25f);
    EXPECT_FLOAT_EQ(t[1], 0.5f);

    vec2 x;
    ASSERT_TRUE(LineIntersection({ 0, 0 }, { 1, 1 }, { 0, 2 }, { 2, 0 }, &x));
    EXPECT_EQ(x, vec2(1, 1));
    EXPECT_FALSE(LineIntersection({ 0, 0 }, { 1, 1 }, { 0, 1 }, { 1, 2 }, &x));

    EXPECT_TRUE(IsPointOnSegment({ 0, 0 }, { 2, 2 }, { 1, 1.005f }, 0.01f));
    EXPECT_FALSE(IsPointOnSegment({ 0, 0 }, { 2, 2 }, { 1, 1.02f }, 0.01f));
    EXPECT_FALSE(IsPointOnSegment({ 0, 0 }, { 2, 2 }, { 2, 2 }, 0.01f)); // p.x = b.x
    EXPECT_FALSE(IsPointOnSegment({ 0, 0 }, { 2, 2 }, { 3, 3 }, 0.01f)); // on the line, past the end
    EXPECT_FALSE(IsPointOnSegment({ 2, 2 }, { 0, 0 }, { -1, -1 }, 0.01f));
    EXPECT_TRUE(IsPointOnSegment({ 1, 0 }, { 1, 2 }, { 1, 1 }, 0.01f));
    EXPECT_FALSE(IsPointOnSegment({ 1, 0 }, { 1, 2 }, { 1.001f, 1 }, 0.01f));
    EXPECT_EQ(TopLeftCorner({ 3, 1 }, { 1, 4 }), vec2(1, 4));
}

TEST(PolygonJump, VelocityReachesTheTarget)
{
    // Straight up: no horizontal speed, a 90 degree launch.
    const vec3 up = ComputeJumpVelocity({ 0, 0 }, { 0, 0 }, 10.0f, 5.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(up.y, 10.0f, 1e-4f);

    // Flying the arc with the velocity lands on the target (up 1, across 4 and back).
    for (float dx : { 4.0f, -4.0f })
    {
        const vec2 start(0, 0);
        const vec2 target(dx, 1);
        const float g = 10.0f;
        const float h = 2.0f;
        const vec3 v = ComputeJumpVelocity(start, target, g, h);
        const float apex = v.y * v.y / (2 * g);
        EXPECT_NEAR(apex, 1 + h, 1e-4f);
        const float fall = std::sqrt(2 * h / g);
        EXPECT_NEAR(v.x * (v.y / g + fall), dx, 1e-4f);
    }
}
