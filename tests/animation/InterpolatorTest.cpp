// Interpolators: the flat, linear and cubic-Bezier curves, the Bezier's identity and clamps, its kinds.
#include "animation/ZInterpolatorBezier.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/Any.h"
#include "core/ZTypeManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Feeds times to the interpolators and checks the eased time that ModifyTime returns. The shared
// times reach past 0 and 1 because the flat, linear and identity curves must hold there too.
// Bezier tests set both control points first, then solve for the curve's y at x = t.
const float kTimes[] = {-1.0f, 0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f, 2.0f};

TEST(InterpolatorTest, BaseIsFlatAndLinearPassesTimeThrough)
{
    ZInterpolator flat;
    ZInterpolatorLinear linear;
    for (float t : kTimes)
    {
        EXPECT_EQ(flat.ModifyTime(t), 0.0f) << t;
        EXPECT_EQ(linear.ModifyTime(t), t) << t;
    }
}

TEST(InterpolatorTest, KindsNameTheCurve)
{
    ZInterpolator flat;
    ZInterpolatorLinear linear;
    ZInterpolatorBezier bezier;
    EXPECT_EQ(linear.GetKind(), 0);
    EXPECT_EQ(bezier.GetKind(), 1);
    EXPECT_EQ(flat.GetKind(), 2);
}

TEST(InterpolatorTest, NewBezierIsTheIdentity)
{
    ZInterpolatorBezier bezier;
    EXPECT_TRUE(bezier.IsIdentity());
    for (float t : kTimes)
        EXPECT_EQ(bezier.ModifyTime(t), t) << t;
    // These points lie on the diagonal, so the curve is still the identity and must return 0.3
    // without solver rounding.
    bezier.SetControlA(vec2(0.0f, 0.0f));
    bezier.SetControlB(vec2(1.0f, 1.0f));
    EXPECT_TRUE(bezier.IsIdentity());
    EXPECT_EQ(bezier.ModifyTime(0.3f), 0.3f);
}

TEST(InterpolatorTest, ControlPointsAreClampedIntoTheUnitSquare)
{
    ZInterpolatorBezier bezier;
    bezier.SetControlA(vec2(-0.5f, 1.7f));
    EXPECT_EQ(bezier.GetControlA().x, 0.0f);
    EXPECT_EQ(bezier.GetControlA().y, 1.0f);
    bezier.SetControlB(vec2(2.0f, -0.0f));
    EXPECT_EQ(bezier.GetControlB().x, 1.0f);
    EXPECT_EQ(bezier.GetControlB().y, 0.0f);
}

TEST(InterpolatorTest, EaseInCurveHitsItsEndsExactlyAndBendsBetween)
{
    ZInterpolatorBezier bezier;
    bezier.SetControlA(vec2(0.42f, 0.0f));
    bezier.SetControlB(vec2(1.0f, 1.0f));
    EXPECT_EQ(bezier.ModifyTime(0.0f), 0.0f);
    EXPECT_EQ(bezier.ModifyTime(1.0f), 1.0f);
    // x = 0.5 is reached at a curve parameter of about 0.374, where y = 3s^2 - 2s^3 is about
    // 0.315.
    EXPECT_NEAR(bezier.ModifyTime(0.5f), 0.315f, 0.002f);
    // Monotonic on the way up.
    float last = 0.0f;
    for (int i = 1; i < 10; ++i)
    {
        const float value = bezier.ModifyTime(static_cast<float>(i) * 0.1f);
        EXPECT_GT(value, last) << i;
        last = value;
    }
}

TEST(InterpolatorTest, FlatSlopeFallsBackToBisection)
{
    // x1 = 1 and x2 = 0 flatten the x curve in the middle: the solver must still land on x = t.
    ZInterpolatorBezier bezier;
    // With these points the slope of x at the middle is 0.75 - 1.5 + 0.75 = 0, so a Newton step
    // there would divide by zero. By symmetry y is 0.5.
    bezier.SetControlA(vec2(1.0f, 0.0f));
    bezier.SetControlB(vec2(0.0f, 1.0f));
    const float y = bezier.ModifyTime(0.5f);
    EXPECT_NEAR(y, 0.5f, 0.01f);
    EXPECT_TRUE(std::isfinite(bezier.ModifyTime(0.49f)));
}

TEST(InterpolatorTest, ReflectedModifyTimeRunsTheDerivedCurve)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZInterpolator> linear(new ZInterpolatorLinear());
    // The call goes through a base pointer and a member looked up by name; the base curve would
    // return 0 instead of 0.75.
    Any result = Any(linear.get()).GetMember("ModifyTime").InvokeWithArgs({Any(0.75f)});
    EXPECT_EQ(AnyCast<float>(result), 0.75f);
}
} // namespace
