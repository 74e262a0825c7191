// What a run of the shell reports at exit so that runs can be compared: the frames drawn and the
// mean and worst time the program spent producing one (the frame step on the CPU, from input and
// update to the last draw call; presenting and screenshots are not counted).
#pragma once

#include <string>

class ZFrameStats
{
public:
    void Add(double seconds);

    int GetFrames() const { return mFrames; }
    // 0 before the first frame.
    double GetMeanSeconds() const { return mFrames > 0 ? mTotal / mFrames : 0.0; }
    double GetWorstSeconds() const { return mWorst; }

    // "Frames drawn: 300, frame time (CPU): mean 4.21 ms, worst 18.70 ms"
    std::string Summary() const;

private:
    int mFrames = 0;
    double mTotal = 0.0;
    double mWorst = 0.0;
};
