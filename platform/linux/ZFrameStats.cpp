/*
 * Keeps only a count, a sum and a maximum of the frame times, with negative times taken as 0, and
 * formats them on request.
 */
#include "ZFrameStats.h"

#include <algorithm>
#include <cstdio>

void ZFrameStats::Add(double seconds)
{
    seconds = std::max(seconds, 0.0);
    ++mFrames;
    mTotal += seconds;
    mWorst = std::max(mWorst, seconds);
}

std::string ZFrameStats::Summary() const
{
    char text[128];
    std::snprintf(text, sizeof(text), "Frames drawn: %d, frame time (CPU): mean %.2f ms, worst %.2f ms", mFrames,
                  GetMeanSeconds() * 1000.0, GetWorstSeconds() * 1000.0);
    return text;
}
