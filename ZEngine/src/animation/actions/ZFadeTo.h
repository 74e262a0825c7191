// ZFadeTo: fades its node's opacity to a value; the opacity set is kept within 0..1.
#pragma once

#include "animation/actions/ZFiniteAction.h"

class ZFadeTo : public ZFiniteAction
{
public:
    explicit ZFadeTo(float duration = 0.0f, float opacity = 0.0f);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    float mStartOpacity = 0.0f;
    float mEndOpacity;
};
