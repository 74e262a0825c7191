// ZInterpolatorBezier: a cubic-Bezier timing curve through (0, 0) and (1, 1) with two control points,
// evaluated like the cubic-bezier timing function of CSS: the curve's x is solved for the segment's
// time (Newton-Raphson from a sampled guess, bisection where the slope is too flat) and its y is the
// result. While x1 = y1 and x2 = y2 the curve is the identity and time passes unchanged.
#pragma once

#include "animation/ZInterpolator.h"
#include "math/vec2.h"

class ZInterpolatorBezier : public ZInterpolator
{
public:
    ZInterpolatorBezier();
    ZMetaData* GetMetaData() const override;

    float ModifyTime(float t) override;
    int GetKind() const override { return Bezier; }

    vec2 GetControlA() const { return mControlA; }
    // Each coordinate is clamped into 0..1.
    void SetControlA(const vec2& control);
    vec2 GetControlB() const { return mControlB; }
    void SetControlB(const vec2& control);

    bool IsIdentity() const { return mControlA.x == mControlA.y && mControlB.x == mControlB.y; }

    static void Reflect(ZMetaData& meta);

private:
    void UpdateSamples();
    float FindParameter(float x) const;

    static constexpr int kSampleCount = 11;
    float mSamples[kSampleCount] = {};
    vec2 mControlA{ 0.25f, 0.25f };
    vec2 mControlB{ 0.75f, 0.75f };
};
