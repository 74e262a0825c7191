#include "core/ZLog.h"

#include <cstdio>

namespace
{
// Constant-initialised, so it exists before any dynamic static initialiser logs through it.
constinit ZStandardLog sStandardLog;
}

ZLog* gLog = &sStandardLog;

const char* ZLog::LevelPrefix(int level)
{
    static const char* const kPrefixes[3] = { "[MSG] ", "[WARN] ", "[ERR] " };
    // A level outside the table prints as an error rather than reading past it.
    if (level < 0 || level > 2)
        return kPrefixes[2];
    return kPrefixes[level];
}

void ZStandardLog::Write(int level, const std::string& text)
{
    std::string copy = text;
    for (char& c : copy)
    {
        if (c == '\r')
            c = ' ';
    }
    std::printf("%s%s\n", LevelPrefix(level), copy.c_str());
}

void LogMessage(const std::string& text)
{
    gLog->Write(LOG_MESSAGE, text);
}

void LogWarning(const std::string& text)
{
    gLog->Write(LOG_WARNING, text);
}

void LogError(const std::string& text)
{
    gLog->Write(LOG_ERROR, text);
}
