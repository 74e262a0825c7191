#include "platform/ZAnalyticsClient.h"

#include <memory>

namespace
{
ZAnalyticsClient* sInstalled = nullptr;
} // namespace

ZAnalyticsClient* GetAnalyticsClient()
{
    if (sInstalled)
        return sInstalled;
    static std::unique_ptr<ZAnalyticsClient> own(ZAnalyticsClient::CreateDefault());
    return own.get();
}

void SetAnalyticsClient(ZAnalyticsClient* client)
{
    sInstalled = client;
}
