// ZFloatAction: hands its progress (0 to exactly 1 in the last step) to a function for its duration;
// an empty function only waits.
#pragma once

#include "animation/actions/ZFiniteAction.h"

#include <functional>

class ZFloatAction : public ZFiniteAction
{
public:
    explicit ZFloatAction(float duration = 0.0f, std::function<void(float)> function = {});
    ZMetaData* GetMetaData() const override;

    void Update(float t) override;

private:
    std::function<void(float)> mFunction;
};
