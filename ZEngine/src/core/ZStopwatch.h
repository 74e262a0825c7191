// Measures elapsed time on a clock (the global game clock unless another one is given).
#pragma once

class ZClock;

class ZStopwatch
{
public:
    explicit ZStopwatch(const ZClock* clock = nullptr);

    void Restart();
    // Negative when the clock was reset after the restart.
    float GetElapsed() const;
    void ShiftStart(float x) { mStart += x; }
    float GetStart() const { return mStart; }

protected:
    float ClockTime() const { return *mClockTime; }

private:
    const float* mClockTime;
    float mStart = 0.0f;
};
