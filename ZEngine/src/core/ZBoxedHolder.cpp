/*
 * Casts and assigns a borrowed object through its type; an empty or uncastable source leaves the
 * object unchanged.
 */
#include "core/ZBoxedHolder.h"

#include "core/Any.h"

void* ZBoxedHolder::CastTo(ZMetaData* type) const
{
    return CastPointer(mType, mObject, type);
}

void ZBoxedHolder::Assign(const Any& source)
{
    Any value = source.GetValue();
    if (!value.HasBox() || !mType)
        return;
    void* from = value.GetBox()->CastTo(mType);
    if (from)
        mType->Assign(mObject, from);
}
