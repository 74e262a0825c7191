/*
 * Supplies only the metadata lookup, since a delay's update does nothing.
 */
#include "animation/actions/ZDelayTime.h"

#include "core/ZMetaData.h"

ZMetaData* ZDelayTime::GetMetaData() const
{
    return ::GetMetaData<ZDelayTime>();
}
