// Lists of actions become left-nested pairs of a pair class (a sequence or a spawn): (a, b, c, d) is
// (((a, b), c), d), and a single action is paired with a delay of the shortest duration.
#pragma once

#include "animation/actions/ZDelayTime.h"
#include "animation/actions/ZFiniteAction.h"

#include <vector>

// A missing member of a pair lasts nothing.
inline float DurationOf(const ZFiniteAction* action)
{
    return action ? action->GetDuration() : 0.0f;
}

// Null for an empty list or when an entry is missing; nothing is made then.
template <typename Pair>
ZFiniteAction* MakeNestedPairs(const std::vector<ZFiniteAction*>& actions)
{
    if (actions.empty())
        return nullptr;
    for (ZFiniteAction* action : actions)
        if (!action)
            return nullptr;
    if (actions.size() == 1)
        return new Pair(actions[0], new ZDelayTime(0.0f));
    ZFiniteAction* nested = actions[0];
    for (size_t i = 1; i + 1 < actions.size(); ++i)
        nested = new Pair(nested, actions[i]);
    return new Pair(nested, actions.back());
}
