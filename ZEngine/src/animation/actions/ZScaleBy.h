// ZScaleBy: changes its node's scale by an amount that is added, not multiplied: (1, 1) on a node of
// scale (2, 2) ends at (3, 3).
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "math/vec2.h"

class ZScaleBy : public ZFiniteAction
{
public:
    explicit ZScaleBy(float duration = 0.0f, const vec2& change = vec2());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    vec2 mStartScale;
    vec2 mDelta;
    vec2 mEndScale;
};
