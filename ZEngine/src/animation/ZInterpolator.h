// ZInterpolator: shapes time inside one key segment of an animation channel. The channel hands the
// segment's normalised time (0 at its first key, 1 at the next) to ModifyTime and blends the two key
// values with the result. The base class is the flat curve: it answers 0 for every time.
#pragma once

#include "core/ZObject.h"

class ZInterpolator : public ZObject
{
public:
    // The kinds GetKind reports; the editor's curve editor draws a Bezier from its control points
    // and plots every other curve from ModifyTime.
    enum Kind
    {
        Linear = 0,
        Bezier = 1,
        Base = 2
    };

    ZInterpolator() = default;
    ZMetaData* GetMetaData() const override;

    virtual float ModifyTime(float t);
    virtual int GetKind() const;

    static void Reflect(ZMetaData& meta);
};
