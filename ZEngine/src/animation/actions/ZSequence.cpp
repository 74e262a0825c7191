/*
 * Maps one progress value onto two inner actions, split where the first one's share of the time
 * ends. The inner actions are started from Update, not from StartWithTarget, so the second
 * captures its start values only after the first has been brought to its end.
 */
#include "animation/actions/ZSequence.h"

#include "animation/actions/ZActionPair.h"
#include "core/ZMetaData.h"

ZSequence::ZSequence(ZFiniteAction* first, ZFiniteAction* second)
    : ZFiniteAction(DurationOf(first) + DurationOf(second))
    , mActions{first, second}
{
    const float total = DurationOf(first) + DurationOf(second);
    // Durations of 1 and 3 give the first a share of 0.25.
    mFirstShare = total > 0.0f ? DurationOf(first) / total : 0.0f;
}

ZMetaData* ZSequence::GetMetaData() const
{
    return ::GetMetaData<ZSequence>();
}

ZFiniteAction* ZSequence::Make(const std::vector<ZFiniteAction*>& actions)
{
    return MakeNestedPairs<ZSequence>(actions);
}

void ZSequence::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    // Makes the next update start an inner action afresh, whichever one was updated last.
    mLast = -1;
}

void ZSequence::SetTarget(ZNode2D* target)
{
    ZFiniteAction::SetTarget(target);
    if (target)
        return;
    for (const ptr<ZFiniteAction>& action : mActions)
        if (action)
            action->SetTarget(nullptr);
}

void ZSequence::Stop()
{
    // Only the inner action updated last can still be in progress, so the other one is left alone.
    if (mLast != -1 && mActions[mLast])
        mActions[mLast]->Stop();
    ZFiniteAction::Stop();
}

void ZSequence::Update(float t)
{
    if (!mTarget || !mActions[0] || !mActions[1])
        return;
    int32_t found = 0;
    float progress = 0.0f;
    if (t < mFirstShare)
    {
        progress = mFirstShare != 0.0f ? t / mFirstShare : 1.0f;
        if (mLast == 1)
        {
            // Time went back into the first part.
            mActions[1]->Update(0.0f);
            mActions[1]->Stop();
        }
    }
    else
    {
        found = 1;
        // With a share of 0.25, progress 0.5 becomes 0.25 / 0.75, a third of the second part. A
        // share of exactly 1, which rounding gives when the second is tiny beside the first, would
        // divide by zero.
        progress = mFirstShare == 1.0f ? 1.0f : (t - mFirstShare) / (1.0f - mFirstShare);
        if (mLast == -1)
        {
            // The first part was skipped in one jump: it still runs to its end.
            mActions[0]->StartWithTarget(mTarget);
            mActions[0]->Update(1.0f);
            mActions[0]->Stop();
        }
        else if (mLast == 0)
        {
            mActions[0]->Update(1.0f);
            mActions[0]->Stop();
        }
    }
    // Detached by a script function called above: the node is not touched again.
    if (!mTarget)
        return;
    ZFiniteAction* current = mActions[found];
    // An inner action that reports done gets no more updates until the sequence changes over or
    // starts again.
    if (found == mLast && current->IsDone())
        return;
    if (found != mLast)
        current->StartWithTarget(mTarget);
    current->Update(progress);
    mLast = found;
}
