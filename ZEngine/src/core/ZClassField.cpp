/*
 * Casts the owner to the declaring type before adding the byte offset, which counts from that
 * type's start.
 */
#include "core/ZClassField.h"

void* ZClassFieldBase::FieldAddress(const Any& ownerValue) const
{
    ZBoxedValue* box = ownerValue.GetBox();
    if (!box)
        return nullptr;
    void* object = box->CastTo(mDeclaringType);
    if (!object)
        return nullptr;
    return static_cast<unsigned char*>(object) + mOffset;
}
