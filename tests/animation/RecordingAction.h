// A finite action for tests: it records every progress value it is given and every stop, and can run
// a piece of code inside its update, as a script function called by an action would.
#pragma once

#include "animation/actions/ZFiniteAction.h"

#include <functional>
#include <string>
#include <vector>

class RecordingAction : public ZFiniteAction
{
public:
    explicit RecordingAction(float duration, std::vector<std::string>* journal = nullptr, std::string name = "")
        : ZFiniteAction(duration)
        , mJournal(journal)
        , mName(std::move(name))
    {
    }

    void Update(float t) override
    {
        mProgress.push_back(t);
        if (mJournal)
            mJournal->push_back(mName);
        if (mOnUpdate)
            mOnUpdate();
    }
    void Stop() override
    {
        ++mStops;
        ZFiniteAction::Stop();
    }
    float GetElapsed() const { return mElapsed; }

    std::vector<float> mProgress;
    int mStops = 0;
    std::function<void()> mOnUpdate;

private:
    std::vector<std::string>* mJournal;
    std::string mName;
};
