/*
 * Picks the analytics client in use: one installed by SetAnalyticsClient comes first, otherwise
 * the one the default factory makes.
 */
#include "platform/ZAnalyticsClient.h"

#include <memory>

namespace
{
ZAnalyticsClient* (*sDefaultFactory)() = nullptr;
} // namespace

ZAnalyticsClient* ZAnalyticsClient::CreateDefault()
{
    return sDefaultFactory ? sDefaultFactory() : nullptr;
}

void ZAnalyticsClient::SetDefaultFactory(ZAnalyticsClient* (*factory)())
{
    sDefaultFactory = factory;
}

namespace
{
ZAnalyticsClient* sInstalled = nullptr;
} // namespace

ZAnalyticsClient* GetAnalyticsClient()
{
    if (sInstalled)
        return sInstalled;
    // Made on the first call that finds nothing installed, then kept until the program ends. A
    // null result is kept too, so the factory has to be set before that call.
    static std::unique_ptr<ZAnalyticsClient> own(ZAnalyticsClient::CreateDefault());
    return own.get();
}

void SetAnalyticsClient(ZAnalyticsClient* client)
{
    sInstalled = client;
}
