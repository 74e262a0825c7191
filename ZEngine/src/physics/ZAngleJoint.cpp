#include "physics/ZAngleJoint.h"

namespace
{
constexpr float kPi = 3.1415925f;
}

void ZAngleJoint::Rebuild()
{
    mBody.Mark();
    if (ZBody* body = mBody.Get())
        mTargetAngle = body->mRotation;
}

void ZAngleJoint::Solve(float)
{
    // The joint reads only the body's measured rotation, which survives a rebuild of its particles.
    ZBody* body = mBody.Get();
    if (!body)
        return;
    float error = mTargetAngle - body->mMeasuredRotation;
    if (error > kPi)
        error -= 2.0f * kPi;
    else if (error < -kPi)
        error += 2.0f * kPi;
    body->AddAngularVelocity(mCoefficient * -error);
}
