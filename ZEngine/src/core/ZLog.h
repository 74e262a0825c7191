// The engine's line-oriented message sink: a level prefix and a line end, nothing more.
// gLog is valid before any static initialiser runs (constant-initialised), on any thread.
#pragma once

#include <sstream>
#include <string>
#include <utility>

enum ZLogLevel : int
{
    LOG_MESSAGE = 0,
    LOG_WARNING = 1,
    LOG_ERROR = 2,
};

class ZLog
{
public:
    virtual ~ZLog() = default;
    virtual void Write(int level, const std::string& text) = 0;

    // Streams every argument into one string with nothing between them, then writes it.
    template <typename... Args>
    void Print(int level, Args&&... args)
    {
        std::ostringstream stream;
        (stream << ... << std::forward<Args>(args));
        Write(level, stream.str());
    }

    static const char* LevelPrefix(int level);
};

// Writes to standard output; a carriage return in the text becomes a space.
class ZStandardLog : public ZLog
{
public:
    constexpr ZStandardLog() = default;
    void Write(int level, const std::string& text) override;
};

extern ZLog* gLog;

void LogMessage(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);
