// Printers for the math value types, so that a failing expectation shows the values it compared, and
// near-matchers that compare them component by component: EXPECT_TRUE(ztest::Near(actual, expected)).
#pragma once

#include "math/ZColor.h"
#include "math/ZRectF.h"
#include "math/mat4x4.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// These operators stand outside ztest, beside the types' own names, so that argument-dependent
// lookup finds them when googletest prints a value from inside its own namespace.
inline std::ostream& operator<<(std::ostream& out, const vec2& v)
{
    return out << "vec2(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const vec3& v)
{
    return out << "vec3(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const ZColor& c)
{
    return out << "ZColor(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline std::ostream& operator<<(std::ostream& out, const ZRectF& r)
{
    // Position first, then size, not the opposite corner: a rectangle at (1, 2) that is 3 wide and
    // 4 high prints as "ZRectF(1, 2, 3, 4)".
    return out << "ZRectF(" << r.mPosition.x << ", " << r.mPosition.y << ", " << r.mSize.x << ", " << r.mSize.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const mat4x4& m)
{
    // Elements appear in storage order on one line; the sixteenth is followed by the closing
    // bracket in place of a comma.
    out << "mat4x4(";
    for (int i = 0; i < 16; ++i)
        out << m.m[i] << (i < 15 ? ", " : ")");
    return out;
}

namespace ztest
{
// Each of the `count` components within `tolerance`; a failure names the first one that is not.
template <typename T>
::testing::AssertionResult NearComponents(const T& actual, const T& expected, const float* a, const float* e,
                                          int count, float tolerance)
{
    // Written as a negated "<=" so that a NaN difference fails, which a plain ">" would let
    // through. A difference equal to the tolerance passes. Both arrays must hold at least count
    // floats.
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(a[i] - e[i]) <= tolerance))
            return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected
                                                 << " (component " << i << ")";
    return ::testing::AssertionSuccess();
}

// The tolerance is absolute, not scaled to the values. Near 1000 neighbouring floats are about
// 6e-5 apart, so the default 1e-5 accepts only equal values there; pass a larger one for big
// coordinates.
inline ::testing::AssertionResult Near(const vec2& actual, const vec2& expected, float tolerance = 1e-5f)
{
    const float a[] = {actual.x, actual.y};
    const float e[] = {expected.x, expected.y};
    return NearComponents(actual, expected, a, e, 2, tolerance);
}
inline ::testing::AssertionResult Near(const vec3& actual, const vec3& expected, float tolerance = 1e-5f)
{
    const float a[] = {actual.x, actual.y, actual.z};
    const float e[] = {expected.x, expected.y, expected.z};
    return NearComponents(actual, expected, a, e, 3, tolerance);
}
inline ::testing::AssertionResult Near(const ZColor& actual, const ZColor& expected, float tolerance = 1e-5f)
{
    // Copied into arrays so the comparison doesn't depend on how the members are laid out. Alpha
    // counts too and is reported as component 3.
    const float a[] = {actual.r, actual.g, actual.b, actual.a};
    const float e[] = {expected.r, expected.g, expected.b, expected.a};
    return NearComponents(actual, expected, a, e, 4, tolerance);
}
inline ::testing::AssertionResult Near(const mat4x4& actual, const mat4x4& expected, float tolerance = 1e-5f)
{
    // The matrix already stores its elements as an array, so it is passed without a copy.
    return NearComponents(actual, expected, actual.m, expected.m, 16, tolerance);
}
} // namespace ztest
