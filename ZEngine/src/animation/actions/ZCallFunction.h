// ZCallFunction: calls a function once, in the first update after a start, and stops itself (its
// duration is the shortest, so the first step of any frame already reaches the end). An empty function
// only ends. The function is the script's, wrapped by the script binding; it may start and stop actions
// and destroy nodes, this action's own node included.
#pragma once

#include "animation/actions/ZFiniteAction.h"

#include <functional>

class ZCallFunction : public ZFiniteAction
{
public:
    explicit ZCallFunction(std::function<void()> function = {});
    ZMetaData* GetMetaData() const override;

    void Update(float t) override;

private:
    std::function<void()> mFunction;
};
