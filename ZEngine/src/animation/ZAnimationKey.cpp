/*
 * Moves boxed values into a key's typed fields and registers each key type with reflection. The
 * setters for start, end and offset share Store, as does the channel's SetKeyValue.
 */
#include "animation/ZAnimationKey.h"

#include "core/RegisterType.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <string>

template <typename T>
bool ZAnimationKey<T>::Store(const Any& value, T& field)
{
    if (!value.HasBox())
        return false;
    ZMetaData* type = ::GetMetaData<T>();
    // Conversion happens on a separate value and the field is assigned last, so a failure at any
    // step leaves it intact.
    Any converted = value.ConvertTo(type);
    if (!converted.HasBox())
        return false;
    const T* source = static_cast<const T*>(converted.GetBox()->CastTo(type));
    if (!source)
        return false;
    field = *source;
    return true;
}

template <typename T>
void ZAnimationKey<T>::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZAnimationKeyInterface, ZAnimationKey<T>>().template AddConstructor<ZAnimationKey<T>>();
}

template class ZAnimationKey<float>;
template class ZAnimationKey<vec2>;
template class ZAnimationKey<vec3>;
template class ZAnimationKey<int>;
template class ZAnimationKey<bool>;
template class ZAnimationKey<std::string>;
template class ZAnimationKey<std::wstring>;
template class ZAnimationKey<ZColor>;
