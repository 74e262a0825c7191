// Runs of the `zorvane` program for the program-level tests: its output, status and frame
// statistics, the engine's error lines and the pictures it writes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ztest
{
struct ProgramRun
{
    std::string mOutput;
    int mStatus = -1;
};

// Runs the program with the arguments (none holds a quote) and both output streams merged, with
// the environment's assignments ("NAME='value' ...") in front.
inline ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "")
{
    const std::string command = environment + " '" ZORVANE_PROGRAM "' --content '"
                                ZORVANE_CONTENT_BUILD_DIR "' " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.mOutput.append(buffer, read);
    const int status = pclose(pipe);
    run.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The lines holding one of the engine's error markers.
inline std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> errors;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        for (const char* marker : { "[ERR] ", "LUA ERROR: ", "Deserializer: " })
            if (line.find(marker) != std::string::npos)
                errors.push_back(line);
    }
    return errors;
}

// The position a "[demo] creature <what> at X, Y" line gives; false without one.
inline bool CreaturePosition(const std::string& output, const std::string& what, float& x, float& y)
{
    const std::string prefix = "[demo] creature " + what + " at ";
    const size_t at = output.find(prefix);
    return at != std::string::npos && std::sscanf(output.c_str() + at + prefix.size(), "%f, %f", &x, &y) == 2;
}

// The frame statistics line: the frames drawn, and whether both times were read.
inline int FramesReported(const std::string& output, float& mean, float& worst)
{
    const size_t at = output.find("Frames drawn: ");
    int frames = -1;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "Frames drawn: %d, frame time (CPU): mean %f ms, worst %f ms", &frames,
                    &mean, &worst) != 3)
        return -1;
    return frames;
}

// Pixels whose colour differs by more than a little in any channel; -1 when the sizes differ.
inline long DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return -1;
    long count = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
    {
        for (size_t c = 0; c < 3; ++c)
        {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 16)
            {
                ++count;
                break;
            }
        }
    }
    return count;
}
} // namespace ztest
