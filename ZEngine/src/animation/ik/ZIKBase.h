// ZIKBase: an inverse-kinematics chain of joint nodes whose tip reaches for the chain node's own world
// position: moving the IK node moves the goal. The caller runs Reset (capture the joints' world
// positions), then Solve (move the captured positions), then Restore (turn the joints). The base does
// nothing in the three; ZIKFabrik solves with FABRIK. Joints are borrowed, root first, each pointing
// its bone of the joint's length along its local +x axis.
#pragma once

#include "math/vec3.h"
#include "scene/ZNode2D.h"

#include <vector>

class ZCMNode;
class ZJointNode;

class ZIKBase : public ZNode2D
{
public:
    ZIKBase();
    ZMetaData* GetMetaData() const override;

    virtual void Solve() {}
    virtual void Reset() {}
    virtual void Restore() {}

    // The chain, root first; joints are borrowed and must outlive their use here.
    void AddJoint(ZJointNode* joint);
    void ClearJoints();
    const std::vector<ZJointNode*>& GetJoints() const { return mJoints; }
    const std::vector<vec3>& GetPositions() const { return mPositions; }
    void SetCMNode(ZCMNode* node) { mCMNode = node; }

    float CalculateFullLength();
    float GetFullLength() const { return mFullLength; }
    bool GetEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool GetCMEnabled() const { return mCMEnabled; }
    void SetCMEnabled(bool enabled) { mCMEnabled = enabled; }
    float GetSolveAccuracy() const { return mSolveAccuracy; }
    // Values below 0 are stored as 0.
    void SetSolveAccuracy(float accuracy);
    int GetMaxIterations() const { return mMaxIterations; }
    // Values below 1 are stored as 1.
    void SetMaxIterations(int iterations);
    const vec3& GetCentreOfMass() const { return mCentreOfMass; }

    static void Reflect(ZMetaData& meta);

protected:
    std::vector<ZJointNode*> mJoints;
    std::vector<vec3> mPositions;
    float mSolveAccuracy = 0.01f;
    float mFullLength = 0.0f;
    bool mEnabled = true;
    int mMaxIterations = 1;
    ZCMNode* mCMNode = nullptr;
    vec3 mCMTarget;
    vec3 mCentreOfMass;
    bool mCMEnabled = false;
};
