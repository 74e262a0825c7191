// ZRotateBy: turns its node by an angle (degrees), brought into -180..180 at each start by one
// correction each way and kept so: 270 turns -90, and 720 turns 360 on its first run and nothing after.
#pragma once

#include "animation/actions/ZFiniteAction.h"

class ZRotateBy : public ZFiniteAction
{
public:
    explicit ZRotateBy(float duration = 0.0f, float angle = 0.0f);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    float mStartAngle = 0.0f;
    float mAngle;
};
