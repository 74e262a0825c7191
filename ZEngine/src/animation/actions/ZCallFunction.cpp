/*
 * Runs the stored function from Update and then ends the action.
 */
#include "animation/actions/ZCallFunction.h"

#include "core/ZMetaData.h"

ZCallFunction::ZCallFunction(std::function<void()> function)
    : ZFiniteAction(0.0f)
    , mFunction(std::move(function))
{
}

ZMetaData* ZCallFunction::GetMetaData() const
{
    return ::GetMetaData<ZCallFunction>();
}

void ZCallFunction::Update(float)
{
    // Once stopped or without a node, a further update calls nothing.
    if (!mRunning || !mTarget)
        return;
    if (mFunction)
        mFunction();
    Stop();
}
