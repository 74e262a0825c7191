/*
 * Keeps a local event log, gated by a stored consent flag. A static initialiser registers the
 * factory, so the base class can create this client without naming it. The flag starts off in
 * memory, so Configure has to run before a choice saved in an earlier run takes effect. LogEvent
 * then builds each event as one JSON object and appends it to the file.
 */
#include "ZLocalAnalyticsClient.h"

#include "ZUserDataFolder.h"
#include "core/ZLog.h"
#include "platform/ZUserDefaults.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <utility>

namespace
{
ZAnalyticsClient* MakeDefaultAnalyticsClient()
{
    const std::string folder = GetUserDataFolder();
    // No separator is added, so the folder text must already end in one. Without a folder the path
    // stays empty, which turns logging off.
    return new ZLocalAnalyticsClient(folder.empty() ? std::string() : folder + "analytics.jsonl");
}

const bool sDefaultFactorySet = [] {
    ZAnalyticsClient::SetDefaultFactory(&MakeDefaultAnalyticsClient);
    return true;
}();
// JSON has no number for not-a-number or the infinities: those are written null, so the line stays JSON.
void WriteNumber(rapidjson::Writer<rapidjson::StringBuffer>& writer, double number)
{
    if (std::isfinite(number))
        writer.Double(number);
    else
        writer.Null();
}
} // namespace

ZLocalAnalyticsClient::ZLocalAnalyticsClient(std::string logPath) : mLogPath(std::move(logPath)) {}

void ZLocalAnalyticsClient::Configure()
{
    // Only the exact text "true" turns collection on; a missing setting reads as "false".
    mCollecting = GetUserDefaultString("analytics_collection", "false") == "true";
}

void ZLocalAnalyticsClient::SetCollectionEnabled(bool enabled)
{
    mCollecting = enabled;
    SetUserDefaultString("analytics_collection", enabled ? "true" : "false");
}

void ZLocalAnalyticsClient::LogEvent(const std::string& name, const std::optional<ZAnalyticsParameters>& parameters)
{
    if (!mCollecting || mLogPath.empty())
        return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("event");
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("time");
    writer.Int64(std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count());
    // Absent parameters leave "params" out altogether, while a present but empty set writes an
    // empty object. An int parameter "level" of 3 becomes "level":{"kind":"int","value":3}.
    if (parameters)
    {
        writer.Key("params");
        writer.StartObject();
        for (const auto& [key, value] : *parameters)
        {
            writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
            writer.StartObject();
            writer.Key("kind");
            if (const auto* i = std::get_if<int32_t>(&value))
            {
                writer.String("int");
                writer.Key("value");
                writer.Int(*i);
            }
            else if (const auto* f = std::get_if<float>(&value))
            {
                writer.String("float");
                writer.Key("value");
                WriteNumber(writer, *f);
            }
            else if (const auto* d = std::get_if<double>(&value))
            {
                writer.String("double");
                writer.Key("value");
                WriteNumber(writer, *d);
            }
            else
            {
                // The last branch takes the value to be a string; std::get throws for any other
                // type, so a new kind needs its own branch above.
                const std::string& s = std::get<std::string>(value);
                writer.String("string");
                writer.Key("value");
                writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
            }
            writer.EndObject();
        }
        writer.EndObject();
    }
    writer.EndObject();
    // The writer escapes line breaks and zero bytes inside strings, so an event stays on one line
    // and GetString is not cut short. A file that cannot be opened leaves the stream failed: the
    // event is logged as an error and dropped.
    std::ofstream out(mLogPath, std::ios::binary | std::ios::app);
    out << buffer.GetString() << '\n';
    if (!out)
        LogError("Analytics: cannot append to '" + mLogPath + "'");
}
