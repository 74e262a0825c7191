// Temporary: ZObject's type record until the reflection core provides GetMetaData<ZObject>().
// The reflection core replaces this file.
#include "core/ZObject.h"

ZMetaData* ZObject::GetMetaData() const
{
    return nullptr;
}
