// The usage-analytics client: configured once at launch, data collection switched by the user's
// consent, events logged with a name and typed parameters (or none).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

using ZAnalyticsValue = std::variant<int32_t, float, double, std::string>;
using ZAnalyticsParameters = std::map<std::string, ZAnalyticsValue>;

class ZAnalyticsClient
{
public:
    virtual ~ZAnalyticsClient() = default;

    virtual void Configure() = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool IsCollectionEnabled() const = 0;
    // No parameters (nullopt) is not the same as an empty dictionary.
    virtual void LogEvent(const std::string& name, const std::optional<ZAnalyticsParameters>& parameters) = 0;

    // The platform's own client, made by the factory the platform shell sets from a static initialiser;
    // null while none is set.
    static ZAnalyticsClient* CreateDefault();
    static void SetDefaultFactory(ZAnalyticsClient* (*factory)());
};

ZAnalyticsClient* GetAnalyticsClient();
// Borrowed; null goes back to the platform's own client. For tests.
void SetAnalyticsClient(ZAnalyticsClient* client);
