/*
 * Finds the two keys around a time and mixes their end values; before the first key or after the
 * last, that key's end value holds. The search in Evaluate relies on the ascending time order that
 * the base class keeps, and Blend chooses stepping or interpolation by value type. GetValueAt
 * boxes what Evaluate writes, while CreateKey and SetKeyValue edit the same key list.
 */
#include "animation/ZAnimationChannel.h"

#include "core/RegisterType.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <cmath>
#include <string>

namespace
{
float ClampChannel(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

template <typename T>
T Blend(const T& a, const T& b, float f, ZInterpolator* interpolator)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, std::wstring>)
    {
        // Steps: the earlier key's value holds until the very end of the segment.
        return std::fabs(f - 1.0f) < 0.000001f ? b : a;
    }
    else
    {
        const float u = interpolator->ModifyTime(f);
        // An int goes from 0 to 5 as 2 at u = 0.5, and from 0 to -5 as -2. Subtracting as unsigned
        // avoids signed overflow in the difference.
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(static_cast<float>(a) + u * static_cast<float>(static_cast<int>(
                                                                     static_cast<unsigned>(b) - static_cast<unsigned>(a))));
        else if constexpr (std::is_same_v<T, ZColor>)
        {
            const ZColor x = a * (1.0f - u);
            const ZColor y = b * u;
            return ZColor(ClampChannel(x.r + y.r), ClampChannel(x.g + y.g), ClampChannel(x.b + y.b), ClampChannel(x.a + y.a));
        }
        else
            return a + (b - a) * u;
    }
}
} // namespace

template <typename T>
void ZAnimationChannel<T>::Evaluate(void* out, float t) const
{
    if (mKeys.empty() || !out)
        return;
    T& result = *static_cast<T*>(out);
    for (size_t i = 0; i < mKeys.size(); ++i)
    {
        const ZAnimationKey<T>* key = KeyAt(i);
        // Among keys sharing a time the first in the list wins. This test also keeps the divisor
        // below above zero, since the previous key then lies before t and this one after it.
        if (key->GetTime() == t)
        {
            result = key->mEndValue;
            return;
        }
        if (key->GetTime() > t)
        {
            if (i == 0)
            {
                result = key->mEndValue;
                return;
            }
            const ZAnimationKey<T>* previous = KeyAt(i - 1);
            ZInterpolator* interpolator = previous->PeekInterpolator();
            if (!interpolator)
                return;
            // Keys at 1 and 3 with t = 1.5 give f = 0.25.
            const float f = (t - previous->GetTime()) / (key->GetTime() - previous->GetTime());
            result = Blend<T>(previous->mEndValue, key->mEndValue, f, interpolator);
            return;
        }
    }
    result = KeyAt(mKeys.size() - 1)->mEndValue;
}

template <typename T>
Any ZAnimationChannel<T>::GetValueAt(float t) const
{
    // Evaluate may write nothing, so the value needs a defined start.
    T value = StartingValue();
    Evaluate(&value, t);
    return Any(value);
}

template <typename T>
int ZAnimationChannel<T>::CreateKey(float t)
{
    ptr<ZAnimationKey<T>> key(new ZAnimationKey<T>());
    key->SetRawTime(t);
    AddKey(key.get());
    // Sorting may have moved the key, so its index is found by pointer; at an equal time it stands
    // after the older keys.
    for (size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i] == key.get())
            return static_cast<int>(i);
    return -1;
}

template <typename T>
void ZAnimationChannel<T>::SetKeyValue(int index, Any value)
{
    if (index < 0 || index >= GetKeysCount() || !value.HasBox())
        return;
    ZAnimationKey<T>::Store(value, static_cast<ZAnimationKey<T>*>(mKeys[static_cast<size_t>(index)])->mEndValue);
}

template <typename T>
void ZAnimationChannel<T>::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZAnimationChannelBase, ZAnimationChannel<T>>().template AddConstructor<ZAnimationChannel<T>>();
}

template class ZAnimationChannel<float>;
template class ZAnimationChannel<vec2>;
template class ZAnimationChannel<vec3>;
template class ZAnimationChannel<int>;
template class ZAnimationChannel<bool>;
template class ZAnimationChannel<std::string>;
template class ZAnimationChannel<std::wstring>;
template class ZAnimationChannel<ZColor>;
