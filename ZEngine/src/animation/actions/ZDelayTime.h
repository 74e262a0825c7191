// ZDelayTime: an action that only takes time.
#pragma once

#include "animation/actions/ZFiniteAction.h"

class ZDelayTime : public ZFiniteAction
{
public:
    explicit ZDelayTime(float duration = 0.0f) : ZFiniteAction(duration) {}
    ZMetaData* GetMetaData() const override;

    void Update(float) override {}
};
