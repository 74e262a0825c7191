// ZRay2D, ZBoundingBox and the scalar and vector functions of the math area.
#include "math/MathUtils.h"
#include "math/ZBoundingBox.h"
#include "math/ZInterval.h"
#include "math/ZMargins.h"
#include "math/ZRandom.h"
#include "math/ZRay2D.h"
#include "math/ZRectF.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Feeds literal inputs to the math functions and compares the results with hand-worked values,
// exactly in some places and within a small tolerance in others. The ray and polygon tests reuse
// their output variables from call to call, so some expectations describe what an earlier call
// left behind and the order of the calls matters. kFloatMax stands for the distance of a hit that
// was not found. The random test draws from the generator behind GetRandomGenerator and compares
// copies of its state to detect draws.
constexpr float kFloatMax = std::numeric_limits<float>::max();
// Counter-clockwise from the origin with side 2, so a horizontal ray at y = 1 crosses x = 0 and x
// = 2.
const std::vector<vec2> kSquare{ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } };
} // namespace

// A tolerance scaled by the smaller magnitude vanishes at zero, so even 1e-30 differs from 0, in
// either argument order. The accepted pair around -5 differs by 2e-6 of its size and the rejected
// 1 and 1.0001 by 1e-4; the limit lies between.
TEST(NearlyEqualTest, RelativeToTheSmallerMagnitude)
{
    EXPECT_TRUE(NearlyEqual(0.0f, 0.0f));
    EXPECT_FALSE(NearlyEqual(0.0f, 1e-30f));
    EXPECT_FALSE(NearlyEqual(1e-30f, 0.0f));
    EXPECT_TRUE(NearlyEqual(1.0f, 1.000001f));
    EXPECT_FALSE(NearlyEqual(1.0f, 1.0001f));
    EXPECT_TRUE(NearlyEqual(-5.0f, -5.00001f));
    // Rectangle equality uses it.
    EXPECT_EQ(ZRectF(0, 0, 1, 1), ZRectF(0, 0, 1.000001f, 1));
    // The same shift of 0.000001 that passes on a width of 1 fails on an x of 0, where no
    // tolerance is left.
    EXPECT_NE(ZRectF(0, 0, 1, 1), ZRectF(0.000001f, 0, 1, 1));
}

// Angles grow clockwise from up. The lower left continues past 180, so (-1, -1) gives 180 + 45 =
// 225 rather than -135, while left and upper left are negative. A zero vector gives 0.
TEST(DirectionToAngleTest, MeasuredFromUpTowardsRight)
{
    struct Case
    {
        vec2 d;
        float degrees;
    } cases[] = {
        { { 0, 1 }, 0 },   { { 1, 0 }, 90 },   { { 0, -1 }, 180 }, { { -1, 0 }, -90 },
        { { -1, -1 }, 225 }, { { 1, 1 }, 45 }, { { 0, 0 }, 0 },    { { -1, 1 }, -45 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DirectionToAngle(c.d), c.degrees, 1e-4f) << c.d;
}

TEST(NextPowerOfTwoTest, SmallestPowerNotBelow)
{
    // Zero and negative input give 0. Anything above 1 << 30 is held at 1 << 30, below the input,
    // because the next power does not fit in an int.
    const int cases[][2] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 5, 8 }, { 64, 64 }, { 65, 128 },
                             { 1 << 30, 1 << 30 }, { -4, 0 }, { (1 << 30) + 1, 1 << 30 }, { 2147483647, 1 << 30 } };
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(OuterTangentsTest, EqualRadiiAndNestedCircles)
{
    // The results come in pairs, a point on the first circle and then its partner on the second:
    // first the tangent on the upper side, then the one on the lower.
    vec2 out[4];
    GetOuterTangents(vec2(0, 0), vec2(4, 0), out, 1, 1);
    const vec2 expected[4] = { { 0, 1 }, { 4, 1 }, { 0, -1 }, { 4, -1 } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(out[i].y, expected[i].y, 1e-5f) << i;
    }
    // One circle inside the other, or both at one centre: a collapsed quad, never NaN.
    for (const vec2& c2 : { vec2(0.5f, 0), vec2(0, 0) })
    {
        // The centres are at most 0.5 apart and the radii differ by 2, so no outer tangent exists
        // and the centres themselves come back.
        GetOuterTangents(vec2(0, 0), c2, out, 3, 1);
        EXPECT_EQ(out[0], vec2(0, 0));
        EXPECT_EQ(out[1], c2);
        EXPECT_EQ(out[2], vec2(0, 0));
        EXPECT_EQ(out[3], c2);
    }
    GetOuterTangents(vec2(0, 0), vec2(10, 0), out, 2, 1);
    for (const vec2& p : out)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(VectorHelpers, CrossClampAndSegmentPlane)
{
    // The sign gives the turn: positive when the second vector lies counter-clockwise of the
    // first.
    EXPECT_EQ(Cross(vec2(1, 0), vec2(0, 1)), 1.0f);
    EXPECT_EQ(Cross(vec2(0, 1), vec2(1, 0)), -1.0f);
    EXPECT_EQ(ClampLength(vec3(3, 4, 0), 10), vec3(3, 4, 0));
    // Length 5 is cut to 1 by scaling, 3 / 5 and 4 / 5, so the direction stays.
    const vec3 clamped = ClampLength(vec3(3, 4, 0), 1);
    EXPECT_NEAR(clamped.x, 0.6f, 1e-6f);
    EXPECT_NEAR(clamped.y, 0.8f, 1e-6f);

    // The result is a code: 0 for no crossing, 1 for a single point written to out, 2 for a
    // segment lying in the plane. The nines show whether out was written.
    vec3 out(9, 9, 9);
    // The plane at z = 0 depends on a default vec3 being zero.
    const vec3 origin;
    const vec3 up(0, 0, 1);
    EXPECT_EQ(IntersectSegmentPlane(vec3(1, 1, 0), vec3(2, 2, 0), origin, up, &out), 2);
    EXPECT_EQ(out, vec3(9, 9, 9)); // lying in the plane: untouched
    EXPECT_EQ(IntersectSegmentPlane(vec3(1, 1, 1), vec3(2, 2, 1), origin, up, &out), 0);
    EXPECT_EQ(IntersectSegmentPlane(vec3(1, 1, 2), vec3(1, 1, 1), origin, up, &out), 0);
    EXPECT_EQ(IntersectSegmentPlane(vec3(1, 1, 2), vec3(1, 1, 0), origin, up, &out), 1); // ends on it
    EXPECT_EQ(out, vec3(1, 1, 0));
    // The ends are at z = -1 and z = 1, so the crossing is halfway: (2, 4) / 2 = (1, 2).
    EXPECT_EQ(IntersectSegmentPlane(vec3(0, 0, -1), vec3(2, 4, 1), origin, up, &out), 1);
    EXPECT_EQ(out, vec3(1, 2, 0));
}

TEST(Ray2D, DirectionIsUnitOrZero)
{
    // (3, 4) is stored as (3, 4) / 5, which makes the argument of PointAt a distance: (1, 2) + 5 *
    // (0.6, 0.8) = (4, 6). A zero direction is kept instead of divided by its length, and PointAt
    // then stays on the origin.
    ZRay2D ray(vec2(1, 2), vec2(3, 4));
    EXPECT_EQ(ray.GetDirection(), vec2(0.6f, 0.8f));
    EXPECT_EQ(ray.PointAt(5), vec2(4, 6));
    ray.SetDirection(vec2(0, 0));
    EXPECT_EQ(ray.GetDirection(), vec2(0, 0));
    EXPECT_EQ(ray.PointAt(100), vec2(1, 2));
    ray.SetOrigin(vec2(-1, 0));
    EXPECT_EQ(ray.GetOrigin(), vec2(-1, 0));

    // A result without a hit starts at the largest time, so a finite hit time compares as nearer.
    const ZRayCastInfo info;
    EXPECT_TRUE(info.IsNull);
    EXPECT_EQ(info.Time, kFloatMax);
}

TEST(Ray2D, SegmentTest)
{
    const ZRay2D ray(vec2(0, 0), vec2(1, 0));
    float t = 0;
    EXPECT_TRUE(ray.IntersectSegment(vec2(3, -1), vec2(3, 1), &t, 10));
    EXPECT_FLOAT_EQ(t, 3);
    EXPECT_TRUE(ray.IntersectSegment(vec2(3, 0), vec2(3, 1), &t, 10)); // the end counts
    EXPECT_FALSE(ray.IntersectSegment(vec2(3, -1), vec2(3, 1), &t, 2)); // beyond maxT
    EXPECT_FLOAT_EQ(t, 3);                                               // but written
    // The segment lies at -3 along the ray, behind its origin, which counts as a miss.
    EXPECT_FALSE(ray.IntersectSegment(vec2(-3, -1), vec2(-3, 1), &t, 10));
    EXPECT_FALSE(ray.IntersectSegment(vec2(0, 1), vec2(5, 1), &t, 10)); // parallel
    EXPECT_EQ(t, kFloatMax);
}

TEST(Ray2D, PolygonTest)
{
    float t = 0;
    vec2 point;
    vec2 normal;
    // From outside through the square: the nearer crossing and its outward normal.
    const ZRay2D outside(vec2(-1, 1), vec2(1, 0));
    // An assertion that stops the test, as the lines below read what this call wrote. The sides
    // are crossed at distances 1 and 3, and the nearer is reported.
    ASSERT_TRUE(outside.IntersectPolygon(kSquare, &t, &point, &normal, kFloatMax));
    EXPECT_FLOAT_EQ(t, 1);
    EXPECT_EQ(point, vec2(0, 1));
    EXPECT_EQ(normal, vec2(-1, 0));

    // From inside: one crossing, so false, although the crossing was recorded.
    const ZRay2D inside(vec2(1, 1), vec2(1, 0));
    EXPECT_FALSE(inside.IntersectPolygon(kSquare, &t, &point, &normal, kFloatMax));
    EXPECT_FLOAT_EQ(t, 1);

    // Every crossing beyond maxDistance: true with nothing recorded.
    EXPECT_TRUE(outside.IntersectPolygon(kSquare, &t, &point, &normal, 0.5f));
    // With the limit at 0.5 the outputs hold their starting values: the largest distance, the
    // ray's origin as the point and its direction as the normal. A caller that needs the hit has
    // to look at t as well as the return value.
    EXPECT_EQ(t, kFloatMax);
    EXPECT_EQ(point, vec2(-1, 1));
    EXPECT_EQ(normal, vec2(1, 0));
    EXPECT_FALSE(outside.IntersectPolygon({}, &t, &point, &normal, kFloatMax));
}

TEST(BoundingBox, OverlapContainsAndGrowth)
{
    // Edges belong to the box, both for touching boxes and for points.
    const ZBoundingBox a(vec2(0, 0), vec2(1, 1));
    EXPECT_TRUE(a.Overlaps(ZBoundingBox(vec2(1, 0), vec2(2, 1)))); // sharing an edge
    EXPECT_FALSE(a.Overlaps(ZBoundingBox(vec2(1.01f, 0), vec2(2, 1))));
    EXPECT_FALSE(a.Overlaps(ZBoundingBox(vec2(0, -2), vec2(1, -0.5f))));
    EXPECT_TRUE(a.Contains(vec2(1, 1)));
    EXPECT_FALSE(a.Contains(vec2(1, 1.01f)));
    EXPECT_EQ(a.GetSize(), vec2(1, 1));

    EXPECT_FALSE(ZBoundingBox::Empty.IsValid());
    ZBoundingBox grown = ZBoundingBox::Empty;
    grown.Expand(vec2(5, -3));
    EXPECT_TRUE(grown.IsValid());
    // Empty is an inverted box and its corner values take part in the growth: min.x stays 1
    // because 5 is larger, and max.y stays -1 because -3 is smaller.
    EXPECT_EQ(grown.mMin, vec2(1, -3));
    EXPECT_EQ(grown.mMax, vec2(5, -1));

    ZBoundingBox inflated = a;
    // An amount of 1 moves the sides of this unit box by 0.5 each.
    inflated.Inflate(1);
    EXPECT_EQ(inflated.mMin, vec2(-0.5f, -0.5f));
    EXPECT_EQ(inflated.mMax, vec2(1.5f, 1.5f));
    ZBoundingBox point(vec2(2, 3), vec2(2, 3));
    EXPECT_EQ(point.GetSize(), vec2(0, 0));
}

TEST(BoundingBox, SlabRayTest)
{
    const ZBoundingBox box(vec2(1, -1), vec2(3, 1));
    float tNear = 0;
    float tFar = 0;
    // The y direction is 0, so y only decides whether the ray runs inside the box's band; x gives
    // entry 1 and exit 3. At y = 2 the same ray misses.
    EXPECT_TRUE(box.IntersectRay(vec2(0, 0), vec2(1, 0), &tNear, &tFar, true, 100));
    EXPECT_FLOAT_EQ(tNear, 1);
    EXPECT_FLOAT_EQ(tFar, 3);
    EXPECT_FALSE(box.IntersectRay(vec2(0, 0), vec2(1, 0), &tNear, &tFar, true, 0.5f)); // too far
    EXPECT_FALSE(box.IntersectRay(vec2(0, 2), vec2(1, 0), &tNear, &tFar, false, 100)); // misses
    // Behind the origin: rejected only when asked to look forwards.
    EXPECT_FALSE(box.IntersectRay(vec2(5, 0), vec2(1, 0), &tNear, &tFar, true, 100));
    EXPECT_TRUE(box.IntersectRay(vec2(5, 0), vec2(1, 0), &tNear, &tFar, false, 100));
    // A diagonal ray.
    EXPECT_TRUE(box.IntersectRay(vec2(0, -2), vec2(1, 1), &tNear, &tFar, true, 100));
    // The direction (1, 1) is not of unit length and the results are multiples of it: y goes from
    // -2 to -1 at t = 1 and to 1 at t = 3, as x reaches 1 and 3.
    EXPECT_FLOAT_EQ(tNear, 1);
    EXPECT_FLOAT_EQ(tFar, 3);
}

TEST(Margins, ExpandARectangle)
{
    const ZMargins m(8, 8, 8, 8);
    EXPECT_EQ(m.GetLeft(), 8.0f);
    // The first two margins move the corner, 10 - 1 and 20 - 2, and opposite margins add to the
    // size: 100 + 1 + 3 and 50 + 2 + 4.
    const ZRectF grown = ZRectF(10, 20, 100, 50).Expand(ZMargins(1, 2, 3, 4));
    EXPECT_EQ(grown, ZRectF(9, 18, 104, 56));
}

TEST(SharedRandom, RangesAndDraws)
{
    // Held by reference, so the draws below advance the shared state; the copies are snapshots to
    // compare it with.
    std::mt19937& generator = GetRandomGenerator();
    const std::mt19937 before = generator;
    EXPECT_EQ(RandomInRange(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(RandomInRange(vec2(1, 3), vec2(1, 3)), vec2(1, 3));
    EXPECT_TRUE(generator == before); // equal bounds draw nothing

    std::mt19937 copy = generator;
    EXPECT_EQ(ZInterval(2, 2).Random(), 2.0f);
    copy();
    EXPECT_TRUE(generator == copy); // an interval always draws

    // The draw follows the generator's next output, whatever the order of the bounds.
    std::mt19937 expected = generator;
    // Maps a 32-bit output to 0..1 by dividing by 2 to the 32nd. The largest outputs round up to
    // that number as floats, so u can be exactly 1 and the upper bound can be reached.
    const float u = static_cast<float>(expected()) * (1.0f / 4294967296.0f);
    EXPECT_FLOAT_EQ(RandomInRange(5.0f, 1.0f), 1.0f + 4.0f * u);
    for (int i = 0; i < 100; ++i)
    {
        const vec2 v = RandomInRange(vec2(-1, 10), vec2(1, 20));
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 10 && v.y <= 20);
        const float f = ZInterval(3, -3).Random();
        EXPECT_TRUE(f >= -3 && f <= 3);
    }
    // A fresh generator with the engine's seed starts with the standard first output.
    EXPECT_EQ(std::mt19937(5489u)(), 3499211612u);
}
