#include "ZStopSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>
#include <sys/types.h>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t sRequested = 0;
// Written to by the handler, so that a watch wakes at once.
int sWake[2] = { -1, -1 };

bool IsRequestedNow()
{
    return sRequested != 0;
}

void WatchBoxes();

void OnStopSignal(int)
{
    const int saved = errno;
    sRequested = 1;
    if (sWake[1] >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(sWake[1], &byte, 1);
    }
    errno = saved;
}
} // namespace

void ZStopSignal::Install()
{
    if (sWake[0] < 0)
    {
        if (pipe2(sWake, O_CLOEXEC | O_NONBLOCK) != 0)
            sWake[0] = sWake[1] = -1;
        else
            std::thread(&WatchBoxes).detach();
    }
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool ZStopSignal::IsRequested()
{
    return sRequested != 0;
}

namespace
{
// A small file of /proc, read with plain calls: a process may end while it is read, and a stream
// would throw on the failed read.
std::string ReadProcFile(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}
} // namespace

std::set<int> ZStopSignal::Children()
{
    std::set<int> children;
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (!proc)
        return children;
    while (const dirent* entry = readdir(proc))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (!end || *end != '\0' || pid <= 0)
            continue;
        const std::string stat = ReadProcFile(std::string("/proc/") + entry->d_name + "/stat");
        // "pid (name) state ppid ...": the name may hold spaces and brackets, the last ')' ends it.
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(nameEnd + 1));
        std::string state;
        long parent = 0;
        if (fields >> state >> parent && parent == self)
            children.insert(static_cast<int>(pid));
    }
    closedir(proc);
    return children;
}

namespace
{
// What the watcher needs of the box under way; guarded by sBoxLock.
std::mutex sBoxLock;
bool sBoxUp = false;
std::set<int> sChildrenBefore;

// Waits for a stop signal; while a box is up it then kills the children made since the box began,
// again and again until the box is gone (the signal may come before the box's child is made). Idle in
// poll at every other time, so that a fork for a box copies no lock this thread holds.
void WatchBoxes()
{
    pollfd wake = { sWake[0], POLLIN, 0 };
    while (!IsRequestedNow())
    {
        if (poll(&wake, 1, -1) < 0 && errno != EINTR)
            return;
    }
    while (true)
    {
        bool boxUp = false;
        std::set<int> before;
        {
            std::lock_guard<std::mutex> lock(sBoxLock);
            boxUp = sBoxUp;
            before = sChildrenBefore;
        }
        for (const int child : boxUp ? ZStopSignal::Children() : std::set<int>())
        {
            if (!before.count(child))
                kill(child, SIGKILL);
        }
        poll(nullptr, 0, 50);
    }
}
} // namespace

ZStopSignal::BoxWatch::BoxWatch()
{
    std::set<int> children = Children();
    std::lock_guard<std::mutex> lock(sBoxLock);
    sChildrenBefore = std::move(children);
    sBoxUp = true;
}

ZStopSignal::BoxWatch::~BoxWatch()
{
    std::lock_guard<std::mutex> lock(sBoxLock);
    sBoxUp = false;
}
