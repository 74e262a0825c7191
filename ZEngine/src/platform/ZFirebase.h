// The analytics facade for scripts: logs usage events with typed parameters to the analytics
// client. LogEvent prints what it sends to standard output whatever the client does; a parameter
// value without a text form fails the call ("Invalid type conversion!") and nothing is sent.
#pragma once

#include "core/StringAnyMap.h"
#include "platform/FirebaseParam.h"
#include "platform/ZAnalyticsClient.h"

#include <optional>
#include <string>

class ZFirebase
{
public:
    static void LogEvent(const std::string& name, const StringAnyMap& parameters);
    static FirebaseParam EmptyParam() { return FirebaseParam(); }

    // The client's dictionary, or none when a key is empty, a value is not a FirebaseParam, or a
    // parameter's type name or value does not convert ("Invalid bundle param: '%s'\n").
    static std::optional<ZAnalyticsParameters> BuildParameters(const StringAnyMap& parameters);
    static void SendEvent(const std::string& name, const std::optional<ZAnalyticsParameters>& parameters);
};
