// ZJointNode: a node that marks a joint and carries optional angle limits for it, kept in radians and
// shown in degrees. The limits are scene data for the editor and scripts; the node draws a small grey
// marker in its own units so the joint can be seen and placed.
#pragma once

#include "scene/ZNode2D.h"

class ZJointNode : public ZNode2D
{
public:
    ZJointNode() = default;
    ZMetaData* GetMetaData() const override;
    void Draw() override;

    bool GetUseLimits() const { return mUseLimits; }
    void SetUseLimits(bool use) { mUseLimits = use; }
    float GetMinAngle() const;
    void SetMinAngle(float degrees);
    float GetMaxAngle() const;
    void SetMaxAngle(float degrees);

    // The length of the bone the joint points along its local +x axis (an IK chain's segment); set by
    // whoever builds the chain, not stored with the scene.
    float GetLength() const { return mLength; }
    void SetLength(float length) { mLength = length; }

    static void Reflect(ZMetaData& meta);

    float mLength = 0.0f;
    bool mUseLimits = false;
    float mMinAngle = 0.0f;
    float mMaxAngle = 0.0f;
};
