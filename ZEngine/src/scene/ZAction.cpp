/*
 * Base start and stop bookkeeping for actions.
 */
#include "scene/ZAction.h"

#include "core/ZMetaData.h"

ZMetaData* ZAction::GetMetaData() const
{
    return ::GetMetaData<ZAction>();
}

void ZAction::StartWithTarget(ZNode2D* target)
{
    mTarget = target;
    mInitialTarget = target;
    mRunning = true;
    mDone = false;
}

void ZAction::Stop()
{
    mRunning = false;
    // A ZActionHandle drops a done action after its step.
    mDone = true;
}
