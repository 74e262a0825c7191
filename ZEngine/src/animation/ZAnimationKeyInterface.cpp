/*
 * Gives each new key its own Bezier interpolator, keeps edited times from going below zero and
 * registers the properties common to typed keys.
 */
#include "animation/ZAnimationKeyInterface.h"

#include "animation/ZInterpolatorBezier.h"
#include "core/RegisterType.h"

ZAnimationKeyInterface::ZAnimationKeyInterface()
    : mInterpolator(new ZInterpolatorBezier())
{
}

ZMetaData* ZAnimationKeyInterface::GetMetaData() const
{
    return ::GetMetaData<ZAnimationKeyInterface>();
}

void ZAnimationKeyInterface::SetTime(float time)
{
    mTime = time <= 0.0f ? 0.0f : time;
}

void ZAnimationKeyInterface::Reflect(ZMetaData& meta)
{
    using K = ZAnimationKeyInterface;
    // The value accessors are virtual, so these entries reach the typed fields of a
    // ZAnimationKey<T>.
    meta.AddBase<ZObject, K>()
        .AddConstructor<K>()
        .AddProperty("Time", &K::GetTime, &K::SetTime)
        .AddProperty("StartValue", &K::GetStartValue, &K::SetStartValue)
        .AddProperty("EndValue", &K::GetEndValue, &K::SetEndValue)
        .AddProperty("Offset", &K::GetOffset, &K::SetOffset)
        .AddProperty("Interpolator", &K::GetInterpolator, &K::SetInterpolator);
}
