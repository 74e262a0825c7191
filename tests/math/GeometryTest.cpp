// The geometry value types: vector and colour comparisons, matrices, rectangles.
#include "math/ZColor.h"
#include "math/ZInterval.h"
#include "math/ZQuaternion.h"
#include "math/ZRectF.h"
#include "math/ZRectI.h"
#include "math/mat4x4.h"
#include "math/vec2.h"
#include "math/vec2i.h"
#include "math/vec3.h"
#include "math/vec4.h"

#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Vec2, NormalizeReturnsTheLengthAndLeavesZeroAlone)
{
    // A 3-4-5 triangle: the length is 5 and the components become 3/5 and 4/5.
    vec2 v(3, 4);
    EXPECT_EQ(v.NormalizeSelf(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // Dividing by a zero length would give NaN, so the vector has to stay as it is.
    vec2 zero;
    EXPECT_EQ(zero.NormalizeSelf(), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(vec2(3, 4).Normalize(), vec2(0.6f, 0.8f));
    EXPECT_EQ(vec2(vec2i(2, -3)), vec2(2, -3));
}

TEST(Vec2, EqualityIsRelativeToTheRightOperand)
{
    // The allowed difference grows with the right operand: 0.0005 passes beside 1000, while
    // 0.00001 fails beside 1. With zero on the right 1e-7 still counts as equal, but the swapped
    // pair does not, so the order within a row matters.
    const struct
    {
        vec2 a, b;
        bool equal;
    } cases[] = {
        { { 1e-7f, 0 }, { 0, 0 }, true },
        { { 0, 0 }, { 1e-7f, 0 }, false },
        { { 1, 1 }, { 1.0000005f, 1 }, true },
        { { 1, 1 }, { 1.00001f, 1 }, false },
        { { 1000, 2 }, { 1000.0005f, 2 }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a << " == " << c.b;
    EXPECT_TRUE(vec3(1, 2, 3) == vec3(1, 2, 3.0000001f));
    EXPECT_FALSE(vec3(1, 2, 3) == vec3(1, 2, 3.1f));
    EXPECT_TRUE(vec4(1e-8f, 1, 2, 3) == vec4(0, 1, 2, 3));
    EXPECT_FALSE(vec4(0, 1, 2, 3) == vec4(1e-8f, 1, 2, 3));
    EXPECT_TRUE(vec2i(1, 2) == vec2i(1, 2));
    EXPECT_FALSE(vec2i(1, 2) == vec2i(1, 3));
}

TEST(Vec3, OperationsAndZeroNormalization)
{
    vec3 v(0, 0, 0);
    v.NormalizeSelf();
    EXPECT_EQ(v, vec3(0, 0, 0));
    EXPECT_EQ(vec3(0, 3, 4).Normalize(), vec3(0, 0.6f, 0.8f));
    // Inverse negates each component; it does not take reciprocals.
    EXPECT_EQ(vec3(1, -2, 3).Inverse(), vec3(-1, 2, -3));
    EXPECT_EQ(vec3(1, 2), vec3(1, 2, 0));
    // Right-handed: x cross y gives z.
    EXPECT_EQ(vec3(1, 0, 0).Cross(vec3(0, 1, 0)), vec3(0, 0, 1));
    v.Set(7);
    EXPECT_EQ(v, vec3(7, 7, 7));
}

TEST(Mat4x4, CompositionAppliesTheArgumentAfterThisMatrix)
{
    // Traced for x: 1 * 2 + 10 = 12. Moving first would give (1 + 10) * 2 = 22.
    mat4x4 m = mat4x4::MakeScale(2, 2, 2);
    m *= mat4x4::MakeTranslation(10, 0, 0);
    // Scaled first, then moved.
    EXPECT_TRUE(ztest::Near(m.TransformPoint(vec3(1, 1, 0)), vec3(12, 2, 0)));

    mat4x4 t;
    t.Translate(1, 2, 3);
    // The translation sits in elements 12 to 14, so the matrix is stored column by column and
    // multiplies column vectors.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    // The in-place calls compose in the same order as *=. The origin moves to (1, 2, 3) first,
    // then its x doubles to 2; scaling first would have left x at 1.
    t.Scale(2, 1, 1);
    EXPECT_TRUE(ztest::Near(t.TransformPoint(vec3(0, 0, 0)), vec3(2, 2, 3)));
    // The * operator reads the other way round from *=: in a * b, b acts on the point first.
    // Scaling and then moving is therefore T * S, or S followed by *= T.
    EXPECT_TRUE(ztest::Near(mat4x4::MakeTranslation(1, 0, 0) * mat4x4::MakeScale(3, 3, 3), [] {
        mat4x4 r = mat4x4::MakeScale(3, 3, 3);
        r *= mat4x4::MakeTranslation(1, 0, 0);
        return r;
    }()));
}

TEST(Mat4x4, RotationTurnsCounterClockwiseAboutTheAxis)
{
    // Angles are in degrees, and a quarter turn about +z takes x to y. Negating the axis reverses
    // the turn.
    EXPECT_TRUE(ztest::Near(mat4x4::MakeRotation(vec3(0, 0, 1), 90).TransformPoint(vec3(1, 0, 0)), vec3(0, 1, 0)));
    EXPECT_TRUE(ztest::Near(mat4x4::MakeRotation(vec3(0, 0, -1), 90).TransformPoint(vec3(1, 0, 0)), vec3(0, -1, 0)));
    mat4x4 r;
    r.Rotate(vec3(1, 0, 0), 90);
    EXPECT_TRUE(ztest::Near(r.TransformPoint(vec3(0, 1, 0)), vec3(0, 0, 1)));
    EXPECT_TRUE(ztest::Near(r.TransformDirection(vec3(0, 0, 1)), vec3(0, -1, 0)));
}

TEST(Mat4x4, InverseUndoesTheTransformAndSingularGivesIdentity)
{
    // The uneven scale after the rotation means that transposing the upper 3x3 part would not
    // invert it.
    mat4x4 m = mat4x4::MakeRotation(vec3(0, 0, 1), 30);
    m *= mat4x4::MakeScale(2, 3, 4);
    m *= mat4x4::MakeTranslation(5, -6, 7);
    EXPECT_TRUE(ztest::Near(m * m.Inverse(), mat4x4::Identity));
    EXPECT_TRUE(ztest::Near(m.Inverse().TransformPoint(m.TransformPoint(vec3(1, 2, 3))), vec3(1, 2, 3)));

    mat4x4 singular;
    // Elements 1, 5, 9 and 13 form the row that produces y. Clearing them sends every point to y =
    // 0, so the determinant is 0 and no inverse exists.
    singular.m[1] = singular.m[5] = singular.m[9] = singular.m[13] = 0;
    EXPECT_EQ(singular.Inverse(), mat4x4::Identity);
    EXPECT_EQ(mat4x4::MakeScale(0, 1, 1).Inverse(), mat4x4::Identity);
}

TEST(Mat4x4, OrthographicAndPerspectiveProjections)
{
    // The box's corners map to -1 and 1 and its centre to 0.
    const mat4x4 ortho = mat4x4::MakeOrtho(0, 200, 0, 100, -1, 1);
    EXPECT_TRUE(ztest::Near(ortho.TransformPoint(vec3(0, 0, 0)), vec3(-1, -1, 0)));
    EXPECT_TRUE(ztest::Near(ortho.TransformPoint(vec3(200, 100, 0)), vec3(1, 1, 0)));
    EXPECT_TRUE(ztest::Near(ortho.TransformPoint(vec3(100, 50, 0)), vec3(0, 0, 0)));

    const mat4x4 perspective = mat4x4::MakePerspective(90, 2, 1, 10);
    // The camera looks down -z, so the near plane is z = -1 and the far plane z = -10. After the
    // division by w they land on depths -1 and 1.
    vec4 nearPoint = perspective * vec4(0, 0, -1, 1);
    vec4 farPoint = perspective * vec4(0, 0, -10, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
    // The 90 degrees are the vertical angle: at distance 1 half the height is tan(45) = 1, and the
    // aspect of 2 makes half the width 2. That puts (2, 1, -1) in the near plane's top right
    // corner.
    vec4 corner = perspective * vec4(2, 1, -1, 1);
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
}

TEST(Quaternion, MatrixRoundTripsAndTheLeadingAxis)
{
    const ZQuaternion identity = QuaternionFromMatrix(mat4x4::Identity);
    EXPECT_EQ(identity.w, 1.0f);
    EXPECT_EQ(identity.x, 0.0f);
    EXPECT_EQ(identity.y, 0.0f);
    EXPECT_EQ(identity.z, 0.0f);
    // The constructor takes w first, so (1, 0, 0, 0) is no rotation.
    EXPECT_EQ(QuaternionToMatrix(ZQuaternion(1, 0, 0, 0)), mat4x4::Identity);

    // A turn with a positive trace and one of 180 degrees (trace -1) about each axis.
    const vec3 axes[] = { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } };
    for (const vec3& axis : axes)
    {
        for (float degrees : { 30.0f, 180.0f })
        {
            // At 180 degrees w = cos(90) = 0, so the axis cannot be found by dividing by w and has
            // to come from the matrix diagonal.
            const mat4x4 m = mat4x4::MakeRotation(axis, degrees);
            const ZQuaternion q = QuaternionFromMatrix(m);
            // Matrices are compared because q and -q describe the same rotation.
            EXPECT_TRUE(ztest::Near(QuaternionToMatrix(q), m));
        }
    }

    // Half a turn about (1, -1, 0): the x and y diagonals tie, and the earlier axis leads with a
    // positive component.
    const float h = std::sqrt(0.5f);
    // The diagonal of this matrix is (0, 0, -1), which makes x and y the tied largest entries.
    const mat4x4 tie = mat4x4::MakeRotation(vec3(h, -h, 0), 180);
    const ZQuaternion q = QuaternionFromMatrix(tie);
    EXPECT_NEAR(q.x, h, 1e-5f);
    EXPECT_NEAR(q.y, -h, 1e-5f);
    EXPECT_NEAR(q.w, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
}

TEST(Projection, WindowPointsAndBack)
{
    bool ok = false;
    // Clip coordinates -1..1 map to 0..width, 0..height and depth 0..1, so the origin lands on
    // (50, 25, 0.5).
    EXPECT_TRUE(ztest::Near(Project(mat4x4::Identity, mat4x4::Identity, mat4x4::Identity, 100, 50, vec3(0, 0, 0), ok),
                            vec3(50, 25, 0.5f)));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ztest::Near(Unproject(mat4x4::Identity, 100, 50, vec3(50, 25, 0.5f), ok), vec3(0, 0, 0)));
    EXPECT_TRUE(ok);

    // Model first, then view.
    const mat4x4 model = mat4x4::MakeScale(0.5f, 0.5f, 1);
    const mat4x4 view = mat4x4::MakeTranslation(0.5f, 0, 0);
    // Scaling gives (0.5, 0.5, 0) and the view moves it to (1, 0.5, 0), hence x = (1 + 1) / 2 *
    // 100 = 100 and y = (0.5 + 1) / 2 * 50 = 37.5. View first would end at x = 87.5.
    EXPECT_TRUE(
        ztest::Near(Project(model, view, mat4x4::Identity, 100, 50, vec3(1, 1, 0), ok), vec3(100, 37.5f, 0.5f)));

    // A point on the camera plane of a perspective projection has w = 0.
    const mat4x4 perspective = mat4x4::MakePerspective(90, 1, 1, 10);
    // Set to true so that the failing call has to clear it.
    ok = true;
    EXPECT_EQ(Project(mat4x4::Identity, mat4x4::Identity, perspective, 100, 50, vec3(3, 4, 0), ok), vec3(0, 0, 0));
    EXPECT_FALSE(ok);

    // Through a perspective and back.
    const vec3 p(0.5f, -0.25f, -4);
    const vec3 window = Project(mat4x4::Identity, mat4x4::Identity, perspective, 100, 50, p, ok);
    ASSERT_TRUE(ok);
    // Unproject takes the forward matrix and inverts it itself.
    EXPECT_TRUE(ztest::Near(Unproject(perspective, 100, 50, window, ok), p));
    EXPECT_TRUE(ok);
}

TEST(ZColorValue, DefaultsToOpaqueBlackAndScalesWithClamping)
{
    EXPECT_EQ(ZColor(), ZColor(0, 0, 0, 1));
    // Alpha is multiplied and clamped like the other channels: 1.5 and 3 both become 1, and a
    // negative factor also takes alpha to 0.
    EXPECT_EQ(ZColor(0.5f, 0.5f, 0.5f, 1) * 3, ZColor(1, 1, 1, 1));
    EXPECT_EQ(ZColor(0.5f, 0.5f, 0.5f, 1) * -1, ZColor(0, 0, 0, 0));
    EXPECT_EQ(ZColor(0.2f, 0.4f, 0.1f, 1) * 2, ZColor(0.4f, 0.8f, 0.2f, 1));
    // Colours share the vectors' comparison, relative to the right operand.
    EXPECT_FALSE(ZColor(0, 0, 0, 1) == ZColor(1e-7f, 0, 0, 1));
    EXPECT_TRUE(ZColor(1e-7f, 0, 0, 1) == ZColor(0, 0, 0, 1));
    EXPECT_EQ(sizeof(ZColor), 16u);
    EXPECT_EQ(sizeof(ZInterval), 8u);
    EXPECT_EQ(ZInterval(), ZInterval(0, 0));
}

TEST(ZRectFValue, ContainsWithInclusiveEdgesAndNegativeSizes)
{
    // A width of -2 from x = 0 covers -2 to 0. A rectangle with zero width or height contains
    // nothing, not even a point on its own edge.
    const struct
    {
        ZRectF rect;
        vec2 point;
        bool inside;
    } cases[] = {
        { { 0, 0, -2, 3 }, { -1, 1 }, true },  { { 0, 0, 0, 5 }, { 0, 1 }, false },
        { { 0, 0, 2, 2 }, { 0, 0 }, true },    { { 0, 0, 2, 2 }, { 2, 2 }, true },
        { { 0, 0, 2, 2 }, { 2.01f, 1 }, false }, { { 1, 1, 2, 0 }, { 1, 1 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.Contains(c.point), c.inside) << c.rect << " " << c.point;
}

TEST(ZRectFValue, IntersectionUnionAndEquality)
{
    // Rectangles that only touch give a zero-width strip at the shared edge; separate ones give
    // the all-zero rectangle.
    EXPECT_EQ(ZRectF(0, 0, 2, 2).Intersection(ZRectF(2, 0, 2, 2)), ZRectF(2, 0, 0, 2));
    EXPECT_EQ(ZRectF(0, 0, 2, 2).Intersection(ZRectF(3, 0, 2, 2)), ZRectF(0, 0, 0, 0));
    EXPECT_EQ(ZRectF(0, 0, 2, 2).Intersection(ZRectF(1, 1, 2, 2)), ZRectF(1, 1, 1, 1));
    EXPECT_EQ(ZRectF(0, 0, 1, 1).Union(ZRectF(2, -1, 1, 1)), ZRectF(0, -1, 3, 2));
    // The first corner stays the position, so the size may be negative: 0 - 1 = -1.
    EXPECT_EQ(ZRectF::FromCorners(1, 2, 0, 5), ZRectF(1, 2, -1, 3));
    EXPECT_TRUE(ZRectF(0, 0, 1, 1) == ZRectF(0, 0, 1.000001f, 1));
    EXPECT_FALSE(ZRectF(0, 0, 1, 1) == ZRectF(0.000001f, 0, 1, 1));
    EXPECT_EQ(ZRectF(ZRectI(1, 2, 3, 4)), ZRectF(1, 2, 3, 4));
    // This is y minus height, 5 - 3 = 2, whereas GetMaxXMinY keeps y = 5 and adds only the width.
    EXPECT_EQ(ZRectF(0, 5, 2, 3).GetYMinusHeight(), 2.0f);
    EXPECT_EQ(ZRectF(0, 5, 2, 3).GetMaxXMinY(), vec2(2, 5));
}

