/*
 * Holds the joint list, the captured positions and the solver settings that a concrete chain works
 * with.
 */
#include "animation/ik/ZIKBase.h"

#include "core/RegisterType.h"
#include "scene/ZJointNode.h"

ZIKBase::ZIKBase()
{
    SetName("ZIKBase");
}

ZMetaData* ZIKBase::GetMetaData() const
{
    return ::GetMetaData<ZIKBase>();
}

void ZIKBase::AddJoint(ZJointNode* joint)
{
    // A null joint is ignored, so the loops over the chain can use each entry without a check.
    if (joint)
        mJoints.push_back(joint);
}

void ZIKBase::ClearJoints()
{
    mJoints.clear();
    // Old positions would otherwise pass for those of a new chain with the same number of joints.
    mPositions.clear();
}

float ZIKBase::CalculateFullLength()
{
    mFullLength = 0.0f;
    for (const ZJointNode* joint : mJoints)
        mFullLength += joint->GetLength();
    return mFullLength;
}

void ZIKBase::SetSolveAccuracy(float accuracy)
{
    mSolveAccuracy = accuracy < 0.0f ? 0.0f : accuracy;
}

void ZIKBase::SetMaxIterations(int iterations)
{
    mMaxIterations = iterations < 1 ? 1 : iterations;
}

void ZIKBase::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZIKBase>().AddConstructor<ZIKBase>();
}
