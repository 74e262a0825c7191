#include "scene/ZCameraNode.h"

#include "core/RegisterType.h"

namespace
{
const bool sCameraNodeRegistered = [] {
    RegisterType<ZCameraNode>("ZCameraNode", &ZCameraNode::Reflect);
    return true;
}();
} // namespace

ZMetaData* ZCameraNode::GetMetaData() const
{
    return ::GetMetaData<ZCameraNode>();
}

void ZCameraNode::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZCameraNode>().AddConstructor<ZCameraNode>();
}
