/*
 * Passes the progress of a timed action on to a stored function, and only while there is a target.
 */
#include "animation/actions/ZFloatAction.h"

#include "core/ZMetaData.h"

ZFloatAction::ZFloatAction(float duration, std::function<void(float)> function)
    : ZFiniteAction(duration)
    , mFunction(std::move(function))
{
}

ZMetaData* ZFloatAction::GetMetaData() const
{
    return ::GetMetaData<ZFloatAction>();
}

void ZFloatAction::Update(float t)
{
    if (mTarget && mFunction)
        mFunction(t);
}
