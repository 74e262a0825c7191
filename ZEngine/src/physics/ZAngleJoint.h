// ZAngleJoint: steers a body's rotation toward a target angle, turning a fraction (the coefficient)
// of the error, taken the short way round, into angular velocity every sub-step.
#pragma once

#include "physics/ZJoint.h"

class ZAngleJoint : public ZJoint
{
public:
    void Solve(float step) override;
    // The target becomes the body's present rotation.
    void Rebuild() override;

    ZBody* GetBody() const { return mBody.Get(); }
    void SetBody(ZBody* body) { mBody.Set(body); }

    // Counter-clockwise radians.
    float mTargetAngle = 0.0f;
    float mCoefficient = 0.5f;

private:
    BodyLink mBody;
};
