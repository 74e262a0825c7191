/*
 * Supplies the global clock, built on first call, and processor time as raw clock() counts.
 */
#include "core/ZClock.h"

#include <ctime>

ZClock& ZClock::GetGlobal()
{
    static ZClock global;
    return global;
}

uint64_t GetProcessorTicks()
{
    return static_cast<uint64_t>(std::clock());
}

uint64_t GetProcessorTicksPerSecond()
{
    return 1000000;
}
