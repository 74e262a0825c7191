/*
 * Holds one factory pointer, constant-initialised so that a setter running in a static initialiser
 * is not overwritten.
 */
#include "platform/ZPadSource.h"

namespace
{
ZPadSource* (*sDefaultFactory)() = nullptr;
} // namespace

ZPadSource* ZPadSource::CreateDefault()
{
    return sDefaultFactory ? sDefaultFactory() : nullptr;
}

void ZPadSource::SetDefaultFactory(ZPadSource* (*factory)())
{
    sDefaultFactory = factory;
}
