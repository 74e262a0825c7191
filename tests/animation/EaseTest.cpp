// The easing curves: the table of every curve at 0, 0.25, 0.5 and 1 with the special cases of the ends,
// the fall-back curve for unknown kinds and the custom curve.
#include "animation/actions/ZEase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks the easing functions against fixed numbers, first through the EaseTo dispatcher and then
// by direct calls. A table row pairs a curve kind with four results, matched by index to the times
// in kTimes. EaseTo also takes an optional block of floats, read as control points by the custom
// curve and as a period by the elastic one; null selects the defaults. The functions keep no state
// between calls here, so the order of the checks does not matter.
struct CurveCase
{
    ZEaseType mType;
    float mValues[4]; // at t = 0, 0.25, 0.5 and 1
};

// Ends are not always exactly 0 and 1: EaseInExpo stops at 0.999 and EaseInOutExpo starts near
// 0.0005. Custom has the same row as Linear because the table is run with a null block.
const CurveCase kCurves[] = {
    {ZEaseType::Custom, {0.0f, 0.25f, 0.5f, 1.0f}},
    {ZEaseType::Linear, {0.0f, 0.25f, 0.5f, 1.0f}},
    {ZEaseType::EaseInSine, {0.0f, 0.07612046f, 0.2928932f, 0.9999999f}},
    {ZEaseType::EaseOutSine, {0.0f, 0.3826834f, 0.7071068f, 1.0f}},
    {ZEaseType::EaseInOutSine, {0.0f, 0.1464466f, 0.5f, 1.0f}},
    {ZEaseType::EaseInQuad, {0.0f, 0.0625f, 0.25f, 1.0f}},
    {ZEaseType::EaseOutQuad, {0.0f, 0.4375f, 0.75f, 1.0f}},
    {ZEaseType::EaseInOutQuad, {0.0f, 0.125f, 0.5f, 1.0f}},
    {ZEaseType::EaseInCubic, {0.0f, 0.015625f, 0.125f, 1.0f}},
    {ZEaseType::EaseOutCubic, {0.0f, 0.578125f, 0.875f, 1.0f}},
    {ZEaseType::EaseInOutCubic, {0.0f, 0.0625f, 0.5f, 1.0f}},
    {ZEaseType::EaseInQuart, {0.0f, 0.00390625f, 0.0625f, 1.0f}},
    {ZEaseType::EaseOutQuart, {0.0f, 0.6835938f, 0.9375f, 1.0f}},
    {ZEaseType::EaseInOutQuart, {0.0f, 0.03125f, 0.5f, 1.0f}},
    {ZEaseType::EaseInQuint, {0.0f, 0.0009765625f, 0.03125f, 1.0f}},
    {ZEaseType::EaseOutQuint, {0.0f, 0.7626953f, 0.96875f, 1.0f}},
    {ZEaseType::EaseInOutQuint, {0.0f, 0.015625f, 0.5f, 1.0f}},
    {ZEaseType::EaseInExpo, {0.0f, 0.004524272f, 0.03025f, 0.999f}},
    {ZEaseType::EaseOutExpo, {0.0f, 0.8232233f, 0.96875f, 1.0f}},
    {ZEaseType::EaseInOutExpo, {0.0004882812f, 0.015625f, 0.5f, 0.9995117f}},
    {ZEaseType::EaseInCirc, {0.0f, 0.03175416f, 0.1339746f, 1.0f}},
    {ZEaseType::EaseOutCirc, {0.0f, 0.6614378f, 0.8660254f, 1.0f}},
    {ZEaseType::EaseInOutCirc, {0.0f, 0.0669873f, 0.5f, 1.0f}},
    {ZEaseType::EaseInElastic, {0.0f, -0.005524272f, -0.01562502f, 1.0f}},
    {ZEaseType::EaseOutElastic, {0.0f, 0.9116117f, 1.015625f, 1.0f}},
    {ZEaseType::EaseInOutElastic, {0.0f, -0.007812508f, 0.5f, 1.0f}},
    {ZEaseType::EaseInBack, {0.0f, -0.06413656f, -0.0876975f, 1.0f}},
    {ZEaseType::EaseOutBack, {0.0f, 0.8174097f, 1.087697f, 1.0f}},
    {ZEaseType::EaseInOutBack, {0.0f, -0.09968184f, 0.5f, 1.0f}},
    {ZEaseType::EaseInBounce, {0.0f, 0.02734377f, 0.234375f, 1.0f}},
    {ZEaseType::EaseOutBounce, {0.0f, 0.4726562f, 0.765625f, 1.0f}},
    {ZEaseType::EaseInOutBounce, {0.0f, 0.1171875f, 0.5f, 1.0f}},
};
// The order must match mValues, since both are read with the same index.
const float kTimes[4] = {0.0f, 0.25f, 0.5f, 1.0f};
} // namespace

// The tolerance of 2e-6 absorbs float rounding such as the 0.9999999 of EaseInSine at t = 1; exact
// ends are tested separately.
TEST(EaseTest, EveryCurveAtItsQuarterPoints)
{
    for (const CurveCase& curve : kCurves)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ZEase::EaseTo(kTimes[i], curve.mType, nullptr), curve.mValues[i], 2e-6f)
                << "type " << static_cast<int>(curve.mType) << " at t = " << kTimes[i];
}

TEST(EaseTest, EndsThatAreExact)
{
    // The curve is 2^(10(t - 1)) - 0.001, which would be slightly negative at 0, so that end is
    // special-cased. At 1 the formula applies and gives 1 - 0.001 = 0.999.
    EXPECT_EQ(ZEase::EaseInExpo(0.0f), 0.0f);
    EXPECT_EQ(ZEase::EaseInExpo(1.0f), 0.999f);
    EXPECT_EQ(ZEase::EaseOutExpo(1.0f), 1.0f);
    // This end keeps its formula value of 0.5 x 2^-10; the other end is 1 minus the same amount.
    EXPECT_EQ(ZEase::EaseInOutExpo(0.0f), 0.00048828125f);
    EXPECT_EQ(ZEase::EaseInOutExpo(1.0f), 0.99951171875f);
    // The ends must return t itself for any of these periods, including 0, which is unusable as a
    // divisor.
    for (float period : {0.3f, 0.0f, 1.7f})
        for (float t : {0.0f, 1.0f})
        {
            EXPECT_EQ(ZEase::EaseInElastic(t, period), t);
            EXPECT_EQ(ZEase::EaseOutElastic(t, period), t);
            EXPECT_EQ(ZEase::EaseInOutElastic(t, period), t);
        }
    EXPECT_EQ(ZEase::EaseInOutBounce(0.5f), 0.5f) << "0.5 takes the second half: 0.5 * B(0) + 0.5";
}

TEST(EaseTest, UnknownKindsEaseAsInOutSine)
{
    for (float t : {0.1f, 0.25f, 0.7f})
    {
        EXPECT_EQ(ZEase::EaseTo(t, static_cast<ZEaseType>(31), nullptr), ZEase::EaseInOutSine(t));
        EXPECT_EQ(ZEase::EaseTo(t, static_cast<ZEaseType>(-2), nullptr), ZEase::EaseInOutSine(t));
    }
}

TEST(EaseTest, CustomCurveReadsOnlyTheYValues)
{
    // The y values sit at the odd indices and are 0, 0, 1, 1, which reduces the Bezier to 3t^2 -
    // 2t^3; t = 0.2 gives 0.12 - 0.016 = 0.104. The second block changes only even indices, so its
    // results must be identical.
    const float smooth[8] = {0, 0, 0, 0, 0, 1, 0, 1};
    const float shiftedX[8] = {5, 0, -3, 0, 9, 1, 2, 1};
    for (float t : {0.2f, 0.5f, 0.9f})
    {
        EXPECT_EQ(ZEase::EaseTo(t, ZEaseType::Custom, nullptr), t);
        EXPECT_NEAR(ZEase::EaseTo(t, ZEaseType::Custom, smooth), 3 * t * t - 2 * t * t * t, 1e-6f);
        EXPECT_EQ(ZEase::CustomEase(t, shiftedX), ZEase::CustomEase(t, smooth));
    }
}

TEST(EaseTest, PeriodsAndShapes)
{
    // A block that is present but holds 0 differs from no block at all: null means a period of
    // 0.3.
    const float block[1] = {0.0f};
    // Without a block the in-out curve uses 0.3; a block holding 0 gives 0.45.
    EXPECT_EQ(ZEase::EaseTo(0.3f, ZEaseType::EaseInOutElastic, nullptr), ZEase::EaseInOutElastic(0.3f, 0.3f));
    EXPECT_EQ(ZEase::EaseTo(0.3f, ZEaseType::EaseInOutElastic, block), ZEase::EaseInOutElastic(0.3f, 0.45000002f));
    // A period of 0 would divide by zero in the in and out curves too; they take 0.45 as well.
    EXPECT_EQ(ZEase::EaseInElastic(0.3f, 0.0f), ZEase::EaseInElastic(0.3f, 0.45000002f));
    EXPECT_TRUE(std::isfinite(ZEase::EaseOutElastic(0.3f, 0.0f)));
    // The back curves leave the 0 to 1 range on purpose, so callers must accept values below 0 and
    // above 1.
    EXPECT_LT(ZEase::EaseInBack(0.3f), 0.0f);
    EXPECT_GT(ZEase::EaseOutBack(0.7f), 1.0f);
    EXPECT_LT(ZEase::EaseInOutBack(0.1f), 0.0f);
    EXPECT_GT(ZEase::EaseInOutBack(0.9f), 1.0f);
    EXPECT_EQ(ZEase::EaseInQuad(2.0f), 4.0f) << "nothing is clamped";
    // The curve takes the square root of 1 - t^2, which is -3 at t = 2, so input outside the range
    // yields NaN and not a clamped value.
    EXPECT_TRUE(std::isnan(ZEase::EaseInCirc(2.0f)));
    for (float t : {-0.5f, 0.3f, 0.5f, 0.8f, 1.5f})
        EXPECT_EQ(ZEase::QuadraticInOut(t), ZEase::EaseInOutQuad(t));
    // The second argument is an exponent: 0.5^3 = 0.125, and EaseOut uses its inverse, so
    // 0.125^(1/3) = 0.5. EaseInOut at 0.75 with 2 gives 1 - 0.5 x 0.5^2 = 0.875.
    EXPECT_NEAR(ZEase::EaseIn(0.5f, 3.0f), 0.125f, 1e-7f);
    EXPECT_NEAR(ZEase::EaseOut(0.125f, 3.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(ZEase::EaseInOut(0.75f, 2.0f), 0.875f, 1e-6f);
    EXPECT_NEAR(ZEase::BezierAtFunction(0, 0, 1, 1, 0.5f), 0.5f, 1e-7f);
}
