/*
 * Subtracts a stored start from the time read through the clock's pointer; the start begins at 0,
 * not at the construction time.
 */
#include "core/ZStopwatch.h"

#include "core/ZClock.h"

ZStopwatch::ZStopwatch(const ZClock* clock)
    : mClockTime((clock ? clock : &ZClock::GetGlobal())->GetTimePointer())
{
}

void ZStopwatch::Restart()
{
    mStart = ClockTime();
}

float ZStopwatch::GetElapsed() const
{
    return ClockTime() - mStart;
}
