// ZMoveBy: moves its node in a straight line by an offset. The end is fixed at each start, so two
// moves running on one node at once do not add up, and a repeated move keeps going further.
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "math/vec3.h"

class ZMoveBy : public ZFiniteAction
{
public:
    explicit ZMoveBy(float duration = 0.0f, const vec3& offset = vec3());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    vec3 mStartPosition;
    vec3 mDelta;
    vec3 mEndPosition;
};
