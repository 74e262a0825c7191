// ZScaleTo: scales its node from its scale at the start to a scale.
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "math/vec2.h"

class ZScaleTo : public ZFiniteAction
{
public:
    explicit ZScaleTo(float duration = 0.0f, const vec2& scale = vec2());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    vec2 mStartScale;
    vec2 mEndScale;
};
