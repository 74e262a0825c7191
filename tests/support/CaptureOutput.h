// Captures what the code under test prints to standard output (the log sink writes there).
#pragma once

#include <string>

namespace ztest
{
class CaptureStdout
{
public:
    // Captures file descriptor `fd`: standard output unless told otherwise.
    explicit CaptureStdout(int fd = 1);
    ~CaptureStdout();
    // Stops capturing (once) and returns everything printed since construction.
    std::string Finish();

private:
    int mFd = 1;
    int mSavedFd = -1;
    int mTempFd = -1;
    std::string mText;
    bool mFinished = false;
};
// The shells write their system-log lines ("Max FPS: %d", "Failed to create ES context") there.
class CaptureStderr : public CaptureStdout
{
public:
    CaptureStderr() : CaptureStdout(2) {}
};
} // namespace ztest
