// ZRotateTo: turns its node to an angle (degrees) the shorter way. The start is the node's rotation
// modulo 360 (keeping its sign) and the difference is corrected by 360 at most once each way, so a
// target more than 540 degrees away is not brought fully into range.
#pragma once

#include "animation/actions/ZFiniteAction.h"

class ZRotateTo : public ZFiniteAction
{
public:
    explicit ZRotateTo(float duration = 0.0f, float angle = 0.0f);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    float mStartAngle = 0.0f;
    float mAngle;
    float mDiffAngle = 0.0f;
};
