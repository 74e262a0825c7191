/*
 * Turns a segment's time into an eased time. Setting a control point clamps it and rebuilds a
 * table of the curve's x at evenly spaced parameters; ModifyTime lets FindParameter start from
 * that table, then reads y at the parameter found. An identity curve skips both the table and the
 * search.
 */
#include "animation/ZInterpolatorBezier.h"

#include "core/RegisterType.h"

#include <cmath>

namespace
{
// Parameter distance between samples: eleven samples at 0.1 cover 0 to 1, so this and kSampleCount
// must change together.
constexpr float kStep = 0.1f;
constexpr float kNewtonMinSlope = 0.001f;
constexpr int kNewtonIterations = 4;
constexpr float kBisectionPrecision = 1e-7f;
constexpr int kBisectionSteps = 10;

// One coordinate of the curve at parameter T, for the control coordinates p1 and p2.
float Coordinate(float T, float p1, float p2)
{
    // The end points are fixed at 0 and 1, which leaves a cubic without a constant term. For p1 =
    // 0.25 and p2 = 0.75, a = -0.5 and b = c = 0.75, so T = 0.5 gives 0.5.
    const float a = 1.0f - 3.0f * p2 + 3.0f * p1;
    const float b = 3.0f * p2 - 6.0f * p1;
    const float c = 3.0f * p1;
    return ((a * T + b) * T + c) * T;
}

float Slope(float T, float p1, float p2)
{
    const float a = 1.0f - 3.0f * p2 + 3.0f * p1;
    const float b = 3.0f * p2 - 6.0f * p1;
    const float c = 3.0f * p1;
    return 3.0f * a * T * T + 2.0f * b * T + c;
}

// With control x inside 0..1 the curve's x never falls as T grows, which the table walk and the
// bisection rely on.
float ClampControl(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}
} // namespace

ZInterpolatorBezier::ZInterpolatorBezier()
{
    UpdateSamples();
}

ZMetaData* ZInterpolatorBezier::GetMetaData() const
{
    return ::GetMetaData<ZInterpolatorBezier>();
}

void ZInterpolatorBezier::SetControlA(const vec2& control)
{
    mControlA = vec2(ClampControl(control.x), ClampControl(control.y));
    UpdateSamples();
}

void ZInterpolatorBezier::SetControlB(const vec2& control)
{
    mControlB = vec2(ClampControl(control.x), ClampControl(control.y));
    UpdateSamples();
}

void ZInterpolatorBezier::UpdateSamples()
{
    if (IsIdentity())
        return;
    for (int i = 0; i < kSampleCount; ++i)
        mSamples[i] = Coordinate(static_cast<float>(i) * kStep, mControlA.x, mControlB.x);
}

float ZInterpolatorBezier::FindParameter(float x) const
{
    const float x1 = mControlA.x;
    const float x2 = mControlB.x;
    float start = 0.0f;
    int k = 1;
    // Stops at the first sample above x. With samples 0.2 at T = 0.3 and 0.3 at T = 0.4, x = 0.25
    // gives k = 4, start = 0.3 and a guess of 0.35.
    for (; k < kSampleCount - 1 && mSamples[k] <= x; ++k)
        start += kStep;
    const float guess = start + (x - mSamples[k - 1]) / (mSamples[k] - mSamples[k - 1]) * kStep;
    const float slope = Slope(guess, x1, x2);
    if (slope >= kNewtonMinSlope)
    {
        float T = guess;
        for (int i = 0; i < kNewtonIterations; ++i)
        {
            const float derivative = Slope(T, x1, x2);
            if (derivative == 0.0f)
                return T;
            T -= (Coordinate(T, x1, x2) - x) / derivative;
        }
        return T;
    }
    if (slope == 0.0f)
        return guess;
    // Ten halvings of a 0.1 interval narrow T to about 0.0001.
    float lo = start;
    float hi = start + kStep;
    float mid = lo;
    for (int i = 0; i < kBisectionSteps; ++i)
    {
        mid = lo + (hi - lo) * 0.5f;
        const float f = Coordinate(mid, x1, x2) - x;
        if (f > 0.0f)
            hi = mid;
        else
            lo = mid;
        if (std::fabs(f) <= kBisectionPrecision)
            break;
    }
    return mid;
}

float ZInterpolatorBezier::ModifyTime(float t)
{
    if (IsIdentity())
        return t;
    // The ends are returned exactly, without the search's rounding.
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    return Coordinate(FindParameter(t), mControlA.y, mControlB.y);
}

void ZInterpolatorBezier::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZInterpolator, ZInterpolatorBezier>()
        .AddConstructor<ZInterpolatorBezier>()
        .AddProperty("ControlA", &ZInterpolatorBezier::GetControlA, &ZInterpolatorBezier::SetControlA)
        .AddProperty("ControlB", &ZInterpolatorBezier::GetControlB, &ZInterpolatorBezier::SetControlB);
}
