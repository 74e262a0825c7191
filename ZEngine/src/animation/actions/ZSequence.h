// ZSequence: two finite actions one after the other, driven by progress. Each inner action sees
// exactly progress 1 in its last update and is stopped when the sequence moves past it, even when one
// large step skips it entirely, so a call-function action anywhere in a sequence runs once per run.
// Longer lists are nested pairs (Make).
#pragma once

#include "animation/actions/ZFiniteAction.h"

#include <cstdint>
#include <vector>

class ZSequence : public ZFiniteAction
{
public:
    ZSequence(ZFiniteAction* first = nullptr, ZFiniteAction* second = nullptr);
    ZMetaData* GetMetaData() const override;

    // The actions in order as nested pairs; null for none or a missing one.
    static ZFiniteAction* Make(const std::vector<ZFiniteAction*>& actions);

    void StartWithTarget(ZNode2D* target) override;
    void SetTarget(ZNode2D* target) override;
    void Stop() override;
    void Update(float t) override;

private:
    ptr<ZFiniteAction> mActions[2];
    // The first's duration divided by the sum of both.
    float mFirstShare = 0.0f;
    // The inner action updated last, -1 for none.
    int32_t mLast = -1;
};
