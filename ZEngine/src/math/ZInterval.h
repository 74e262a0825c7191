// ZInterval: a float range, mMin then mMax (particle emitters, wind-driven components). A plain value.
#pragma once

struct ZInterval
{
    float mMin = 0.0f;
    float mMax = 0.0f;

    constexpr ZInterval() = default;
    constexpr ZInterval(float min, float max) : mMin(min), mMax(max) {}

    // mMin + u * (mMax - mMin) with u from the shared generator; always draws, in either order.
    float Random() const;

    bool operator==(const ZInterval& o) const { return mMin == o.mMin && mMax == o.mMax; }
    bool operator!=(const ZInterval& o) const { return !(*this == o); }
};
