// ZInterpolatorLinear: the segment's time unchanged, also outside 0..1.
#pragma once

#include "animation/ZInterpolator.h"

class ZInterpolatorLinear : public ZInterpolator
{
public:
    ZInterpolatorLinear() = default;
    ZMetaData* GetMetaData() const override;

    // Key values are blended by the raw segment time, so a number changes at a constant rate
    // between two keys.
    float ModifyTime(float t) override { return t; }
    int GetKind() const override { return Linear; }

    static void Reflect(ZMetaData& meta);
};
