/*
 * Points a file descriptor at an unlinked temporary file, then restores it and reads back what was
 * written.
 */
#include "support/CaptureOutput.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace ztest
{
CaptureStdout::CaptureStdout(int fd) : mFd(fd)
{
    // Text buffered earlier must reach the old target first, or it would count as captured.
    std::fflush(stdout);
    std::fflush(stderr);
    char name[] = "/tmp/zorvane-capture-XXXXXX";
    mTempFd = mkstemp(name);
    unlink(name);
    mSavedFd = dup(mFd);
    dup2(mTempFd, mFd);
}

CaptureStdout::~CaptureStdout()
{
    Finish();
}

std::string CaptureStdout::Finish()
{
    if (mFinished)
        return mText;
    mFinished = true;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(mSavedFd, mFd);
    close(mSavedFd);
    // The writes moved the file offset, so reading has to start with a rewind.
    lseek(mTempFd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(mTempFd, buffer, sizeof buffer)) > 0)
        mText.append(buffer, static_cast<size_t>(n));
    close(mTempFd);
    return mText;
}
} // namespace ztest
