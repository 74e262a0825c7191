/*
 * Keeps one process-wide factory pointer, null until set, and makes a provider from it on request.
 */
#include "platform/ZConsentProvider.h"

namespace
{
ZConsentProvider* (*sDefaultFactory)() = nullptr;
} // namespace

ZConsentProvider* ZConsentProvider::CreateDefault()
{
    return sDefaultFactory ? sDefaultFactory() : nullptr;
}

void ZConsentProvider::SetDefaultFactory(ZConsentProvider* (*factory)())
{
    sDefaultFactory = factory;
}
