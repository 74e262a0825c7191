// ZMoveTo: moves its node in a straight line from where it is at the start to a position.
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "math/vec3.h"

class ZMoveTo : public ZFiniteAction
{
public:
    explicit ZMoveTo(float duration = 0.0f, const vec3& position = vec3());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

protected:
    vec3 mStartPosition;
    vec3 mEndPosition;
};
