// The easing curves in single precision, with the constants the curves have always used: pi as
// 3.1415925, the Back overshoots 1.70158 and 1.70158 * 1.525, the bounce factor 7.5625 with its band
// limits compared in double precision, and the Elastic periods 0.3 (default) and 0.45 (for 0).
#include "animation/actions/ZEase.h"

#include "core/RegisterType.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kBack = 1.70158f;
// Must stay kBack + 1: at t = 1 EaseInBack is then 2.70158 - 1.70158 = 1.
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949094f;
// Must stay kBackInOut + 1, so that both halves of EaseInOutBack give 0.5 at the middle.
constexpr float kBackInOutPlusOne = 3.5949094f;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kZeroPeriod = 0.45000002f;

float Bounce(float x)
{
    const double wide = x;
    if (wide < 1.0 / 2.75)
        return 7.5625f * x * x;
    if (wide < 2.0 / 2.75)
    {
        const float s = x - 0.54545456f;
        return 7.5625f * s * s + 0.75f;
    }
    if (wide < 2.5 / 2.75)
    {
        const float s = x - 0.8181818f;
        return 7.5625f * s * s + 0.9375f;
    }
    const float s = x - 0.95454544f;
    return 7.5625f * s * s + 0.984375f;
}

float Pow2(float exponent)
{
    return std::pow(2.0f, exponent);
}

// A period of 0 would divide by zero; every Elastic curve takes the in-out curve's replacement.
float UsablePeriod(float period)
{
    // Only an exact zero is replaced; negative and very small periods go through unchanged.
    return period == 0.0f ? kZeroPeriod : period;
}

const bool sRegistered = [] {
    RegisterType<ZEase>("ZEase");
    return true;
}();
} // namespace

float ZEase::EaseTo(float t, ZEaseType type, const float* params)
{
    // Read before the curve is chosen, so a non-null block needs element 0 whatever the type;
    // Custom reads up to element 7.
    const float period = params ? params[0] : kDefaultPeriod;
    switch (type)
    {
    case ZEaseType::Custom: return CustomEase(t, params);
    case ZEaseType::Linear: return Linear(t);
    case ZEaseType::EaseInSine: return EaseInSine(t);
    case ZEaseType::EaseOutSine: return EaseOutSine(t);
    case ZEaseType::EaseInOutSine: return EaseInOutSine(t);
    case ZEaseType::EaseInQuad: return EaseInQuad(t);
    case ZEaseType::EaseOutQuad: return EaseOutQuad(t);
    case ZEaseType::EaseInOutQuad: return EaseInOutQuad(t);
    case ZEaseType::EaseInCubic: return EaseInCubic(t);
    case ZEaseType::EaseOutCubic: return EaseOutCubic(t);
    case ZEaseType::EaseInOutCubic: return EaseInOutCubic(t);
    case ZEaseType::EaseInQuart: return EaseInQuart(t);
    case ZEaseType::EaseOutQuart: return EaseOutQuart(t);
    case ZEaseType::EaseInOutQuart: return EaseInOutQuart(t);
    case ZEaseType::EaseInQuint: return EaseInQuint(t);
    case ZEaseType::EaseOutQuint: return EaseOutQuint(t);
    case ZEaseType::EaseInOutQuint: return EaseInOutQuint(t);
    case ZEaseType::EaseInExpo: return EaseInExpo(t);
    case ZEaseType::EaseOutExpo: return EaseOutExpo(t);
    case ZEaseType::EaseInOutExpo: return EaseInOutExpo(t);
    case ZEaseType::EaseInCirc: return EaseInCirc(t);
    case ZEaseType::EaseOutCirc: return EaseOutCirc(t);
    case ZEaseType::EaseInOutCirc: return EaseInOutCirc(t);
    case ZEaseType::EaseInElastic: return EaseInElastic(t, period);
    case ZEaseType::EaseOutElastic: return EaseOutElastic(t, period);
    case ZEaseType::EaseInOutElastic: return EaseInOutElastic(t, period);
    case ZEaseType::EaseInBack: return EaseInBack(t);
    case ZEaseType::EaseOutBack: return EaseOutBack(t);
    case ZEaseType::EaseInOutBack: return EaseInOutBack(t);
    case ZEaseType::EaseInBounce: return EaseInBounce(t);
    case ZEaseType::EaseOutBounce: return EaseOutBounce(t);
    case ZEaseType::EaseInOutBounce: return EaseInOutBounce(t);
    }
    return EaseInOutSine(t);
}

// A cubic Bezier over the y values alone, with t used directly as the curve parameter. It starts
// at params[1] and ends at params[7]; y values 0, 0, 1, 1 give 0.15625 at t = 0.25. Without a
// block it is linear.
float ZEase::CustomEase(float t, const float* params)
{
    if (!params)
        return t;
    const float u = 1.0f - t;
    return u * u * u * params[1] + 3.0f * u * u * t * params[3] + 3.0f * u * t * t * params[5] + t * t * t * params[7];
}

float ZEase::Linear(float t)
{
    return t;
}

// A rate above 1 starts slowly: t = 0.5 with rate 2 gives 0.25. A negative t with a fractional
// rate gives NaN.
float ZEase::EaseIn(float t, float rate)
{
    return std::pow(t, rate);
}

// The inverse of EaseIn at the same rate, not its mirror image: 0.25 with rate 2 gives 0.5.
float ZEase::EaseOut(float t, float rate)
{
    return std::pow(t, 1.0f / rate);
}

// The second half is the first turned about the middle, and both give 0.5 at t = 0.5. With rate 2,
// t = 0.75 gives 1 - 0.5 * 0.25 = 0.875.
float ZEase::EaseInOut(float t, float rate)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * std::pow(v, rate);
    return 1.0f - 0.5f * std::pow(2.0f - v, rate);
}

// The three Quadratic functions forward to the Quad curves, so a change there changes both.
float ZEase::QuadraticIn(float t)
{
    return EaseInQuad(t);
}

float ZEase::QuadraticOut(float t)
{
    return EaseOutQuad(t);
}

float ZEase::QuadraticInOut(float t)
{
    return EaseInOutQuad(t);
}

// The weights sum to 1, so the result runs from a at t = 0 to d at t = 1; at t = 0.5 they are
// 0.125, 0.375, 0.375 and 0.125.
float ZEase::BezierAtFunction(float a, float b, float c, float d, float t)
{
    const float s = 1.0f - t;
    return s * s * s * a + 3.0f * t * s * s * b + 3.0f * t * t * s * c + t * t * t * d;
}

float ZEase::EaseInSine(float t)
{
    return 1.0f - std::cos(t * kHalfPi);
}

float ZEase::EaseOutSine(float t)
{
    return std::sin(t * kHalfPi);
}

// Half a cosine wave, flipped and scaled to rise from 0 to 1; t = 0.25 gives about 0.146.
float ZEase::EaseInOutSine(float t)
{
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float ZEase::EaseInQuad(float t)
{
    return t * t;
}

float ZEase::EaseOutQuad(float t)
{
    // Equals 1 - (1 - t) * (1 - t), so t = 0.5 gives 0.75.
    return -t * (t - 2.0f);
}

float ZEase::EaseInOutQuad(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * v * v;
    // Restarts the count at the middle: t = 0.75 gives s = 0.5 and a result of 0.875.
    const float s = v - 1.0f;
    return -0.5f * (s * (s - 2.0f) - 1.0f);
}

float ZEase::EaseInCubic(float t)
{
    return t * t * t;
}

float ZEase::EaseOutCubic(float t)
{
    // Shifting t makes the power run from -1 to 0, and adding 1 lifts it to 0..1; t = 0.5 gives
    // 0.875.
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float ZEase::EaseInOutCubic(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * v * v * v;
    // In the second half w runs from -1 to 0; t = 0.75 gives w = -0.5 and 0.5 * (-0.125 + 2) =
    // 0.9375.
    const float w = v - 2.0f;
    return 0.5f * (w * w * w + 2.0f);
}

float ZEase::EaseInQuart(float t)
{
    return t * t * t * t;
}

float ZEase::EaseOutQuart(float t)
{
    const float u = t - 1.0f;
    // An even power loses the sign of u, so the term is negated here, unlike in the cubic and
    // quintic curves; t = 0.5 gives 0.9375.
    return -(u * u * u * u - 1.0f);
}

float ZEase::EaseInOutQuart(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * v * v * v * v;
    const float w = v - 2.0f;
    // Negated for the same even power: t = 0.75 gives -0.5 * (0.0625 - 2) = 0.96875.
    return -0.5f * (w * w * w * w - 2.0f);
}

float ZEase::EaseInQuint(float t)
{
    return t * t * t * t * t;
}

float ZEase::EaseOutQuint(float t)
{
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float ZEase::EaseInOutQuint(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * v * v * v * v * v;
    const float w = v - 2.0f;
    return 0.5f * (w * w * w * w * w + 2.0f);
}

float ZEase::EaseInExpo(float t)
{
    // The formula alone would give a value slightly below 0 here, about -0.00002.
    if (t == 0.0f)
        return 0.0f;
    return Pow2(10.0f * (t - 1.0f)) - 0.001f;
}

float ZEase::EaseOutExpo(float t)
{
    // The formula alone would stop at 1 - 1/1024, so the end is set exactly.
    if (t == 1.0f)
        return 1.0f;
    return 1.0f - Pow2(-10.0f * t);
}

float ZEase::EaseInOutExpo(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * Pow2(10.0f * (v - 1.0f));
    return 0.5f * (2.0f - Pow2(-10.0f * (v - 1.0f)));
}

// A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. Beyond -1..1 the root's argument is negative and
// the result is NaN.
float ZEase::EaseInCirc(float t)
{
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}

float ZEase::EaseOutCirc(float t)
{
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}

// Two quarter circles joined at 0.5: t = 0.3 gives 0.1 and t = 0.7 gives 0.9.
float ZEase::EaseInOutCirc(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return -0.5f * (std::sqrt(1.0f - v * v) - 1.0f);
    const float w = v - 2.0f;
    return 0.5f * (std::sqrt(1.0f - w * w) + 1.0f);
}

// A sine wave that grows towards the end. The shift by a quarter period puts its peak at t = 1,
// where the formula meets 1.
float ZEase::EaseInElastic(float t, float period)
{
    // At t = 0 the formula would leave a remainder of up to 1/1024, so both ends are returned as
    // they are.
    if (t == 0.0f || t == 1.0f)
        return t;
    const float p = UsablePeriod(period);
    const float u = t - 1.0f;
    return -Pow2(10.0f * u) * std::sin((u - p / 4.0f) * kTwoPi / p);
}

// A sine wave that fades around 1 and overshoots it: with period 0.3, t = 0.15 gives about 1.354.
float ZEase::EaseOutElastic(float t, float period)
{
    if (t == 0.0f || t == 1.0f)
        return t;
    const float p = UsablePeriod(period);
    return Pow2(-10.0f * t) * std::sin((t - p / 4.0f) * kTwoPi / p) + 1.0f;
}

float ZEase::EaseInOutElastic(float t, float period)
{
    if (t == 0.0f || t == 1.0f)
        return t;
    const float p = UsablePeriod(period);
    // s runs from -1 to 1 and the period is measured in it, so one swing takes half as much t as
    // in the other two curves. Both branches tend to 0.5 at s = 0.
    const float s = 2.0f * t - 1.0f;
    if (s < 0.0f)
        return -0.5f * Pow2(10.0f * s) * std::sin((s - p / 4.0f) * kTwoPi / p);
    return 0.5f * Pow2(-10.0f * s) * std::sin((s - p / 4.0f) * kTwoPi / p) + 1.0f;
}

// Goes below 0 before rising: t = 0.4 gives about -0.099, so targets must tolerate values outside
// 0..1.
float ZEase::EaseInBack(float t)
{
    return t * t * (kBackPlusOne * t - kBack);
}

// EaseInBack turned about the middle, so it passes 1 before settling: t = 0.6 gives about 1.099.
float ZEase::EaseOutBack(float t)
{
    const float u = t - 1.0f;
    return u * u * (kBackPlusOne * u + kBack) + 1.0f;
}

float ZEase::EaseInOutBack(float t)
{
    const float v = 2.0f * t;
    if (v < 1.0f)
        return 0.5f * v * v * (kBackInOutPlusOne * v - kBackInOut);
    const float w = v - 2.0f;
    return 0.5f * w * w * (kBackInOutPlusOne * w + kBackInOut) + 1.0f;
}

// The bounce played backwards and upside down; t = 0.5 gives 1 - 0.765625 = 0.234375.
float ZEase::EaseInBounce(float t)
{
    return 1.0f - Bounce(1.0f - t);
}

float ZEase::EaseOutBounce(float t)
{
    return Bounce(t);
}

// Each half holds a full bounce at half height: t = 0.25 gives about 0.117 and t = 0.75 about
// 0.883.
float ZEase::EaseInOutBounce(float t)
{
    if (t < 0.5f)
        return 0.5f * (1.0f - Bounce(1.0f - 2.0f * t));
    return 0.5f * Bounce(2.0f * t - 1.0f) + 0.5f;
}
