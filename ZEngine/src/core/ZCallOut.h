// One observer of every call the engine makes into code it does not own: a script function, a
// notification handler, an input listener, a signal handler, a contact listener. Each of those
// mechanisms reports its calls here, so that a test can act inside them as the code called could (take
// the level apart, raise a script error), and a call-out added anywhere through a mechanism is seen
// without anyone listing it. A script call is reported just before it starts, with the function on the
// stack; a handler or listener just after it returns, before the delivery goes on, which is where what
// a handler did meets the engine's walk. Null unless a test installs an observer; a single test of a
// pointer otherwise.
#pragma once

struct lua_State;

enum class ZCallOutKind
{
    Script,
    Notification,
    InputListener,
    Signal,
    Contact,
};
constexpr int kCallOutKindCount = 5;

struct ZCallOutSite
{
    ZCallOutKind mKind = ZCallOutKind::Script;
    // Script: the thread with the function and its arguments on top. The observer leaves as many
    // values there as it found (it may replace the function).
    lua_State* mLua = nullptr;
    int mArgCount = 0;
    // Notification: its name. Contact: the ZContact being delivered. Input: the event.
    const char* mName = nullptr;
    void* mSubject = nullptr;
};

using ZCallOutObserver = void (*)(const ZCallOutSite& site);
extern ZCallOutObserver gCallOutObserver;

inline void ZReportCallOut(ZCallOutKind kind, lua_State* L = nullptr, int argCount = 0, void* subject = nullptr,
                           const char* name = nullptr)
{
    if (gCallOutObserver) [[unlikely]]
        gCallOutObserver(ZCallOutSite{ kind, L, argCount, name, subject });
}
