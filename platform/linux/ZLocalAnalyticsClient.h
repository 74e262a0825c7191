// The analytics client on Linux: appends one JSON line per event (name, parameters with their
// kinds, time) to "analytics.jsonl" in the user data folder, and only while collection is on.
// Collection starts off and follows the user's consent; the setting is kept in the user defaults
// under "analytics_collection" so it lasts between runs.
#pragma once

#include "platform/ZAnalyticsClient.h"

#include <string>

class ZLocalAnalyticsClient : public ZAnalyticsClient
{
public:
    // An empty path writes nothing.
    explicit ZLocalAnalyticsClient(std::string logPath);

    void Configure() override;
    void SetCollectionEnabled(bool enabled) override;
    bool IsCollectionEnabled() const override { return mCollecting; }
    void LogEvent(const std::string& name, const std::optional<ZAnalyticsParameters>& parameters) override;

    const std::string& GetLogPath() const { return mLogPath; }

private:
    std::string mLogPath;
    bool mCollecting = false;
};
