// ZCMNode: the node whose world position is the target of an IK chain's centre of mass. It tells its
// destruction to whoever subscribed to mOnDestroy.
#pragma once

#include "core/ZSignal.h"
#include "scene/ZNode2D.h"

class ZCMNode : public ZNode2D
{
public:
    ZCMNode();
    ~ZCMNode() override;
    ZMetaData* GetMetaData() const override;

    void SetPosition(const vec3& position) override { ZNode2D::SetPosition(position); }

    static void Reflect(ZMetaData& meta);

    ZSignal mOnDestroy;
};
