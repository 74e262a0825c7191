// ZAnimationChannel<T>: a channel of one value type. Between two keys numbers and vectors blend
// linearly, ints blend in float and truncate toward zero, colours blend with clamping, and booleans
// and strings step at the later key. Instantiated for the eight value types in ZAnimationChannel.cpp.
#pragma once

#include "animation/ZAnimationChannelBase.h"
#include "animation/ZAnimationKey.h"

template <typename T>
class ZAnimationChannel : public ZAnimationChannelBase
{
public:
    ZAnimationChannel() = default;
    ZMetaData* GetMetaData() const override { return ::GetMetaData<ZAnimationChannel<T>>(); }

    void Evaluate(void* out, float t) const override;
    Any GetValueAt(float t) const override;
    int CreateKey(float t) override;
    void SetKeyValue(int index, Any value) override;
    ZMetaData* GetValueType() const override { return ::GetMetaData<T>(); }
    ZMetaData* GetKeyType() const override { return ::GetMetaData<ZAnimationKey<T>>(); }

    // The value the channel starts from: zero, false, empty, or opaque black for a colour.
    static T StartingValue() { return T{}; }

    static void Reflect(ZMetaData& meta);

private:
    const ZAnimationKey<T>* KeyAt(size_t index) const { return static_cast<const ZAnimationKey<T>*>(mKeys[index]); }
};
