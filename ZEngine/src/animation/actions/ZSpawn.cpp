/*
 * Starts two inner actions together and hands both the same progress, the first one before the
 * second in each update. That works because the constructor makes their durations equal.
 */
#include "animation/actions/ZSpawn.h"

#include "animation/actions/ZActionPair.h"
#include "animation/actions/ZDelayTime.h"
#include "animation/actions/ZSequence.h"
#include "core/ZMetaData.h"

#include <algorithm>

ZSpawn::ZSpawn(ZFiniteAction* first, ZFiniteAction* second)
    : ZFiniteAction(std::max(DurationOf(first), DurationOf(second)))
    , mActions{first, second}
{
    // With one action missing nothing is padded, and StartWithTarget and Update leave the other
    // one untouched.
    if (!first || !second)
        return;
    const float d1 = first->GetDuration();
    const float d2 = second->GetDuration();
    // For durations 1 and 3 the first becomes a sequence of itself and a delay of 2, so it ends at
    // progress 1/3 instead of being stretched to 3.
    if (d1 > d2)
        mActions[1] = new ZSequence(second, new ZDelayTime(d1 - d2));
    else if (d1 < d2)
        mActions[0] = new ZSequence(first, new ZDelayTime(d2 - d1));
}

ZMetaData* ZSpawn::GetMetaData() const
{
    return ::GetMetaData<ZSpawn>();
}

ZFiniteAction* ZSpawn::Make(const std::vector<ZFiniteAction*>& actions)
{
    return MakeNestedPairs<ZSpawn>(actions);
}

void ZSpawn::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target || !mActions[0] || !mActions[1])
        return;
    // Both are started before either is updated, so neither start sees a change made by the
    // other's updates.
    mActions[0]->StartWithTarget(target);
    mActions[1]->StartWithTarget(target);
}

void ZSpawn::SetTarget(ZNode2D* target)
{
    ZFiniteAction::SetTarget(target);
    if (target)
        return;
    for (const ptr<ZFiniteAction>& action : mActions)
        if (action)
            action->SetTarget(nullptr);
}

void ZSpawn::Stop()
{
    for (const ptr<ZFiniteAction>& action : mActions)
        if (action)
            action->Stop();
    ZFiniteAction::Stop();
}

void ZSpawn::Update(float t)
{
    if (!mTarget || !mActions[0] || !mActions[1])
        return;
    mActions[0]->Update(t);
    // Detached by a script function the first one called: the node is not touched again.
    if (mTarget)
        mActions[1]->Update(t);
}
