/*
 * Logs analytics events whose parameters pair a value with the name of its type. LogEvent first
 * prints the event, then has BuildParameters turn the map into the client's typed dictionary, and
 * SendEvent passes the result to the client if there is one. One bad parameter voids the whole
 * dictionary, yet the event still goes out, with its name and no parameters.
 */
#include "platform/ZFirebase.h"

#include "core/RegisterType.h"

#include <cstdio>
#include <exception>

void FirebaseParam::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<FirebaseParam>()
        .AddConstructor<FirebaseParam, Any, std::string>()
        .AddField("value", &FirebaseParam::value)
        .AddField("type", &FirebaseParam::type);
}

namespace
{
const bool sRegistered = [] {
    RegisterType<FirebaseParam>("FirebaseParam", &FirebaseParam::Reflect);
    return true;
}();

const FirebaseParam* AsParam(const Any& value, Any& keepAlive)
{
    return AnyPointerCast<FirebaseParam>(value, keepAlive);
}

// A conversion that fails, by answering nothing or by throwing (text that is not a number), is a
// bad parameter.
template <typename T>
bool Convert(const Any& value, T& out)
{
    try
    {
        Any keepAlive;
        const T* converted = AnyPointerCast<T>(value, keepAlive);
        if (!converted)
            return false;
        // Copied while keepAlive is still in scope, so no pointer from the cast outlives this
        // call.
        out = *converted;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

void ZFirebase::LogEvent(const std::string& name, const StringAnyMap& parameters)
{
    if (name.empty())
        return;
    std::printf("ZFirebase::LogEvent('%s', ...)\n", name.c_str());
    // Entries that are not a FirebaseParam are skipped in this printout, though they make
    // BuildParameters return none.
    for (const auto& [key, value] : parameters)
    {
        Any keepAlive;
        // A value without a text form throws "Invalid type conversion!": the call fails there, into
        // the calling script, and sends nothing.
        if (const FirebaseParam* param = AsParam(value, keepAlive))
            std::printf(" - '%s' -> '%s' ('%s')\n", key.c_str(), AnyCast<std::string>(param->value).c_str(),
                        param->type.c_str());
    }
    SendEvent(name, BuildParameters(parameters));
}

std::optional<ZAnalyticsParameters> ZFirebase::BuildParameters(const StringAnyMap& parameters)
{
    ZAnalyticsParameters result;
    for (const auto& [key, value] : parameters)
    {
        Any keepAlive;
        // An empty key or a value that is no FirebaseParam ends the build at once, without the
        // message printed for a failed conversion.
        const FirebaseParam* param = key.empty() ? nullptr : AsParam(value, keepAlive);
        if (!param)
            return std::nullopt;
        // Stays false when no branch matches the type name, so an unknown type is rejected like a
        // failed conversion.
        bool converted = false;
        if (param->type == "int" || param->type == "long")
        {
            int number = 0;
            converted = Convert(param->value, number);
            // A failed conversion stores 0 here, but the check below then drops the whole result.
            result[key] = static_cast<int32_t>(number);
        }
        else if (param->type == "float")
        {
            float number = 0.0f;
            converted = Convert(param->value, number);
            result[key] = number;
        }
        else if (param->type == "double")
        {
            // Made from the float conversion: sent with a float's precision.
            float number = 0.0f;
            converted = Convert(param->value, number);
            result[key] = static_cast<double>(number);
        }
        else if (param->type == "String")
        {
            std::string text;
            converted = Convert(param->value, text);
            result[key] = text;
        }
        if (!converted)
        {
            std::printf("Invalid bundle param: '%s'\n", key.c_str());
            return std::nullopt;
        }
    }
    return result;
}

void ZFirebase::SendEvent(const std::string& name, const std::optional<ZAnalyticsParameters>& parameters)
{
    // Without a client the event is dropped silently.
    if (ZAnalyticsClient* client = GetAnalyticsClient())
        client->LogEvent(name, parameters);
}
