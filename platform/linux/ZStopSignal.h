// ZStopSignal: TERM and Ctrl+C (SIGINT) end the windowed program in every state. The handler only
// records the signal; the shell's event pump then reports the program stopping, which also cancels
// an open dialog of the engine's own. A system message box shown by a child process that the
// program waits for (SDL's X11 box) is ended by BoxWatch, so that the wait returns.
#pragma once

#include <set>

namespace ZStopSignal
{
// Replaces the handlers of SIGTERM and SIGINT; safe to call again.
void Install();
bool IsRequested();

// Held around a blocking system box: a stop signal that comes while it is up kills the child
// processes started since the watch began (a thread that Install starts does it).
class BoxWatch
{
public:
    BoxWatch();
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;
};

// The current child processes of this process.
std::set<int> Children();
} // namespace ZStopSignal
