// ZScopedFlag: sets a flag for as long as a scope lasts and gives it back its value when the scope
// ends, also when an exception unwinds it (a script error raised through a call-out is one). A walk
// that must not run again inside itself marks itself with one and asks whether it was set already.
//
//     const ZScopedFlag updating(mUpdating);
//     if (updating.WasSet())
//         return;
#pragma once

class ZScopedFlag
{
public:
    explicit ZScopedFlag(bool& flag) : mFlag(flag), mWasSet(flag) { mFlag = true; }
    ~ZScopedFlag() { mFlag = mWasSet; }
    ZScopedFlag(const ZScopedFlag&) = delete;
    ZScopedFlag& operator=(const ZScopedFlag&) = delete;

    bool WasSet() const { return mWasSet; }

private:
    bool& mFlag;
    const bool mWasSet;
};
