// ZAnimationKeyInterface: one keyframe of a channel: its time, the interpolator that shapes the
// segment from this key to the next, and (in ZAnimationKey<T>) three values of the channel's type.
// Only the end value takes part in evaluation; the start value and the offset are carried along.
#pragma once

#include "animation/ZInterpolator.h"
#include "core/Any.h"
#include "core/ZObject.h"

class ZAnimationChannelBase;

class ZAnimationKeyInterface : public ZObject
{
public:
    // A new key owns a new identity Bezier curve, so its segment is linear until the curve is edited.
    ZAnimationKeyInterface();
    ZMetaData* GetMetaData() const override;

    virtual Any GetStartValue() const { return Any(); }
    virtual void SetStartValue(Any /*value*/) {}
    virtual Any GetEndValue() const { return Any(); }
    virtual void SetEndValue(Any /*value*/) {}
    virtual Any GetOffset() const { return Any(); }
    virtual void SetOffset(Any /*value*/) {}
    virtual ptr<ZInterpolator> GetInterpolator() const { return mInterpolator; }
    // Null is accepted: the key's segment then writes nothing.
    virtual void SetInterpolator(ZInterpolator* interpolator) { mInterpolator = interpolator; }

    float GetTime() const { return mTime; }
    // Times at or below 0 are stored as 0 (a NaN is kept as it is).
    void SetTime(float time);
    // Stores the time as given, negative ones included (a key the editor records before the start).
    void SetRawTime(float time) { mTime = time; }
    // The channel whose list holds the key (no reference); null for a loose key.
    ZAnimationChannelBase* GetChannel() const { return mChannel; }
    void SetChannel(ZAnimationChannelBase* channel) { mChannel = channel; }

    // The interpolator without a reference, for evaluation.
    ZInterpolator* PeekInterpolator() const { return mInterpolator.get(); }

    static void Reflect(ZMetaData& meta);

protected:
    ZAnimationChannelBase* mChannel = nullptr;
    ptr<ZInterpolator> mInterpolator;
    float mTime = 0.0f;
};
