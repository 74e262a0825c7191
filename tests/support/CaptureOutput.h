// Captures what the code under test prints to standard output (the log sink writes there).
#pragma once

#include <string>

namespace ztest
{
class CaptureStdout
{
public:
    CaptureStdout();
    ~CaptureStdout();
    // Stops capturing (once) and returns everything printed since construction.
    std::string Finish();

private:
    int mSavedFd = -1;
    int mTempFd = -1;
    std::string mText;
    bool mFinished = false;
};
} // namespace ztest
