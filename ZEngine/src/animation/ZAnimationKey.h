// ZAnimationKey<T>: a keyframe holding three values of T (start, end, offset). The values pass in and
// out as boxed values; a value that is empty or does not convert to T leaves the field unchanged.
// Instantiated for the eight animatable value types in ZAnimationKey.cpp.
#pragma once

#include "animation/ZAnimationKeyInterface.h"
#include "core/Value.h"

template <typename T>
class ZAnimationKey : public ZAnimationKeyInterface
{
public:
    ZAnimationKey() = default;
    ZMetaData* GetMetaData() const override { return ::GetMetaData<ZAnimationKey<T>>(); }

    Any GetStartValue() const override { return Any(mStartValue); }
    void SetStartValue(Any value) override { Store(value, mStartValue); }
    Any GetEndValue() const override { return Any(mEndValue); }
    void SetEndValue(Any value) override { Store(value, mEndValue); }
    Any GetOffset() const override { return Any(mOffset); }
    void SetOffset(Any value) override { Store(value, mOffset); }

    static void Reflect(ZMetaData& meta);

    // Writes the value as T into `field`; false (field untouched) when it is empty or not a T.
    static bool Store(const Any& value, T& field);

    T mStartValue{};
    T mEndValue{};
    T mOffset{};
};
